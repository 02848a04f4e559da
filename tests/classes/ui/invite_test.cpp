// The invitation panel: numbered, alternately dimmed rows; a tap invites and removes its row and
// renumbers the rest; the bottom button closes and runs the invite-all call-back.
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogInvite.h"
#include "Classes/ui/GMItemInvite.h"
#include "PanelFixture.h"
#include "engine/text/Label.h"

#include <vector>

namespace {

using paneltest::PanelFixture;

// Each test starts with an open panel of four players whose ids, names and amounts all differ, so
// a mixed-up row shows in any of them.
struct Invite : PanelFixture
{
    void SetUp() override
    {
        // The base set-up comes first because it provides the screen that the dialog is created
        // for.
        PanelFixture::SetUp();
        dialog = GMDialogInvite::create(screen);
        ASSERT_NE(dialog, nullptr);
        screen->addChild(dialog, kZoderShadowExtend + 1);
        dialog->setPosition(667, 375);
        dialog->showWithDAta({{11, "an_nguyen", 1500},
                              {22, "binh_tran", 2000000},
                              {33, "ten_rat_dai_qua_muoi_lam", 0},
                              {44, "dung_le", 999}});
        dialog->show();
        harness.advance(0.3);
    }

    // Looked up by position at each call, since a removal shifts the later rows; a pointer kept
    // across a tap could belong to a removed row.
    GMItemInvite* row(long i) { return dynamic_cast<GMItemInvite*>(dialog->getList()->getItem(i)); }
    size_t rows() { return dialog->getList()->getItems().size(); }

    GMDialogInvite* dialog = nullptr;
};

TEST_F(Invite, RowsAreNumberedFromOneWithTheFirstAndThirdDimmed)
{
    ASSERT_EQ(rows(), 4u);
    const char* numbers[] = {"01", "02", "03", "04"};
    const uint8_t opacities[] = {150, 255, 150, 255};
    for (long i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i)->getNumberLabel()->getString(), numbers[i]);
        EXPECT_EQ(row(i)->getOpacity(), opacities[i]);
    }
    // 1500 is shown shortened, as 1.5 thousand.
    EXPECT_EQ(row(0)->getMoneyLabel()->getString(), "1.5K");
    EXPECT_EQ(row(2)->getNameLabel()->getString(), "ten_rat_dai_qua") << "cut to 15";
    EXPECT_DOUBLE_EQ(row(3)->getIDUSer(), 44);
}

TEST_F(Invite, TappingARowInvitesThatPlayerOnceAndRenumbersTheRest)
{
    std::vector<double> invited;
    dialog->setCallBackOnInvite([&](double id) { invited.push_back(id); });
    tap(row(1));
    EXPECT_EQ(invited, std::vector<double>{22});
    ASSERT_EQ(rows(), 3u);
    // Renumbering writes plain numbers, without the leading zero of the first fill.
    const char* numbers[] = {"1", "2", "3"};
    const double ids[] = {11, 33, 44};
    // Rows keep the opacity they were made with. Taking the second out of 150, 255, 150, 255
    // leaves 150, 150, 255, so two dimmed rows now stand together.
    const uint8_t opacities[] = {150, 150, 255};
    for (long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i)->getNumberLabel()->getString(), numbers[i]);
        EXPECT_DOUBLE_EQ(row(i)->getIDUSer(), ids[i]);
        EXPECT_EQ(row(i)->getOpacity(), opacities[i]);
    }

    // Clearing the call-back must be harmless: the tap below still removes its row, and the list
    // of invited players does not grow.
    dialog->setCallBackOnInvite(nullptr);
    tap(row(0));
    EXPECT_EQ(rows(), 2u) << "without a call-back a tap only removes the row";
    EXPECT_EQ(invited.size(), 1u);
}

TEST_F(Invite, InviteAllClosesThePanelAndRunsTheConfirmCallBack)
{
    int all = 0;
    dialog->setCallBackOnConfirm([&] { ++all; });
    // The usual confirm button is hidden and the invite-all button stands in for it, running the
    // same confirm call-back.
    EXPECT_FALSE(dialog->getBtnYes()->isVisible());
    EXPECT_EQ(dialog->getBtnInviteAll()->getTitleText(), paneltest::text("invite_all"));
    tap(dialog->getBtnInviteAll());
    harness.advance(0.3);
    EXPECT_EQ(all, 1);
    // The panel is hidden, not removed, so the pointer can still be used here.
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace

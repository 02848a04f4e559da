/*
 * Lists players who can be invited, one numbered row each. Tapping a row takes it out of the list,
 * renumbers the rest and passes that player's id to the invite call-back, while the dialog stays
 * open. The button below the list instead goes through callBackYes, which closes the dialog and
 * runs the confirm call-back, so the two ways of inviting report to different call-backs.
 */
#include "Classes/ui/GMDialogInvite.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMItemInvite.h"
#include "Classes/ui/GMPanelFrame.h"
#include "engine/text/Label.h"

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

}  // namespace

GMDialogInvite* GMDialogInvite::create(GMBaseScene* scene)
{
    auto* dialog = new GMDialogInvite();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene));
}

bool GMDialogInvite::init(GMBaseScene* scene)
{
    if (!GMDialogExtend::init(scene)) return false;
    setContentSize(eng::Size(904, 585));
    // The base init placed the corner button for 1313 x 703, so it has to be placed again for the
    // smaller size. The title strip follows when setGMTitle is called below.
    autoAligButton();
    GMImageViewFrame* inner = GMPanelFrame::addInnerBackground(this, eng::Vec2(33.81f, 105.27f), eng::Size(840, 410));
    if (!inner) return false;

    mList = eng::ui::ListView::create();
    if (!mList) return false;
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setPosition(10, 10);
    // The list's top edge is at 10 + 340 = 350, just where the 58-high header centred at 379
    // begins.
    mList->setContentSize(eng::Size(820, 340));
    mList->setBounceEnabled(true);
    inner->addChild(mList.get());

    setGMTitle(text("invite_title"));
    // The invite-all button takes the confirm button's place, centred at 904 / 2 = 452.
    setEnableConfirmButton(false);

    if (GMImageViewFrame* header = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png")) {
        header->ignoreContentAdaptWithSize(false);
        header->setContentSize(eng::Size(820, 58));
        header->setAnchorPoint(eng::Vec2(0, 0.5f));
        header->setPosition(10, 379);
        inner->addChild(header);
        const std::pair<std::string, float> titles[] = {
            {"Stt", 100}, {text("rank_title_2"), 410}, {text("rank_title_3"), 720}};
        for (const auto& [title, x] : titles) {
            eng::Label* label = eng::Label::createWithTTF(title, kFontSystem3Medium, 20);
            if (!label) continue;
            label->setTextColor(eng::Color4B(kColorTextPopupTitle.r, kColorTextPopupTitle.g, kColorTextPopupTitle.b,
                                             kColorTextPopupTitle.a));
            label->setPosition(x, 29);
            header->addChild(label);
        }
    }

    mBtnInviteAll = GMButtonUtils::getInstance()->createWithTitle2(2, text("invite_all"));
    if (mBtnInviteAll) {
        mBtnInviteAll->setPosition(452, kButtonY);
        GMDialogParts::onPress(mBtnInviteAll.get(), [this] { callBackYes(); });
        addChild(mBtnInviteAll.get());
    }
    return true;
}

void GMDialogInvite::showWithDAta(const std::vector<GMUserFreeData>& players)
{
    // Rows are added to whatever the list holds and numbered from 1, so the list is expected to be
    // empty.
    for (size_t i = 0; i < players.size(); ++i) {
        GMItemInvite* row = GMItemInvite::create();
        if (!row) continue;
        // Every other row is fainter. This is set once: refreshIndex changes the numbers, not the
        // shading.
        if (i % 2 == 0) row->setOpacity(150);
        row->setIDUSer(players[i].userId);
        row->set(static_cast<int>(i) + 1, players[i].name, players[i].money);
        mList->pushBackCustomItem(row);
        row->setTouchEnabled(true);
        // The row is captured as a plain pointer; a RefPtr here would make the row own itself
        // through its listener and never be freed.
        row->addTouchEventListener([this, row](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type != eng::ui::Widget::TouchEventType::ENDED) return;
            // The row goes from the list inside its own listener; keep both alive until done.
            eng::RefPtr<GMItemInvite> keepRow(row);
            eng::RefPtr<GMDialogInvite> keep(this);
            // Looked up at the tap because earlier removals shift the rows. A row no longer in the
            // list gives a negative index, so it cannot be invited twice.
            const long index = mList->getIndex(row);
            if (index < 0) return;
            mList->removeItem(index);
            // The list is put in order before the call-back runs, so the call-back finds it
            // consistent and is free to close the dialog.
            refreshIndex();
            if (mCallBackOnInvite) mCallBackOnInvite(row->getIDUSer());
        });
    }
}

void GMDialogInvite::refreshIndex()
{
    // Numbers follow the list position: when the second of five rows goes, the old 3, 4 and 5
    // become 2, 3 and 4.
    const auto& items = mList->getItems();
    for (size_t k = 0; k < items.size(); ++k)
        if (auto* row = dynamic_cast<GMItemInvite*>(items.at(k))) row->setID(static_cast<int>(k) + 1);
}

// The header and bottom bars: money texts and font sizes at the size thresholds, the display-name
// rule, both layouts with and without the reward feature, the panels opened through the registry
// (and the toast where none is registered), and the money, name and mission-reply handlers.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "classes/screens/HeaderBarFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

using namespace headerbartest;

// Builds a real GMHeaderBarLayer on the fixture's screen and compares its labels, frames and
// opened panels with fixed expectations. The player record and the exchange flag live in the
// GMCommon singleton, so SetUp fills them afresh and a case that needs other values writes them
// before calling bar(). Server replies and local events enter through deliver(), which hands them
// to the screen rather than to the layer, so the forwarding between the two is tested as well.
// Panels come from factories the cases register, and the made and panels maps show which were
// created and what they received.
struct HeaderBar : HeaderBarFixture
{
    void SetUp() override
    {
        HeaderBarFixture::SetUp();
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        // Assigning a whole new record clears fields another test may have set, because the
        // singleton outlives the fixture.
        me = GM_ME_Data();
        me.mUserName = "account_name_long";
        me.mDisplayName = "Display Name Long";
        // mMoney1 is expected on the boom label as "1.234.567" and mMoney2 on the xu label as
        // "89.000"; different amounts reveal a swap.
        me.mMoney1 = 1234567;
        me.mMoney2 = 89000;
        // The reward layout is the default here; a case for the other layout calls exchange(false)
        // before bar().
        exchange(true);
    }
    void TearDown() override
    {
        HeaderBarFixture::TearDown();
        // Keeps the names and amounts of this suite from reaching later tests in the same process.
        GMCommon::getInstance()->mMe = GM_ME_Data();
    }
    // create() only ties the layer to the screen; one of the two init calls must follow to build
    // the lobby or the selection layout.
    GMHeaderBarLayer* bar(bool lobby = false)
    {
        GMHeaderBarLayer* b = GMHeaderBarLayer::create(screen);
        EXPECT_NE(b, nullptr);
        if (lobby) b->initUILobby();
        else b->initUISelectGame();
        screen->addChild(b);
        return b;
    }
    // Packs the fields into a message and sends it through the screen. With success false the same
    // payload stands for a refused reply, which the money and mission handlers must ignore.
    void deliver(const std::string& command, const std::string& fields, bool success = true)
    {
        GMJsonMessage m(command);
        m.setSuccess(success);
        m.setDataReceiver(fields);
        screen->callGMEvent(command, m);
    }
};

TEST_F(HeaderBar, MoneyTextAndFontSizeAtThresholds)
{
    struct Row
    {
        double value;
        const char* text;
        float size;
    };
    // Rows come in pairs on either side of a limit: ten digits keep size 22, eleven take 20,
    // twelve take 18, and from 10^12 the short "T" form goes back to 22.
    const Row rows[] = {
        {0, "0", 22},
        {9999999999.0, "9.999.999.999", 22},
        {10000000000.0, "10.000.000.000", 20},
        {99999999999.0, "99.999.999.999", 20},
        {100000000000.0, "100.000.000.000", 18},
        {999999999999.0, "999.999.999.999", 18},
        {1000000000000.0, "1T", 22},
        {2500000000000.0, "2.5T", 22},
    };
    // One label serves all rows, so the size left by one row is the start of the next. The "1T"
    // row follows a row of size 18 and passes only if convertMoney also enlarges the font again.
    eng::Label* label = eng::Label::createWithTTF("", kFontSystem3Bold, 22);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        GMHeaderBarLayer::convertMoney(r.value, label);
        EXPECT_EQ(label->getString(), r.text);
        EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, r.size);
    }
}

TEST_F(HeaderBar, DisplayNameRuleOnBothVariants)
{
    struct Row
    {
        const char *display, *account, *shown;
    };
    // The rule counts bytes: a display name under 6 bytes gives way to the account name, and the
    // chosen name is cut to 10 bytes, so "Display Name Long" becomes "Display Na".
    const Row rows[] = {
        {"Abcde", "account_name_long", "account_na"},  // 5 bytes: the account name
        {"Abcdef", "account_name_long", "Abcdef"},     // 6 bytes: the display name
        {"Display Name Long", "acc", "Display Na"},
        {"", "acc", "acc"},
    };
    // The display-name dialog's event (sent with the success flag clear) sets the name as given.
    GMHeaderBarLayer* b = bar();
    deliver(EVENT_UPDATE_MY_NAME_HEADER_BAR, "Tênnn mới thật dài", false);
    // T takes 1 byte, ê 2, nnn 3, the space 1 and m 1, which makes 8; the three-byte ớ would end
    // at byte 11, so the cut falls before it.
    EXPECT_EQ(b->getNameLabel()->getString(), "Tênnn m");  // 10 bytes would split the "ớ"

    for (bool lobby : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.display) + (lobby ? " lobby" : " selection"));
            GMCommon::getInstance()->mMe.mDisplayName = r.display;
            GMCommon::getInstance()->mMe.mUserName = r.account;
            EXPECT_EQ(bar(lobby)->getNameLabel()->getString(), r.shown);
        }
    }
}

TEST_F(HeaderBar, LayoutsWithAndWithoutTheRewardFeature)
{
    struct Row
    {
        bool lobby, reward;
        bool boomShown;
        float xuX, avatarX;
    };
    // Without the reward the selection moves both the xu frame (666.67 to 459.66) and the avatar
    // (1.17 to 48.17), while the lobby moves only the xu frame (635.4 to 505.4).
    const Row rows[] = {
        {false, true, true, 666.67f, 1.17f},
        {false, false, false, 459.66f, 48.17f},
        {true, true, true, 635.4f, 121.25f},
        {true, false, false, 505.4f, 121.25f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.lobby) + std::to_string(r.reward));
        exchange(r.reward);
        GMHeaderBarLayer* b = bar(r.lobby);
        EXPECT_EQ(b->getBoomFrame()->isVisible(), r.boomShown);
        EXPECT_FLOAT_EQ(b->getXuFrame()->getPositionX(), r.xuX);
        EXPECT_FLOAT_EQ(b->getAvatarButton()->getPositionX(), r.avatarX);
        EXPECT_FLOAT_EQ(b->getNameLabel()->getPositionX(), r.avatarX);
        EXPECT_EQ(b->getXuLabel()->getString(), "89.000");
        // The boom label is filled even in the rows where its frame is hidden.
        EXPECT_EQ(b->getBoomLabel()->getString(), "1.234.567");
        EXPECT_EQ(b->getBoomLabel()->getTextColor(), eng::Color4B(255, 205, 73, 255));
        // Whether the button exists depends on the layout alone; the reward feature does not
        // remove it from the selection.
        EXPECT_EQ(b->getCashOutButton() != nullptr, !r.lobby);
        // Takes the bar off before the next row so that bars do not pile up on the screen; b is
        // not used after this.
        screen->removeChild(b);
    }
}

TEST_F(HeaderBar, WithoutRewardTheCashOutButtonIsInertAndMoneyOpensTheStore)
{
    exchange(false);
    // All three panels are registered, so a count of zero below means the tap never asked for the
    // panel, not that its factory was absent.
    registerPanel(GMHeaderBarLayer::kPanelStore);
    registerPanel(GMHeaderBarLayer::kPanelTopUp);
    registerPanel(GMHeaderBarLayer::kPanelCashOut);
    GMHeaderBarLayer* b = bar();
    ASSERT_NE(b->getCashOutButton(), nullptr);
    EXPECT_EQ(b->getCashOutButton()->getContentSize().width, 0);
    b->getCashOutButton()->setContentSize(eng::Size(40, 40));  // give the empty button an area to tap
    tapOn(b->getCashOutButton());
    EXPECT_EQ(made[GMHeaderBarLayer::kPanelCashOut], 0);
    // No toast either: the tap must end silently instead of reporting an unavailable panel.
    EXPECT_EQ(toastText(), "");

    tapOn(b->getXuFrame());
    EXPECT_EQ(made[GMHeaderBarLayer::kPanelStore], 1);
    EXPECT_EQ(made[GMHeaderBarLayer::kPanelTopUp], 0);
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelStore]->shows, 1);
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelStore]->getParent(), screen);
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelStore]->getLocalZOrder(), kZoderShadowExtend + 1);
}

TEST_F(HeaderBar, PanelsOpenOnceAndUnregisteredOnesToast)
{
    registerPanel(GMHeaderBarLayer::kPanelTopUp);
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mUserID = 77;
    me.mDisplayName = "Abc";  // short: the profile takes the account name
    // Four different values expose a wrong order: the profile expects mValue12, mValue27, mValue11
    // and mValue13 as its value1 to value4.
    me.mValue12 = 12;
    me.mValue27 = 27;
    me.mValue11 = 11;
    me.mValue13 = 13;
    me.mPhone = "0900";
    me.mAvatar = "3";
    GMHeaderBarLayer* b = bar();

    // Nothing registered for the profile yet.
    tapOn(b->getAvatarButton());
    EXPECT_EQ(toastText(), "Chức năng sắp ra mắt");
    EXPECT_EQ(b->getProfilePanel(), nullptr);

    // Registered after the bar was built, so the next taps pass only if the factory is looked up
    // at the time of the tap.
    registerPanel(GMHeaderBarLayer::kPanelProfile);
    // This reply arrives before a profile panel exists. The bar has to keep the row and pass it on
    // when the panel is made, which the check of profile->rows confirms.
    deliver(CMD_MISSION_TAB_STATE, std::string("5") + SEPERATOR_ELEMENT + "Win 3" + SEPERATOR_ELEMENT + "1" +
                                       SEPERATOR_ELEMENT + "3");
    tapOn(b->getAvatarButton());
    tapOn(b->getAvatarButton());
    // One creation with two shows proves that the second tap reuses the panel. The assertion also
    // stops the case before the pointer below is used.
    ASSERT_EQ(made[GMHeaderBarLayer::kPanelProfile], 1);
    TestPanel* profile = panels[GMHeaderBarLayer::kPanelProfile];
    EXPECT_EQ(profile->shows, 2);
    EXPECT_EQ(profile->profile.userId, 77);
    EXPECT_EQ(profile->profile.name, "account_name_long");
    EXPECT_EQ(profile->profile.money1, 1234567);
    EXPECT_EQ(std::vector<int>({profile->profile.value1, profile->profile.value2, profile->profile.value3,
                                profile->profile.value4}),
              std::vector<int>({12, 27, 11, 13}));
    EXPECT_EQ(profile->profile.phone, "0900");
    EXPECT_EQ(profile->profile.avatar, "3");
    ASSERT_EQ(profile->rows.size(), 1u);
    EXPECT_EQ(profile->rows[0].text, "Win 3");

    tapOn(b->getBoomFrame());
    EXPECT_EQ(made[GMHeaderBarLayer::kPanelTopUp], 1);

    // The cash-out panel needs the exchange flag; without it only the toast.
    registerPanel(GMHeaderBarLayer::kPanelCashOut);
    b->cbOpenRevedozDialogWithDly();
    // This entry point counts in tabShows, separately from shows. Since the panel now exists,
    // shows staying at 0 after the next call proves that the cleared flag stopped it.
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelCashOut]->tabShows, 1);
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    b->cbOpenRevedozDialog();
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelCashOut]->shows, 0);

    GMHeaderBarLayer* orphan = GMHeaderBarLayer::create(nullptr);
    orphan->initUILobby();
    orphan->cbOpenHelpDialog();  // no scene: nothing, and no crash
    EXPECT_EQ(made.count(GMHeaderBarLayer::kPanelHelp), 0u);
}

TEST_F(HeaderBar, MoneyEventUpdatesLabelsAndPanels)
{
    registerPanel(GMHeaderBarLayer::kPanelCashOut);
    GMHeaderBarLayer* b = bar();
    // Opens the panel first so that the money event has an open panel to update besides the
    // labels.
    b->cbOpenRevedozDialog();
    // The boom amount comes first and the xu amount second. 20000000000 has eleven digits, hence
    // font size 20, while 1500000000000 passes 10^12 and becomes "1.5T".
    deliver(EVENT_UPDATE_MY_MONEY, std::string("20000000000") + SEPERATOR_ELEMENT + "1500000000000");
    EXPECT_EQ(b->getBoomLabel()->getString(), "20.000.000.000");
    EXPECT_FLOAT_EQ(b->getBoomLabel()->getTTFConfig().fontSize, 20);
    EXPECT_EQ(b->getXuLabel()->getString(), "1.5T");
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelCashOut]->money, std::make_pair(20000000000.0, 1500000000000.0));

    deliver(EVENT_UPDATE_MY_MONEY, "5", false);  // refused: ignored
    EXPECT_EQ(b->getXuLabel()->getString(), "1.5T");
}

TEST_F(HeaderBar, EachMissionReplyReplacesTheRows)
{
    registerPanel(GMHeaderBarLayer::kPanelProfile);
    GMHeaderBarLayer* b = bar();
    b->cbOpenUserInforDialog();
    // Builds one mission record of four fields; only the id and the text vary, as the checks below
    // look at nothing else.
    auto record = [](const char* id, const char* text) {
        return std::string(id) + SEPERATOR_ELEMENT + text + SEPERATOR_ELEMENT + "1" + SEPERATOR_ELEMENT + "2";
    };
    // Three records give two rows, because the one with id 0 is skipped.
    deliver(CMD_MISSION_TAB_STATE, record("1", "a") + SEPERATOR_ARRAY + record("0", "dropped") + SEPERATOR_ARRAY +
                                       record("2", "b"));
    ASSERT_EQ(b->getMissionRows().size(), 2u);
    deliver(CMD_MISSION_TAB_STATE, record("3", "c") + SEPERATOR_ARRAY + "9");  // a short record reads empty fields
    ASSERT_EQ(b->getMissionRows().size(), 2u);
    EXPECT_EQ(b->getMissionRows()[0].text, "c");
    EXPECT_EQ(b->getMissionRows()[1].id, 9);
    EXPECT_EQ(b->getMissionRows()[1].text, "");
    // The panel opened at the start receives the replaced rows too, not only the bar's own list.
    EXPECT_EQ(panels[GMHeaderBarLayer::kPanelProfile]->rows.size(), 2u);

    deliver(CMD_MISSION_TAB_STATE, record("4", "d"), false);  // refused: the rows stay
    EXPECT_EQ(b->getMissionRows()[0].text, "c");
}

}  // namespace

// The player card of the tables: when the host gets a kick button, what a kick sends, the one
// balance row by money type and exchange flag, the masked phone and the cut name, and the mission
// table of the current game.
#include "AccountFixture.h"

#include "Classes/account/GMMissionLobbyUI.h"
#include "Classes/account/GMProfileText.h"
#include "Classes/account/GMUserInfoUI.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMRegistry.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

namespace {

using namespace accounttest;

// Builds a seated player's record, shows it on a card and finds the card's parts by name. The own
// player of these tests has the id 4242; any other id is somebody else's seat.
struct PlayerCard : AccountFixture
{
    // The two balances differ widely, so the text on the card tells which one was used: 2.500.000
    // or 70.
    GMUserInfoData seat(double id, const std::string& phone = "0912345678")
    {
        GMUserInfoData p;
        p.userId = id;
        p.name = "Seat Player";
        p.money1 = 2500000;
        p.money2 = 70;
        p.phone = phone;
        p.avatar = "3";
        return p;
    }
    // The check is EXPECT because ASSERT cannot be used in a function that returns a value. The
    // caller owns the clean-up and removes the card before showing the next one.
    GMUserInfoUI* card(const GMUserInfoData& p, bool mayKick, double table)
    {
        GMUserInfoUI* c = GMUserInfoUI::create(screen, p, mayKick, table);
        EXPECT_NE(c, nullptr);
        screen->addChild(c, kZoderShadowExtend + 1);
        c->show();
        return c;
    }
    // Null when no such node exists and also when it is not a label, so a test can read null as
    // "this row is not shown".
    eng::Label* labelNamed(eng::Node* root, const char* name) const
    {
        return dynamic_cast<eng::Label*>(harness.findByName(name, root));
    }
};

TEST(ProfileText, PhoneMasksNamesAndMoney)
{
    // Four digits keep the first and lose the rest to stars, three are left as they are, and an
    // empty number becomes six stars, so a missing phone still shows something.
    EXPECT_EQ(GMProfileText::maskPhone("0912"), "0***");
    EXPECT_EQ(GMProfileText::maskPhone("091"), "091");
    EXPECT_EQ(GMProfileText::maskPhone(""), "******");
    EXPECT_EQ(GMProfileText::shortName("abcdefghijklmnopqrst"), "abcdefghijklmno");
    // "Nguyễn" puts a three-byte letter across byte 15: the cut falls before it.
    const std::string name = "Tran Van Nguyễn";  // 13 bytes, then 3 for "ễ", then "n"
    // A plain cut at 15 bytes would keep two of the letter's three bytes and leave broken UTF-8.
    EXPECT_EQ(GMProfileText::shortName(name), "Tran Van Nguy");
    EXPECT_EQ(GMProfileText::convertMoney(1234567), "1.234.567");
    // Just under a million millions every digit is still written out; 2.5 times that amount is
    // shortened to "2.5T". The exact switching point is not checked.
    EXPECT_EQ(GMProfileText::convertMoney(999999999998), "999.999.999.998");
    EXPECT_EQ(GMProfileText::convertMoney(2500000000000), "2.5T");
}

// The button needs all three at once: the caller's permission, a seat that is not the own one and
// a table id above zero. The rows take away one or more of these. The user id is shown just on the
// own card.
TEST_F(PlayerCard, TheKickButtonOnlyForTheHostOnAnotherSeatOfARealTable)
{
    struct Case
    {
        const char* what;
        double shown;
        bool mayKick;
        double table;
        bool kick, ownId;
    };
    const Case cases[] = {
        {"host, other seat", 77, true, 12, true, false},
        {"host, own seat", 4242, true, 12, false, true},
        {"host, table id 0", 77, true, 0, false, false},
        {"xoc dia", 77, false, -1, false, false},
        {"not the host", 77, false, 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GMUserInfoUI* shown = card(seat(c.shown), c.mayKick, c.table);
        EXPECT_EQ(harness.findByName(GMUserInfoUI::kNameKick, shown) != nullptr, c.kick);
        eng::Label* id = labelNamed(shown, GMUserInfoUI::kNameUserId);
        EXPECT_EQ(id != nullptr, c.ownId);
        if (id) {
            EXPECT_EQ(id->getString(), "4242");
        }
        shown->removeFromParent();
    }
}

TEST_F(PlayerCard, AKickClosesTheCardThenSendsTableAndPlayer)
{
    connect();
    GMUserInfoUI* shown = card(seat(77), true, 12);
    harness.advance(0.3);
    tap(harness.findByName(GMUserInfoUI::kNameKick, shown));
    // The card is already closing right after the tap, before the message has been waited for.
    EXPECT_TRUE(shown->isClosing());
    ASSERT_TRUE(waitSent(CMD_KICK_USER));
    // Comparing the whole list also proves that one message went out, with the table id before the
    // player id.
    EXPECT_EQ(sent(CMD_KICK_USER), std::vector<std::string>{fields({"12", "77"})});
}

TEST_F(PlayerCard, OneBalanceRowByMoneyTypeAndExchangeAndTheMaskedPhone)
{
    struct Case
    {
        int moneyType;
        bool exchange;
        const char* money;  // null: no row
    };
    // Type 1 shows money1 and needs the exchange flag, without which there is no row at all. Type
    // 0 shows money2 whatever the flag says.
    const Case cases[] = {{1, true, "2.500.000"}, {1, false, nullptr}, {0, true, "70"}, {0, false, "70"}};
    for (const Case& c : cases) {
        // Both inputs as one number: 11 is type 1 with exchange, 0 is type 0 without it.
        SCOPED_TRACE(c.moneyType * 10 + c.exchange);
        GMCommon::getInstance()->mMe.mMoneyType = c.moneyType;
        GMCommon::getInstance()->setEnableChangeRevedoz(c.exchange);
        GMUserInfoUI* shown = card(seat(77, ""), false, 12);
        eng::Label* money = labelNamed(shown, GMUserInfoUI::kNameMoney);
        ASSERT_EQ(money != nullptr, c.money != nullptr);
        if (money) {
            EXPECT_EQ(money->getString(), c.money);
        }
        EXPECT_EQ(shown->getLbPhone()->getString(), "******");
        shown->removeFromParent();
    }
}

TEST_F(PlayerCard, TheTablesKeptCardShowsEachPlayerItIsHanded)
{
    GMUserInfoUI::registerInRegistry();
    eng::Node* made = GMRegistry::getInstance()->createPanel(GMUserInfoUI::kPanelName, screen);
    // The registry is shared by the whole process, so it is emptied as soon as the panel has been
    // made.
    GMRegistry::getInstance()->clear();
    auto* shown = dynamic_cast<GMTablePlayerCard*>(made);
    ASSERT_NE(shown, nullptr);
    screen->addChild(made);
    // The same card is filled twice. The second player is the host himself, so the kick button
    // from the first must be gone, and the name and phone must be the new ones.
    shown->setPlayer(seat(77), true, 12);
    EXPECT_NE(harness.findByName(GMUserInfoUI::kNameKick, made), nullptr);
    GMUserInfoData other = seat(4242, "0912");
    // 23 letters, of which the first 15 are kept.
    other.name = "An Other Long Name Here";
    shown->setPlayer(other, true, 12);
    auto* c = static_cast<GMUserInfoUI*>(made);
    EXPECT_EQ(harness.findByName(GMUserInfoUI::kNameKick, made), nullptr);
    EXPECT_EQ(c->getLbName()->getString(), "An Other Long N");
    EXPECT_EQ(c->getLbPhone()->getString(), "0***");
}

// Adds nothing to the base; it gives the mission tests a group name of their own.
struct MissionTable : AccountFixture
{
};

TEST_F(MissionTable, ShowsOnlyTheCurrentZoneAndAsksOnceOnFirstShowing)
{
    connect();
    GMMissionLobbyUI* panel = GMMissionLobbyUI::create(screen);
    ASSERT_NE(panel, nullptr);
    screen->addChild(panel, kZoderShadowExtend + 1);
    panel->show();
    // The second showing must not ask the server again.
    panel->show();
    ASSERT_TRUE(waitSent(CMD_MISSION_TAB_STATE));
    // Gives a second request time to arrive, so that a count of one means something.
    harness.advance(0.3);
    EXPECT_EQ(sent(CMD_MISSION_TAB_STATE).size(), 1u);

    // A record holds zone, name, stake multiple and state: -1 is not done, 0 is done but unpaid, 1
    // is done. The row of zone 8 and the one with state 2 are dropped, which leaves three in their
    // given order.
    panel->setEventMissionTabData({{5, "Win 3", 2, -1}, {8, "Other zone", 1, 0}, {5, "Paid", 4, 1},
                                   {5, "Unknown state", 1, 2}, {5, "Unpaid", 3, 0}});
    const auto& items = panel->getListView()->getItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(harness.findByText("Chưa hoàn thành", items.at(0)), nullptr);
    EXPECT_NE(harness.findByText("2 x Mức cược", items.at(0)), nullptr);
    EXPECT_NE(harness.findByText(text("name_zone_5"), items.at(0)), nullptr);
    EXPECT_NE(harness.findByText("Đã hoàn thành", items.at(1)), nullptr);
    EXPECT_NE(harness.findByText("Chưa nhận tiền", items.at(2)), nullptr);

    panel->setEventMissionTabData({});
    EXPECT_EQ(panel->getListView()->getItems().size(), 3u) << "no records leave the table as it was";
    panel->setEventMissionTabData({{5, "Only", 1, -1}});
    EXPECT_EQ(panel->getListView()->getItems().size(), 1u) << "each list replaces the rows";
    // Three texts are too few for a row, and the maker answers with null instead of a partly
    // filled one.
    EXPECT_EQ(GMMissionLobbyUI::createItemEventMissionTab({"a", "b", "c"}, false), nullptr);
}

}  // namespace

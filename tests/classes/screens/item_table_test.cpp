// Lobby table tiles: their texts on both currency sides, seat positions by table shape, the seated
// players' avatars with a seeded random source, and the tap that enters the table.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/screens/GMAvartarLobby.h"
#include "Classes/screens/GMItemTable.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "classes/ui/KitFixture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include <cstdlib>

namespace {

// Fills GMItemTable tiles from hand-made table data and checks their labels, seats and touch
// behaviour. A tile takes its content from refreshWithData(), which also reads the shared currency
// side in GMCommon; SetUp therefore selects side 1 and TearDown puts back 0. The picture sheets
// must be loaded before a tile is made, as its frames come from them. tile() does the refresh,
// places the result and adds it to the scene, so a case only supplies data and inspects the tile.
struct ItemTable : kittest::KitFixture
{
    void SetUp() override
    {
        KitFixture::SetUp();
        loadSheet("zentor02.plist", kKeySelectGame);
        loadSheet("zentor03.plist", kKeyLobby);
        GMCommon::getInstance()->mMe.mMoneyType = 1;
    }
    void TearDown() override { GMCommon::getInstance()->mMe.mMoneyType = 0; }

    GMItemTable* tile(const GMItemTableData& data)
    {
        GMItemTable* t = GMItemTable::create();
        EXPECT_NE(t, nullptr);
        t->refreshWithData(data);
        // The touch cases press at this same point, so moving the tile means changing their
        // coordinates too.
        t->setPosition(667, 375);
        scene->addChild(t);
        return t;
    }
    // Leaves the players string unset, so a table can report a player count and still show nobody
    // in its seats.
    static GMItemTableData table(int number, int players, int seats, double bet, bool playing = false)
    {
        GMItemTableData d;
        d.tableNumber = number;
        d.playerCount = players;
        d.maxPlayers = seats;
        d.bet = bet;
        d.isPlaying = playing;
        return d;
    }
};

TEST_F(ItemTable, Texts)
{
    struct Row
    {
        GMItemTableData data;
        const char *name, *money, *count, *status;
        eng::Color4B statusColour;
    };
    const eng::Color4B gold(233, 224, 60, 255);
    // A number of zero or less reads as a new table. The count is held between 0 and the seats: 5
    // of 4 shows "4/4" and -2 of 9 shows "0/9". A bet of 1500.7 is cut to 1500 and then shown as
    // "1.5K$".
    const Row rows[] = {
        {table(0, 0, 4, 5000), "Bàn mới", "5K$", "0/4", "Đang chờ", gold},
        {table(7, 2, 4, 1500.7, true), "Bàn 7", "1.5K$", "2/4", "Đang chơi", eng::Color4B::WHITE},
        // The bet is truncated, not rounded, before formatting.
        {table(12, 5, 4, 999.7), "Bàn 12", "999$", "4/4", "Đang chờ", gold},
        {table(-3, -2, 9, 2500000), "Bàn mới", "2.5M$", "0/9", "Đang chờ", gold},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GMItemTable* t = tile(r.data);
        EXPECT_EQ(t->getNameLabel()->getString(), r.name);
        EXPECT_EQ(t->getMoneyLabel()->getString(), r.money);
        EXPECT_EQ(t->getPlayerCountLabel()->getString(), r.count);
        EXPECT_EQ(t->getStatusLabel()->getString(), r.status);
        EXPECT_EQ(t->getStatusLabel()->getTextColor(), r.statusColour);
        // Compares the unclamped numbers, so the row with 5 players for 4 seats counts as full.
        EXPECT_EQ(t->isFullPlayer(), r.data.playerCount >= r.data.maxPlayers);
    }
    // Still zero after all rows, so none of the texts was looked up under a key the string table
    // lacks.
    EXPECT_EQ(GMCommon::getInstance()->getMissingKeyCount(), 0);
}

TEST_F(ItemTable, CurrencySidePicksPictureAndMoneyColour)
{
    GMItemTable* real = tile(table(1, 0, 4, 100));
    // Switched between the two tiles: the side is read when a tile is filled, and the first one
    // must keep its gold text afterwards.
    GMCommon::getInstance()->mMe.mMoneyType = 0;
    GMItemTable* free = tile(table(1, 0, 4, 100));
    EXPECT_EQ(real->getMoneyLabel()->getTextColor(), eng::Color4B(233, 224, 60, 255));
    EXPECT_EQ(free->getMoneyLabel()->getTextColor(), eng::Color4B::WHITE);
    // Both sides find their picture in the lobby sheet.
    ASSERT_GT(real->getContentSize().width, 0);
    // The width check above keeps this from passing with two empty sizes.
    EXPECT_EQ(real->getContentSize(), free->getContentSize());
    EXPECT_FALSE(real->getEnableSound());
}

TEST_F(ItemTable, SeatsByTableShape)
{
    struct Row
    {
        int seats;
        size_t count;
        eng::Vec2 first, last;
    };
    // Tables for 2 and 4 have one position per seat. Five seats fall into the round layout and get
    // all nine, so the avatar count can exceed maxPlayers.
    const Row rows[] = {
        {2, 2, {124.45f, -1.79f}, {124.45f, 113.44f}},
        {4, 4, {69.45f, -1.79f}, {69.45f, 113.44f}},
        {9, 9, {126.32f, -3.83f}, {58.59f, 0.74f}},
        {5, 9, {126.32f, -3.83f}, {58.59f, 0.74f}},  // any other shape sits around the round table
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seats);
        GMItemTable* t = tile(table(3, 0, r.seats, 100));
        t->refreshWithData(table(3, 0, r.seats, 100));  // a refresh replaces the seats, never adds
        const auto& avatars = t->getAvatars();
        ASSERT_EQ(avatars.size(), r.count);
        // The tile has four children besides its avatars; the sum after two refreshes shows that
        // the first set of avatars was removed.
        EXPECT_EQ(t->getChildrenCount(), 4 + r.count);
        EXPECT_EQ(avatars.at(0)->getPosition(), r.first);
        EXPECT_EQ(avatars.at(r.count - 1)->getPosition(), r.last);
        for (GMAvartarLobby* a : avatars) {
            EXPECT_EQ(a->getAvatarFrame(), nullptr);  // nobody seated: no avatar and no plate made
            EXPECT_EQ(a->getNamePlate(), nullptr);
        }
    }
}

TEST_F(ItemTable, SeatedPlayersFillSeatsInOrderWithSeededAvatars)
{
    GMItemTableData d = table(4, 3, 4, 100);
    // Players are split by "|", name and money by ",". Four seats and five entries leave one over,
    // and the third seated player sits in the last seat because the entry without money still uses
    // up its place.
    d.players = "Nguyenvanan,1500|Binh|Cuong,2000000|Dung,1|Extra,5";
    auto shownFrames = [&](long seed) {
        // Must come before the tile is made, since the avatars are drawn while it is being filled;
        // the generator is global to the process.
        srand48(seed);
        GMItemTable* t = tile(d);
        std::vector<eng::SpriteFrame*> frames;
        for (GMAvartarLobby* a : t->getAvatars()) {
            auto* shown = a->getAvatar() ? dynamic_cast<eng::Sprite*>(a->getAvatar()->getShownAvatar()) : nullptr;
            // A seat without an avatar, or with its frame hidden, is recorded as null, so the list
            // keeps one entry per seat and the indexes below match seat numbers.
            frames.push_back(shown && a->getAvatarFrame()->isVisible() ? shown->getSpriteFrame() : nullptr);
        }
        return std::make_pair(t, frames);
    };
    auto [t, frames] = shownFrames(7);
    const auto& avatars = t->getAvatars();
    ASSERT_EQ(avatars.size(), 4u);
    // The eleven letters of "Nguyenvanan" are cut to nine.
    EXPECT_EQ(avatars.at(0)->getNameLabel()->getString(), "Nguyenvan");
    EXPECT_EQ(avatars.at(0)->getMoneyLabel()->getString(), "$ 1.5K");
    EXPECT_EQ(avatars.at(2)->getNameLabel()->getString(), "Cuong");
    EXPECT_EQ(avatars.at(2)->getMoneyLabel()->getString(), "$ 2M");
    EXPECT_EQ(avatars.at(3)->getNameLabel()->getString(), "Dung");
    // "Binh" has no money part: that seat stays empty; "Extra" has no seat left.
    EXPECT_NE(frames[0], nullptr);
    EXPECT_EQ(frames[1], nullptr);
    EXPECT_EQ(avatars.at(1)->getNameLabel(), nullptr);
    EXPECT_NE(frames[2], nullptr);
    EXPECT_NE(frames[3], nullptr);
    EXPECT_EQ(eng::TestHarness::findByText("Extra", t), nullptr);

    // The same seed draws the same built-in avatars; the seat's frame holds a built-in picture.
    EXPECT_EQ(shownFrames(7).second, frames);

    // Applies to every seat, including the empty one, which is why the loop does not skip it.
    t->enActiItem(false);
    for (GMAvartarLobby* a : avatars) EXPECT_FALSE(a->isVisible());
    t->enActiItem(true);
    for (GMAvartarLobby* a : avatars) EXPECT_TRUE(a->isVisible());
}

TEST_F(ItemTable, TapEntersWithTheTile)
{
    GMItemTable* t = tile(table(5, 1, 4, 100));
    GMItemTable* entered = nullptr;
    t->setCallBackEnterTable([&](GMItemTable* tapped) { entered = tapped; });

    harness.touchDown({667, 375});
    EXPECT_FLOAT_EQ(t->getScale(), 1.05f);
    // Moving 5 units ends the enlarged look but not the tap: the release below still enters the
    // table.
    harness.touchMove({667, 380});
    EXPECT_FLOAT_EQ(t->getScale(), 1.0f);
    harness.touchUp({667, 380});
    EXPECT_EQ(entered, t);
    EXPECT_EQ(t->getTableData().tableNumber, 5);
    EXPECT_EQ(clicks(), 0);  // the lobby plays the click

    // Cleared so that the earlier tap cannot hide a callback wrongly fired by the cancelled touch.
    entered = nullptr;
    harness.touchDown({667, 375});
    harness.touchCancel({667, 375});
    EXPECT_EQ(entered, nullptr);
    EXPECT_FLOAT_EQ(t->getScale(), 1.0f);
}

}  // namespace

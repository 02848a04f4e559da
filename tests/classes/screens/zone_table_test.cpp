// The zone table's lookups, its factories over the registry, and the game-server list lookups.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "engine/testing/TestHarness.h"

#include <gtest/gtest.h>

namespace {

class TestTable : public GMBaseGameScene
{
public:
    static TestTable* create(bool succeed)
    {
        auto* t = new TestTable();
        t->mSucceed = succeed;
        return eng::autoreleaseIfInitialized(t, t->init());
    }
    bool init() override { return mSucceed && GMBaseGameScene::init(); }
    GMBaseUser* GetmUserMe() override { return nullptr; }
    bool mSucceed = true;
};

class TestScreen : public GMBaseScene
{
public:
    static TestScreen* create()
    {
        auto* s = new TestScreen();
        return eng::autoreleaseIfInitialized(s, s->init());
    }
};

class ZoneTable : public ::testing::Test
{
protected:
    void TearDown() override
    {
        GMRegistry::getInstance()->clear();
        GMSelectGame::VecIDZone.clear();
        GMCommon::getInstance()->mMe.mZoneID = 0;
    }
    eng::TestHarness harness;
};

TEST_F(ZoneTable, LookupsByZone)
{
    struct Row
    {
        int zone, index, kMin, kMax, kSize;
    };
    const Row rows[] = {
        {9, 0, 10, 100, 9},       {14, 1, 12, 999999, 4},  {4, 2, 10, 999999, 4},   {15, 3, 10, 200, 9},
        {37, 4, 20, 999999, 4},   {5, 5, 20, 999999, 4},   {11, 6, 1, 999999, 9},   {10, 7, 1, 999999, 30},
        {101, 8, 1, 999999, 30},  {65, 15, 1, 999999, 30},
        {0, -1, 0, 0, 0},  {12, -1, 0, 0, 0},  {7, -1, 0, 0, 0},  {-5, -1, 0, 0, 0},  // not in the table
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.zone);
        EXPECT_EQ(GMSelectGame::getIndexOfZone(r.zone), r.index);
        EXPECT_EQ(GMSelectGame::GetkMinZoneByID(r.zone), r.kMin);
        EXPECT_EQ(GMSelectGame::GetkMaxZoneByID(r.zone), r.kMax);
        EXPECT_EQ(GMSelectGame::GetkSizeZoneByID(r.zone), r.kSize);
    }
    EXPECT_EQ(GMSelectGame::GetNumberZone(), 16);

    // The lock factor follows the player's current zone; a zone not in the table locks all.
    const std::pair<int, int> locks[] = {{11, 99999}, {0, 99999}, {12, 99999}, {9, 0}, {15, 0}, {5, 26}, {14, 50}};
    for (auto [zone, lock] : locks) {
        GMCommon::getInstance()->mMe.mZoneID = zone;
        EXPECT_EQ(GMSelectGame::GetkLockCurrentZone(), lock) << zone;
    }

    // Every factory is callable, and yields null while nothing is registered.
    for (int i = 0; i < kSizeZone; ++i) {
        ASSERT_TRUE(kListZone[i].openScene) << i;
        ASSERT_TRUE(kListZone[i].gameScene) << i;
        EXPECT_EQ(kListZone[i].openScene(), nullptr) << i;
        EXPECT_EQ(kListZone[i].gameScene(), nullptr) << i;
    }
}

TEST_F(ZoneTable, TableScenesComeFromTheRegistry)
{
    GMRegistry* registry = GMRegistry::getInstance();
    for (int zone : {10, 101, 61, 5}) registry->setZoneSceneFactory(zone, [] { return TestTable::create(true); });
    registry->setZoneSceneFactory(4, [] { return TestTable::create(false); });   // init fails
    registry->setZoneSceneFactory(14, [] { return TestScreen::create(); });      // not a table scene
    registry->setScreenFactory(GMRegistry::Screen::Lobby, [] { return TestScreen::create(); });

    struct Case
    {
        int zone;
        bool builds;
        bool offered;  // HasGameByID
    };
    const Case cases[] = {
        {10, true, true}, {5, true, true},
        {101, false, false}, {61, false, false},  // mini-game and slot zones never give a table
        {4, false, true},                        // registered, but this build failed
        {14, false, true},
        {9, false, false},                       // table zone with nothing registered
        {12, false, false},                      // no such zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        GMBaseScene* scene = GMSelectGame::GetGameByID(c.zone);
        EXPECT_EQ(scene != nullptr, c.builds);
        if (c.builds) {
            EXPECT_NE(dynamic_cast<TestTable*>(scene), nullptr);
        }
        EXPECT_EQ(GMSelectGame::HasGameByID(c.zone), c.offered);
    }

    // Open screens: the lobby for table zones, the registered slot scene for slot zones, none for mini games.
    int lobby = GMSelectGame::getIndexOfZone(9);
    EXPECT_NE(dynamic_cast<TestScreen*>(kListZone[lobby].openScene()), nullptr);
    EXPECT_NE(dynamic_cast<TestTable*>(kListZone[GMSelectGame::getIndexOfZone(61)].openScene()), nullptr);
    EXPECT_EQ(kListZone[GMSelectGame::getIndexOfZone(62)].openScene(), nullptr);
    EXPECT_EQ(kListZone[GMSelectGame::getIndexOfZone(101)].openScene(), nullptr);
    harness.runFrames(1);  // the pool frees what nobody kept
}

TEST_F(ZoneTable, ServerOfAZone)
{
    auto empty = [](const GMSerVerLoginHttp& s) { return s.address.empty() && s.port == 0 && s.idGame == 0; };
    EXPECT_TRUE(empty(GMSelectGame::getSerVerLoginHttpByZone(5)));

    GMSelectGame::VecIDZone = {{"other.test", 1, 9}, {"first.test", 2, 5}, {"second.test", 3, 5}, {"x", 4, 777}};
    GMSerVerLoginHttp found = GMSelectGame::getSerVerLoginHttpByZone(5);
    EXPECT_EQ(found.address, "first.test");
    EXPECT_EQ(found.port, 2);
    EXPECT_TRUE(empty(GMSelectGame::getSerVerLoginHttpByZone(37)));
    // A listed zone the table does not know stays findable as a server but has no row.
    EXPECT_EQ(GMSelectGame::getSerVerLoginHttpByZone(777).port, 4);
    EXPECT_EQ(GMSelectGame::getIndexOfZone(777), -1);
}

}  // namespace

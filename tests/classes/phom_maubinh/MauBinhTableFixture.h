// The bench of the Mau Binh table tests: a Mau Binh table entered headless on the table harness
// (table 77, own id 22, zone 14), the payloads of its snapshots, and the seat of a user id.
#pragma once

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/phom_maubinh/GMMauBinhScene.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "support/DialogTestSupport.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MauBinhTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        ASSERT_TRUE(testsupport::loadSheet(table.harness, kPathBinh, kKeyBinh));
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mMe.mZoneID = GMMauBinhScene::kZone;
        scene = GMMauBinhScene::create();
        table.enter(scene);
        table.sent();
    }

    // A player record of "1105": id, name, avatar, money, ready, waiting, int; a player in the
    // deal also: sorted, hand status, cards.
    static std::string player(const std::string& id, const std::string& name, bool waiting, bool sorted = false,
                              const std::string& cards = "")
    {
        using testsupport::fields;
        if (waiting) return fields({id, name, "", "5000", "0", "1", "0"});
        return fields({id, name, "", "5000", "0", "0", "0", sorted ? "1" : "0", "0", cards});
    }
    // "1105" for table 77 at a bet of 1000: the players, a deal running or not, its time left.
    void snapshot(const std::vector<std::string>& players, bool playing = false, int maxPlayers = 4,
                  double remainingMs = 40000)
    {
        using namespace testsupport;
        const std::string head = fields({"77", "1000", playing ? "1" : "0", std::to_string(maxPlayers), "", "3", "1",
                                         "0", std::to_string(int64_t(remainingMs))});
        table.give(CMD_TABLE_INFO, parts({head, records(players), "0"}));
    }
    void sitDown(const std::string& id, const std::string& name)
    {
        table.give(CMD_USER_SIT_DOWN, testsupport::fields({id, name, "", "5000", "0", "1"}));
    }
    // "1108" dealing the own cards 1..13 to the players named.
    void deal(const std::string& ids, double ms = 65000)
    {
        table.give(CMD_START_GAME, testsupport::fields({"1#2#3#4#5#6#7#8#9#10#11#12#13", std::to_string(int64_t(ms)),
                                                        "0", ids}));
    }

    GMMauBinhUser* seatOf(double id) const { return scene->findUserbyID(id); }
    int placeOf(double id) const
    {
        GMMauBinhUser* seat = seatOf(id);
        return seat ? seat->getIndex() : -1;
    }
    std::string text(const char* key) const { return GMCommon::getInstance()->getStringforKey(key); }

    testsupport::TableHarness table;
    GMMauBinhScene* scene = nullptr;
};

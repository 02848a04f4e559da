// The bench of the Lieng table tests: a Lieng table entered headless on the table harness (table
// 77, own id 22, zone 9, bet 1000 unless a test says otherwise), the payloads of its messages, and
// the seat of a user id.
#pragma once

#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/GMLiengScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "support/DialogTestSupport.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LiengTableFixture : public ::testing::Test
{
protected:
    static constexpr double kMe = testsupport::TableHarness::kMe;
    static constexpr double kTable = testsupport::TableHarness::kTable;
    static constexpr double kBet = 1000;

    // One player of a snapshot.
    struct Player
    {
        double id;
        double money = 50000;
        bool waiting = false;
        int lastType = -2;
        double bet = 0;
    };

    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        for (const auto& [path, key] : {std::pair{kPathLieng, kKeyLieng}, std::pair{kPathPoker, kKeyPoker},
                                        std::pair{kPathBinh, kKeyBinh}})
            ASSERT_TRUE(testsupport::loadSheet(table.harness, path, key));
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(false);
        common->mMe.mZoneID = GMLiengScene::kZone;
        common->mMe.mMoneyType = 1;
        common->mMe.mMoney1 = 1000000;
        GMLiengGetChip::lminMoney = 0;
        scene = GMLiengScene::create();
        table.enter(scene);
        table.sent();
    }
    void TearDown() override { GMLiengGetChip::lminMoney = 0; }

    static std::string num(double v) { return GMCommon::doubleToStr(v); }
    static std::string name(double id) { return "player" + num(id); }
    // "1105": the table, the players (the first is the host), an int and the host.
    static std::string snapshot(const std::vector<Player>& players, bool playing = false, double bet = kBet)
    {
        using namespace testsupport;
        std::vector<std::string> rows;
        for (const Player& p : players)
            rows.push_back(fields({num(p.id), name(p.id), "1", num(p.money), "0", p.waiting ? "1" : "0", "0",
                                   std::to_string(p.lastType), num(p.bet)}));
        return parts({fields({num(kTable), num(bet), playing ? "1" : "0", "9", "", "7", "1"}), records(rows), "0",
                      players.empty() ? "0" : num(players.front().id)});
    }
    void seat(const std::vector<Player>& players, bool playing = false) { table.give("1105", snapshot(players, playing)); }
    // "1108": first player, my cards, my value, turn time, the ids in the deal.
    void start(double first, const std::string& cards, int value, const std::vector<double>& ids, int turnMillis = 20000)
    {
        std::string joined;
        for (double id : ids) joined += (joined.empty() ? "" : "#") + num(id);
        table.give("1108", testsupport::fields({num(first), cards, std::to_string(value), std::to_string(turnMillis), joined}));
    }
    // "2000": who acted, his amount, type, his total, the pot, who is next and what he must call.
    void bet(double who, double amount, int type, double total, double pot, double next, double toCall)
    {
        table.give("2000", testsupport::fields({num(who), num(amount), num(kBet), std::to_string(type), num(total), num(pot),
                                                num(next), num(toCall), "0"}));
    }
    // A "1114" row: id, change, money after, leave reason, leaves, balance, cards, value, total bet.
    static std::string row(double id, double change, double money, int value, const std::string& cards = "",
                           double total = kBet, int reason = 0, bool leaves = false, double balance = 900000)
    {
        return testsupport::fields({num(id), num(change), num(money), std::to_string(reason), leaves ? "1" : "0",
                                    num(balance), cards, std::to_string(value), num(total)});
    }
    void end(const std::vector<std::string>& rows, double actor = 0, int type = 0, double amount = 0, double pot = 2 * kBet,
             double host = 0)
    {
        using namespace testsupport;
        table.give("1114", parts({fields({num(host), num(actor), num(amount), "0", std::to_string(type), num(pot)}), records(rows)}));
    }

    std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
    GMBaCayUser* seatOf(double id) const { return scene->findUserbyID(id); }
    // The names on the places 0..8 (empty for a place with nobody).
    std::vector<std::string> places() const
    {
        std::vector<std::string> out;
        for (int p = 0; p < GMLiengScene::kSeats; ++p) {
            GMBaCayUser* s = scene->findUserbyIndexArr(p);
            out.push_back(s && !s->getGMUserData().isEmpty() ? s->getGMUserData().name : "");
        }
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }
    // Pictures of the given name prefix on the table layer.
    int pictures(const std::string& prefix) const
    {
        int n = 0;
        for (eng::Node* child : scene->getTableLayer()->getChildren())
            if (child->getName().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    testsupport::TableHarness table;
    GMLiengScene* scene = nullptr;
};

// The bench of the Poker table tests: a Poker table entered headless on the table harness (table
// 77, own id 22, zone 15, bet 100), the payloads of its messages, and what the places show.
#pragma once

#include "Classes/betting/AvaPokerComp.h"
#include "Classes/betting/CustomImageView.h"
#include "Classes/betting/PokerScene.h"
#include "Classes/betting/PopupPokerGetChip.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "support/DialogTestSupport.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PokerTableFixture : public ::testing::Test
{
protected:
    static constexpr double kMe = testsupport::TableHarness::kMe;
    static constexpr double kTable = testsupport::TableHarness::kTable;
    static constexpr double kBet = 100;

    // One player of a snapshot.
    struct Player
    {
        double id;
        double money = 10000;
        bool observer = false;
        int lastAction = -2;
        double bet = 0;
    };
    // A running hand in a snapshot.
    struct Running
    {
        double dealer = 0, smallBlind = 0, bigBlind = 0, turn = 0, pot = 0;
        std::string board, pots;
    };

    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        for (const auto& [path, key] : {std::pair{kPathPoker, kKeyPoker}, std::pair{kPathBinh, kKeyBinh}})
            ASSERT_TRUE(testsupport::loadSheet(table.harness, path, key));
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(false);
        common->mMe.mZoneID = PokerScene::kZone;
        common->mMe.mMoneyType = 1;
        common->mMe.mMoney1 = 1000000;
        PopupPokerGetChip::lMinMoney = 0;
        scene = PokerScene::create();
        table.enter(scene);
        table.sent();
    }
    void TearDown() override { PopupPokerGetChip::lMinMoney = 0; }

    static std::string num(double v) { return GMCommon::doubleToStr(v); }
    static std::string name(double id) { return "player" + num(id); }
    static std::string ids(const std::vector<double>& list)
    {
        std::string joined;
        for (double id : list) joined += (joined.empty() ? "" : "#") + num(id);
        return joined;
    }
    // "1105": the table (and a running hand), the players, an int.
    static std::string snapshot(const std::vector<Player>& players, const Running* running = nullptr, int seats = 9)
    {
        using namespace testsupport;
        std::vector<std::string> rows;
        for (const Player& p : players) {
            if (p.observer)
                rows.push_back(fields({num(p.id), name(p.id), "1", num(p.money), "0", "1", "0"}));
            else
                rows.push_back(fields({num(p.id), name(p.id), "1", num(p.money), "0", "0", "0", std::to_string(p.lastAction),
                                       num(p.bet)}));
        }
        std::string head = fields({num(kTable), num(kBet), running ? "1" : "0", std::to_string(seats), "", "7", "1"});
        if (running)
            head = fields({num(kTable), num(kBet), "1", std::to_string(seats), "", "7", "1", num(running->dealer),
                           num(running->smallBlind), num(running->bigBlind), num(running->turn), num(running->pot),
                           running->board, "0", running->pots});
        return parts({head, records(rows), "0"});
    }
    void seat(const std::vector<Player>& players, const Running* running = nullptr, int seats = 9)
    {
        table.give("1105", snapshot(players, running, seats));
    }
    // "1108": dealer, blinds, first player, my cards, deal and turn times, the ids in the hand.
    void start(const std::vector<double>& hand, double first, const std::string& cards = "", double dealMillis = 1750,
               int turnMillis = 15000)
    {
        table.give("1108", testsupport::fields({num(hand[0]), num(hand[0]), num(hand.size() > 1 ? hand[1] : 0), num(first),
                                                cards, num(dealMillis), std::to_string(turnMillis), ids(hand)}));
    }
    // "2000": who acted, his raise and call parts, type, his total, the pot, who is next and his call.
    void bet(double who, double raise, double call, int type, double total, double pot, double next, double toCall)
    {
        table.give("2000", testsupport::fields({num(who), num(raise), num(call), std::to_string(type), num(total), "0",
                                                num(pot), num(next), num(toCall)}));
    }
    // "1112": next player, pots, the street's cards, my point.
    void street(double next, const std::string& pots, const std::string& cards, int point = 0)
    {
        table.give("1112", testsupport::fields({num(next), pots, cards, std::to_string(point)}));
    }
    // A "1114" row: id, change, money after, leave code, leaves, balance, pots won, hand type,
    // cards, best five.
    static std::string row(double id, double change, double money, const std::string& cards = "", int type = 0,
                           const std::string& won = "", const std::string& best = "", int leaveCode = 0, bool leaves = false,
                           double balance = 900000)
    {
        return testsupport::fields({num(id), num(change), num(money), std::to_string(leaveCode), leaves ? "1" : "0",
                                    num(balance), won, std::to_string(type), cards, best});
    }
    void end(const std::vector<std::string>& rows, const std::string& board = "", const std::string& pots = "")
    {
        using namespace testsupport;
        table.give("1114", parts({fields({"0", "0", "0", board, pots}), records(rows)}));
    }

    std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
    AvaPokerComp* seatOf(double id) const { return scene->findUserbyID(id); }
    int placeOf(double id) const { return seatOf(id) ? seatOf(id)->getIndex() : -1; }
    // The names on the places 0..8 (empty for a place with nobody), trailing empties dropped.
    std::vector<std::string> places() const
    {
        std::vector<std::string> out;
        for (int p = 0; p < PokerScene::kSeats; ++p) {
            AvaPokerComp* s = scene->findUserbyIndexArr(p);
            out.push_back(s && !s->getGMUserData().isEmpty() ? s->getGMUserData().name : "");
        }
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }
    std::vector<int> hiddenPlaces() const
    {
        std::vector<int> out;
        for (int p = 0; p < PokerScene::kSeats; ++p)
            if (AvaPokerComp* s = scene->findUserbyIndexArr(p); s && !s->isVisible()) out.push_back(p);
        return out;
    }

    testsupport::TableHarness table;
    PokerScene* scene = nullptr;
};

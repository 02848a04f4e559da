// The bench of the Xoc Dia table tests: the table scene entered headless on the table harness
// (zone 10, own id 22, alice 11, bob 33), the sheets of the table loaded, the messages that
// enter a table, and what the view shows.
#pragma once

#include "Classes/betting/xocdia/GameLogic.h"
#include "Classes/betting/xocdia/GameScene.h"
#include "Classes/betting/xocdia/GameView.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMChatToast.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <string>

class XocDiaTableFixture : public ::testing::Test
{
protected:
    static constexpr double kMe = 22;
    static constexpr double kAlice = 11;
    static constexpr double kBob = 33;

    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        for (auto [path, key] : {std::pair{kPathXocDia, kKeyXocDia}, {kPathPoker, kKeyPoker}})
            ASSERT_TRUE(testsupport::loadSheet(table.harness, path, key));
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        me.mZoneID = xocdia::GameScene::kZone;
        me.mMoney1 = 1000000;
        me.mMoney2 = 5000;
        me.mAvatar = "";
        // The model outlives the test: every test enters at the same clock time, which would
        // count as a quick rejoin of the previous test's entry.
        model()->resetQuickRejoins();
        scene = xocdia::GameScene::create();
        table.enter(scene);
        view = scene->getView();
        table.sent();
    }
    void TearDown() override { xocdia::Params::lHostId = -1; }

    // "1100": table 5, bet 1000, number 3, money 1, bet 30 s, wait 15 s.
    void enterNew(int elapsed = 0, double bet = 1000)
    {
        table.give("1100", testsupport::fields({"5", GMCommon::doubleToStr(bet), "0", "0", "3", "1", "30", "15",
                                                std::to_string(elapsed)}));
    }
    // A player record of "1105" and "3": id, avatar, name, money, six stakes.
    static std::string player(double id, const std::string& name, double money, const std::string& stakes = "0|0|0|0|0|0")
    {
        std::string out = testsupport::fields({GMCommon::doubleToStr(id), "", name, GMCommon::doubleToStr(money)});
        for (const std::string& s : GMCommon::splitString(stakes, "|")) out += std::string(SEPERATOR_ELEMENT) + s;
        return out;
    }
    // "1105" of table 5 (bet 1000, number 3, money 1, bet 30 s, wait 15 s).
    void snapshot(int elapsed, double host, std::initializer_list<std::string> players, int sold = -1, int refused = -1)
    {
        const std::string head = testsupport::fields({"5", "1000", "0", "0", "", "3", "1", GMCommon::doubleToStr(host),
                                                      GMCommon::doubleToStr(host), "30", "15", std::to_string(elapsed),
                                                      std::to_string(sold), std::to_string(refused)});
        table.give("1105", testsupport::parts({head, testsupport::records(players), "0"}));
    }
    void stake(double id, double amount, int door)
    {
        table.give("3200", testsupport::fields({GMCommon::doubleToStr(id), GMCommon::doubleToStr(amount), std::to_string(door)}));
    }
    // "1114": given-back door, white faces, next host, then (given back, id, net, leaving) records.
    void endRound(int door, int white, std::initializer_list<std::string> rows, double nextHost = -1)
    {
        table.give("1114", testsupport::parts({std::to_string(door), std::to_string(white), GMCommon::doubleToStr(nextHost),
                                               testsupport::records(rows)}));
    }
    static std::string row(double givenBack, double id, double net, bool leaving = false)
    {
        return testsupport::fields({GMCommon::doubleToStr(givenBack), GMCommon::doubleToStr(id), GMCommon::doubleToStr(net),
                                    leaving ? "1" : "0"});
    }
    std::string smallNotice() const
    {
        auto* bubble = dynamic_cast<GMChatToast*>(table.harness.findByName(GMChatToast::kName));
        return bubble && bubble->getLabel() ? bubble->getLabel()->getString() : "";
    }
    void clearNotice()
    {
        if (eng::Node* bubble = table.harness.findByName(GMChatToast::kName)) bubble->removeFromParent();
    }
    static std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
    static xocdia::GameLogic* model() { return xocdia::GameLogic::getInstance(); }

    testsupport::TableHarness table;
    xocdia::GameScene* scene = nullptr;
    xocdia::GameView* view = nullptr;
};

// The Ba Cay table on the table harness (table 77, zone 11, own id 222), shared by the table and
// the hand tests: seat records, snapshots and the entered scene.
#pragma once

#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/core/GMCommon.h"
#include "Classes/tables/GMChatToast.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bacaytest {

using testsupport::fields;
using testsupport::parts;
using testsupport::records;
using testsupport::SentRequest;
using testsupport::TableHarness;

constexpr double kMe = 222;

// The display name is built from the id, so 111 is seated as "player111". A test that needs
// another name has to spell the record out itself.
inline std::string seatRecord(double id, double money, bool waiting = false)
{
    return fields({GMCommon::doubleToStr(id), "player" + GMCommon::doubleToStr(id), "3", GMCommon::doubleToStr(money),
                   "0", waiting ? "1" : "0", "0"});
}

inline std::string snapshot(bool playing, const std::vector<std::string>& players)
{
    // Three parts in this order: the table's fields, the seat records, a trailing "0". The third
    // table field tells whether a hand is running.
    return parts({fields({"77", "100", playing ? "1" : "0", "9", "", "4", "1", "0", ""}), records(players), "0"});
}

class BaCayTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        // This replaces the id the harness starts with, so it comes after start() and before the
        // scene is entered.
        GMCommon::getInstance()->mMe.mUserID = kMe;
        GMCommon::getInstance()->mMe.mZoneID = GMBaCayScene::kZone;
        scene = GMBaCayScene::create();
        table.enter(scene);
        // Reading the sent requests also clears them, so each test starts with an empty list and
        // can compare whole lists.
        table.sent();
    }
    int indexOf(double id) const
    {
        // An id with no seat gives -1.
        GMBaCayUser* seat = scene->findUserbyID(id);
        return seat ? seat->getIndex() : -1;
    }
    std::vector<GMChatToast*> bubbles() const
    {
        std::vector<GMChatToast*> out;
        for (eng::Node* child : scene->getChildren())
            if (auto* bubble = dynamic_cast<GMChatToast*>(child)) out.push_back(bubble);
        return out;
    }

    TableHarness table;
    GMBaCayScene* scene = nullptr;
};

}  // namespace bacaytest

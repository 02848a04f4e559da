// The seat widget: the name rule, host and ready marks, taps on empty and occupied seats, and
// what reset and the money calls leave.
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMBaseUser.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for a plain seat in an otherwise empty scene. It records sounds in place of playing
// them, so a test can count clicks, and it puts the shared local user back afterwards, since the
// avatar test changes it.
class Seat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The audio engine shares this object with the fixture, so the calls it records can be
        // read in clicks().
        eng::audio::AudioEngine::setBackend(sound);
        GMAudio::getInstance()->setEnableAudio(true);
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathPhom, kKeyPhom));
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathChat, kKeyChat));
        scene = eng::Scene::create();
        harness.enterScene(scene);
        seat = GMBaseUser::create();
        seat->setPosition(300, 300);
        scene->addChild(seat);
    }
    // The local user is a singleton; without this, id 41 and avatar "7" would carry over into
    // later tests.
    void TearDown() override { GMCommon::getInstance()->mMe = savedMe; }

    static GMUserData user(double id, const std::string& name)
    {
        GMUserData u;
        u.userId = id;
        u.name = name;
        u.money = 12500;
        u.avatar = "3";
        return u;
    }
    // Counts the click sound alone, so other sounds or other calls on the backend do not disturb
    // the totals.
    int clicks() const
    {
        int n = 0;
        for (const auto& call : sound->calls()) n += call.op == "play" && call.path == "audio/sound_ogg/click.mp3";
        return n;
    }

    eng::TestHarness harness;
    std::shared_ptr<eng::audio::NullAudioBackend> sound = std::make_shared<eng::audio::NullAudioBackend>();
    eng::Scene* scene = nullptr;
    GMBaseUser* seat = nullptr;
    // Copied while the fixture is constructed, before SetUp and the test body can change it.
    GM_ME_Data savedMe = GMCommon::getInstance()->mMe;
};

TEST_F(Seat, NameRule)
{
    struct Case
    {
        double id;
        std::string name, shown;
    };
    // Lengths are counted in bytes of UTF-8, not in letters. With a user id, a name of up to 5
    // bytes is replaced by "rc" and the id. Longer names are cut to at most 9 bytes, and earlier
    // if the cut would split a letter.
    const Case cases[] = {
        {123, "abcde", "rc123"},               // 5 bytes: an account without a name of its own
        {0, "abcde", "abcde"},                 // no user id: shown as it is
        {123, "abcdef", "abcdef"},             // 6 bytes
        {7, "player1234567", "player123"},     // cut to 9 bytes
        {7, "Trần Văn", "Trần V"},             // "Trần V" is 8 bytes; "ă" would end at byte 10
        {7, "Ánh", "rc7"},                     // 4 bytes of UTF-8
    };
    for (const Case& c : cases) {
        // The same seat takes each player in turn without standing up between, so every case must
        // also replace the label of the one before.
        seat->onUserSitdownSuccess(user(c.id, c.name));
        EXPECT_EQ(seat->getLbName()->getString(), c.shown) << c.name;
        EXPECT_TRUE(seat->getLbName()->isVisible());
        EXPECT_EQ(seat->getGMUserData().name, c.name) << "the record keeps the name";
    }
}

TEST_F(Seat, ShowsThePlayerAndTheOwnAvatar)
{
    EXPECT_TRUE(seat->isEmptySeat());
    EXPECT_EQ(seat->getLook(), GMBaseUser::kLookSitDown);
    seat->onUserSitdownSuccess(user(40, "player40"));
    EXPECT_FALSE(seat->isEmptySeat());
    EXPECT_EQ(seat->getLook(), GMBaseUser::kLookSeat);
    EXPECT_EQ(seat->getLbMoney()->getString(), GMCommon::convertMoney(12500));
    EXPECT_EQ(seat->getGMUserData().avatar, "3");

    // The seat knows the local player by comparing ids. The record arrives with avatar "3" from
    // user(), and the local "7" replaces it because both ids are 41.
    GMCommon::getInstance()->mMe.mUserID = 41;
    GMCommon::getInstance()->mMe.mAvatar = "7";
    seat->onUserSitdownSuccess(user(41, "player41"));
    EXPECT_EQ(seat->getGMUserData().avatar, "7") << "the own avatar, written into the record";
}

TEST_F(Seat, MarksFollowHostAndReady)
{
    struct Case
    {
        bool host, ready;
        bool hostShown, readyShown, readyAfter;
    };
    // The first case is the one that changes data: host and ready together drop the ready flag in
    // the record, not just the mark. The third follows a ready player, so it also proves that the
    // ring's action is stopped.
    const Case cases[] = {{true, true, true, false, false},
                          {false, true, false, true, true},
                          {false, false, false, false, false},
                          {true, false, true, false, false}};
    seat->onUserSitdownSuccess(user(40, "player40"));
    for (const Case& c : cases) {
        seat->getGMUserData().host = c.host;
        seat->getGMUserData().ready = c.ready;
        seat->refreshStatus();
        EXPECT_EQ(seat->getIconHost()->isVisible(), c.hostShown);
        EXPECT_EQ(seat->getIconReady()->isVisible(), c.readyShown);
        EXPECT_EQ(seat->getGMUserData().ready, c.readyAfter) << "a host is never marked ready";
        // The ring runs exactly one action while the ready mark is shown and none otherwise, so
        // refreshing must not stack actions.
        EXPECT_EQ(seat->getIconReadyRing()->getNumberOfRunningActions(), c.readyShown ? 1u : 0u);
    }
}

TEST_F(Seat, TapsOnEmptyAndOccupiedSeats)
{
    int sitDowns = 0, invites = 0, infos = 0;
    // No call-backs: only the click.
    testsupport::tapNode(harness, seat);
    EXPECT_EQ(clicks(), 1);

    seat->setCallBackOnSitdown([&] { ++sitDowns; });
    // Adds one only if the call-back is handed this very seat, so a wrong argument shows up as a
    // missing count.
    seat->setCallBackOnInvite([&](GMBaseUser* s) { invites += s == seat; });
    seat->setCallBackOnInfo([&](GMBaseUser* s) { infos += s == seat; });
    testsupport::tapNode(harness, seat);
    seat->displayInvite();
    EXPECT_EQ(seat->getLook(), GMBaseUser::kLookInvite);
    testsupport::tapNode(harness, seat);
    seat->onUserSitdownSuccess(user(40, "player40"));
    // Gives an occupied seat the look of an empty one. The tap below must still open the player's
    // info: whether the seat is occupied decides, not its look.
    seat->setDisplaySisdown();
    seat->displayInvite();
    EXPECT_EQ(seat->getLook(), GMBaseUser::kLookSitDown) << "displayInvite leaves an occupied seat";
    EXPECT_FALSE(seat->isInviteMode());
    testsupport::tapNode(harness, seat);
    EXPECT_EQ(sitDowns, 1);
    EXPECT_EQ(invites, 1);
    EXPECT_EQ(infos, 1);
    // One click from the tap without call-backs and one from each of the three that followed.
    EXPECT_EQ(clicks(), 4);
}

TEST_F(Seat, ResetAndStandUpEmptyTheSeat)
{
    GMBaseUser* stoodUp = nullptr;
    seat->setCallBackOnStandup([&](GMBaseUser* s) { stoodUp = s; });
    GMUserData u = user(40, "player40");
    u.ready = true;
    seat->onUserSitdownSuccess(u);
    seat->refreshStatus();
    // A running turn and a shown ready mark give the stand-up something to stop, so the checks on
    // the ring and the timer are not met by a seat that never had them.
    seat->turnMe(10);
    seat->onUserStandUp();
    EXPECT_EQ(stoodUp, seat);
    EXPECT_TRUE(seat->isEmptySeat());
    // Emptying the seat puts the record back to its resting values: no user id, waiting set and
    // gameInt2 at -999, while the name label is hidden and reads "xxx".
    EXPECT_EQ(seat->getGMUserData().userId, 0);
    EXPECT_TRUE(seat->getGMUserData().waiting);
    EXPECT_EQ(seat->getGMUserData().gameInt2, -999);
    EXPECT_FALSE(seat->getLbName()->isVisible());
    EXPECT_EQ(seat->getLbName()->getString(), "xxx");
    EXPECT_FALSE(seat->getIconReady()->isVisible());
    EXPECT_FALSE(seat->getTurnTimer()->isVisible());
    EXPECT_EQ(seat->getIconReadyRing()->getNumberOfRunningActions(), 0u);
}

TEST_F(Seat, MoneyShownAndKeptApart)
{
    seat->onUserSitdownSuccess(user(40, "player40"));
    // setMoney changes the label and leaves the record alone; refreshMoney then writes the
    // record's 12500 back over the 999.
    seat->setMoney(999);
    EXPECT_EQ(seat->getLbMoney()->getString(), GMCommon::convertMoney(999));
    EXPECT_EQ(seat->getGMUserData().money, 12500);
    seat->refreshMoney();
    EXPECT_EQ(seat->getLbMoney()->getString(), GMCommon::convertMoney(12500));
}

TEST_F(Seat, TurnTimerRunsDownAndStops)
{
    seat->turnMe(2);
    EXPECT_TRUE(seat->getTurnTimer()->isVisible());
    // One of the two seconds has passed, so the ring stands at 50 percent.
    harness.advance(1);
    EXPECT_NEAR(seat->getTurnTimer()->getPercentage(), 50, 2);
    seat->nextTURN();
    // Without a stop, this second would run the countdown to its end; the ring is hidden and still
    // holds its 50 percent.
    harness.advance(1);
    EXPECT_FALSE(seat->getTurnTimer()->isVisible());
    EXPECT_NEAR(seat->getTurnTimer()->getPercentage(), 50, 2) << "stopped";
}

TEST_F(Seat, EndOfGamePutsThePlayerBackToWaiting)
{
    GMUserData u = user(40, "player40");
    // The three flags are set opposite to what the reset must leave, so each check sees a real
    // change.
    u.waiting = false;
    u.inDeal = true;
    u.gameFlag2 = true;
    seat->onUserSitdownSuccess(u);
    seat->resetCardEndGame();
    EXPECT_TRUE(seat->getGMUserData().waiting);
    EXPECT_FALSE(seat->getGMUserData().inDeal);
    EXPECT_FALSE(seat->getGMUserData().gameFlag2);
}

}  // namespace

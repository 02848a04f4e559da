// The settings dialogs on a headless screen: what confirm stores, sends to the table and posts,
// what close leaves alone, the host-only switches, and one general dialog per screen.
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/ui/GMDialogSetting.h"
#include "Classes/ui/GMDialogSettingBinh.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "Classes/ui/GMDialogSettingPhom.h"
#include "Classes/ui/GMDialogSettingPoker.h"
#include "Classes/ui/GMDialogSettingSam.h"
#include "Classes/ui/GMDialogSettingTLMN.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMSwitchFrame.h"
#include "PanelFixture.h"
#include "engine/platform/UserDefault.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

using paneltest::PanelFixture;

// The key's stored value, or nothing when it was never stored.
std::optional<bool> storedValue(const char* key)
{
    // A stored value answers the same under both defaults, while a missing key hands back each
    // default and so gives false, then true. This tells a stored false from a key never stored.
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (store->getBoolForKey(key, false) != store->getBoolForKey(key, true)) return std::nullopt;
    return store->getBoolForKey(key, false);
}

// The local events queued so far, as (command, first field read as a bool).
std::vector<std::pair<std::string, bool>> takeEvents()
{
    std::vector<std::pair<std::string, bool>> out;
    GMJsonMessage message;
    // Takes events out until none is left, so a later call sees only what was posted after this
    // one.
    while (GMExtensionResponse::getInstance()->takeNext(message)) {
        GMJsonMessageData fields(message.readDataReceiver());
        out.emplace_back(message.getCMD(), fields.readBool());
    }
    return out;
}

struct Settings : PanelFixture
{
    // Returns the concrete dialog type it was given, so tests can go on to call members that the
    // base dialog lacks, such as getSoloMode().
    template <class D>
    D* open(D* dialog)
    {
        EXPECT_NE(dialog, nullptr);
        screen->addChild(dialog, kZoderShadowExtend + 1);
        dialog->show();
        harness.advance(0.3);
        return dialog;
    }

    void flip(GMDialogSetting* dialog, size_t item)
    {
        // On and off have separate pictures, so the state is read at each call to tap the one that
        // belongs to it. Two flips of one item therefore hit different pictures and bring it back
        // to its start.
        GMSwitchFrame* control = dialog->getSwitches().at(item);
        tap(control->getstateOn() ? control->getFrameOn() : control->getFrameOff());
    }

    // The local events the confirm posted, taken before the screen's frames hand them on.
    std::vector<std::pair<std::string, bool>> confirm(GMDialogSetting* dialog)
    {
        tap(dialog->getBtnYes());
        auto events = takeEvents();
        harness.advance(0.3);
        return events;
    }
};

// Each case opens a new dialog with all four switches on, so the table's booleans are the states
// after the flips. Sound, vibration and invitations are stored even when untouched; the full-table
// choice is stored and posted only when it ends up different from its start.
TEST_F(Settings, GeneralConfirmStoresEverySwitchAndPostsOnlyAChangedFullTableChoice)
{
    struct Case
    {
        const char* what;
        std::vector<size_t> flips;  // 0 sound, 1 vibration, 2 invitations, 3 full tables
        bool sound, vibrate, invite, full;
        int events;
    };
    const Case cases[] = {
        {"nothing touched", {}, true, true, true, true, 0},
        {"sound off", {0}, false, true, true, true, 0},
        {"vibration and invitations off", {1, 2}, true, false, false, true, 0},
        {"full tables off", {3}, true, true, true, false, 1},
        {"full tables flipped back", {3, 3}, true, true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, values stored by the case before would set the starting states and hide
        // whether this confirm stored anything.
        for (const char* key : {kSoundOn, kVibrate, kInviteOn, kKeyDisPlayTAbleFull})
            eng::UserDefault::getInstance()->deleteValueForKey(key);
        // The sound switch starts from GMAudio and not from the stored key, so the case that turns
        // sound off would otherwise leave it off for the next one.
        GMAudio::getInstance()->setEnableAudio(true);
        auto* dialog = open(GMDialogSetting::create(screen));
        // Flipping item 3 twice ends where it began and must count as unchanged: what matters is
        // the end state, not the number of taps.
        for (size_t item : c.flips) flip(dialog, item);
        const auto events = confirm(dialog);
        EXPECT_EQ(storedValue(kSoundOn), c.sound);
        EXPECT_EQ(storedValue(kVibrate), c.vibrate);
        EXPECT_EQ(storedValue(kInviteOn), c.invite);
        EXPECT_EQ(GMAudio::getInstance()->getEnableAudio(), c.sound);
        // A wrong count has to stop the test here, because events[0] is read next.
        ASSERT_EQ(static_cast<int>(events.size()), c.events);
        if (c.events) {
            EXPECT_EQ(events[0].first, "kKeyDisPlayTAbleFull");
            EXPECT_EQ(events[0].second, c.full);
            EXPECT_EQ(storedValue(kKeyDisPlayTAbleFull), c.full);
        } else {
            EXPECT_EQ(storedValue(kKeyDisPlayTAbleFull), std::nullopt) << "an unchanged choice is not stored";
        }
        // Closing only hides the general dialog, so it is taken off the screen before the next
        // case opens its own.
        dialog->removeFromParent();
    }
}

TEST_F(Settings, GeneralDialogStartsFromTheStoreAndCloseStoresNothing)
{
    eng::UserDefault::getInstance()->setBoolForKey(kInviteOn, false);
    GMAudio::getInstance()->setEnableAudio(false);
    auto* dialog = open(GMDialogSetting::create(screen));
    // Sound is off through GMAudio and invitations are off through the store; vibration and full
    // tables have no stored value and start on.
    const bool states[] = {false, true, false, true};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(dialog->getSwitches().at(i)->getstateOn(), states[i]) << i;
    EXPECT_FLOAT_EQ(dialog->getSwitches().at(0)->getPositionX(), 174 + 3);

    // Every switch now differs from the value it started with, so a close that stored even one of
    // them would show below.
    for (size_t i = 0; i < 4; ++i) flip(dialog, i);
    tap(dialog->getBtnClose());
    harness.advance(0.3);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedValue(kSoundOn), std::nullopt);
    EXPECT_EQ(storedValue(kVibrate), std::nullopt);
    // This false is the value the test itself stored at the start, kept although the switch was
    // flipped to on.
    EXPECT_EQ(storedValue(kInviteOn), false);
    EXPECT_FALSE(GMAudio::getInstance()->getEnableAudio());
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(Settings, TheSettingsButtonKeepsOneDialogPerScreenShownAgainWithTheStoredValues)
{
    // The registration must come before the button is pressed, so that the registry knows the
    // dialog when the screen is asked for it.
    GMDialogSetting::registerInRegistry();
    screen->onSetting();
    harness.advance(0.3);
    auto dialogs = harness.findAllByType<GMDialogSetting>();
    ASSERT_EQ(dialogs.size(), 1u);
    GMDialogSetting* dialog = dialogs[0];
    EXPECT_EQ(dialog->getGMSceneTarget(), screen);

    flip(dialog, 1);  // vibration off, never confirmed
    tap(dialog->getBtnClose());
    harness.advance(0.3);
    // The closed dialog is still on the screen, only hidden, so this press shows the same object.
    // Its switches have to be set from the stored values again, or vibration would still read off.
    screen->onSetting();
    harness.advance(0.3);
    EXPECT_EQ(harness.findAllByType<GMDialogSetting>().size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->getSwitches().at(1)->getstateOn()) << "the unconfirmed change is gone";

    flip(dialog, 1);
    confirm(dialog);
    screen->onSetting();
    harness.advance(0.3);
    EXPECT_FALSE(dialog->getSwitches().at(1)->getstateOn()) << "the confirmed change shows again";
    EXPECT_EQ(harness.findAllByType<GMDialogSetting>().size(), 1u);
    // The registry is a singleton that outlives the test, so the entry made at the start is taken
    // out again.
    GMRegistry::getInstance()->clear();
}

// What a per-game dialog reported through its call-back: the arguments in order.
using Report = std::vector<bool>;

// Each case opens a table dialog as host, flips some switches, confirms and compares what the
// call-back received. The first reported value tells whether an option other than auto ready
// changed, and the rest are the options as they stand after the flips. If no table option ends up
// different, the call-back must not run at all.
TEST_F(Settings, GameDialogsTellTheTableOnlyOfChangedOptions)
{
    struct Case
    {
        const char* what;
        // Builds the dialog and wires its call-back to the given optional, which hides the
        // differing argument counts of the games behind one signature.
        std::function<GMDialogSetting*(GMBaseScene*, std::optional<Report>&)> make;
        std::vector<size_t> flips;
        // Empty means that the call-back must stay silent, which is not the same as a report of
        // all false, as the auto ready case of Tien Len shows.
        std::optional<Report> expected;
    };
    // The first flag makes the player the host, without which the table switches would be locked;
    // the others are the starting options in the order the call-back reports them.
    auto phom = [](GMBaseScene* s, std::optional<Report>& out) {
        auto* d = GMDialogSettingPhom::create(s, true, false, false, false);
        d->setCallBackOnConfirmSetting([&out](bool c, bool a, bool b, bool r) { out = Report{c, a, b, r}; });
        return d;
    };
    // Auto ready starts on here, so flipping item 2 must report it as false.
    auto tlmn = [](GMBaseScene* s, std::optional<Report>& out) {
        auto* d = GMDialogSettingTLMN::create(s, true, false, false, true);
        d->setCallBackOnConfirmSetting([&out](bool c, bool a, bool b, bool r) { out = Report{c, a, b, r}; });
        return d;
    };
    auto sam = [](GMBaseScene* s, std::optional<Report>& out) {
        auto* d = GMDialogSettingSam::create(s, true, true, false);
        d->setCallBackOnConfirmSetting([&out](bool c, bool a, bool r) { out = Report{c, a, r}; });
        return d;
    };
    // This game has no auto ready option, so the call-back has just the changed flag and one
    // option.
    auto binh = [](GMBaseScene* s, std::optional<Report>& out) {
        auto* d = GMDialogSettingBinh::create(s, true, false);
        d->setCallBackOnConfirmSetting([&out](bool c, bool a) { out = Report{c, a}; });
        return d;
    };
    auto poker = [](GMBaseScene* s, std::optional<Report>& out) {
        auto* d = GMDialogSettingPoker::create(s, true, true);
        d->setCallBackOnConfirmSetting([&out](bool c, bool a) { out = Report{c, a}; });
        return d;
    };
    // The flips index the dialog's own switches, where sound and vibration follow the table
    // options: sound is item 3 for Phom, and vibration is item 2 for Poker. In "phom solo twice
    // and auto ready" solo is back at false, so the changed flag is false and only the last value
    // is true.
    const Case cases[] = {
        {"phom solo", phom, {0}, Report{true, true, false, false}},
        {"phom tai gui", phom, {1}, Report{true, false, true, false}},
        {"phom solo twice", phom, {0, 0}, std::nullopt},
        {"phom solo twice and auto ready", phom, {0, 0, 2}, Report{false, false, false, true}},
        {"phom sound only", phom, {3}, std::nullopt},
        {"tien len hidden cards", tlmn, {1}, Report{true, false, true, true}},
        {"tien len auto ready only", tlmn, {2}, Report{false, false, false, false}},
        {"sam auto ready only", sam, {1}, Report{false, true, true}},
        {"sam solo", sam, {0}, Report{true, false, false}},
        {"binh solo", binh, {0}, Report{true, true}},
        {"binh solo twice", binh, {0, 0}, std::nullopt},
        {"poker five seats", poker, {0}, Report{true, false}},
        {"poker vibration only", poker, {2}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts empty for each case and is written by reference, so it has to live until the
        // confirm is over.
        std::optional<Report> reported;
        GMDialogSetting* dialog = open(c.make(screen, reported));
        for (size_t item : c.flips) flip(dialog, item);
        confirm(dialog);
        EXPECT_EQ(reported, c.expected);
    }
}

TEST_F(Settings, GameDialogsStoreSoundAndVibrationOnConfirmOnlyAndGoWhenClosed)
{
    auto* lieng = open(GMDialogSettingLieng::create(screen, false));
    // Sound and vibration are the only switches of this dialog, so items 0 and 1 below are those
    // two.
    ASSERT_EQ(lieng->getSwitches().size(), 2u);
    flip(lieng, 0);
    flip(lieng, 1);
    tap(lieng->getBtnClose());
    harness.advance(0.3);
    EXPECT_EQ(storedValue(kSoundOn), std::nullopt);
    EXPECT_EQ(storedValue(kVibrate), std::nullopt);
    EXPECT_TRUE(GMAudio::getInstance()->getEnableAudio());
    EXPECT_EQ(harness.findByType<GMDialogSettingLieng>(), nullptr) << "a closed table dialog leaves the screen";

    // The closed dialog stored nothing and left audio on, so this one starts with both sound and
    // vibration on.
    auto* poker = open(GMDialogSettingPoker::create(screen, true, false));
    // Item 0 is the table option here, which makes item 1 the sound switch.
    flip(poker, 1);
    confirm(poker);
    EXPECT_EQ(storedValue(kSoundOn), false);
    // Vibration was never touched, yet the confirm stores it together with the sound.
    EXPECT_EQ(storedValue(kVibrate), true);
    EXPECT_FALSE(GMAudio::getInstance()->getEnableAudio());
    EXPECT_EQ(harness.findByType<GMDialogSettingPoker>(), nullptr);
}

TEST_F(Settings, HostOnlySwitchesAreDimAndLockedForOtherPlayers)
{
    // The first flag says that the player is not the host; solo starts on, so a flip that got
    // through would turn it off.
    auto* phom = open(GMDialogSettingPhom::create(screen, false, true, false, false));
    // Solo and tai gui belong to the host, while auto ready, sound and vibration stay each
    // player's own choice.
    const bool hostOnly[] = {true, true, false, false, false};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const uint8_t opacity = hostOnly[i] ? 150 : 255;
        EXPECT_EQ(phom->getSwitches().at(i)->getOpacity(), opacity);
        EXPECT_EQ(phom->getItemLabels().at(i)->getOpacity(), opacity);
    }
    EXPECT_EQ(phom->getItemLabels().at(0)->getString(), paneltest::text("setting_phom_solo"));
    flip(phom, 0);
    // The same kind of tap on an unlocked switch does get through, which shows that solo stayed on
    // because it is locked and not because the taps missed.
    flip(phom, 2);
    EXPECT_TRUE(phom->getSoloMode()) << "a locked switch takes no touch";
    EXPECT_TRUE(phom->getSwitches().at(0)->getstateOn());
    EXPECT_TRUE(phom->getAutoReady());

    auto* lieng = open(GMDialogSettingLieng::create(screen, false));
    // The player is not the host here either, but with no table option in the dialog nothing is
    // dimmed.
    for (GMSwitchFrame* control : lieng->getSwitches()) EXPECT_EQ(control->getOpacity(), 255);
}

}  // namespace

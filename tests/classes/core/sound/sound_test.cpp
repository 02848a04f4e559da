// GMAudio against the recording null backend: each event plays its file once, nothing plays or
// pauses while sound is off, and every file it names is one the resource builder makes.
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMConstants.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

using Event = void (GMAudio::*)();

// One row ties an event to the sound it must produce. The same rows drive the silence, playback
// and file list tests, so a row added here is checked in all three.
struct SoundCase
{
    // Used only in failure messages, since a member function pointer cannot be printed as a name.
    const char* method;
    Event event;
    // Bare file name; the tests put "audio/sound_ogg/" in front, so the row for buttonClick
    // expects "audio/sound_ogg/click.mp3".
    const char* file;
};

// Kept by hand: an event of GMAudio without a row here is not tested by these loops. Events may
// share a file, as buttonClick and clickUserInGame do, because each row is checked on its own.
const SoundCase kTable[] = {
    {"buttonClick", &GMAudio::buttonClick, "click.mp3"},
    {"clickUserInGame", &GMAudio::clickUserInGame, "click.mp3"},
    {"userJoinTable", &GMAudio::userJoinTable, "vaoban.mp3"},
    {"userLeaveTable", &GMAudio::userLeaveTable, "thoatban.mp3"},
    {"showPopUp", &GMAudio::showPopUp, "show_popup.mp3"},
    {"showPopUpExtend", &GMAudio::showPopUpExtend, "show_popup.mp3"},
    {"showToast", &GMAudio::showToast, "toast.mp3"},
    {"addMoney", &GMAudio::addMoney, "add_money.mp3"},
    {"subMoney", &GMAudio::subMoney, "sub_money.mp3"},
    {"chipIn", &GMAudio::chipIn, "chips_moving.mp3"},
    {"phom_StartGame", &GMAudio::phom_StartGame, "batdaugame.mp3"},
    {"phom_GiveCard", &GMAudio::phom_GiveCard, "give_card.mp3"},
    {"phom_FireCard", &GMAudio::phom_FireCard, "give_card.mp3"},
    {"phom_EatCard", &GMAudio::phom_EatCard, "give_card.mp3"},
    {"phom_SendCard", &GMAudio::phom_SendCard, "give_card.mp3"},
    {"phom_SortCard", &GMAudio::phom_SortCard, "sort_card.mp3"},
    {"phom_DownPhom", &GMAudio::phom_DownPhom, "downphom.mp3"},
    {"phom_ancaychot", &GMAudio::phom_ancaychot, "an_cay_chot.mp3"},
    {"phom_biancaychot", &GMAudio::phom_biancaychot, "bi_an_chot.mp3"},
    {"phom_U", &GMAudio::phom_U, "win1.mp3"},
    {"phom_UTron", &GMAudio::phom_UTron, "win0.mp3"},
    {"phom_UDen", &GMAudio::phom_UDen, "win3.mp3"},
    {"phom_UKhan", &GMAudio::phom_UKhan, "win1.mp3"},
    {"phom_nhat", &GMAudio::phom_nhat, "phom_nhat.mp3"},
    {"phom_nhi", &GMAudio::phom_nhi, "phom_nhi.mp3"},
    {"phom_ba", &GMAudio::phom_ba, "phom_ba.mp3"},
    {"phom_bet", &GMAudio::phom_bet, "phom_bet.mp3"},
    {"phom_mom", &GMAudio::phom_mom, "phom_mom.mp3"},
    {"binh_start", &GMAudio::binh_start, "batdaugame.mp3"},
    {"binh_binhlung", &GMAudio::binh_binhlung, "binh_lung.mp3"},
    {"binh_binh", &GMAudio::binh_binh, "mau_binh.mp3"},
    {"binh_SoChi", &GMAudio::binh_SoChi, "downphom.mp3"},
    {"binh_sortdone", &GMAudio::binh_sortdone, "downphom.mp3"},
    {"binh_thangsapham", &GMAudio::binh_thangsapham, "an_cay_chot.mp3"},
    {"binh_thuasapham", &GMAudio::binh_thuasapham, "bi_an_chot.mp3"},
    {"binh_thangsaplang", &GMAudio::binh_thangsaplang, "phom_nhat.mp3"},
    {"binh_thuasaplang", &GMAudio::binh_thuasaplang, "phom_bet.mp3"},
    {"binh_hoacalang", &GMAudio::binh_hoacalang, "phom_ba.mp3"},
    {"binh_endgame", &GMAudio::binh_endgame, "phom_nhi.mp3"},
    {"bacay_start", &GMAudio::bacay_start, "batdaugame.mp3"},
    {"bacay_latbai", &GMAudio::bacay_latbai, "give_card.mp3"},
    {"bacay_chiabai", &GMAudio::bacay_chiabai, "give_card.mp3"},
    {"poker_start", &GMAudio::poker_start, "batdaugame.mp3"},
    {"poker_chia1Labai", &GMAudio::poker_chia1Labai, "give_card.mp3"},
    {"poker_money_raise", &GMAudio::poker_money_raise, "add_money.mp3"},
    {"poker_fold", &GMAudio::poker_fold, "bi_an_chot.mp3"},
    {"poker_win", &GMAudio::poker_win, "win1.mp3"},
    {"poker_lose", &GMAudio::poker_lose, "binh_lung.mp3"},
    {"xocdia_chipFly", &GMAudio::xocdia_chipFly, "chips_moving.mp3"},
    {"xocdia_xocdia", &GMAudio::xocdia_xocdia, "xoc_dia.mp3"},
    {"baccarat_chipFly", &GMAudio::baccarat_chipFly, "chips_moving.mp3"},
};

class Sound : public ::testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so the recorder installed here starts
    // with no calls from an earlier one.
    void SetUp() override { eng::audio::AudioEngine::setBackend(backend); }
    void TearDown() override
    {
        eng::audio::AudioEngine::setBackend(nullptr);
        // The shared GMAudio outlives the fixture, so its switch is left on for whichever test
        // runs next in the same process.
        GMAudio::getInstance()->setEnableAudio(true);
    }
    eng::TestHarness harness;  // private settings folder
    // Shared ownership lets the test read the recorded calls while the audio engine uses the same
    // object.
    std::shared_ptr<eng::audio::NullAudioBackend> backend = std::make_shared<eng::audio::NullAudioBackend>();
};

// The player is built from the stored switch (a fresh one here: the shared instance may have been
// built by an earlier test).
TEST_F(Sound, TheStoredSwitchDecidesAtFirstUseAndOffSilencesEverything)
{
    // Must be stored before the player below is constructed, because the test expects the
    // constructor to pick it up without any call to setEnableAudio.
    eng::UserDefault::getInstance()->setBoolForKey(kSoundOn, false);
    GMAudio fresh;
    GMAudio* audio = &fresh;
    EXPECT_FALSE(audio->getEnableAudio());
    for (const SoundCase& c : kTable) (audio->*c.event)();
    audio->playSound("audio/sound_ogg/click.mp3");
    audio->playMucsic("audio/sound_ogg/click.mp3");
    audio->pauseAll();
    audio->resumeAll();
    // One check at the end covers the whole run: a single play, pause or resume that got through
    // would leave an entry.
    EXPECT_TRUE(backend->calls().empty());
}

TEST_F(Sound, EachEventPlaysItsFileOnceNotLoopingAtFullVolume)
{
    GMAudio* audio = GMAudio::getInstance();
    audio->setEnableAudio(true);
    for (const SoundCase& c : kTable) {
        // Without this the second row would already see two calls, and the count of one below
        // could not be tied to a single event.
        backend->clear();
        (audio->*c.event)();
        // Fatal on purpose: with no recorded call, reading entry 0 below would run past the end of
        // the list.
        ASSERT_EQ(backend->calls().size(), 1u) << c.method;
        const auto& call = backend->calls()[0];
        EXPECT_EQ(call.op, "play") << c.method;
        EXPECT_EQ(call.path, std::string("audio/sound_ogg/") + c.file) << c.method;
        EXPECT_FALSE(call.loop) << c.method;
        EXPECT_FLOAT_EQ(call.volume, 1.0f) << c.method;
    }
}

TEST_F(Sound, MusicLoopsPauseResumeAndEmptyPaths)
{
    GMAudio* audio = GMAudio::getInstance();
    audio->setEnableAudio(true);
    // Empty paths, preloading and the scene change must all leave no record. That also lets the
    // count of three further down start from zero.
    audio->playSound("");
    audio->playMucsic("");
    audio->preLoadAll();
    audio->repaceScene();
    EXPECT_TRUE(backend->calls().empty());
    audio->playMucsic("audio/sound_ogg/xoc_dia.mp3");
    audio->pauseAll();
    audio->resumeAll();
    // The three entries are the music at index 0, the pause at 1 and the resume at 2. The count is
    // asserted first so that the indexing stays in range.
    ASSERT_EQ(backend->calls().size(), 3u);
    EXPECT_TRUE(backend->calls()[0].loop);
    EXPECT_EQ(backend->calls()[1].op, "pauseAll");
    EXPECT_EQ(backend->calls()[2].op, "resumeAll");
}

// A plain test without the fixture, as it only compares text and needs neither the engine nor a
// backend.
TEST(SoundFiles, EveryFileNamedIsOneTheBuilderMakes)
{
    std::ifstream list(std::string(GC_SOURCE_DIR) + "/resources/lists/sounds.txt");
    // Stops here if the list cannot be opened; otherwise the set would stay empty and each row
    // would be blamed for a missing sound.
    ASSERT_TRUE(list.good());
    std::set<std::string> built;
    for (std::string line; std::getline(list, line);) {
        // A comment is recognised only when '#' is the very first character of the line.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string path;
        // Extraction stops at white space, so only the first field counts as the path and whatever
        // follows it on the line is ignored.
        fields >> path;
        built.insert(path);
    }
    // Checks one direction only: a listed file that no event plays is not reported, and the sound
    // files themselves are not opened.
    for (const SoundCase& c : kTable)
        EXPECT_TRUE(built.count(std::string("audio/sound_ogg/") + c.file)) << c.method << " names " << c.file;
}

}  // namespace

// The sound player: one method per sound event, each mapped to a short file under
// "audio/sound_ogg/" and played once unless the player switched sound off.
#pragma once

#include "Classes/core/Singleton.h"

#include <string>

// Most methods name a game event and pass a fixed path to playSound, so callers need no file names
// and the on/off test stays in one place. Several events share a file; replacing that file changes
// the sound of all of them.
class GMAudio : public Singleton<GMAudio>
{
public:
    // Ends in a slash because the file names are appended directly. Each method turns it into a
    // std::string first, since two character arrays cannot be joined with +.
    static constexpr char kSoundFolder[] = "audio/sound_ogg/";

    GMAudio();

    // Reports the flag held in memory, which the constructor loads; setEnableAudio changes that
    // flag without writing the saved setting.
    virtual bool getEnableAudio() const { return mEnableAudio; }
    // Switching off does not stop a sound already playing.
    virtual void setEnableAudio(bool enable) { mEnableAudio = enable; }

    // Takes the full path, folder included; does nothing when sound is off or the path is empty.
    void playSound(const std::string& path);
    // Same conditions as playSound, but the sound repeats.
    void playMucsic(const std::string& path);
    // Pausing and resuming act on everything the audio engine plays, not on one sound, and both do
    // nothing while sound is off.
    void pauseAll();
    void resumeAll();
    // Ends in the empty cbPreload, so calling it loads nothing.
    void preLoadAll() { cbPreload(true); }
    void cbPreload(bool) {}
    // This and the two methods after it have empty bodies: calling them makes no sound and changes
    // no state.
    void repaceScene() {}
    void closePopUp() {}
    void closePopUpExtend() {}

    // Shares click.mp3 with clickUserInGame.
    void buttonClick() { playSound(std::string(kSoundFolder) + "click.mp3"); }
    void clickUserInGame() { playSound(std::string(kSoundFolder) + "click.mp3"); }
    void userJoinTable() { playSound(std::string(kSoundFolder) + "vaoban.mp3"); }
    void userLeaveTable() { playSound(std::string(kSoundFolder) + "thoatban.mp3"); }
    void showPopUp() { playSound(std::string(kSoundFolder) + "show_popup.mp3"); }
    void showPopUpExtend() { playSound(std::string(kSoundFolder) + "show_popup.mp3"); }
    void showToast() { playSound(std::string(kSoundFolder) + "toast.mp3"); }
    void addMoney() { playSound(std::string(kSoundFolder) + "add_money.mp3"); }
    void subMoney() { playSound(std::string(kSoundFolder) + "sub_money.mp3"); }
    // The same chip sound serves xocdia_chipFly and baccarat_chipFly.
    void chipIn() { playSound(std::string(kSoundFolder) + "chips_moving.mp3"); }
    // binh_start, bacay_start and poker_start play this file too.
    void phom_StartGame() { playSound(std::string(kSoundFolder) + "batdaugame.mp3"); }
    // give_card.mp3 is the most shared file here: dealing, firing, eating and sending a card in
    // the phom group, two bacay events and one poker event use it.
    void phom_GiveCard() { playSound(std::string(kSoundFolder) + "give_card.mp3"); }
    void phom_FireCard() { playSound(std::string(kSoundFolder) + "give_card.mp3"); }
    void phom_EatCard() { playSound(std::string(kSoundFolder) + "give_card.mp3"); }
    void phom_SendCard() { playSound(std::string(kSoundFolder) + "give_card.mp3"); }
    void phom_SortCard() { playSound(std::string(kSoundFolder) + "sort_card.mp3"); }
    void phom_DownPhom() { playSound(std::string(kSoundFolder) + "downphom.mp3"); }
    void phom_ancaychot() { playSound(std::string(kSoundFolder) + "an_cay_chot.mp3"); }
    void phom_biancaychot() { playSound(std::string(kSoundFolder) + "bi_an_chot.mp3"); }
    // phom_UKhan and poker_win play win1.mp3 as well, while phom_UTron and phom_UDen have files of
    // their own.
    void phom_U() { playSound(std::string(kSoundFolder) + "win1.mp3"); }
    void phom_UTron() { playSound(std::string(kSoundFolder) + "win0.mp3"); }
    void phom_UDen() { playSound(std::string(kSoundFolder) + "win3.mp3"); }
    void phom_UKhan() { playSound(std::string(kSoundFolder) + "win1.mp3"); }
    void phom_nhat() { playSound(std::string(kSoundFolder) + "phom_nhat.mp3"); }
    void phom_nhi() { playSound(std::string(kSoundFolder) + "phom_nhi.mp3"); }
    void phom_ba() { playSound(std::string(kSoundFolder) + "phom_ba.mp3"); }
    void phom_bet() { playSound(std::string(kSoundFolder) + "phom_bet.mp3"); }
    void phom_mom() { playSound(std::string(kSoundFolder) + "phom_mom.mp3"); }
    void binh_start() { playSound(std::string(kSoundFolder) + "batdaugame.mp3"); }
    void binh_binhlung() { playSound(std::string(kSoundFolder) + "binh_lung.mp3"); }
    void binh_binh() { playSound(std::string(kSoundFolder) + "mau_binh.mp3"); }
    void binh_SoChi() { playSound(std::string(kSoundFolder) + "downphom.mp3"); }
    void binh_sortdone() { playSound(std::string(kSoundFolder) + "downphom.mp3"); }
    // From here to binh_endgame the binh events borrow the phom files, for example phom_nhat.mp3
    // for binh_thangsaplang.
    void binh_thangsapham() { playSound(std::string(kSoundFolder) + "an_cay_chot.mp3"); }
    void binh_thuasapham() { playSound(std::string(kSoundFolder) + "bi_an_chot.mp3"); }
    void binh_thangsaplang() { playSound(std::string(kSoundFolder) + "phom_nhat.mp3"); }
    void binh_thuasaplang() { playSound(std::string(kSoundFolder) + "phom_bet.mp3"); }
    void binh_hoacalang() { playSound(std::string(kSoundFolder) + "phom_ba.mp3"); }
    void binh_endgame() { playSound(std::string(kSoundFolder) + "phom_nhi.mp3"); }
    void bacay_start() { playSound(std::string(kSoundFolder) + "batdaugame.mp3"); }
    void bacay_latbai() { playSound(std::string(kSoundFolder) + "give_card.mp3"); }
    void bacay_chiabai() { playSound(std::string(kSoundFolder) + "give_card.mp3"); }
    void poker_start() { playSound(std::string(kSoundFolder) + "batdaugame.mp3"); }
    void poker_chia1Labai() { playSound(std::string(kSoundFolder) + "give_card.mp3"); }
    void poker_money_raise() { playSound(std::string(kSoundFolder) + "add_money.mp3"); }
    // Reuses the sound of phom_biancaychot; poker_lose likewise reuses that of binh_binhlung.
    void poker_fold() { playSound(std::string(kSoundFolder) + "bi_an_chot.mp3"); }
    void poker_win() { playSound(std::string(kSoundFolder) + "win1.mp3"); }
    void poker_lose() { playSound(std::string(kSoundFolder) + "binh_lung.mp3"); }
    void xocdia_chipFly() { playSound(std::string(kSoundFolder) + "chips_moving.mp3"); }
    void xocdia_xocdia() { playSound(std::string(kSoundFolder) + "xoc_dia.mp3"); }
    void baccarat_chipFly() { playSound(std::string(kSoundFolder) + "chips_moving.mp3"); }

private:
    // The constructor's initializer replaces this default with the saved setting.
    bool mEnableAudio = true;
};

// The general settings dialog (sound, vibration, invitations, full tables) and the base of the
// per-game table settings dialogs. Switches only change the dialog's members; confirm stores and
// applies them, the close button drops them.
#pragma once

#include "Classes/ui/GMDialogExtend.h"
#include "Classes/ui/GMSwitchFrame.h"
#include "engine/base/Vector.h"
#include "engine/text/Label.h"

#include <functional>
#include <string>
#include <vector>

class GMDialogSetting : public GMDialogExtend
{
public:
    using SwitchCallback = std::function<void(bool)>;

    ~GMDialogSetting() override;
    static GMDialogSetting* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    // Fills the registry slot the base screen's settings button opens (GMBaseScene::onSetting).
    static void registerInRegistry();

    // Shown again, the dialog starts from what is stored, not from switches left unconfirmed.
    void show() override;

    virtual bool getSound() const { return mSoundOn; }
    virtual void setSound(bool on) { mSoundOn = on; }
    virtual bool getVibrate() const { return mVibrateOn; }
    virtual void setVibrate(bool on) { mVibrateOn = on; }
    bool getInvite() const { return mInviteOn; }
    bool getShowFullTables() const { return mShowFullTables; }

    // An icon with its switch below it.
    void addItem(bool value, const std::string& iconFrame, const eng::Vec2& position, const SwitchCallback& onSwitch);

    // In the order they were added.
    const eng::Vector<GMSwitchFrame*>& getSwitches() const { return mSwitches; }
    const eng::Vector<eng::Label*>& getItemLabels() const { return mItemLabels; }

protected:
    GMDialogSetting() = default;

    // The general dialog's confirm: stores, applies and posts the full-table change.
    void applyGeneral();

    // ---- shared by the per-game dialogs ----
    // The 904 x 585 panel, its inner background and close button; sound and vibration read.
    bool initGameUI(GMBaseScene* scene);
    struct GameItem
    {
        const char* textKey;
        eng::Vec2 position;
        bool hostOnly;  // enabled only for the table's host
        bool value;
        SwitchCallback onSwitch;
    };
    // The items top to bottom; the host-only ones are enabled only with the host flag.
    void addGameItems(bool host, const std::vector<GameItem>& items);
    // A text and its switch; a disabled item is drawn at opacity 150 and takes no touches.
    void addGameItem(bool enabled, bool value, const std::string& textKey, const eng::Vec2& position,
                     const SwitchCallback& onSwitch);
    // Stores vibration and sound, flushes, then switches the sound.
    void applyCommonTail();
    // The per-game dialogs carry the table's values of one opening, so they go when they close.
    void removeWhenClosed() { mRemoveWhenClosed = true; }
    void callBackOnClose() override;

    bool mSoundOn = true;
    bool mVibrateOn = true;
    bool mInviteOn = true;
    bool mShowFullTables = true;

private:
    void readStoredValues();
    void placeCloseButton(const eng::Vec2& position);
    GMSwitchFrame* makeSwitch(bool value, const eng::Vec2& position, const SwitchCallback& onSwitch);

    bool mRemoveWhenClosed = false;
    eng::Vector<GMSwitchFrame*> mSwitches;
    eng::Vector<eng::Label*> mItemLabels;
};

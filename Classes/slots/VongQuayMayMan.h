// The lucky wheel, a floating window on the mini-game connection ("VQMM"): twelve prizes on a
// disc, the spins the player holds, a shared pot, packages of spins for sale, and a history
// popup. A spin asks the server for the prize, turns the disc 5 s to bring it under the needle
// and shows its picture; a money prize asks the main server for the balance.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/slots/VongQuayRules.h"

#include <string>
#include <vector>

class BannerImageView;
class GMButtonFrame;
class GMImageViewFrame;
class GMJsonMessage;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

// One prize on the disc: its picture, loaded from the address the server gives.
class VongQuayItem : public eng::Node
{
public:
    static VongQuayItem* create();
    bool init() override;
    void initWithData(const VongQuayItemData& prize);
    virtual VongQuayItemData getItemData() const { return mPrize; }
    BannerImageView* getPicture() const { return mPicture; }

protected:
    VongQuayItem() = default;

private:
    BannerImageView* mPicture = nullptr;
    VongQuayItemData mPrize;
};

class VongQuayMayMan : public BaseMiniGame
{
public:
    static constexpr char kGameName[] = "VQMM";
    static constexpr char kSheet[] = "zentor_vqmm.plist";
    static constexpr char kNameHistory[] = "kPopupVQMMHistory";
    static constexpr float kIdleRestartSeconds = 10.0f;
    static constexpr int kTagTurn = 8801;

    static VongQuayMayMan* make();
    static void registerInRegistry();

    // ---- BaseMiniGame ----
    void registerGMEvent(GMBaseScene* scene) override;
    void removeAllGMEvent(GMBaseScene* scene) override;
    void Close() override;
    void subscribeRequest() override;
    void loadFinish() override;
    void initLoadingPlist() override;

    // ---- handlers ----
    void ResponseInfo(const GMJsonMessage& message);
    void ResponseSpin(const GMJsonMessage& message);
    void ResponseHistory(const GMJsonMessage& message);
    void ResponseGetSpin(const GMJsonMessage& message);
    void ResponseUpdatePot(const GMJsonMessage& message);

    // ---- the player's taps and what follows ----
    void onSpinButton();
    void onTouchBtnGetSpin(const VongQuayGetSpinData& package);
    void showPopupHistory();
    void onResultSpin(int prizeId);
    void showResultSpin(const VongQuayItemData& prize);
    void doBlinkLed();
    void doStopBlinkLed();

    // For the tests and the tour.
    eng::Sprite* getBackground() const { return mBackground; }
    eng::Sprite* getDisc() const { return mDisc; }
    GMButtonFrame* getSpinButton() const { return mSpinButton; }
    GMButtonFrame* getCloseButton() const { return mCloseButton; }
    GMButtonFrame* getHistoryButton() const { return mHistoryButton; }
    eng::Label* getPotLabel() const { return mPotLabel; }
    eng::Label* getSpinsLabel() const { return mSpinsLabel; }
    const std::vector<GMButtonFrame*>& getPackageButtons() const { return mPackageButtons; }
    const std::vector<VongQuayItemData>& getPrizes() const { return mPrizes; }
    const std::vector<VongQuayItem*>& getItems() const { return mItems; }
    GMImageViewFrame* getResultFrame() const { return mResultFrame; }
    BannerImageView* getResultPicture() const { return mResultPicture; }
    int getSpins() const { return mSpins.server; }

protected:
    VongQuayMayMan() = default;

private:
    void initBigSpin(const std::vector<VongQuayItemData>& prizes);
    void initGetSpinUI(const std::vector<VongQuayGetSpinData>& packages);
    GMButtonFrame* createButtonGetSpin(const VongQuayGetSpinData& package);
    void showSpins();
    void setPackagesTouchable(bool touchable);
    GMButtonFrame* sideButton(const char* frame, const eng::Vec2& at, void (VongQuayMayMan::*action)());
    void toast(const std::string& text);

    bool mFirstInfo = true;
    eng::Sprite* mBackground = nullptr;
    eng::Sprite* mLight1 = nullptr;
    eng::Sprite* mLight2 = nullptr;
    eng::Sprite* mDisc = nullptr;
    eng::Node* mLightRunner = nullptr;
    std::vector<VongQuayItemData> mPrizes;
    std::vector<VongQuayItem*> mItems;  // children of the disc
    VongQuayRules::SpinCount mSpins;
    eng::Label* mPotLabel = nullptr;
    eng::Label* mSpinsLabel = nullptr;
    GMButtonFrame* mSpinButton = nullptr;
    GMButtonFrame* mCloseButton = nullptr;
    GMButtonFrame* mHistoryButton = nullptr;
    std::vector<GMButtonFrame*> mPackageButtons;  // children of the background
    GMImageViewFrame* mResultFrame = nullptr;
    BannerImageView* mResultPicture = nullptr;
};

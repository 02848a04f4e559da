// The bar with the player's avatar, name and both balances: at the top of game selection and at
// the bottom of the lobby. Its buttons open the account panels, and it follows the player's money,
// avatar, display name and mission rows from local events and the mission reply. It can also
// build five bottom popups holding account panels, switched by the items of a centring list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/account/GMMissionLobbyData.h"
#include "Classes/account/GMUserInfoData.h"
#include "Classes/core/GMRegistry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class GMAvartarCircles;
class GMBaseScene;
class GMButtonFrame;
class GMItemCenter5;
class GMJsonMessage;
struct GM_ME_Data;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GMHeaderBarLayer : public eng::Layer
{
public:
    // The registry's panel slots the openers use.
    static constexpr char kPanelProfile[] = "GMUserMeInfoUI";
    static constexpr char kPanelTopUp[] = "DebugDidizi";
    static constexpr char kPanelStore[] = "GMInAppUI";
    static constexpr char kPanelCashOut[] = "DebugRevedoz";
    static constexpr char kPanelHelp[] = "GMHelpUI";
    static constexpr char kPanelMissions[] = "GMNhiemVu";
    // The bottom popups' panels (the missions panel is the one above).
    static constexpr char kPanelPromotions[] = "GMSukienKMai";
    static constexpr char kPanelTerms[] = "GMPolicyUI";
    static constexpr char kPanelSettings[] = "GMSettingUI3";
    static constexpr char kPanelGifts[] = "GMGifUI3";
    static constexpr char kPanelMail[] = "GMEmailUI";
    static constexpr int kBottomPopups = 5;
    static constexpr int kLightPoints = 39;

    static GMHeaderBarLayer* create(GMBaseScene* scene);
    ~GMHeaderBarLayer() override;

    virtual std::function<void()> getCallBackQuit() const { return mCallBackQuit; }
    virtual void setCallBackQuit(std::function<void()> callback) { mCallBackQuit = std::move(callback); }
    virtual GMBaseScene* getGMSceneTarget() const { return mSceneTarget; }
    virtual void setGMSceneTarget(GMBaseScene* scene) { mSceneTarget = scene; }

    void initUISelectGame();
    void initUILobby();
    void onEnter() override;

    void cbOpenUserInforDialog();
    void cbOpenDidiziDialog();
    void cbOpenRevedozDialog();
    void cbOpenRevedozDialogWithDly();
    void cbOpenHelpDialog();
    void cbOpenNhiemVuDialog();
    // Hides the bottom popups and their light arc; does nothing before they are built.
    void closeBottomUI2();
    void cbOpenSettingDialog();
    void cbOpenRankDialog() {}
    void addTopUI2() {}

    // The five bottom popups (their panels made through the registry; an empty slot leaves its
    // popup empty) and the arc of pulsing light points, all hidden, as children of `parent`.
    void initAllDialogs(eng::Node* parent);
    // An item button's touch: opens the popup of the button's tag, or closes it when it shows.
    void cbButtonItem(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The centring list's change: while a popup shows, the one of the item's tag takes its place.
    void cbButtonChangeItem(GMItemCenter5* item);

    void setDisPlayName(const std::string& name);
    // A balance into a label: short form with a unit above 999 999 999 999, dotted digits below,
    // the font size shrinking for the longest dotted forms.
    static void convertMoney(double value, eng::Label* label);
    static float moneyFontSize(double value);
    // The display name, or the account name when the display name is shorter than 6 bytes.
    static std::string shownName(const GM_ME_Data& me);
    // The own record as the profile shows it (the shown name, both balances, phone and avatar).
    static GMUserInfoData profileRecord();

    void onGMEventUpdateMyMoney(const GMJsonMessage& message);
    void onGMEventUpdateMyAvartar(const GMJsonMessage& message);
    void onGMEventUpdateMyName(const GMJsonMessage& message);
    void onGMEventMissionTab(const GMJsonMessage& message);

    eng::Sprite* getBar() const { return mBar; }
    eng::Label* getBoomLabel() const { return mBoomLabel; }
    eng::Label* getXuLabel() const { return mXuLabel; }
    eng::Label* getNameLabel() const { return mNameLabel; }
    GMAvartarCircles* getAvatar() const { return mAvatar; }
    GMButtonFrame* getAvatarButton() const { return mAvatarButton; }
    GMButtonFrame* getBoomFrame() const { return mBoomFrame; }
    GMButtonFrame* getXuFrame() const { return mXuFrame; }
    GMButtonFrame* getCashOutButton() const { return mCashOutButton; }
    const std::vector<GMMissionLobbyData>& getMissionRows() const { return mMissionRows; }
    eng::Node* getProfilePanel() const { return mProfile.get(); }
    eng::Node* getCashOutPanel() const { return mCashOut.get(); }
    const eng::Vector<eng::Node*>& getPopups() const { return mPopups; }
    eng::Node* getLightPoints() const { return mLightPoints.get(); }

protected:
    GMHeaderBarLayer() = default;

private:
    struct Layout
    {
        const char* barFrame;
        float barX, barY;
        float avatarX, avatarY, avatarScale;
        float nameY;
        float xuX, boomX, frameY;
        float xuXAlone;           // the xu frame's x without the reward feature
        float avatarXAlone;       // avatar and name x without it (<0: they stay)
        bool cashOutButton;
    };
    void build(const Layout& layout);
    GMButtonFrame* addMoneyFrame(float x, float y, eng::Label*& label, const eng::Color4B& colour, bool plus,
                                 eng::Sprite** icon);

    // Creates the panel from its registry slot on first use and adds it to the scene; an empty
    // slot toasts "func_comingsoon" and leaves `slot` null.
    eng::Node* openPanel(eng::RefPtr<eng::Node>& slot, const char* name);
    // False when there is no panel to show.
    static bool showPanel(eng::Node* panel, bool withTabDly = false);
    eng::Node* bottomPanel(int popup);
    void showOnlyPopup(eng::Node* popup);

    std::function<void()> mCallBackQuit;
    GMBaseScene* mSceneTarget = nullptr;  // the bar is its child
    eng::RefPtr<eng::Node> mHelp, mMissions, mCashOut, mTopUp, mProfile;

    eng::Sprite* mBar = nullptr;  // children, all of them
    eng::Label* mBoomLabel = nullptr;
    eng::Label* mXuLabel = nullptr;
    eng::Label* mNameLabel = nullptr;
    GMAvartarCircles* mAvatar = nullptr;
    GMButtonFrame* mAvatarButton = nullptr;
    GMButtonFrame* mBoomFrame = nullptr;
    GMButtonFrame* mXuFrame = nullptr;
    GMButtonFrame* mCashOutButton = nullptr;
    std::vector<GMMissionLobbyData> mMissionRows;
    // Nothing fills these yet: the popups' mail and gift panels get empty lists.
    GMRegistry::BadgeLabels mMailBadges, mGiftBadges;
    eng::Vector<eng::Node*> mPopups;      // the bottom popups, children of the node they were built on
    eng::RefPtr<eng::Node> mLightPoints;  // their light arc, a child of the same node
    // What the popups' panels call back through: it dies with the bar, so a panel that outlives
    // the bar finds nothing instead of a dead bar.
    std::shared_ptr<GMHeaderBarLayer*> mSelf = std::make_shared<GMHeaderBarLayer*>(this);
};

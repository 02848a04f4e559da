// The player's own profile, opened from the header bar's avatar: the personal data and balances,
// the avatar choice, the password, personal-info, activation and login-security screens, the
// table-mission progress, three money histories, and the quit button that logs the player out.
// Made once per header bar and shown again; its once-only requests and lists survive closing.
#pragma once

#include "Classes/account/GMMissionLobbyData.h"
#include "Classes/account/GMUserInfoData.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/account/GMLargePanel.h"
#include "engine/ui/EditBoxDelegate.h"

#include <array>
#include <string>
#include <vector>

class GMAvartarCircles;
class GMButtonFrame;
class GMButtonFrameWithLabel;
class GMJsonMessage;
class GMTabUser3;
class GMTabUser3Vostral;
class GMUserInfo_HisTab;
namespace eng {
class Label;
namespace ui {
class EditBox;
class ListView;
class Widget;
}  // namespace ui
}  // namespace eng

class GMUserMeInfoUI : public GMLargePanel, public GMHeaderBarPanel, public eng::ui::EditBoxDelegate
{
public:
    static constexpr char kPanelName[] = "GMUserMeInfoUI";
    static constexpr int kAvatarCount = 10;
    static constexpr int kTagAvatarMark = 999;
    static constexpr char kMoneyLabelName[] = "mlbMoney";
    static constexpr char kCountdownKey[] = "khoatn1update1s";
    static constexpr char kCloseKey[] = "profile_close";

    static GMUserMeInfoUI* create(GMBaseScene* scene, const GMUserInfoData& info);
    bool init(GMBaseScene* scene, const GMUserInfoData& info);
    // Fills the registry slot the header bar makes the profile from (with the own record).
    static void registerInRegistry();

    // ---- what the header bar asks ----
    void show() override;
    void changeDisplayMoney(double money1, double money2) override;
    void setUserInfo(const GMUserInfoData& info) override;
    void setEventMissionTabData(const std::vector<GMMissionLobbyData>& rows) override;
    static std::string convertMoney(double amount);

    // Steps back one level: a sub-layer back to the tabs, else the panel closes.
    void forceCloseWithCallBack() override;
    void editBoxReturn(eng::ui::EditBox*) override {}

    // ---- tabs ----
    void onClickTab(GMTabUser3* tab);
    static eng::ui::Widget* createItemEventMissionTab(const std::vector<std::string>& texts, bool header);

    // ---- avatar ----
    void cbOpenTab2();
    void cbCloseTab2();
    void cbSelectedAvartar(int index);
    int getIDAvartarSelected() const;
    std::string getAvartarSelected() const;
    // Confirms the avatar choice.
    void callBackYesAvatar();

    // ---- actions of the personal-info tab ----
    void cbOpenChangePasswordDialog();
    void cbUpdateAccount();
    void cbKHoatAccount();
    void openLoginSecurity();
    void onLogoutButton();

    // ---- login security and activation ----
    void onLoginSecuritySubmit();
    void khoatGetOTP(GMButtonFrameWithLabel* button);
    void onOpenAuthenticator();
    void onActivationCodeButton();
    void khoatGetOTPByPhoze(const std::string& phone);
    void onActivationOtpSubmit();

    // ---- replies ----
    void onGMEventKHoatSuccess(const GMJsonMessage& message);
    void onGMEventThongTinCaNhan(const GMJsonMessage& message);
    void onGMEventLichSuTien(const GMJsonMessage& message);
    void onGMEventBaoMatDangNhapDangKy(const GMJsonMessage& message);
    void onGMEventBaoMatDangNhapHuy(const GMJsonMessage& message);

    // ---- for tests and the tour ----
    const GMUserInfoData& getInfo() const { return mInfo; }
    const std::vector<GMTabUser3Vostral*>& getTabs() const { return mTabs; }
    const std::vector<eng::Node*>& getPages() const { return mPages; }
    eng::Node* getTabPages() const { return mTabPages; }
    eng::Node* getAvatarLayer() const { return mAvatarLayer; }
    eng::Node* getSecurityLayer() const { return mSecurityLayer; }
    eng::Node* getActivationLayer() const { return mActivationLayer; }
    eng::Node* getPersonalPage() const { return mPersonalPage; }
    GMButtonFrame* getAvatarButton() const { return mAvatarButton; }
    const std::vector<GMButtonFrame*>& getAvatarButtons() const { return mAvatarButtons; }
    eng::Label* getMoney1Label() const { return mMoney1Label; }
    eng::Label* getMoney2Label() const { return mMoney2Label; }
    eng::Label* getPhoneLabel() const { return mPhoneLabel; }
    eng::Label* getNameLabel() const { return mNameLabel; }
    GMButtonFrameWithLabel* getBtnQuit() const { return mBtnQuit; }
    GMButtonFrameWithLabel* getBtnChangePassword() const { return mBtnChangePassword; }
    eng::ui::ListView* getMissionList() const { return mMissionList; }
    GMUserInfo_HisTab* getHistory(int kind) const { return kind >= 0 && kind < 3 ? mHistories[kind] : nullptr; }
    // The action rows of the personal-info tab by their title key (null when absent).
    eng::Node* getRow(const std::string& titleKey) const;
    eng::Label* getSecurityStatus() const { return mSecurityStatus; }
    GMButtonFrameWithLabel* getSecurityAction() const { return mSecurityAction; }
    GMButtonFrameWithLabel* getSecuritySmsButton() const { return mSecuritySms; }
    eng::ui::EditBox* getSecurityCode() const { return mSecurityCode; }
    eng::Label* getActivationPhoneLabel() const { return mActivationPhone; }
    eng::ui::EditBox* getActivationPhoneBox() const { return mActivationPhoneBox; }
    eng::ui::EditBox* getActivationCodeBox() const { return mActivationCodeBox; }
    GMButtonFrameWithLabel* getActivationCodeButton() const { return mActivationCodeButton; }
    eng::Label* getActivationCaption() const { return mActivationCaption; }

private:
    GMUserMeInfoUI() = default;

    bool cashShown() const;
    void buildTabs();
    void buildPersonalPage();
    eng::Node* createItemHoso(int type, const std::string& icon, const std::string& title, const std::string& value,
                              float y);
    void initEventMissionTab(eng::Node* page);
    void initTab2();
    void initBaomatCap2();
    void initKHoat();
    void showSecurityState();
    void showTabs(eng::Node* layer, bool tabs);
    void sendOnce(int index);

    GMUserInfoData mInfo;
    // Children of the panel (the layers) and of the layers.
    eng::Node* mTabPages = nullptr;
    eng::Node* mAvatarLayer = nullptr;
    eng::Node* mSecurityLayer = nullptr;
    eng::Node* mActivationLayer = nullptr;
    eng::Node* mPersonalPage = nullptr;
    std::vector<GMTabUser3Vostral*> mTabs;
    std::vector<eng::Node*> mPages;
    std::array<GMUserInfo_HisTab*, 3> mHistories{};  // children of the tab pages
    std::vector<GMButtonFrame*> mAvatarButtons;
    GMButtonFrame* mAvatarButton = nullptr;
    GMAvartarCircles* mAvatar = nullptr;
    eng::Label* mMoney1Label = nullptr;
    eng::Label* mMoney2Label = nullptr;
    eng::Label* mPhoneLabel = nullptr;
    eng::Label* mNameLabel = nullptr;
    GMButtonFrameWithLabel* mBtnQuit = nullptr;
    GMButtonFrameWithLabel* mBtnChangePassword = nullptr;
    eng::ui::ListView* mMissionList = nullptr;
    bool mMissionsRequested = false;
    std::array<bool, 3> mHistoryRequested{};

    eng::Label* mSecurityStatus = nullptr;
    GMButtonFrameWithLabel* mSecurityAction = nullptr;
    GMButtonFrameWithLabel* mSecuritySms = nullptr;
    eng::ui::EditBox* mSecurityCode = nullptr;
    eng::Label* mActivationPhone = nullptr;
    eng::ui::EditBox* mActivationPhoneBox = nullptr;
    eng::ui::EditBox* mActivationCodeBox = nullptr;
    GMButtonFrameWithLabel* mActivationCodeButton = nullptr;
    eng::Label* mActivationCaption = nullptr;
    std::string mActivationCaptionRest;
    // The number the activation code went to: what a successful activation stores.
    std::string mCodePhone;
    std::string mPendingPhone;
};

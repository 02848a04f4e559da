// The game-selection screen. Its static lookups over the zone table and the login reply's game
// servers are what every screen uses to turn a zone id into a screen, a limit or a server.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/screens/GMSerVerLoginHttp.h"
#include "Classes/screens/ZoneInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class BannerImageView;
class GMClippingText;
class GMDialogDailyBonus;
class GMHeaderBarLayer;
class GMHukVang;
namespace eng {
class Label;
class Node;
class Sprite;
namespace ui {
class ListView;
class PageView;
}  // namespace ui
}  // namespace eng

class GMSelectGame : public GMBaseScene
{
public:
    static GMSelectGame* create();
    // Fills the registry's game-selection and lobby slots.
    static void registerInRegistry();

    bool init() override;
    void onEnter() override;
    void registerGMEvent() override;
    void onBackButtonKey() override;
    void onChangeMoneySuccess() override;
    void runServerMess_Slide() override;
    void disPlaySystemMessage(const std::string& text);
    void onGMEventClippingText(const GMJsonMessage& message) override;

    // The registry's panel slots this screen opens.
    static constexpr char kPanelMail[] = "GMEmailUI";
    static constexpr char kPanelGift[] = "GMGifUI3";
    static constexpr char kPanelSafeBox[] = "GMDialogKetSat";
    static constexpr char kPanelDisplayName[] = "GMUserEditDisPlayName";
    static constexpr char kPageTimerKey[] = "updatePageview";
    static constexpr int kBannerCount = 3;
    // How long a banner page stays before the view scrolls on.
    static constexpr float kBannerPageSeconds = 8.0f;

    // The three banners from the kept addresses and links.
    void addBanner();
    // The activation prompt; its confirm sends the activation SMS of "ss_kh".
    void showDialogWarningKHoat();
    // The toast of a "101" reply.
    static std::string dailyBonusToast(double boom, double xu, bool reward);

    // The tile call-back: a row of the zone table.
    void callbackGoGame(int row);
    void add2Game(int first, int second);
    void add2Slot(int first, int second);

    // The advertising banners from "160", kept for the whole process.
    static std::string urlBanner1, urlBanner2, urlBanner3;
    static std::string likBanner1, likBanner2, likBanner3;
    // Whether the money-type choice of the first entry is still to be made (tests reset it).
    static bool sFirstEntry;

    eng::ui::ListView* getGamesList() const { return mGamesList; }
    eng::ui::ListView* getSlotList() const { return mSlotList; }
    const std::map<int, GMHukVang*>& getBadges() const { return mBadges; }
    GMHeaderBarLayer* getHeaderBar() const { return mHeaderBar; }
    GMClippingText* getNewsBar() const { return mNews; }
    eng::ui::PageView* getBannerPages() const { return mBannerPages; }
    const eng::Vector<BannerImageView*>& getBanners() const { return mBanners; }
    eng::Sprite* getPageMark(int page) const { return mPageMarks[page]; }
    eng::Node* getMailPanel() const { return mMail.get(); }
    eng::Node* getGiftPanel() const { return mGift.get(); }
    eng::Node* getSafeBoxPanel() const { return mSafeBox.get(); }
    GMDialogDailyBonus* getDailyBonus() const { return mDailyBonus.get(); }
    eng::Sprite* getMailBadge() const { return mMailBadge; }
    eng::Sprite* getGiftBadge() const { return mGiftBadge; }

    // The game servers per zone from the last HTTP login that listed them, in reply order.
    static std::vector<GMSerVerLoginHttp> VecIDZone;
    // Whether the account-activation prompt has been shown since the last login.
    static bool dialogKHoatShow;

    // A new autoreleased table scene for the zone, or null (mini-game and slot zones, a zone not in
    // the table, a game not built yet or a scene that failed to build).
    static GMBaseScene* GetGameByID(int zone);
    // Whether GetGameByID could build a table for the zone, answered without building one.
    static bool HasGameByID(int zone);
    // The zone's factors; 0 for a zone not in the table.
    static int GetkMinZoneByID(int zone);
    static int GetkMaxZoneByID(int zone);
    static int GetkSizeZoneByID(int zone);
    // Row of the zone in the table, or -1.
    static int getIndexOfZone(int zone);
    static int GetNumberZone() { return kSizeZone; }
    // Lock factor of the player's current zone; 99999 (the whole balance) for a zone not in the table.
    static int GetkLockCurrentZone();
    // A copy of the first server listed for the zone, or an empty record (address "", port 0, id 0).
    static GMSerVerLoginHttp getSerVerLoginHttpByZone(int zone);

protected:
    GMSelectGame() = default;

private:
    void onGMEventAllJackPost(const GMJsonMessage& message);
    void onGMEventDAILY_ADD_MONEY(const GMJsonMessage& message);
    void onGMEventListBanner(const GMJsonMessage& message);
    void onGMEventAdvertiment(const GMJsonMessage& message);
    void onGMEventDAILY_BONUS(const GMJsonMessage& message);
    void buildBanners(eng::Node* content);
    void updatePageview();
    void buildButtons();
    void buildPanels();
    void chooseMoneyTypeOnFirstEntry();
    // The panel of a button: made on first use (an empty slot toasts "func_comingsoon"), then
    // refreshed when asked and shown.
    void openPanel(eng::RefPtr<eng::Node>& slot, const char* name, bool refresh = false);

    eng::ui::ListView* mGamesList = nullptr;  // children of the content node
    eng::ui::ListView* mSlotList = nullptr;
    GMClippingText* mNews = nullptr;
    GMHeaderBarLayer* mHeaderBar = nullptr;  // child
    std::map<int, GMHukVang*> mBadges;       // children of their tiles' buttons
    eng::ui::PageView* mBannerPages = nullptr;  // child of the content node
    eng::Vector<BannerImageView*> mBanners;
    std::array<eng::Sprite*, kBannerCount> mPageMarks{};  // the lit marks, children of the content node
    int mLastPage = -1;
    eng::RefPtr<eng::Node> mMail, mGift, mSafeBox, mDisplayName;  // children of this screen once made
    eng::RefPtr<GMDialogDailyBonus> mDailyBonus;
    eng::Sprite* mMailBadge = nullptr;  // children of their buttons
    eng::Sprite* mGiftBadge = nullptr;
    static const ZoneInfo* findZone(int zone);
};

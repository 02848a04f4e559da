// The exchange and transfer panel: seven tabs and one page each (cards, goods, catalogue, agents,
// order history, transfer, conversion). It shows the tabs the configuration's "kalot_data"
// allows, asks for each page's list the first time its tab opens, keeps the item lists for the
// whole login, and handles the pages' orders and cancels. Its class-wide transfer values are
// written by the token-login reply and read by the transfer tab.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "Classes/account/RevedozValue2.h"
#include "Classes/account/RevedozValueInbox2.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "engine/base/Vector.h"

#include <array>
#include <string>
#include <vector>

class GMJsonMessage;
class GMKkaklotBaseNode;
class GMRevedozNode1;
class GMRevedozNode2;
class GMRevedozNode3;
class GMRevedozNode4;
class GMRevedozNode5;
class GMRevedozNode6;
class GMRevedozNode7;
class GMTabUser3Vostral;
namespace eng::ui {
class ListView;
}

class DebugRevedoz : public GMLargePanel, public GMHeaderBarPanel
{
public:
    static constexpr char kPanelName[] = "DebugRevedoz";
    static constexpr char kTabBarName[] = "revedoz_tabs";
    static constexpr char kActivationName[] = "revedoz_khoat_dialog";
    static constexpr int kTabs = 7;
    static constexpr int kTabAgents = 3;   // index of the agents tab
    static constexpr int kTabCatalogue = 2;  // index of the catalogue orders
    static constexpr int kTabOrders = 4;   // index of the order history
    static constexpr int kTabTransfer = 5;   // index of the transfer
    static constexpr int kTabConversion = 6;  // index of the conversion

    static double kVATStranfer;           // share the server keeps of a transfer
    static int kScaleStranferBOM_TO_MIN;  // rate between the two currencies in a transfer
    static double kMinStranfer;           // smallest amount that may be transferred

    // The last item lists of kinds 1 to 4, kept so that reopening a tab needs no new request.
    static std::vector<RevedozValue2> mData1;
    static std::vector<RevedozValue2> mData2;
    static std::vector<RevedozValue2> mData3_1;
    static std::vector<RevedozValue2> mData3_2;

    // The cash reserve until the first item list of a login sets it.
    static constexpr int kStartReserve = 50000;

    // Empties the four cached lists and puts the cash reserve back to its start, so that a new
    // login never sees another account's lists or is held to its reserve.
    static void clearAllData();

    // Which tabs "kalot_data" shows: seven "0"/"1" values, or all seven when it does not hold
    // exactly seven; the first shown tab opens at once (only when it held seven), and the
    // transfer page offers its agents button only when the agents tab is shown that way.
    struct TabFlags
    {
        std::array<bool, kTabs> shown{true, true, true, true, true, true, true};
        int first = -1;
        bool agents = false;
    };
    static TabFlags tabFlags(const std::string& kalotData);

    // The page of tab `index` (0 to 6). Every tab's page is made here and nowhere else: a tab
    // whose page is not built yet gets a bare GMKkaklotBaseNode.
    static GMKkaklotBaseNode* createPage(int index);

    static DebugRevedoz* create(GMBaseScene* scene);
    ~DebugRevedoz() override;
    bool init(GMBaseScene* scene) override;
    // Fills the registry's "DebugRevedoz" panel slot (the header bar's cash panel).
    static void registerInRegistry();

    void onEnter() override;
    // The header bar's cash button: the large panel's own showing, on the tab left open.
    void show() override { GMLargePanel::show(); }
    // Showing with the screen's edit-dialog flag set.
    virtual void Show();
    // The agents shortcut: the panel on the agents tab, when the exchange is open and the tab is
    // shown; otherwise the screen's "coming soon" toast.
    void ShowWithTabDly() override;
    // Each page hears of both balances.
    void changeDisplayMoney(double money1, double money2) override;
    void forceCloseWithCallBack() override;

    void onClickTab(GMTabUser3Vostral* tab);
    void Open(GMTabUser3Vostral* tab);

    // The prompt an order answered with -3 opens: the server's message and, when "ss_kh" holds
    // a sendable SMS, its text and number, which confirming sends.
    void cbKHoatAccountDialog(const std::string& message);
    static void sortItemByValue(std::vector<RevedozValue2>& items);

    virtual bool getBlockTouch() const { return BlockTouch; }
    virtual void setBlockTouch(bool block) { BlockTouch = block; }

    void onGMEventListItem(const GMJsonMessage& message);
    void onGMEventResponseItemRevedoz(const GMJsonMessage& message);
    void onGMEventCancelItem(const GMJsonMessage& message);
    void onGMEventListInbox(const GMJsonMessage& message);

    const eng::Vector<GMTabUser3Vostral*>& getTabs() const { return mTabs; }
    GMTabUser3Vostral* getTab(int index) const;
    GMKkaklotBaseNode* getPage(int index) const;
    eng::ui::ListView* getTabBar() const { return mTabBar; }
    const std::vector<RevedozValueInbox2>& getOrders() const { return mOrders; }
    bool getFirstScroll() const { return mFirstScroll; }
    GMRevedozNode1* getPage1() const;
    GMRevedozNode2* getPage2() const;
    GMRevedozNode5* getPage5() const;
    GMRevedozNode3* getPage3() const;
    GMRevedozNode4* getPage4() const;
    GMRevedozNode6* getPage6() const;
    GMRevedozNode7* getPage7() const;

private:
    DebugRevedoz() = default;
    void feed(int index);
    // The agents page's transfer shortcut and the transfer page's agents shortcut.
    void wirePages(bool agentsShown);

    eng::Vector<GMKkaklotBaseNode*> mPages;
    eng::Vector<GMTabUser3Vostral*> mTabs;
    eng::ui::ListView* mTabBar = nullptr;  // child
    bool mFirstScroll = true;
    bool BlockTouch = false;
    bool mRegistered = false;
    std::vector<RevedozValueInbox2> mOrders;
};

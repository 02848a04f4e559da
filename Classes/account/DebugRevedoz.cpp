/*
 * Runs a panel of tabs and pages in which tab i shows page i. init builds all pages, links the
 * agent and transfer pages and opens the first tab the configuration allows. Open switches pages
 * and calls feed, which hands over cached rows or requests them; the handlers registered in
 * onEnter take the replies, renew the cache and pass the rows to the page. The item lists are
 * static and serve later panels until clearAllData. Where feed blocks touches for a request, the
 * reply handler lifts the block.
 */
#include "Classes/account/DebugRevedoz.h"

#include "Classes/account/GMActivationSms.h"
#include "Classes/account/GMKkaklotBaseNode.h"
#include "Classes/account/GMRevedozNode1.h"
#include "Classes/account/GMRevedozNode2.h"
#include "Classes/account/GMRevedozNode3.h"
#include "Classes/account/GMRevedozNode4.h"
#include "Classes/account/GMRevedozNode5.h"
#include "Classes/account/GMRevedozNode6.h"
#include "Classes/account/GMRevedozNode7.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/ui/GMDialogSystem.h"
#include "engine/base/Log.h"
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cstdio>

double DebugRevedoz::kVATStranfer = 0;
int DebugRevedoz::kScaleStranferBOM_TO_MIN = 0;
double DebugRevedoz::kMinStranfer = 0;

// One cache for each list kind in the replies, 1 to 4 in this order. Empty counts as not loaded,
// so feed asks for the list again.
std::vector<RevedozValue2> DebugRevedoz::mData1;
std::vector<RevedozValue2> DebugRevedoz::mData2;
std::vector<RevedozValue2> DebugRevedoz::mData3_1;
std::vector<RevedozValue2> DebugRevedoz::mData3_2;

namespace {

std::string cash(const std::string& key) { return GMCommon::getInstance()->getRevedozForKey(key); }

}  // namespace

void DebugRevedoz::clearAllData()
{
    mData1.clear();
    mData2.clear();
    mData3_1.clear();
    mData3_2.clear();
    // The reserve an item list set belongs to the account that received it.
    GMCommon::getInstance()->mExchangeReserve = kStartReserve;
}

DebugRevedoz::TabFlags DebugRevedoz::tabFlags(const std::string& kalotData)
{
    TabFlags flags;
    const std::vector<std::string> parts = GMJsonMessageData::split(kalotData, ',');
    // A text with too few or too many parts is ignored as a whole, and the flags keep their
    // defaults, rather than being matched to the wrong tabs.
    if (parts.size() != kTabs) return flags;
    for (int i = 0; i < kTabs; ++i) {
        // Any number from 1 up shows the tab. If the text begins "0,2,1", tab 0 is hidden, tabs 1
        // and 2 are shown and first becomes 1.
        flags.shown[i] = GMCommon::strToInt(parts[i]) >= 1;
        if (flags.shown[i] && flags.first < 0) flags.first = i;
    }
    flags.agents = flags.shown[kTabAgents];
    return flags;
}

DebugRevedoz* DebugRevedoz::create(GMBaseScene* scene)
{
    auto* panel = new DebugRevedoz();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

DebugRevedoz::~DebugRevedoz() = default;

void DebugRevedoz::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* { return create(scene); });
}

bool DebugRevedoz::init(GMBaseScene* scene)
{
    GMCommon* common = GMCommon::getInstance();
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = common->getStringforVecKey({"popup_revedoz_title1", "popup_revedoz_title2", "popup_revedoz_title3"});
    frame.innerPosition = eng::Vec2(33.81f, 28.77f);
    frame.innerSize = eng::Size(1243, 532);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;
    setPosition(eng::Vec2(667, 360));

    eng::ui::ListView* bar = eng::ui::ListView::create();
    if (!bar) return false;
    bar->setName(kTabBarName);
    bar->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    bar->setAnchorPoint(eng::Vec2(0, 0.5f));
    bar->setPosition(eng::Vec2(53.81f, 585.45f));
    bar->setContentSize(eng::Size(1203, 55));
    bar->setBounceEnabled(true);
    bar->setScrollBarEnabled(false);
    addChild(bar);
    // Stored before a tab is opened, because Open scrolls this bar for the tabs from kTabAgents
    // on.
    mTabBar = bar;

    const TabFlags flags = tabFlags(GMSupport::getInstance()->getRevedozDataValue());
    for (int i = 0; i < kTabs; ++i) {
        GMTabUser3Vostral* tab = GMTabUser3Vostral::create();
        if (!tab) return false;
        tab->setIndex(i);
        // Large enough for the 17 fixed characters, the longest 32-bit int and the closing zero:
        // 17 + 11 + 1 = 29.
        char key[32];
        std::snprintf(key, sizeof key, "popup_revedoz_tab%d", i + 1);
        tab->setTitle(cash(key));
        tab->addTouchEventListener([this, tab](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            // Only the end of a touch on the tab counts; its start, moves and cancelled touches
            // are ignored.
            if (type == eng::ui::Widget::TouchEventType::ENDED) onClickTab(tab);
        });
        // A hidden tab is still pushed to mTabs, so that a tab's place there stays equal to its
        // index and to the place of its page.
        tab->setVisible(flags.shown[i]);
        mTabs.pushBack(tab);
        // Hidden tabs take no room in the bar.
        if (flags.shown[i]) bar->pushBackCustomItem(tab);
    }
    for (int i = 0; i < kTabs; ++i) {
        GMKkaklotBaseNode* page = createPage(i);
        if (!page) return false;
        addChild(page);
        page->setGMSceneTarget(scene);
        page->setVisible(false);
        mPages.pushBack(page);
    }
    wirePages(flags.agents);
    // Opening comes last, when all pages exist and their callbacks are set. If no tab is shown,
    // first stays negative, nothing opens and no list is requested.
    if (flags.first >= 0) Open(mTabs.at(flags.first));
    return true;
}

void DebugRevedoz::wirePages(bool agentsShown)
{
    // Picking an agent leads to the transfer page with that agent's account number filled in as
    // the receiver.
    if (GMRevedozNode4* agents = getPage4())
        agents->setCallBackChuyenTien([this](GMRevedozNode4::DataValue4 agent) {
            onClickTab(getTab(kTabTransfer));
            // Open scrolls the bar by itself just once per panel, so later picks depend on this
            // call to bring the transfer tab into view.
            mTabBar->scrollToRight(0.25f, true);
            if (GMRevedozNode6* transfer = getPage6()) transfer->setUser(GMCommon::doubleToStr(agent.accountId));
        });
    if (GMRevedozNode6* transfer = getPage6()) {
        // The transfer page is told whether the agents tab is shown, since the callback set next
        // leads to that tab.
        transfer->setDailyEnable(agentsShown);
        transfer->setCallBackListBoss([this] { onClickTab(getTab(kTabAgents)); });
    }
}

void DebugRevedoz::onEnter()
{
    GMLargePanel::onEnter();
    // A node can enter the scene more than once. Without the flag each entry would add another set
    // of handlers, and one reply would then be handled several times.
    if (!mScene || mRegistered) return;
    mRegistered = true;
    // The screen drops these when it exits; until then each keeps the panel alive.
    eng::RefPtr<DebugRevedoz> self(this);
    mScene->addGMEvent(CMD_EXCHANGE_ITEMS, [self](GMJsonMessage m) { self->onGMEventListItem(m); });
    mScene->addGMEvent(CMD_EXCHANGE_ORDER, [self](GMJsonMessage m) { self->onGMEventResponseItemRevedoz(m); });
    mScene->addGMEvent(CMD_EXCHANGE_ORDER_HISTORY, [self](GMJsonMessage m) { self->onGMEventListInbox(m); });
    mScene->addGMEvent(CMD_EXCHANGE_ORDER_CANCEL, [self](GMJsonMessage m) { self->onGMEventCancelItem(m); });
}

void DebugRevedoz::Show()
{
    // The counterpart is in forceCloseWithCallBack, which turns the edit boxes off again.
    if (mScene) mScene->setEditBoxEnable(true);
    GMLargePanel::show();
}

void DebugRevedoz::ShowWithTabDly()
{
    GMTabUser3Vostral* agents = getTab(kTabAgents);
    // The same gate as the cash button: the exchange closed, nothing of it opens.
    if (!GMCommon::getInstance()->getEnableChangeRevedoz() || !agents || !agents->isVisible()) {
        if (mScene) mScene->showGMToast(GMCommon::getInstance()->getStringforKey("func_comingsoon"));
        return;
    }
    // The panel is shown before the tab is switched. If the agents tab is already open, onClickTab
    // returns at once and the page stays as it is.
    Show();
    onClickTab(agents);
}

void DebugRevedoz::changeDisplayMoney(double money1, double money2)
{
    // Hidden pages get the amounts too, so a page is up to date when its tab is opened later.
    for (GMKkaklotBaseNode* page : mPages) page->changeDisplayMoney(money1, money2);
}

void DebugRevedoz::forceCloseWithCallBack()
{
    if (mScene) mScene->setEditBoxEnable(false);
    GMLargePanel::forceCloseWithCallBack();
}

GMTabUser3Vostral* DebugRevedoz::getTab(int index) const
{
    // An index out of range gives null, which onClickTab accepts, so callers can pass the result
    // straight on.
    return index >= 0 && index < static_cast<int>(mTabs.size()) ? mTabs.at(index) : nullptr;
}

GMKkaklotBaseNode* DebugRevedoz::getPage(int index) const
{
    return index >= 0 && index < static_cast<int>(mPages.size()) ? mPages.at(index) : nullptr;
}

// The digit in a getter's name follows the page class, not the tab's position, which comes from
// the index or kTab constant passed to getPage. dynamic_cast gives null both for a missing page
// and for one of another class, so callers test the result.
GMRevedozNode1* DebugRevedoz::getPage1() const { return dynamic_cast<GMRevedozNode1*>(getPage(0)); }
GMRevedozNode2* DebugRevedoz::getPage2() const { return dynamic_cast<GMRevedozNode2*>(getPage(1)); }
GMRevedozNode5* DebugRevedoz::getPage5() const { return dynamic_cast<GMRevedozNode5*>(getPage(kTabOrders)); }
GMRevedozNode3* DebugRevedoz::getPage3() const { return dynamic_cast<GMRevedozNode3*>(getPage(kTabCatalogue)); }
GMRevedozNode4* DebugRevedoz::getPage4() const { return dynamic_cast<GMRevedozNode4*>(getPage(kTabAgents)); }
GMRevedozNode6* DebugRevedoz::getPage6() const { return dynamic_cast<GMRevedozNode6*>(getPage(kTabTransfer)); }
GMRevedozNode7* DebugRevedoz::getPage7() const { return dynamic_cast<GMRevedozNode7*>(getPage(kTabConversion)); }

void DebugRevedoz::onClickTab(GMTabUser3Vostral* tab)
{
    if (!tab || tab->IsOpen()) return;
    for (GMTabUser3Vostral* other : mTabs)
        if (other != tab) other->Close();
    Open(tab);
}

void DebugRevedoz::Open(GMTabUser3Vostral* tab)
{
    tab->Open();
    const int index = tab->getIndex();
    for (int i = 0; i < static_cast<int>(mPages.size()); ++i) mPages.at(i)->setVisible(i == index);
    // Done at the first opening of one of the later tabs and then no more, so the user's own
    // scrolling is not undone at each tab change.
    if (index >= kTabAgents && mFirstScroll) {
        mTabBar->scrollToRight(0.25f, true);
        mFirstScroll = false;
    }
    feed(index);
}

void DebugRevedoz::feed(int index)
{
    GMSendData* send = GMSendData::getInstance();
    switch (index) {
    case 0:
        // There are three cases: an empty cache is requested, a filled cache is given to a page
        // without rows, and a page that has rows is left alone. onGMEventListItem lifts the touch
        // block even when the request failed.
        if (mData1.empty()) {
            setBlockTouch(true);
            send->requestListRevedoz(1);
        } else if (GMRevedozNode1* page = getPage1(); page && !page->hasData()) {
            page->setGMData(mData1);
        }
        break;
    case 1:
        if (mData2.empty()) {
            setBlockTouch(true);
            send->requestListRevedoz(2);
        } else if (GMRevedozNode2* page = getPage2(); page && !page->hasData()) {
            page->setGMData(mData2);
        }
        break;
    case kTabOrders:
        // mOrders is tested before the page is, so emptying it after a new order is enough to
        // force a fresh request even though the page still holds its old rows.
        if (mOrders.empty()) {
            setBlockTouch(true);
            send->requestRevedozInbox();
        } else if (GMRevedozNode5* page = getPage5(); page && !page->hasData()) {
            page->setGMData(mOrders);
        }
        break;
    case kTabCatalogue:
        // Two lists, each asked for while its cache is empty; no busy mark for these.
        if (GMRevedozNode3* page = getPage3()) {
            // The two halves are independent: one can be requested while the other is filled from
            // its cache.
            if (mData3_1.empty()) send->requestListRevedoz(3);
            else if (!page->hasData3()) page->setGMData3(mData3_1);
            if (mData3_2.empty()) send->requestListRevedoz(4);
            else if (!page->hasData4()) page->setGMData4(mData3_2);
        }
        break;
    default:
        // Agents, transfer and conversion need nothing from the panel.
        break;
    }
}

void DebugRevedoz::sortItemByValue(std::vector<RevedozValue2>& items)
{
    // Lowest prike first. std::sort needs a strict order, so the comparison must stay < and not
    // become <=. Rows with equal prike may end up in any order.
    std::sort(items.begin(), items.end(), [](const RevedozValue2& a, const RevedozValue2& b) { return a.prike < b.prike; });
}

void DebugRevedoz::onGMEventListItem(const GMJsonMessage& message)
{
    setBlockTouch(false);
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) return;
    // The payload is a head followed by the rows. With fewer than two pieces the reserve and the
    // caches stay as they were.
    const std::vector<std::string> pieces = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    if (pieces.size() < 2) return;
    GMJsonMessageData head(pieces[0]);
    const int kind = head.readInt();
    // The reserve is taken before the kind is looked at, so it is updated even by a reply whose
    // kind has no cache.
    GMCommon::getInstance()->mExchangeReserve = head.readInt();

    // The kind is read from the reply and not remembered from the request, so lists 3 and 4, asked
    // for together, may arrive in either order.
    std::vector<RevedozValue2>* cache = kind == 1 ? &mData1 : kind == 2 ? &mData2 : kind == 3 ? &mData3_1 : kind == 4 ? &mData3_2 : nullptr;
    if (!cache) return;
    cache->clear();
    GMRowCap::read(pieces[1], "DebugRevedoz items", [&](std::string_view record) {
        if (record.empty()) return false;
        RevedozValue2 item = RevedozValue2::read(std::string(record));
        if (kind == 1) eng::log("Type1 :: %s - %.0f - %.0f", item.sName.c_str(), item.prike, item.prikeChange);
        else if (kind == 2) eng::log("Type2 :: %s - %.0f -%s", item.sName.c_str(), item.prike, item.link.c_str());
        else eng::log("Type%d :: %s - %.0f - %.0f - %d", kind, item.sName.c_str(), item.prike, item.prikeChange, item.group);
        cache->push_back(std::move(item));
        return true;
    });
    // Only kind 1 is sorted; the others keep the order in which they were sent. Pages are
    // refreshed even while their tab is hidden.
    if (kind == 1) {
        sortItemByValue(mData1);
        if (GMRevedozNode1* page = getPage1()) page->setGMData(mData1);
    } else if (kind == 2) {
        if (GMRevedozNode2* page = getPage2()) page->setGMData(mData2);
    } else if (kind == 3) {
        if (GMRevedozNode3* page = getPage3()) page->setGMData3(mData3_1);
    } else if (kind == 4) {
        if (GMRevedozNode3* page = getPage3()) page->setGMData4(mData3_2);
    }
}

void DebugRevedoz::onGMEventResponseItemRevedoz(const GMJsonMessage& message)
{
    setBlockTouch(false);
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        if (mScene) mScene->showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The result picks the path: -3 opens the activation dialog instead of a toast, a value above
    // 0 also renews the orders and the money, and the rest only show the text.
    const int result = data.readInt();
    const std::string text = data.readUTF();
    if (result == -3) {
        cbKHoatAccountDialog(text);
        return;
    }
    if (mScene) mScene->showGMToast(text);
    if (result > 0) {
        // The next opening of the order history asks for the list again.
        mOrders.clear();
        GMSendData::getInstance()->requestCurrentMoney();
    }
}

void DebugRevedoz::cbKHoatAccountDialog(const std::string& message)
{
    if (!mScene) return;
    GMCommon* common = GMCommon::getInstance();
    // When the template yields no SMS, the dialog shows the plain message and gets no confirm
    // action.
    const std::optional<GMActivationSms> sms = GMActivationSms::fromTemplate(common->mSmsActivation, common->mMe.mUserID);
    GMDialogSystem* dialog = GMDialogSystem::create(mScene, sms ? sms->promptText(message) : message);
    if (!dialog) return;
    dialog->setName(kActivationName);
    if (sms) {
        // Copied into the callback, because the button is pressed after this method has returned
        // and sms is gone. The SMS is sent only on that press.
        const GMActivationSms sending = *sms;
        dialog->setcbConfirm([sending] { GMEngine::getInstance()->sendSKS(sending.number, sending.text); });
    }
    mScene->addChild(dialog, kZoderShadowExtend + 2);
}

void DebugRevedoz::onGMEventListInbox(const GMJsonMessage& message)
{
    setBlockTouch(false);
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) return;
    // Emptied only after a successful reply, so a failed one leaves the known orders in place. The
    // records below are appended, so the old ones have to go first.
    mOrders.clear();
    const std::string& fields = message.readDataReceiver();
    GMRowCap::read(fields, "DebugRevedoz orders", [this](std::string_view record) {
        if (record.empty()) return false;
        mOrders.push_back(RevedozValueInbox2::read(std::string(record)));
        return true;
    });
    if (GMRevedozNode5* page = getPage5()) page->setGMData(mOrders);
}

void DebugRevedoz::onGMEventCancelItem(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        if (mScene) mScene->showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const std::string text = data.readUTF();
    data.readDouble();
    if (mScene) mScene->showGMToast(text);
    // The cancelled order is not taken out of mOrders here. The history is requested again, and
    // onGMEventListInbox replaces the list and refreshes the page; the money is likewise asked for
    // and not calculated.
    GMSendData::getInstance()->requestCurrentMoney();
    GMSendData::getInstance()->requestRevedozInbox();
}

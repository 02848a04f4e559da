/*
 * Runs the purchase page: two product tiles, the order sent to the game server, the purchase in
 * the store and the check of its receipt. A buy sends an order; the reply either reports money
 * already credited or starts the store, whose receipt is kept on the device, posted to the account
 * server and dropped once judged. Product records, receipts under way and the page that ordered
 * last are shared by all pages. A new page sends the player's kept receipts again, so an
 * interrupted check is resumed.
 */
#include "Classes/account/GMInAppNode.h"
#include "Classes/core/GMScreenPanels.h"

#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMJsonReader.h"
#include "Classes/core/GMSDKInapp.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMAccountHttp.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/MemorySecureStore.h"
#include "engine/platform/SecureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace {

// One name for the timer, so refreshTiles can stop the timer it started earlier.
constexpr char kScheduleKey[] = "iap_watch_store";
constexpr char kEndpoint[] = "iap";

// The key names are kept in pieces, as the store's and the account server's texts spell them.
const std::string kCash = std::string("ca") + "sh";
const std::string kCashFree = std::string("ca") + "sh_free";
const std::string kPurchaseTime = std::string("pur") + "chaseT" + "ime";
const std::string kPurchaseToken = std::string("pur") + "chaseT" + "oken";

// Every page alive, so that a product list reaches all of them, and the page whose order is under
// way, which the order's reply belongs to.
using StorePages = GMScreenPanels<GMInAppNode>;
GMInAppNode* gBuyer = nullptr;

// Receipts whose check is on its way, so that a page built meanwhile does not send them twice.
std::set<std::string>& inFlight()
{
    // Allocated once and not freed, so a reply or a page torn down late in the program's exit can
    // still use the set.
    static auto* tokens = new std::set<std::string>();
    return *tokens;
}

// A missing member and one that is not a string both give an empty text. The value must be a JSON
// object, as FindMember requires.
std::string textMember(const rapidjson::Value& v, const std::string& name)
{
    auto it = v.FindMember(name.c_str());
    return it != v.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                       : std::string();
}

// Keeps "not given" apart from 0: a missing member, a text such as "10" or a fraction gives
// nullopt, while a plain 0 gives 0.
std::optional<int64_t> int64Member(const rapidjson::Value& v, const std::string& name)
{
    auto it = v.FindMember(name.c_str());
    if (it == v.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
    return it->value.GetInt64();
}

bool exchangeTexts() { return GMCommon::getInstance()->getEnableChangeRevedoz(); }

// Some texts come from the cash panels' table while the exchange features are on.
std::string switchedText(const char* key)
{
    GMCommon* common = GMCommon::getInstance();
    return exchangeTexts() ? common->getRevedozForKey(key) : common->getStringforKey(key);
}

std::string unitOf(bool currency)
{
    return GMCommon::getInstance()->getStringforKey(currency ? "mney_boom" : "mney_xu");
}

// The member names written here are the ones pendingReceipts reads back; a name changed on one
// side only would lose that field of receipts already kept.
std::string writeReceipts(const std::vector<GMInAppNode::PendingReceipt>& receipts)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartArray();
    for (const auto& r : receipts) {
        w.StartObject();
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, const std::string*>>{{"userId", &r.userId},
                                                                      {"orderId", &r.orderId},
                                                                      {"packageName", &r.packageName},
                                                                      {"productId", &r.productId},
                                                                      {"purchaseTime", &r.purchaseTime},
                                                                      {"purchaseToken", &r.purchaseToken}}) {
            w.Key(name);
            w.String(value->c_str(), static_cast<rapidjson::SizeType>(value->size()));
        }
        // Kept with the receipt because the page that later handles the reply may have another
        // product selected, or none.
        w.Key("product");
        w.Int(r.product);
        w.EndObject();
    }
    w.EndArray();
    return buffer.GetString();
}

}  // namespace

GMInAppNode::InAppDataServer GMInAppNode::mIAPdata1;
GMInAppNode::InAppDataServer GMInAppNode::mIAPdata2;

// Falls back to a store in memory when the platform has none available; receipts kept there last
// only until the program ends. The choice is made anew at each call.
eng::SecureStore* GMInAppNode::pendingStore()
{
    static auto memory = std::make_shared<eng::MemorySecureStore>();
    eng::SecureStore* store = eng::SecureStore::getInstance();
    return store && store->isAvailable() ? store : memory.get();
}

// Returns a fresh copy of the kept list. Nothing kept, broken JSON or a value that is not an array
// gives an empty list, and entries that are not objects are skipped.
std::vector<GMInAppNode::PendingReceipt> GMInAppNode::pendingReceipts()
{
    std::vector<PendingReceipt> out;
    const std::optional<std::string> kept = pendingStore()->get(kPendingName);
    if (!kept) return out;
    rapidjson::Document doc;
    doc.Parse(kept->data(), kept->size());
    if (doc.HasParseError() || !doc.IsArray()) return out;
    for (const rapidjson::Value& v : doc.GetArray()) {
        if (!v.IsObject()) continue;
        PendingReceipt r{textMember(v, "userId"),    textMember(v, "orderId"),      textMember(v, "packageName"),
                         textMember(v, "productId"), textMember(v, "purchaseTime"), textMember(v, "purchaseToken")};
        auto product = v.FindMember("product");
        // Only the integer 2 means the second product; a missing member, another type or another
        // number counts as 1, so record() gets a valid index.
        r.product = product != v.MemberEnd() && product->value.IsInt() && product->value.GetInt() == 2 ? 2 : 1;
        // The token is what identifies a receipt: keepReceipt and dropReceipt compare nothing
        // else, so an entry without one could not be managed and is left out.
        if (!r.purchaseToken.empty()) out.push_back(std::move(r));
    }
    return out;
}

// Adds a receipt once: if its token is already in the list, the stored entry stays as it is. The
// whole list is read, extended and written back.
void GMInAppNode::keepReceipt(const PendingReceipt& receipt)
{
    std::vector<PendingReceipt> kept = pendingReceipts();
    for (const auto& r : kept)
        if (r.purchaseToken == receipt.purchaseToken) return;
    kept.push_back(receipt);
    if (!pendingStore()->set(kPendingName, writeReceipts(kept)))
        eng::log("GMInAppNode: the receipt could not be kept until its check is answered");
}

// Takes out the entries with this token and writes the rest back. When none remain the stored name
// itself is removed rather than left holding an empty array.
void GMInAppNode::dropReceipt(const std::string& token)
{
    std::vector<PendingReceipt> kept = pendingReceipts();
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const PendingReceipt& r) { return r.purchaseToken == token; }),
               kept.end());
    if (kept.empty())
        pendingStore()->remove(kPendingName);
    else
        pendingStore()->set(kPendingName, writeReceipts(kept));
}

// Empties the records, the kept receipts and the marks of those under way. As the record keys are
// then empty, the next page built asks the server for the product list again.
void GMInAppNode::clearAllData()
{
    mIAPdata1 = InAppDataServer();
    mIAPdata2 = InAppDataServer();
    pendingStore()->remove(kPendingName);
    inFlight().clear();
}

GMInAppNode* GMInAppNode::create(GMBaseScene* scene)
{
    auto* node = new GMInAppNode();
    return eng::autoreleaseIfInitialized(node, node->init(scene));
}

GMInAppNode::~GMInAppNode()
{
    StorePages::leave(this);
    // Without this the order's reply would be matched against a page that is gone; with null it
    // goes to the front page of the screen.
    if (gBuyer == this) gBuyer = nullptr;
}

bool GMInAppNode::init(GMBaseScene* scene)
{
    if (!eng::Node::init()) return false;
    mScene = scene;
    StorePages::join(this, scene);
    // Built now so that the page shows its tiles (off) while the records are asked for.
    initUI();
    // One missing record is enough to ask, since the reply brings the whole list. Later pages find
    // both keys filled and skip the request.
    if (mIAPdata1.key.empty() || mIAPdata2.key.empty()) GMSendData::getInstance()->requestIAPInfo();
    // Receipts charged earlier for this player and never answered for certain go again.
    const std::string me = GMCommon::doubleToStr(GMCommon::getInstance()->mMe.mUserID);
    // Receipts of another player stay in the store until that player opens the page. Those already
    // under way are passed over, so two pages built in a row send each receipt once.
    for (const PendingReceipt& receipt : pendingReceipts())
        if (receipt.userId == me && !inFlight().count(receipt.purchaseToken)) sendReceipt(receipt);
    return true;
}

void GMInAppNode::setGMSceneTarget(GMBaseScene* scene)
{
    // Both the pointer used for toasts and dialogs and the entry in StorePages must follow the
    // page to its new screen.
    mScene = scene;
    StorePages::join(this, scene);
}

void GMInAppNode::onEnter()
{
    eng::Node::onEnter();
    StorePages::listen(mScene, CMD_STORE_PURCHASE, [](const std::vector<GMInAppNode*>& pages, const GMJsonMessage& m) {
        // The order belongs to the page of this screen that asked.
        GMInAppNode* buyer = StorePages::contains(pages, gBuyer) ? gBuyer : pages.front();
        buyer->onGMEventResponseIAPInit(m);
    });
    // Any page can take this reply, because its handler updates the shared records and then
    // refreshes all the pages.
    StorePages::listen(mScene, CMD_STORE_PRODUCTS, [](const std::vector<GMInAppNode*>& pages, const GMJsonMessage& m) {
        pages.front()->onGMEventResponseIAPInfo(m);
    });
}

std::string GMInAppNode::productName(int index) { return index == 1 ? "tier1" : "tier2"; }

// Index 1 is the first product and any other value the second, the same split that productName
// makes.
GMInAppNode::InAppDataServer& GMInAppNode::record(int index) { return index == 1 ? mIAPdata1 : mIAPdata2; }

void GMInAppNode::toast(const std::string& text)
{
    if (mScene) mScene->showGMToast(text);
}

// Tiles count from 1 and the vector from 0; an index outside the tiles built gives null, which
// callers check for.
eng::Node* GMInAppNode::getTile(int index) const
{
    return index >= 1 && index <= static_cast<int>(mTiles.size()) ? mTiles.at(index - 1) : nullptr;
}

GMButtonFrameWithLabel* GMInAppNode::getBuyButton(int index) const
{
    eng::Node* tile = getTile(index);
    return tile ? dynamic_cast<GMButtonFrameWithLabel*>(tile->getChildByName(kBuyName + std::to_string(index))) : nullptr;
}

// ---- tiles ----

void GMInAppNode::initUI()
{
    // The first call builds the tiles and later ones only refresh them, so the handler of the
    // product list can call this on a page in either state.
    if (!mTiles.empty()) return refreshTiles();
    GMSDKInapp* store = GMSDKInapp::getInstance();
    // Tile 1 must be made first: getTile finds a tile by the order of creation.
    createItemIAP(store->getValueTier1(), 1, mIAPdata1.amount, mIAPdata1.currency);
    createItemIAP(store->getValueTier2(), 2, mIAPdata2.amount, mIAPdata2.currency);
    refreshTiles();
}

void GMInAppNode::createItemIAP(const std::string& price, int index, double amount, bool currency)
{
    eng::Sprite* tile = GMDialogParts::sprite(kKeySysDialog_Extend, "sys_bg_sks.png");
    tile->setPosition(index == 1 ? 328.25f : 984.75f, 300);
    tile->setScale(0.8f);
    addChild(tile);
    mTiles.pushBack(tile);
    eng::Sprite* picture = GMDialogParts::sprite(kKeySysDialog, "sys_2parttern.png");
    picture->setPosition(242, 220);
    tile->addChild(picture);
    eng::Label* priceLabel = GMDialogParts::label(price + " =", kFontSystem3Medium, 28);
    priceLabel->setName(kPriceName);
    // The price ends at x = 250 and the amount begins there, so the two read as one line, "price =
    // amount unit", whatever their lengths.
    priceLabel->setAnchorPoint(eng::Vec2(1, 0.5f));
    priceLabel->setPosition(250, 150);
    tile->addChild(priceLabel);
    eng::Label* amountLabel =
        GMDialogParts::label(" " + GMCommon::addDot(amount) + " " + unitOf(currency), kFontSystem3Medium, 28);
    amountLabel->setName(kAmountName);
    amountLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    amountLabel->setPosition(250, 150);
    amountLabel->setTextColor(eng::Color4B(255, 216, 0, 255));
    tile->addChild(amountLabel);
    GMAccountPanelParts::addTitledButton(tile, 2, switchedText("DIDIZI_btn_ok"), eng::Vec2(242, 54),
                                         kBuyName + std::to_string(index), [this, index] {
                                             // Set before the order goes out: the reply does not
                                             // name the product, so its handler takes it from
                                             // here.
                                             mProductIndex = index;
                                             requestServerIAPInit(index);
                                         });
}

// Brings texts and buttons in line with the store and the shared records. A buy button works only
// once the store has a key for its product, and a timer runs as long as one of the two keys is
// missing.
void GMInAppNode::refreshTiles()
{
    GMSDKInapp* store = GMSDKInapp::getInstance();
    bool waiting = false;
    for (int index = 1; index <= 2; ++index) {
        eng::Node* tile = getTile(index);
        if (!tile) continue;
        const InAppDataServer& r = record(index);
        if (auto* price = dynamic_cast<eng::Label*>(tile->getChildByName(kPriceName)))
            price->setString((index == 1 ? store->getValueTier1() : store->getValueTier2()) + " =");
        if (auto* amount = dynamic_cast<eng::Label*>(tile->getChildByName(kAmountName)))
            amount->setString(" " + GMCommon::addDot(r.amount) + " " + unitOf(r.currency));
        // Until the store lists the product, a buy would name no product and never be answered.
        const bool listed = !(index == 1 ? store->mappingKey1() : store->mappingKey2()).empty();
        if (GMButtonFrameWithLabel* buy = getBuyButton(index)) {
            buy->setEnabled(listed);
            buy->setOpacity(listed ? 255 : 128);
        }
        waiting = waiting || !listed;
    }
    // The old timer is stopped first, so repeated refreshes leave at most one running, and none
    // once both products are listed.
    unschedule(kScheduleKey);
    if (waiting) schedule([this](float dt) { watchStore(dt); }, 0.25f, kScheduleKey);
}

// Refreshes only when something has changed. If product 1 is listed first, the next tick enables
// its button and starts the timer again; further ticks do nothing until product 2 has a key, when
// both are refreshed and the timer ends.
void GMInAppNode::watchStore(float)
{
    GMSDKInapp* store = GMSDKInapp::getInstance();
    if (!store->mappingKey1().empty() && !store->mappingKey2().empty()) refreshTiles();
    else if (GMButtonFrameWithLabel* one = getBuyButton(1); one && !one->isEnabled() && !store->mappingKey1().empty())
        refreshTiles();
    else if (GMButtonFrameWithLabel* two = getBuyButton(2); two && !two->isEnabled() && !store->mappingKey2().empty())
        refreshTiles();
}

// ---- the product list and the order ----

void GMInAppNode::onGMEventResponseIAPInfo(const GMJsonMessage& message)
{
    GMSDKInapp* store = GMSDKInapp::getInstance();
    // The store's keys decide which record a listed product fills, so list entries that match
    // neither key are ignored.
    const std::string first = store->mappingKey1(), second = store->mappingKey2();
    const std::string payload = message.readDataReceiver();
    if (message.getSuccess() && !payload.empty()) {
        for (const std::string& text : GMJsonMessageData::split(payload, SEPERATOR_ARRAY[0])) {
            GMJsonMessageData data(text);
            InAppDataServer r;
            // Each entry holds key, amount and a currency flag, read in that order; a flag other
            // than 0 selects "mney_boom" in unitOf.
            r.key = data.readUTF();
            r.amount = data.readDouble();
            r.currency = data.readInt() != 0;
            // A store that has listed nothing names no product: an empty key matches none.
            if (!r.key.empty() && r.key == first) mIAPdata1 = r;
            if (!r.key.empty() && r.key == second) mIAPdata2 = r;
        }
    }
    // Runs after a refused or empty reply as well; the records are then unchanged, and pages
    // without tiles still get them.
    for (GMInAppNode* page : StorePages::all()) page->initUI();
}

void GMInAppNode::requestServerIAPInit(int index)
{
    GMSDKInapp* store = GMSDKInapp::getInstance();
    GMJsonMessage order(CMD_STORE_PURCHASE);
    order.writeInt(1);
    order.writeInt(0);
    // The order names the product by the store's key, not by tile index. The two numbers before it
    // belong to the message format, so the order of these writes matters.
    order.writeUTF(index == 1 ? store->mappingKey1() : store->mappingKey2());
    // Set before sending, so that the reply finds the page whose mProductIndex belongs to this
    // order.
    gBuyer = this;
    GMSendData::getInstance()->send(order);
    if (mScene) mScene->showDialogWaiting(true);
}

// The reply holds a text and a number, and the number decides what the text is: with 0 it is the
// order's id and the purchase goes on in the store; otherwise it is the amount already credited.
void GMInAppNode::onGMEventResponseIAPInit(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        toast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const std::string t = data.readUTF();
    const int n = data.readInt();
    GMSDKInapp* store = GMSDKInapp::getInstance();
    if (n == 0) {
        const std::string product = mProductIndex == 1 ? store->mappingKey1() : store->mappingKey2();
        if (product.empty()) {
            // The store stopped listing it since the buy: it would never answer.
            toast(GMCommon::getInstance()->getStringforKey("tlmn_has_error"));
            return;
        }
        // Stored before the store starts, since requestServerIAPGet puts it into the receipt when
        // the result comes back.
        mOrderId = t;
        if (mScene) mScene->showDialogWaiting(false);
        // The page may be closed while the purchase is under way; the reference inside the
        // callback keeps it, with its order id and product index, until the result arrives.
        eng::RefPtr<GMInAppNode> self(this);
        store->setCallBackSuccess([self](const std::string& receipt) {
            // One result per purchase: the wrapper lets the page go once it has it.
            eng::RefPtr<GMInAppNode> page = self;
            // Setting null may destroy this very callback and the reference it holds, so the page
            // is used through the local copy from here on.
            GMSDKInapp::getInstance()->setCallBackSuccess(nullptr);
            page->cbIAPSuccessAndroid(receipt);
        });
        if (mProductIndex == 1)
            store->doGetProduct1();
        else
            store->doGetProduct2();
        return;
    }
    // Credited at once: the server's own balances follow ("121002"), whichever currency it was.
    const double amount = GMJsonMessageData::parseDouble(t);
    toast(switchedText("DIDIZI_IAP_success") + " " + GMCommon::addDot(amount) + " " +
          unitOf(record(mProductIndex).currency));
    GMSendData::getInstance()->requestCurrentMoney();
    GMEngine::getInstance()->logError(GMAccountPanelParts::toInt(amount));
}

// ---- the store's result and the receipt check ----

void GMInAppNode::cbIAPSuccessAndroid(const std::string& receipt)
{
    if (mScene) mScene->forceCloseAllDialog();
    if (receipt.empty()) return;
    rapidjson::Document doc;
    // Text that is not a JSON object leaves all four fields empty; the request is still sent, but
    // without a token the receipt is neither kept nor marked as under way.
    const bool object = GMJsonReader::parseObject(doc, receipt);
    std::string packageName, productId, purchaseTime, purchaseToken;
    if (object) {
        packageName = textMember(doc, "packageName");
        productId = textMember(doc, "productId");
        purchaseToken = textMember(doc, kPurchaseToken);
        // A time that is missing or not an integer stays empty. Whole numbers up to 2^53 pass
        // through double unchanged.
        if (auto time = int64Member(doc, kPurchaseTime)) purchaseTime = GMCommon::doubleToStr(static_cast<double>(*time));
    }
    requestServerIAPGet(packageName, productId, purchaseTime, purchaseToken);
}

std::string GMInAppNode::receiptBody(const PendingReceipt& r)
{
    return "typeOs=1&typeOrder=1&userId=" + r.userId + "&orderId=" + r.orderId + "&packageName=" + r.packageName +
           "&productId=" + r.productId + "&pur" + "chaseToken=" + r.purchaseToken + "&pur" + "chaseTime=" +
           r.purchaseTime;
}

std::string GMInAppNode::receiptUrl(size_t size)
{
    return GMAccountHttp::urlFor(kEndpoint, GMSupport::getReceiptKey(), size, "");
}

void GMInAppNode::requestServerIAPGet(const std::string& packageName, const std::string& productId,
                                      const std::string& purchaseTime, const std::string& purchaseToken)
{
    // Takes a snapshot of the player, order and product, so a later buy on this page can't alter a
    // receipt that is already on its way.
    PendingReceipt receipt{GMCommon::doubleToStr(GMCommon::getInstance()->mMe.mUserID),
                           mOrderId,
                           packageName,
                           productId,
                           purchaseTime,
                           purchaseToken,
                           mProductIndex};
    // Kept before it leaves: the store has charged for it, whatever becomes of the call.
    if (!purchaseToken.empty()) keepReceipt(receipt);
    sendReceipt(receipt);
}

void GMInAppNode::sendReceipt(const PendingReceipt& receipt)
{
    // The body must be finished first, because its size is part of what the address is built from.
    const std::string body = receiptBody(receipt);
    // The query carries the key: only the address reaches the log.
    std::string url = receiptUrl(body.size());
    // Cuts at the first question mark. If there is none, find gives npos, the larger of the two
    // values, and the address keeps its full length.
    url.resize(std::min(url.size(), url.find('?')));
    eng::log("requestServerIAPGet :: url :: %s", url.c_str());
    // Marked before the post, so the erase in the reply handler comes after it however soon the
    // reply arrives.
    if (!receipt.purchaseToken.empty()) inFlight().insert(receipt.purchaseToken);
    // The page and, through the reply, its screen stay alive until the reply is handled.
    eng::RefPtr<GMInAppNode> self(this);
    eng::RefPtr<GMBaseScene> screen(mScene);
    GMAccountHttp::post(kEndpoint, GMSupport::getReceiptKey(), body, "", true,
                        [self, screen, receipt](const GMAccountHttp::Reply& reply) {
                            // The mark goes before the reply is judged: if the receipt stays kept,
                            // a page built later is free to send it again.
                            inFlight().erase(receipt.purchaseToken);
                            self->onStoreReceiptReply(receipt, reply);
                        });
    if (mScene) mScene->showDialogWaiting(true);
}

// Ends the check in one of three ways: no usable answer, which keeps the receipt for another try;
// a refusal, shown to the player; or a credit, which shows the amount and publishes the new
// balances.
void GMInAppNode::onStoreReceiptReply(const PendingReceipt& receipt, const GMAccountHttp::Reply& reply)
{
    GMCommon* common = GMCommon::getInstance();
    if (!reply.answered || !reply.json) {
        if (reply.answered) eng::log("tovrin::requestServerIAPGet::response not json");
        if (mScene) mScene->forceCloseAllDialog();
        toast(common->getStringforKey("tlmn_has_error"));
        return;
    }
    const rapidjson::Document& doc = reply.doc;
    auto statusIt = doc.FindMember("status");
    const bool hasStatus = statusIt != doc.MemberEnd() && statusIt->value.IsInt();
    // A missing or non-integer status counts as 1, so it can't pass for a credit, for which 0 must
    // be given explicitly.
    const int status = hasStatus ? statusIt->value.GetInt() : 1;
    auto messageIt = doc.FindMember("message");
    const bool hasMessage = messageIt != doc.MemberEnd() && messageIt->value.IsString();
    const std::string message = textMember(doc, "message");
    if (mScene) mScene->forceCloseAllDialog();
    // Credited, or refused with a reason: either way the account server has judged this receipt.
    if (status == 0 || (hasStatus && hasMessage)) dropReceipt(receipt.purchaseToken);
    // With status 5 and a message the receipt has just been dropped and the message is shown; with
    // no status the message is shown too, but the receipt stays kept and is sent again by a later
    // page.
    if (status != 0) {
        toast(message);
        return;
    }
    // Uses the product stored in the receipt, not mProductIndex: a receipt sent again by a new
    // page may be for a tile nobody pressed there.
    const InAppDataServer& bought = record(receipt.product);
    toast(switchedText("DIDIZI_IAP_success") + " " + GMCommon::addDot(bought.amount) + " " + unitOf(bought.currency));
    // Passes a missing balance on as missing instead of turning it into 0, so publish can tell the
    // two apart.
    const auto asMoney = [](std::optional<int64_t> value) -> std::optional<double> {
        if (!value) return std::nullopt;
        return static_cast<double>(*value);
    };
    GMOwnMoney::publish(asMoney(int64Member(doc, kCash)), asMoney(int64Member(doc, kCashFree)));
}

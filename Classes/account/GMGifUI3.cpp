/*
 * Lists the account's gifts in a large panel, each row with a button that claims it. Entering a
 * scene either requests the list or rebuilds the rows from gifts already held in mGifts; a list
 * reply refills mGifts and rebuilds them too. A claim's answer then removes one gift or reopens
 * the buttons. mRows follows the rows of the list view, and its size is the number shown on the
 * badges.
 */
#include "Classes/account/GMGifUI3.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMScreenPanels.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

#include <algorithm>

// The header bar and game selection each keep a gift panel: every one of the screen follows the list.
using GiftPanels = GMScreenPanels<GMGifUI3>;

// Pairs with the join in init(), so the screen's gift messages are no longer passed to a destroyed
// panel. It also runs for a panel whose frame failed and which never joined.
GMGifUI3::~GMGifUI3() { GiftPanels::leave(this); }

GMGifUI3* GMGifUI3::create(GMBaseScene* scene, const eng::Vector<eng::Label*>& badges)
{
    auto* panel = new GMGifUI3();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene, badges));
}

void GMGifUI3::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels& badges) { return create(scene, badges); });
}

bool GMGifUI3::init(GMBaseScene* scene, const eng::Vector<eng::Label*>& badges)
{
    mBadges = badges;
    Frame frame;
    // As wide as the other large panels, so the header bar's buttons do not show beside it; the
    // list keeps its width, in the middle.
    frame.size = eng::Size(1313, 703);
    frame.title = "QUÀ TẶNG";
    frame.innerPosition = eng::Vec2(33.81f, 28.27f);
    frame.innerSize = eng::Size(1243, 577);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;
    // Joins only after the frame has been set up, so a panel that failed to initialise takes no
    // part in the screen's messages.
    GiftPanels::join(this, mScene);
    setPosition(eng::Vec2(667, 360));
    return true;
}

// Listens before requesting, so the reply finds its handler. When gifts are already held, the rows
// are rebuilt from them and no request is sent.
void GMGifUI3::onEnter()
{
    GMLargePanel::onEnter();
    if (!mScene) return;
    GiftPanels::listenEach(mScene, CMD_GIFT_LIST, &GMGifUI3::onGMEventLIST_EVENT);
    GiftPanels::listenEach(mScene, EVENT_REMOVE_GIT, &GMGifUI3::onGMEventRemove);
    if (mGifts.empty()) GMSendData::getInstance()->getListGIT();
    else initGifUI3List();
}

// A failed reply leaves the present gifts and rows alone; the old gifts are cleared only once a
// good list is there to replace them. The reader returns false for a record without an id, since
// rows are found and claimed by it.
void GMGifUI3::onGMEventLIST_EVENT(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    mGifts.clear();
    GMRowCap::read(message.readDataReceiver(), "GMGifUI3", [this](std::string_view record) {
        GMJsonMessageData data(record);
        GM_GIF3_DATA gift;
        gift.id = data.readUTF();
        gift.text = data.readUTF();
        gift.money1 = data.readDouble();
        gift.money2 = data.readDouble();
        gift.value = data.readInt();
        if (gift.id.empty()) return false;
        mGifts.push_back(gift);
        return true;
    });
    initGifUI3List();
}

// Builds a fresh list view each time instead of updating the old one, so buttons waiting for an
// answer come back enabled.
void GMGifUI3::initGifUI3List()
{
    if (mListView) mListView->removeFromParent();
    mRows.clear();
    mListView = eng::ui::ListView::create();
    mListView->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mListView->setBounceEnabled(true);
    mListView->setContentSize(eng::Size(1050, 557));
    // The x works out as 41.32 + 89.5 = 130.82, which puts the 1050 wide list about in the middle
    // of the 1313 wide panel.
    mListView->setPosition(eng::Vec2(41.32f + (1313.0f - 1134.0f) / 2, 38.27f));
    addChild(mListView);
    for (const GM_GIF3_DATA& gift : mGifts) {
        if (eng::ui::ImageView* row = createItem(gift)) {
            mListView->pushBackCustomItem(row);
            mRows.push_back(row);
        }
    }
    refreshUnreadInbox();
}

// Takes its width from mListView, which must therefore exist before a row is made.
eng::ui::ImageView* GMGifUI3::createItem(const GM_GIF3_DATA& gift)
{
    const float width = mListView->getContentSize().width;
    eng::ui::ImageView* row = eng::ui::ImageView::create();
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_inbox_content.png"))
        row->loadTexture(frame);
    row->setScale9Enabled(true);
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(eng::Size(width, 100));
    // The gift's id serves as the row's name; doDeleteEvent() finds the row by it.
    row->setName(gift.id);

    // money1 picks both icon and amount: with money1 = 0 and money2 = 2500 the row shows the
    // second icon and 2500.
    const bool first = gift.money1 > 0;
    eng::Sprite* icon = GMDialogParts::sprite(kKeyGameData, first ? "data_money1.png" : "data_money2.png");
    icon->setPosition(50, 50);
    row->addChild(icon);
    eng::Label* text = GMDialogParts::label(gift.text, kFontSystem3Bold, 20);
    text->setAnchorPoint(eng::Vec2(0, 0.5f));
    text->setPosition(100, 70);
    // In a 1050 wide list the text may take 690, from x 100 to 790, which leaves room for the
    // claim button centred at 920.
    text->setMaxLineWidth(width - 360);
    text->setTextColor(eng::Color4B(255, 241, 160, 255));
    row->addChild(text);
    eng::Label* amount = GMDialogParts::label(GMCommon::convertMoney(first ? gift.money1 : gift.money2),
                                              kFontSystem3Medium, 20);
    amount->setAnchorPoint(eng::Vec2(0, 0.5f));
    amount->setPosition(100, 30);
    amount->setTextColor(eng::Color4B(255, 223, 5, 255));
    row->addChild(amount);
    eng::Sprite* line = GMDialogParts::sprite(kKeySysDialog, "sys_line5.png");
    line->setPosition(width / 2, 0);
    // Stretches the line across the row; the test avoids a division by zero when the image has no
    // width.
    if (line->getContentSize().width > 0) line->setScaleX(width / line->getContentSize().width);
    line->setOpacity(100);
    row->addChild(line);

    GMButtonFrameWithLabel* claim =
        GMButtonUtils::getInstance()->createWithTitle2(2, GMCommon::getInstance()->getRevedozForKey("k9xevent_ingame_ok"));
    if (claim) {
        claim->setName(kClaimName);
        claim->setPosition(eng::Vec2(width - 130, 50));
        row->addChild(claim, 1);
        // The press handler keeps its own copy of the id, because `gift` refers to an entry of
        // mGifts that may be gone by the time of the press.
        const std::string id = gift.id;
        GMDialogParts::onPress(claim, [this, claim, id] { onClaimRewardButton(claim, id); });
    }
    return row;
}

// The button's touch flag is itself the record of a claim under way, so enabling the button again
// permits another claim.
void GMGifUI3::onClaimRewardButton(GMButtonFrameWithLabel* button, const std::string& id)
{
    // One claim per press: the button waits until the gift leaves the list or the claim is refused.
    if (!button->isTouchEnabled()) return;
    button->setTouchEnabled(false);
    GMSendData::getInstance()->doNhantienEvent(id);
}

// Removes the gift from mGifts as well as its row; otherwise the next rebuild would bring the
// claimed gift back. An id with no row changes nothing.
void GMGifUI3::doDeleteEvent(const std::string& id)
{
    auto it = std::find_if(mRows.begin(), mRows.end(), [&](eng::ui::ImageView* row) { return row->getName() == id; });
    if (it == mRows.end()) return;
    eng::ui::ImageView* row = *it;
    mRows.erase(it);
    auto gift = std::find_if(mGifts.begin(), mGifts.end(), [&](const GM_GIF3_DATA& g) { return g.id == id; });
    if (gift != mGifts.end()) mGifts.erase(gift);
    mListView->removeItem(mListView->getIndex(row));
}

void GMGifUI3::onGMEventRemove(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // A refused claim names no gift: every waiting claim button may be pressed again.
        for (eng::ui::ImageView* row : mRows)
            if (auto* claim = dynamic_cast<GMButtonFrameWithLabel*>(row->getChildByName(kClaimName)))
                claim->setTouchEnabled(true);
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    doDeleteEvent(data.readUTF());
    refreshUnreadInbox();
}

// With 3 rows the badges read "3"; with none, each badge's parent is hidden along with its number.
void GMGifUI3::refreshUnreadInbox()
{
    const int count = static_cast<int>(mRows.size());
    for (eng::Label* badge : mBadges) {
        badge->setString(std::to_string(count));
        if (badge->getParent()) badge->getParent()->setVisible(count > 0);
    }
}

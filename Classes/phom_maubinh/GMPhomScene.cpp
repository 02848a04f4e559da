// The Phom table scene: its layout, seats, display order, host mark, settings and buttons.
#include "Classes/phom_maubinh/GMPhomScene.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/phom_maubinh/GMButtonPhom.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSettingPhom.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace {

// The root node stands at the window centre, so design coordinates lose half of 1280 x 720 to
// become positions inside it.
const eng::Vec2 kCentreShift(640.0f, 360.0f);
const eng::Vec2 kSeatDesign[GMPhomScene::kSeats] = {
    {187.02f, 327.59f}, {1088.19f, 327.59f}, {1045.28f, 552.78f}, {237.69f, 552.78f}};
// Offsets from the seat along x, indexed by place like the other tables here. The left places (0
// and 3) get positive values and the right ones (1 and 2) negative, so both offsets point towards
// the middle of the table.
const float kSourceDx[GMPhomScene::kSeats] = {105.0f, -105.0f, -105.0f, 105.0f};
const float kTakenDx[GMPhomScene::kSeats] = {115.0f, -115.0f, -115.0f, 115.0f};
const eng::Vec2 kFireDesign[GMPhomScene::kSeats] = {{640.0f, 309.52f}, {815.0f, 438.55f}, {640.0f, 538.54f},
                                                    {465.0f, 438.55f}};
const eng::Vec2 kPhomDesign[GMPhomScene::kSeats] = {{455.0f, 331.88f}, {825.0f, 331.88f}, {805.0f, 536.85f},
                                                    {475.0f, 536.85f}};

}  // namespace

GMPhomScene* GMPhomScene::create()
{
    auto* scene = new GMPhomScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMPhomScene::registerInRegistry()
{
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GMPhomScene::create(); });
}

GMPhomScene::~GMPhomScene() = default;

bool GMPhomScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    setIsTouch(true);
    return true;
}

void GMPhomScene::onEnter()
{
    setEnableReadyButton(true);
    GMBaseGameScene::onEnter();
    if (mRootNode) return;  // built once; a scene that enters again keeps its table
    initTableGame();

    mRootNode = eng::Node::create();
    mRootNode->setName(kNameRoot);
    addChild(mRootNode);
    const eng::Size size = eng::Director::getInstance()->getWinSize();
    mRootNode->setPosition(size.width / 2, size.height / 2);
    GMCommon::autoScaleNode(mRootNode);

    // The places must be computed first, because buildSeats reads mSeatPlaces for the seats and
    // their effect nodes.
    buildPlaces();
    buildSeats();
    initCardHand();
    for (eng::Sprite** arrow : {&mArrowBocBai, &mArrowAnBai}) {
        *arrow = GMDialogParts::sprite(kKeyPhom, "phom_arrow.png");
        (*arrow)->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        (*arrow)->setVisible(false);
        mRootNode->addChild(*arrow, 777);
    }
    mArrowBocBai->setName("phom_arrow_draw");
    mArrowAnBai->setName("phom_arrow_take");
    initButtonUI();
    autoSortBtnUI();
    showDialogWaiting(true);
    mSoloMode = false;
    mTaiGui = true;
    mAutoReady = eng::UserDefault::getInstance()->getBoolForKey(kAutoReady, false);
    addGMEventUpdateDisPlayMoney();
}

// Place 0 as an example: the seat is (187.02 - 640, 327.59 - 360) = (-452.98, -32.41), its card
// source is 105 further right at x = -347.98 and its taken cards 115 further right at x = -337.98.
// The fire and phom points go through k9xConverterPos before the shift; the seat points do not.
void GMPhomScene::buildPlaces()
{
    for (int p = 0; p < kSeats; ++p) {
        mSeatPlaces[p] = kSeatDesign[p] - kCentreShift;
        mCardSourcePlaces[p] = mSeatPlaces[p] + eng::Vec2(kSourceDx[p], 0.0f);
        mTakenPlaces[p] = mSeatPlaces[p] + eng::Vec2(kTakenDx[p], 0.0f);
        mFirePlaces[p] = GMCommon::k9xConverterPos(kFireDesign[p]) - kCentreShift;
        mPhomPlaces[p] = GMCommon::k9xConverterPos(kPhomDesign[p]) - kCentreShift;
    }
}

void GMPhomScene::buildSeats()
{
    for (int place = 0; place < kSeats; ++place) {
        GMPhomUser* seat = GMPhomUser::create();
        mRootNode->addChild(seat);
        seat->setPosition(mSeatPlaces[place]);
        // The index is the seat's current place. It matches the position in mSeats only at the
        // start, so later lookups by place go through findUserbyIndexArr instead of indexing
        // mSeats.
        seat->setIndex(place);
        bindSeat(seat);
        seat->setCallBackOnStandup([this](GMBaseUser* s) { cbUserStandup(s); });
        mSeats.push_back(seat);
        seat->createPoolCardWithTarget(mRootNode, GMPhomUser::kPoolSize);
        eng::Node* effects = eng::Node::create();
        // The effects node hangs on the root, not on the seat, so that it draws above the seats.
        // The price is that it does not follow a seat that moves; refreshDisplayUser has to bring
        // it along.
        mRootNode->addChild(effects, 777);
        seat->setRootNodeEffects(effects);
        effects->setPosition(mSeatPlaces[place]);
    }
}

GMBaseUser* GMPhomScene::GetmUserMe() { return mUserMe; }

// The test for a positive id keeps an empty seat (id 0) from passing as the local player while the
// local id is also 0.
bool GMPhomScene::isMe(double userId) const { return userId > 0 && userId == GMCommon::getInstance()->mMe.mUserID; }

void GMPhomScene::blockTouchByTime(float seconds)
{
    // The latest call replaces the pending one: a block of 2 s followed 1 s later by a block of 3
    // s opens touch 4 s after the first call, not after 2. Without this stop the older timer would
    // open touch too early.
    stopAllActionsByTag(kTagBlockTouch);
    setIsTouch(false);
    eng::Action* unblock =
        runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this] { setIsTouch(true); })));
    unblock->setTag(kTagBlockTouch);
}

bool GMPhomScene::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    GMBaseGameScene::onTouchBegan(touch, event);
    // The base class sees the touch, but its answer is dropped; only the touch lock and
    // mEndDisplay decide whether the scene claims it.
    return getIsTouch() && !mEndDisplay;
}


// ---- seats ----

GMPhomUser* GMPhomScene::findUserbyID(const std::vector<GMPhomUser*>& list, double userId) const
{
    return GMTableReader::seatById(list, userId);
}

GMPhomUser* GMPhomScene::findUserbyIndexArr(int place) const
{
    for (GMPhomUser* seat : mSeats)
        if (seat->getIndex() == place) return seat;
    return nullptr;
}

int GMPhomScene::getNumberUser() const
{
    return static_cast<int>(std::count_if(mSeats.begin(), mSeats.end(),
                                          [](GMPhomUser* s) { return s->getGMUserData().userId > 0; }));
}

int GMPhomScene::getNumberUserReady() const
{
    // Only the ready flag counts here, not the user id, unlike getNumberUser.
    return static_cast<int>(
        std::count_if(mSeats.begin(), mSeats.end(), [](GMPhomUser* s) { return s->getGMUserData().ready; }));
}

int GMPhomScene::getNumberUserPlaying() const
{
    return static_cast<int>(
        std::count_if(mSeats.begin(), mSeats.end(), [](GMPhomUser* s) { return s->getGMUserData().inDeal; }));
}

// Rebuilds the whole table from the records. The seats, mDealList and mUserMe are cleared first,
// and the placement callback sets mUserMe again only when the local player is placed, so a null
// mUserMe afterwards means that the local player has no seat.
void GMPhomScene::addUser(const std::vector<GMUserData>& records)
{
    for (GMPhomUser* seat : mSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    mDealList.clear();
    mUserMe = nullptr;
    GMTableSeating::placeRecords(records, mSeats, mDealList, mListObserver, "GMPhomScene", [this](GMPhomUser* seat, const GMUserData& record) {
        if (!isMe(record.userId)) return;
        mUserMe = seat;
        GMCommon::getInstance()->mMe.mTableID = mMatchId;
        cbMySitDownSuccess();
    });
    // Runs after the placement because the display order is worked out from mDealList and mUserMe.
    refreshDisplayUser();
}

void GMPhomScene::cbMySitDownSuccess()
{
    forceCloseAllDialog();
    for (GMPhomUser* seat : mSeats) seat->displayInvite();
}

void GMPhomScene::refreshDisplayUser()
{
    const std::vector<GMPhomUser*> order = GMTableSeating::displayOrder(mDealList, mUserMe);
    // The seat holding the target place is looked up anew in each round, since an earlier swap may
    // have changed who holds it.
    for (size_t i = 0; i < order.size(); ++i)
        GMTableSeating::swapPlaces(order[i], findUserbyIndexArr(GMTableSeating::facingPlace(i, order.size())),
                                   [this](int place, const eng::Vec2&) { return mSeatPlaces[place]; });
    for (GMPhomUser* seat : mDealList) {
        if (!seat->getChangeIndex()) continue;
        seat->setChangeIndex(false);
        if (eng::Node* effects = seat->getRootNodeEffects()) effects->setPosition(seat->getPosition());
    }
    // Between deals the local seat is put straight on place 0. Its actions are stopped first, as a
    // move still running would carry it away again.
    if (mUserMe && !mIsPlaying) {
        mUserMe->stopAllActions();
        mUserMe->setPosition(mSeatPlaces[0]);
    }
    // A visible take arrow is aimed again at the last discard, in case the cards moved with the
    // seats.
    if (mArrowAnBai->isVisible() && mLastDiscard) showArrowAnBai(mLastDiscard->getGMDefautlPos(), true);
}

void GMPhomScene::changeMAxUSer(int players) { mSoloMode = GMTableSeating::showSeatsFor(players, mSeats, mSoloMode); }

void GMPhomScene::switchOwnerTable(double userId)
{
    // Passing the host mark comes first, for whichever player gets it; what follows concerns only
    // the local player becoming host between deals.
    if (!GMTableSeating::passHost(mOwnerId, userId, !mIsPlaying, [this](double id) { return findUserbyID(mDealList, id); }))
        return;
    if (mIsPlaying || !isMe(userId)) return;
    showBtnReady(false, false);
    // The new host gets the ready button back only when at least one player is ready. This check
    // also protects autoStartIfReady, whose count would otherwise match for a host sitting alone.
    if (getNumberUserReady() > 0) {
        showBtnReady(true, true);
        autoStartIfReady();
    }
    hideAllButtons();
}

void GMPhomScene::autoStartIfReady()
{
    // The added 1 stands for the host, who is not counted as ready. With four seats in mDealList,
    // three ready players give 3 + 1 = 4 and the start goes through; two do not. One seat and no
    // ready player would also match (0 + 1 = 1), so callers check for a ready player beforehand.
    if (mAutoReady && static_cast<int>(mDealList.size()) == getNumberUserReady() + 1) callbackBtnReady();
}

void GMPhomScene::onGameSetting()
{
    const bool host = mUserMe && isMe(mOwnerId);
    GMDialogSettingPhom* dialog = GMDialogSettingPhom::create(this, host, mSoloMode, mTaiGui, mAutoReady);
    if (!dialog) return;
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->setCallBackOnConfirmSetting(
        [this](bool changed, bool solo, bool taiGui, bool autoReady) { onPhomSettingChanged(changed, solo, taiGui, autoReady); });
    dialog->show();
}

void GMPhomScene::onPhomSettingChanged(bool changed, bool solo, bool taiGui, bool autoReady)
{
    // Auto-ready is a personal choice kept on the device, so it is stored even when no table
    // setting changed.
    mAutoReady = autoReady;
    eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, autoReady);
    eng::UserDefault::getInstance()->flush();
    if (mUserMe) {
        const GMUserData& me = mUserMe->getGMUserData();
        // Turning auto-ready on takes effect at once for a seated player who is neither ready nor
        // host, as long as no deal is running.
        if (!me.ready && !isMe(mOwnerId) && autoReady && !mIsPlaying) {
            showBtnReady(false, false);
            GMSendData::getInstance()->ready(mMatchId, true);
        }
    }
    // Solo asks for 2 players, otherwise 4. Only the request is sent here; mSoloMode and mTaiGui
    // keep their values.
    if (changed) GMSendData::getInstance()->changeSettingPhom(mMatchId, solo ? 2 : 4, mSettingBet, true, true, taiGui);
}

// ---- the deck, the arrows and the buttons ----

void GMPhomScene::initCardHand()
{
    mDeckCard = GMCard::create();
    mDeckCard->setName(kNameDeck);
    mDeckCard->setPosition(eng::Vec2(kPhomPositionCardsCenter.x, kPhomPositionCardsCenter.y));
    mDeckCard->setScale(kScaleCardsPhom);
    mDeckCard->setVisible(false);
    mRootNode->addChild(mDeckCard);
    eng::Sprite* plate = GMDialogParts::sprite(kKeyRes, "bg_card_number.png");
    mDeckCard->addChild(plate);
    mLbDeckCount = eng::Label::createWithTTF("52", kFontSystem3Bold, 65);
    mLbDeckCount->setName(kNameDeckCount);
    mLbDeckCount->setTextColor(eng::Color4B(255, 223, 8, 255));
    mLbDeckCount->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    // The label and its plate are children of the deck card, so hiding the deck hides the number
    // too.
    mDeckCard->addChild(mLbDeckCount, 44);
}

void GMPhomScene::setDeckCount(int count)
{
    mDeckCount = count;
    updateLbCardsBOC();
}

void GMPhomScene::updateLbCardsBOC()
{
    mLbDeckCount->setString(std::to_string(mDeckCount));
    // The deck disappears at a count of 0 and comes back with the next positive count.
    mDeckCard->setVisible(mDeckCount >= 1);
}

namespace {
void showArrow(eng::Sprite* arrow, const eng::Vec2& pos, bool show)
{
    // Each showing starts an endless jump, so the previous one must be stopped or the two would
    // move the arrow together.
    arrow->stopAllActions();
    arrow->setVisible(show);
    if (!show) return;
    arrow->setPosition(pos);
    // A jump by zero ends where it began: the arrow bounces 30 units high on the spot every 0.7 s.
    arrow->runAction(eng::RepeatForever::create(eng::JumpBy::create(0.7f, eng::Vec2::ZERO, 30.0f, 1)));
}
}  // namespace

void GMPhomScene::showArrowBocBai(const eng::Vec2& pos, bool show) { showArrow(mArrowBocBai, pos, show); }
void GMPhomScene::showArrowAnBai(const eng::Vec2& pos, bool show) { showArrow(mArrowAnBai, pos, show); }

GMButtonPhom* GMPhomScene::createButtonUI(const std::string& title, const std::function<void()>& callback)
{
    GMButtonPhom* button = GMButtonPhom::create();
    button->setTitleText(title);
    addChild(button, 444);
    button->setVisible(false);
    // Parked below the screen until autoSortBtnUI gives a visible button its place in the row.
    button->setPosition(eng::Vec2(640.0f, -400.0f));
    GMCommon::autoScaleNode(button);
    button->addTouchEventListener([button, callback](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (!button->getTouchAble()) return;
        if (type == eng::ui::Widget::TouchEventType::BEGAN) {
            button->setScale(1.05f);
        } else {
            // Any event other than BEGAN restores the size, so a finger that starts to drag also
            // ends the enlargement.
            button->setScale(1.0f);
        }
        // setScale has just overwritten the node's scale, so the screen adjustment is applied
        // again after it.
        GMCommon::autoScaleNode(button);
        if (type == eng::ui::Widget::TouchEventType::ENDED && callback) callback();
    });
    // A button without a title stays out of the list, so autoSortBtnUI and hideAllButtons do not
    // touch it and its creator must place and hide it.
    if (!title.empty()) mButtonList.push_back(button);
    return button;
}

void GMPhomScene::initButtonUI()
{
    // The order here must match Btn and kButtonTitles, because the loop below uses one index for
    // all three. A new button needs its entry at the same position in each.
    const std::function<void()> callbacks[] = {
        [this] { callbackBtnXepBai(); },       [this] { callbackBtnFire(); },     [this] { callbackBtnReceiverCard(); },
        [this] { callbackBtnEat(); },          [this] { callbackBtnDownPhom(); }, [this] { callbackBtnGuiPhom(); },
        [this] { callbackBtnUu(); },           [this] { callbackBtnWaitUuTron(); }};
    for (int i = 0; i < static_cast<int>(Btn::Count); ++i) {
        GMButtonPhom* button = createButtonUI(GMCommon::getInstance()->getStringforKey(kButtonTitles[i]), callbacks[i]);
        button->setName(kButtonTitles[i]);
        mButtons[i] = button;
    }
}

// Call this after changing the visibility of buttons: only visible ones get a place, in order of
// creation, so no gap is left for hidden ones.
void GMPhomScene::autoSortBtnUI()
{
    std::vector<GMButtonPhom*> shown;
    for (GMButtonPhom* button : mButtonList)
        if (button->isVisible()) shown.push_back(button);
    const float width = eng::Director::getInstance()->getWinSize().width;
    const float n = static_cast<float>(shown.size());
    // The row is centred with a step of 250: two buttons stand at -125 and +125 from the middle,
    // three at -250, 0 and +250. n is a float so that the half step for even counts survives.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->setPosition(eng::Vec2(width / 2 + (static_cast<float>(i) - (n - 1) / 2) * 250.0f, 35.0f));
}

void GMPhomScene::hideAllButtons()
{
    for (GMButtonPhom* button : mButtonList) button->setVisible(false);
    autoSortBtnUI();
}

// Recomputes the local player's melds from the current hand. Both lists are references into the
// seat, so clearing and filling the groups changes the seat directly, and the groups are stale
// after a hand change until this runs again.
void GMPhomScene::me_updatePhomCard()
{
    if (!mUserMe) return;
    GMCards& hand = mUserMe->getCardsHand();
    GMCardGroups& groups = mUserMe->getPhomGroups();
    groups.clear();
    GMLogicPhom2* rules = GMLogicPhom2::getInstance();
    for (const GMPhomObject2* meld : rules->findPhom(hand)) {
        GMCards group;
        for (const PhomCard2* card : meld->getCards())
            if (GMCard* node = rules->findGMCardByIndex(hand, card->getServerValue())) group.pushBack(node);
        groups.push_back(group);
    }
}

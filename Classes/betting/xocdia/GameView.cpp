/*
 * Draws and animates a betting table: six doors, a dish of coins under a bowl, flying chips, a
 * countdown, a panel of past results and the players' seats. A touch on a door or a button becomes
 * a call on mDispatcher, and the table changes again when methods such as bet(), setHost() and
 * showResult() are called. startNewRound(), startBet() and endBet() or showResult() move
 * mViewState through 1, 2 and 3, and touchBox() passes bets on in state 2 alone. Chip sprites come
 * from one pool, and mTableChips records whose they are. Users are expected through addUser()
 * first, since bet() and showWinner() pass over ids that knows() rejects.
 */
#include "Classes/betting/xocdia/GameView.h"

#include "Classes/betting/GMThreeCardEffects.h"
#include "Classes/betting/xocdia/GameDispatcher.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/betting/xocdia/RaiseBar.h"
#include "Classes/betting/xocdia/XocDiaUserItem.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMShake.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMChatToast.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/Actions.h"
#include "engine/actions/EaseCurve.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace xocdia {

namespace {

const eng::Color4B kChipText(255, 248, 169, 255);
const eng::Color4B kChipOutline(29, 50, 42, 255);
const eng::Vec2 kDishPosition(652, 478);
// Indexed by door: 0 and 1 are the large doors left and right, 2 and 3 the upper small ones, 4 and
// 5 the lower small ones. The same index is used for the labels, marks and lights and for the tag
// on each chip.
const eng::Vec2 kBoxPositions[kDoors] = {{262, 272}, {930, 272}, {514, 332}, {680, 332}, {514, 210}, {680, 210}};
// Coin patterns on the small boxes (doors 2 to 5).
const char* const kPatterns[kDoors][2] = {{nullptr, nullptr},     {nullptr, nullptr},     {"xd_k11.png", "xd_k12.png"},
                                          {"xd_k41.png", "xd_k42.png"}, {"xd_k31.png", "xd_k32.png"}, {"xd_k21.png", "xd_k22.png"}};
// The four coin places on the dish, from its centre.
const eng::Vec2 kCoinPlaces[kCoins] = {{-55, 22}, {45, 30}, {-30, -35}, {50, -30}};
// 18 above the table's (400, 110), where the seat's money line ran past the screen's bottom edge.
const eng::Vec2 kMySeat(400, 128);
constexpr float kDesignWidth = 1334;
// Over the chips on the table (100), under the chip marker (110).
constexpr int kDoorTextsZ = 105;
const eng::Vec2 kHostSeat(652, 640);
// Low enough that the invite button at its top stays clear of the signal bars in the corner.
const eng::Vec2 kListPanel(1229, 345);
const eng::Vec2 kRoadPanel(215, 545);  // below the table's header lines
const eng::Vec2 kTimer(80, 200);
// Row 0 is the highest, so a run of like results grows downwards.
const float kRoadRowsY[GameLogic::kRoadRows] = {110, 90, 70, 50, 30, 10};
constexpr float kRoadStep = 25;

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

eng::Label* boldLabel(const std::string& s, float size)
{
    eng::Label* label = GMDialogParts::label(s, kFontSystem3Bold, size);
    label->setTextColor(kChipText);
    label->enableOutline(kChipOutline, 2);
    return label;
}

// A node's own flag stays true when an ancestor is hidden, so the whole chain of parents has to be
// asked.
bool visibleInTree(const eng::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A bounding box is given in the parent's coordinates, so the point is converted to the parent's
// space and not to the node's own. A null, hidden or detached node counts as not touched, which
// keeps hidden chip buttons from answering.
bool touches(eng::Node* node, const eng::Vec2& world)
{
    if (!node || !visibleInTree(node) || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

}  // namespace

GameView* GameView::create()
{
    auto* view = new GameView();
    return eng::autoreleaseIfInitialized(view, view->init());
}

bool GameView::init()
{
    if (!eng::Layer::init()) return false;
    // Nearly everything hangs on this one node, so the scaling below applies to the whole table
    // and positions can be given in one set of design coordinates.
    mTable = eng::Node::create();
    addChild(mTable);
    GMCommon::autoScaleNode(mTable);
    buildTable();
    buildBoxes();
    buildChips();
    buildTimerAndNotice();
    buildRoad();
    buildSeats();
    buildButtons();

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// ---- building ----

void GameView::buildTable()
{
    eng::Sprite* surface = GMDialogParts::sprite(kKeyXocDia, "xd_line_full.png");
    surface->setPosition(667, 240);
    mTable->addChild(surface, 0);

    mDish = GMDialogParts::sprite(kKeyXocDia, "xd_dia.png");
    mDish->setPosition(kDishPosition);
    mDish->setScale(0.75f);
    mTable->addChild(mDish, 1);
    // The coins and the bowl are children of the dish, so they are placed in its unscaled size and
    // shrink with its 0.75 scale.
    const eng::Size dish = mDish->getContentSize();
    for (int i = 0; i < kCoins; ++i) {
        mCoins[i] = GMDialogParts::sprite(kKeyXocDia, "xd_whitex.png");
        mCoins[i]->setPosition(eng::Vec2(dish.width / 2, dish.height / 2) + kCoinPlaces[i]);
        mCoins[i]->setVisible(false);
        mDish->addChild(mCoins[i], 1);
    }
    mBowl = GMDialogParts::sprite(kKeyXocDia, "xd_bat.png");
    mBowl->setName(kNameBowl);
    mBowl->setPosition(dish.width / 2, dish.height / 2);
    // One layer above the coins, so the bowl covers them until openBowl() slides it aside.
    mDish->addChild(mBowl, 2);

    // A second dish with its own bowl, used just for shaking. shuffleDice() swaps it for the real
    // one, so the shake can't disturb the real dish, its bowl or its coins.
    mShakeDish = GMDialogParts::sprite(kKeyXocDia, "xd_dia.png");
    mShakeDish->setPosition(kDishPosition);
    mShakeDish->setScale(0.75f);
    mShakeDish->setVisible(false);
    eng::Sprite* shakeBowl = GMDialogParts::sprite(kKeyXocDia, "xd_bat.png");
    shakeBowl->setPosition(dish.width / 2, dish.height / 2);
    mShakeDish->addChild(shakeBowl);
    mTable->addChild(mShakeDish, 33);

    // Made always (it shows whenever the house banks), hidden until the first host is known.
    mDealer = GMDialogParts::sprite(kKeyPhom, "dealer_girl.png");
    mDealer->setName(kNameDealer);
    mDealer->setPosition(kHostSeat);
    mDealer->setVisible(false);
    mTable->addChild(mDealer, 2);
}

// Builds each door in separate layers of the table: the box at 10, its texts at kDoorTextsZ and
// its light at 222. Chips lie between box and texts, which is why the texts can't simply be
// children of the box.
void GameView::buildBoxes()
{
    // Shown until setBetRates() replaces them with texts made by rateText().
    static const char* const kStartRates[kDoors] = {"(1x2)", "(1x2)", "(1x15)", "(1x15)", "(1x3)", "(1x3)"};
    for (int d = 0; d < kDoors; ++d) {
        const bool large = d < 2;
        GMImageViewFrame* box = GMImageViewFrame::create(kKeyXocDia, large ? "xd_box_cl0.png" : "xd_box_cl1.png");
        box->setName("xd_box" + std::to_string(d));
        box->setPosition(kBoxPositions[d]);
        mTable->addChild(box, 10);
        mBoxes[d] = box;
        const eng::Size size = box->getContentSize();
        const eng::Vec2 centre(size.width / 2, size.height / 2);
        eng::Sprite* inner = GMDialogParts::sprite(kKeyXocDia, large ? "xd_box_cl0a.png" : "xd_box_cl1a.png");
        inner->setPosition(centre);
        box->addChild(inner, 0);
        if (large) {
            eng::Sprite* title = GMDialogParts::sprite(kKeyXocDia, d == 0 ? "xocdia_chan.png" : "xocdia_le.png");
            title->setPosition(centre + eng::Vec2(0, 30));
            box->addChild(title, 1);
        } else {
            for (int k = 0; k < 4; ++k) {
                // Two rows of two coins: the first picture for red faces, the second for white.
                const int red = d == 2 ? 4 : d == 3 ? 0 : d == 4 ? 1 : 3;
                // The four coins stand 16 apart, at -24, -8, 8 and 24 from the centre. Door 5, for
                // example, has red 3, so coins 0 to 2 take the first picture and coin 3 the
                // second.
                eng::Sprite* coin = GMDialogParts::sprite(kKeyXocDia, kPatterns[d][k < red ? 0 : 1]);
                coin->setPosition(centre + eng::Vec2(-24 + 16 * k, 25));
                box->addChild(coin, 1);
            }
        }
        // The door's texts stand over the chips thrown on it (which land anywhere on the door),
        // in a layer of their own laid over the box's picture.
        eng::Node* texts = eng::Node::create();
        texts->setName("xd_box_texts" + std::to_string(d));
        texts->setContentSize(size);
        // Taking off half the size puts the layer's origin on the box's lower-left corner, so one
        // offset from the centre means the same place in both.
        texts->setPosition(kBoxPositions[d] - centre);
        mTable->addChild(texts, kDoorTextsZ);
        // Rate, total, own stake and bought amount, from the centre: on a small door (120 high,
        // its coins from 10 to 40 above the centre) a line of text each, a size smaller.
        eng::Label** labels[] = {&mRateLabels[d], &mTotalLabels[d], &mOwnLabels[d], &mBuyLabels[d]};
        // The entries follow the order of the labels array above: rate, total, own stake, bought
        // amount. A change of order has to be made in all of these arrays together.
        const float largeHeights[] = {-5, -30, -52, 52}, smallHeights[] = {-1, -24, -45, 48};
        const float largeSizes[] = {22, 20, 20, 20}, smallSizes[] = {20, 18, 18, 18};
        for (int i = 0; i < 4; ++i) {
            eng::Label* label = boldLabel(i == 0 ? kStartRates[d] : "", large ? largeSizes[i] : smallSizes[i]);
            label->setPosition(centre + eng::Vec2(0, large ? largeHeights[i] : smallHeights[i]));
            texts->addChild(label, 3);
            *labels[i] = label;
        }
        mOwnLabels[d]->setTextColor(eng::Color4B(kColorMoneyWin.r, kColorMoneyWin.g, kColorMoneyWin.b, 255));

        // If the picture can't be loaded a plain node takes its place. mRefusedMarks then holds a
        // node for each door, and the code that shows and hides the marks needs no null check.
        eng::Scale9Sprite* refused = nullptr;
        if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyXocDia, "xd_blue_ratio.png"))
            refused = eng::Scale9Sprite::createWithSpriteFrame(frame);
        eng::Node* mark = refused ? static_cast<eng::Node*>(refused) : eng::Node::create();
        mark->setContentSize(size);
        mark->setPosition(centre);
        mark->setColor(eng::Color3B(0, 0, 0));
        mark->setOpacity(100);
        mark->setVisible(false);
        box->addChild(mark, 30);
        mRefusedMarks[d] = mark;

        // Above the door's title (only the large doors are sold), clear of its rate.
        eng::Label* sale = boldLabel(text("xocdia_dangban_bet"), 22);
        sale->setPosition(centre + eng::Vec2(0, large ? 75.0f : 0.0f));
        sale->setVisible(false);
        texts->addChild(sale, 31);
        mSaleMarks[d] = sale;

        eng::Sprite* light = GMDialogParts::sprite(kKeyXocDia, "xd_box_border_light.png");
        light->setPosition(kBoxPositions[d]);
        if (!large) light->setScale(0.5f);
        light->setVisible(false);
        mTable->addChild(light, 222);
        mLights[d] = light;
    }
}

void GameView::buildChips()
{
    // The chips have a layer of their own because moveChipsIn() keeps raising their z-order.
    // Inside the layer the count can pass 110 without a chip covering the marker or the chip
    // buttons.
    mChipLayer = eng::Node::create();
    mTable->addChild(mChipLayer, 100);
    // The chips start hidden and idle, which is how takeChip() recognises a free one.
    for (int i = 0; i < kPoolSize; ++i) {
        eng::Sprite* chip = GMDialogParts::sprite(kKeyXocDia, "xd_chip0.png");
        chip->setScale(0.5f);
        chip->setVisible(false);
        mChipLayer->addChild(chip);
        mPool.push_back(chip);
    }
    mChipMarker = GMDialogParts::sprite(kKeyXocDia, "xd_bkg_chip_hide.png");
    mTable->addChild(mChipMarker, 110);
    for (int i = 0; i < kChips; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "xd_chip%d.png", i);
        GMImageViewFrame* button = GMImageViewFrame::create(kKeyXocDia, frame);
        button->setName(std::to_string(i) + "chip");
        // Chip 0 stands at x 550, chip 1 at 645, and so on. The marker is moved by copying a
        // button's position, so moving a button here needs no change elsewhere.
        button->setPosition(eng::Vec2(550 + 95.0f * i, 80));
        mTable->addChild(button, 111);
        mChipButtons[i] = button;
        eng::Label* label = boldLabel("", 28);
        label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(label);
        mChipLabels[i] = label;
    }
    mChipMarker->setPosition(mChipButtons[0]->getPosition());
}

// Creates the three parts of the countdown, hidden until runBetTimer(), and the notice bar that
// showNotice() fades in and out.
void GameView::buildTimerAndNotice()
{
    mTimerBg = GMDialogParts::sprite(kKeyXocDia, "xd_bg_timer.png");
    mTimerBg->setPosition(kTimer);
    mTimerBg->setVisible(false);
    mTable->addChild(mTimerBg, 50);
    mTimerProgress = eng::ProgressTimer::create(GMDialogParts::sprite(kKeyXocDia, "xd_timer.png"));
    mTimerProgress->setType(eng::ProgressTimer::Type::RADIAL);
    mTimerProgress->setReverseDirection(true);
    mTimerProgress->setPosition(kTimer);
    mTimerProgress->setVisible(false);
    mTable->addChild(mTimerProgress, 51);
    mTimerLabel = boldLabel("", 36);
    mTimerLabel->setName(kNameTimer);
    mTimerLabel->setPosition(kTimer);
    mTimerLabel->setVisible(false);
    mTable->addChild(mTimerLabel, 52);

    mNotice = eng::Node::create();
    mNotice->setName(kNameNotice);
    mNotice->setPosition(667, 450);
    // The node draws nothing itself. With cascading on, a fade run on it reaches the background
    // and the label together.
    mNotice->setCascadeOpacityEnabled(true);
    mNotice->setVisible(false);
    mTable->addChild(mNotice, 40);
    eng::Sprite* back = GMDialogParts::sprite(kKeyXocDia, "xd_notice_bg.png");
    back->setScale(2);
    mNotice->addChild(back);
    mNoticeLabel = boldLabel("", 50);
    mNoticeLabel->setName(kNameNoticeLabel);
    mNotice->addChild(mNoticeLabel);
}

void GameView::buildRoad()
{
    const eng::Size frame = eng::Director::getInstance()->getFrameSize();
    mRoadPanel = GMDialogParts::sprite(kKeyXocDia, "xd_soicau_bg.png");
    // On a frame exactly 2436 wide the panel moves 40 to the right, from x 215 to 255.
    mRoadPanel->setPosition(kRoadPanel + eng::Vec2(frame.width == 2436 ? 40 : 0, 0));
    mRoadPanel->setScale(0.8f);
    mTable->addChild(mRoadPanel, 5);
    eng::Sprite* odd = GMDialogParts::sprite(kKeyXocDia, "xd_soicau_le.png");
    odd->setPosition(260, 280);
    mRoadPanel->addChild(odd);
    eng::Sprite* even = GMDialogParts::sprite(kKeyXocDia, "xd_soicau_chan.png");
    even->setPosition(60, 280);
    mRoadPanel->addChild(even);
    eng::Label* oddText = boldLabel(text("xocdia_odd"), 18);
    oddText->setPosition(320, 280);
    mRoadPanel->addChild(oddText);
    eng::Label* evenText = boldLabel(text("xocdia_even"), 18);
    evenText->setPosition(120, 280);
    mRoadPanel->addChild(evenText);

    // The grid: 16 columns of six cells.
    for (int c = 0; c < kRoadStepMax; ++c)
        for (int r = 0; r < GameLogic::kRoadRows; ++r) {
            eng::Sprite* cell = GMDialogParts::sprite(kKeyXocDia, "xd_blue_ratio.png");
            cell->setScale(0.55f);
            cell->setOpacity(100);
            // The same place as a dot of this cell: the dot layer's origin (22, 80) plus
            // (kRoadStep * c, kRoadRowsY[r]) as used in drawDot(). Cells and dots have to be moved
            // together.
            cell->setPosition(22 + kRoadStep * c, 70 + kRoadRowsY[r] + 10);
            mRoadPanel->addChild(cell, 1);
        }
    mDotLayer = eng::Node::create();
    mDotLayer->setPosition(22, 80);
    mRoadPanel->addChild(mDotLayer, 2);

    // Legend and the six counters: even, four red, four white, odd, three red, one red.
    const char* legend[6] = {"xd_white.png", "xd_red.png", "xd_white.png", "xd_red.png", "xd_red.png", "xd_red.png"};
    // The index order is the one in which refreshCounters() lists its six sums.
    for (int i = 0; i < 6; ++i) {
        eng::Sprite* dot = GMDialogParts::sprite(kKeyXocDia, legend[i]);
        dot->setScale(0.5f);
        dot->setPosition(30 + 66.0f * i, 35);
        mRoadPanel->addChild(dot, 1);
        eng::Label* count = boldLabel("0", 18);
        count->setName("xd_road_count" + std::to_string(i));
        count->setPosition(52 + 66.0f * i, 35);
        mRoadPanel->addChild(count, 1);
        mCounterLabels[i] = count;
    }
}

void GameView::buildSeats()
{
    mMySeat = GMBaseUser::create();
    mMySeat->setPosition(kMySeat);
    mTable->addChild(mMySeat, 60);
    // Holds a host other than this player and is hidden until there is one. When the player hosts,
    // he stays in mMySeat and this seat is hidden.
    mHostSeat = GMBaseUser::create();
    mHostSeat->setPosition(kHostSeat);
    mHostSeat->setVisible(false);
    mTable->addChild(mHostSeat, 60);

    eng::Sprite* panel = GMDialogParts::sprite(kKeyXocDia, "xd_friends_bg.png");
    panel->setPosition(kListPanel);
    mTable->addChild(panel, 60);
    mUserList = eng::ui::ListView::create();
    mUserList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mUserList->setBounceEnabled(true);
    mUserList->setContentSize(eng::Size(189, 461));
    mUserList->setPosition(eng::Vec2(10, 5));
    panel->addChild(mUserList, 1);
    GMImageViewFrame* invite = GMImageViewFrame::create(kKeyXocDia, "xd_friends_ico.png");
    invite->setName("xd_invite");
    invite->setPosition(eng::Vec2(panel->getContentSize().width / 2, panel->getContentSize().height - 25));
    invite->setTouchEnabled(true);
    // The dispatcher is looked up at the moment of the press, so the view can be built before one
    // is set.
    GMDialogParts::onPress(invite, [this] {
        if (mDispatcher) mDispatcher->handleInvite();
    });
    panel->addChild(invite, 2);
}

// Makes a hidden button on the table. showButton() brings it up when the state of the round calls
// for it.
GMButtonFrameWithLabel* GameView::createButtonUI(const std::string& caption, bool yellow,
                                                 const std::function<void()>& action)
{
    GMButtonFrameWithLabel* button =
        GMButtonFrameWithLabel::create(kKeyXocDia, yellow ? "xd_btn_yellow.png" : "xd_btn_pink.png");
    button->setTitleText(caption);
    button->setTitleFontPath(kFontSystem3Bold);
    button->setTitleFontSize(30);
    button->setVisible(false);
    GMDialogParts::onPress(button, action);
    mTable->addChild(button, 70);
    return button;
}

void GameView::buildButtons()
{
    struct ButtonLook
    {
        Btn which;
        const char* key;
        bool yellow;
        eng::Vec2 at;
    };
    // Register and Resign stand on the same spot, so the two must not show together. prepareHost()
    // and setHost() switch them as a pair.
    const ButtonLook looks[] = {
        {Btn::Register, "xocdia_btn_register_host", true, {150, 40}},
        {Btn::Resign, "xocdia_btn_resign_host", true, {150, 40}},
        {Btn::RefuseEven, "xocdia_btn_refuse_even", true, {1040, 530}},
        {Btn::RefuseOdd, "xocdia_btn_refuse_odd", true, {1040, 600}},
        {Btn::SellEven, "xocdia_btn_ban_even", false, {880, 530}},
        {Btn::SellOdd, "xocdia_btn_ban_odd", false, {880, 600}},
        {Btn::Buy, nullptr, true, {1040, 60}},
        {Btn::BetAgain, "xocdia_btn_bet_again", true, {1040, 190}},
        {Btn::Double, "xocdia_btn_double_bet", true, {1040, 130}},
    };
    // Each button is stored and named by its Btn value, so the order of the looks doesn't matter.
    // The handler captures a copy of that value, because the array is gone once this method
    // returns.
    for (const ButtonLook& s : looks) {
        GMButtonFrameWithLabel* button =
            createButtonUI(s.key ? text(s.key) : "Mua", s.yellow, [this, w = s.which] { pressButton(w); });
        button->setName(kButtonNames[static_cast<int>(s.which)]);
        button->setPosition(s.at);
        button->setScale(0.75f);
        mButtons[static_cast<int>(s.which)] = button;
    }
    mRaiseBar = RaiseBar::create();
    mRaiseBar->setPosition(1334, 0);
    // Added to the view itself and not to mTable, so the table's scaling doesn't reach it.
    addChild(mRaiseBar, 9);
}

// ---- values ----

void GameView::setChipValues(const std::vector<double>& values)
{
    // A list of another length is dropped whole, which keeps amounts and labels in step. The tint
    // of the chips and the selection follow at the next refreshChipLook().
    if (values.size() != kChips) return;
    for (int i = 0; i < kChips; ++i) {
        mChipAmounts[i] = values[i];
        mChipLabels[i]->setString(GMCommon::convertMoney(values[i]));
    }
}

std::string GameView::rateText(float rate)
{
    // Tenths by rounding: 2.6f is 2.5999999, whose first decimal truncated would read 5.
    const long tenths = std::lround(double(rate) * 10);
    std::string out = "(1:" + std::to_string(tenths / 10);
    // The decimal is left out when it is zero: 2.6 gives 26 tenths and "(1:2.6)", while 2.0 gives
    // 20 and "(1:2)".
    if (tenths % 10) out += "." + std::to_string(tenths % 10);
    return out + ")";
}

void GameView::setBetRates(const std::array<float, kDoors>& rates)
{
    for (int d = 0; d < kDoors; ++d) mRateLabels[d]->setString(rateText(rates[d]));
}

std::string GameView::amountText(double amount)
{
    // Written as a negated comparison so that NaN gives an empty text too, along with zero and
    // negative amounts.
    if (!(amount > 0)) return "";
    return moneyText(amount, 100000);
}

void GameView::updateBetMoney(int door, double ownStake, double total)
{
    if (!GameLogic::isDoor(door)) return;
    mOwnLabels[door]->setString(amountText(ownStake));
    mTotalLabels[door]->setString(amountText(total));
}

bool GameView::isMe(double userId) const { return userId == Params::myUserId; }

// An lHostId of zero or less means that no player is hosting, so an unset user id can't match it
// by accident.
bool GameView::iAmHost() const { return Params::lHostId > 0 && Params::lHostId == Params::myUserId; }

// Whether the host may still refuse or sell a side. A single refused or sold door closes this
// until startNewRound() clears both records.
bool GameView::tradingOpen() const { return mViewState == 2 && mRefusedDoors.empty() && mViewSoldDoor < 0; }

// ---- the round ----

void GameView::startNewRound()
{
    // Goes over the pool and not over mTableChips, so it also catches chips already on their way
    // to a player and chips of users who have left.
    for (eng::Sprite* chip : mPool) {
        chip->stopAllActions();
        chip->setVisible(false);
    }
    // Just the lists are emptied. The sprites belong to the chip layer and go on being used
    // through the pool.
    for (auto& [id, chips] : mTableChips) chips.clear();
    mChipZ = 0;
    mViewState = 1;
    for (int d = 0; d < kDoors; ++d) {
        mBoxes[d]->setColor(eng::Color3B(255, 255, 255));
        mBoxes[d]->setOpacity(255);
        mRefusedMarks[d]->setVisible(false);
        mLights[d]->stopAllActions();
        mLights[d]->setVisible(false);
    }
    mRefusedDoors.clear();
    // Has to run before mViewSoldDoor is set back to -1 below, as that value tells which door's
    // texts are to be cleared.
    if (GameLogic::isDoor(mViewSoldDoor)) {
        mBuyLabels[mViewSoldDoor]->setString("");
        mSaleMarks[mViewSoldDoor]->setVisible(false);
    }
    mRaiseBar->setVisible(false);
    showButton(Btn::Buy, false);
    mButtons[static_cast<int>(Btn::Buy)]->setTitleText("Mua");
    mBuyOpen = false;
    mViewSoldDoor = -1;
}

// Opens the betting. The two repeat buttons appear if this player has bet since the last time they
// were offered; bet() sets that flag and it is used up here.
void GameView::startBet()
{
    mViewState = 2;
    if (mBetAgainPending) {
        mBetAgainPending = false;
        showButton(Btn::BetAgain, true);
        showButton(Btn::Double, true);
    }
}

// Closes the betting and takes away the host's and the repeat buttons. Buy stays as it is, since
// showResult() hides that one.
void GameView::endBet()
{
    mViewState = 3;
    for (Btn b : {Btn::RefuseEven, Btn::RefuseOdd, Btn::SellEven, Btn::SellOdd, Btn::BetAgain, Btn::Double})
        showButton(b, false);
    for (int d = 0; d < kDoors; ++d) {
        mRefusedMarks[d]->setVisible(false);
        mSaleMarks[d]->setVisible(false);
    }
}

// Stopping the actions matters as much as hiding the nodes: the label's repeating tick would
// otherwise go on lowering mSecondsLeft and could still offer a sale.
void GameView::stopBetTimer()
{
    for (eng::Node* n : {static_cast<eng::Node*>(mTimerBg), static_cast<eng::Node*>(mTimerProgress),
                         static_cast<eng::Node*>(mTimerLabel)}) {
        n->stopAllActions();
        n->setVisible(false);
    }
    mSecondsLeft = 0;
}

// Starts the countdown at any point of the betting time, so it also serves a player who joins
// late. Any earlier countdown is stopped first, and a betTime of zero or less leaves the timer
// hidden.
void GameView::runBetTimer(int elapsed, int betTime, int)
{
    stopBetTimer();
    if (betTime <= 0) return;
    const int left = std::max(0, betTime - elapsed);
    mSecondsLeft = left;
    mTimerBg->setVisible(true);
    mTimerProgress->setVisible(true);
    mTimerLabel->setVisible(true);
    // With a betTime of 20 and 5 seconds gone, left is 15 and the ring starts at 75 percent. It
    // then runs down to 0 in 15 seconds while the label ticks 15 times.
    const float start = 100.0f - 100.0f * float(elapsed) / float(betTime);
    mTimerProgress->setPercentage(start);
    mTimerProgress->runAction(eng::ProgressFromTo::create(float(left), start, 0));
    mTimerLabel->setString(std::to_string(left));
    // Covers a countdown that begins at ten seconds or below. The tick lowers the number before
    // comparing it with 10, so a start at exactly 10 would go from 10 to 9 and miss the offer.
    if (left >= 1 && left <= 10) offerSell();
    if (left > 0)
        mTimerLabel->runAction(eng::Repeat::create(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] {
                                                       mSecondsLeft = std::max(0, mSecondsLeft - 1);
                                                       mTimerLabel->setString(std::to_string(mSecondsLeft));
                                                       if (mSecondsLeft == 10) offerSell();
                                                   })),
                                                   unsigned(left)));
}

// Called when the last ten seconds begin. A side can be sold if its Refuse button is showing, and
// bet() brings that button up when someone bets on the side, so a side without bets is not
// offered.
void GameView::offerSell()
{
    if (!iAmHost() || !tradingOpen()) return;
    if (isShowing(Btn::RefuseEven)) showButton(Btn::SellEven, true);
    if (isShowing(Btn::RefuseOdd)) showButton(Btn::SellOdd, true);
}

// Closes the bowl, then shows the shaking dish for two shakes with a sound at the start of each.
// The one second wait is longer than the bowl's half second slide, so the dishes are swapped after
// the bowl is shut.
void GameView::shuffleDice()
{
    mBowl->stopAllActions();
    const eng::Size dish = mDish->getContentSize();
    mBowl->runAction(eng::MoveTo::create(0.5f, eng::Vec2(dish.width / 2, dish.height / 2)));
    for (eng::Sprite* coin : mCoins) coin->setVisible(false);
    mShakeDish->stopAllActions();
    // A shake cut short by the line above may have left the dish off its place.
    mShakeDish->setPosition(kDishPosition);
    eng::RefPtr<GameView> keep(this);
    mShakeDish->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0f), eng::CallFunc::create([this] {
            mDish->setVisible(false);
            mShakeDish->setVisible(true);
            GMAudio::getInstance()->xocdia_xocdia();
        }),
        GMShake::create(1.0f, 10), eng::CallFunc::create([] { GMAudio::getInstance()->xocdia_xocdia(); }),
        GMShake::create(1.0f, 10), eng::CallFunc::create([this] {
            mShakeDish->setVisible(false);
            mShakeDish->setPosition(kDishPosition);
            mDish->setVisible(true);
        })));
}

// Ends the betting and plays the result in two delayed steps: openBowl() after kOpenDelay, then
// showWinner() after a further kWinnerDelay. The coins are kept in mShownCoins for the first step,
// and the results are copied into the callback for the second, so the caller's objects may be gone
// by then.
void GameView::showResult(const Coins& coins, const Results& results)
{
    mViewState = 3;
    for (Btn b : {Btn::BetAgain, Btn::Double, Btn::Buy}) showButton(b, false);
    mRaiseBar->setVisible(false);
    mShownCoins = coins;
    runAction(eng::Sequence::create(eng::DelayTime::create(kOpenDelay), eng::CallFunc::create([this] { openBowl(); }),
                                    eng::DelayTime::create(kWinnerDelay),
                                    eng::CallFunc::create([this, results] { showWinner(results); })));
}

// Turns the four coins to their faces, slides the bowl away, adds the result to the road and
// lights the winning doors. It reads mShownCoins, so showResult() has to have set them.
void GameView::openBowl()
{
    showNotice(text("xocdia_notice_open_result"));
    int red = 0;
    for (int i = 0; i < kCoins; ++i) {
        red += mShownCoins[i] ? 1 : 0;
        if (eng::SpriteFrame* frame =
                GMImageManager::getInstance()->spriteFrame(kKeyXocDia, mShownCoins[i] ? "xd_redx.png" : "xd_whitex.png"))
            mCoins[i]->setSpriteFrame(frame);
        mCoins[i]->setName(mShownCoins[i] ? "xd_coin_red" : "xd_coin_white");
        mCoins[i]->setVisible(true);
    }
    const eng::Size dish = mDish->getContentSize();
    mBowl->stopAllActions();
    // The offset is in the dish's own space. At its scale of 0.75 the bowl moves 195 to the right
    // and 60 up on the table.
    mBowl->runAction(eng::MoveTo::create(1.0f, eng::Vec2(dish.width / 2 + 260, dish.height / 2 + 80)));
    const int code = GameLogic::codeForRed(red);
    addResult(code);
    if (code == kXocDiaResultTwo)
        GMAudio::getInstance()->phom_ba();
    else
        GMAudio::getInstance()->phom_bet();
    for (int d = 0; d < kDoors; ++d) {
        // The exact door, and for the codes 2 to 5 the even or odd door with it.
        const bool exact = d >= 2 ? GameLogic::doorWins(d, code) : (code == kXocDiaResultTwo && d == 0);
        // kXocDiaResultTwo is left out here because its large door is already taken by the exact
        // case above, which lights door 0 alone.
        const bool side = d < 2 && code != kXocDiaResultTwo && GameLogic::doorWins(d, code);
        if (!exact && !side) continue;
        mLights[d]->setVisible(true);
        // The wait matches the second the bowl needs to slide away. Ten blinks of 0.2 seconds
        // follow, so the light comes to rest three seconds after the bowl begins to move.
        mLights[d]->runAction(eng::Sequence::create(
            eng::DelayTime::create(1.0f),
            eng::Repeat::create(eng::Sequence::create(eng::FadeOut::create(0.1f), eng::FadeIn::create(0.1f)), 10)));
    }
}

// Pays out on the table in three passes: the losers' chips are handed to the winners, the winners'
// chips fly to their owners, and the stake texts are cleared. The sign of the first value of a
// result decides who won. If nobody won, the losers' chips stay where they lie until
// startNewRound() hides them.
void GameView::showWinner(const Results& results)
{
    std::vector<double> winners, losers;
    for (const auto& [id, r] : results) {
        if (r.first > 0) winners.push_back(id);
        else if (r.first < 0) losers.push_back(id);
    }
    if (!winners.empty()) {
        // Runs on from one loser to the next so that the chips are dealt evenly. With winners A
        // and B, a loser's three chips go to A, B, A, and the next loser's first chip goes to B.
        size_t next = 0;
        for (double loser : losers) {
            auto it = mTableChips.find(loser);
            if (it == mTableChips.end()) continue;
            for (eng::Sprite* chip : it->second) mTableChips[winners[next++ % winners.size()]].push_back(chip);
            it->second.clear();
        }
    }
    for (const auto& [id, r] : results) {
        // A player who has left may still be in the results. His chips are not moved and he gets
        // no badge.
        if (!knows(id)) continue;
        if (r.first > 0) moveAllChipsOut(id);
        if (r.first != 0) runMoneyBadge(id, r.first);
        if (r.first > 0 && (isMe(id) || id == Params::lHostId)) runEffectLightWin(id);
    }
    if (!results.empty()) playChipSound();
    for (int d = 0; d < kDoors; ++d) {
        mTotalLabels[d]->setString("");
        mOwnLabels[d]->setString("");
        mBuyLabels[d]->setString("");
    }
}

void GameView::runMoneyBadge(double userId, double amount)
{
    // Over the player, but whole on the screen: the list's players stand at its right edge.
    GMThreeCardEffects::flyMoney(mTable, amount, positionOf(userId) + eng::Vec2(0, 40), kNameMoneyBadge, 300, nullptr,
                                 kDesignWidth);
}

void GameView::runEffectLightWin(double userId)
{
    GMThreeCardEffects::lightAt(mTable, positionOf(userId), 55, "", 3.5f);
}

// ---- chips ----

const std::vector<eng::Sprite*>& GameView::getChipsOf(double userId) const
{
    // Lets the method return a reference for an unknown user as well, without adding an entry to
    // the map.
    static const std::vector<eng::Sprite*> kNone;
    auto it = mTableChips.find(userId);
    return it == mTableChips.end() ? kNone : it->second;
}

// Hands out a free chip and lengthens the pool when none is left, so a bet is not lost at a
// crowded table. Picture, tag, position and opacity may be left over from an earlier use, and the
// caller has to set them.
eng::Sprite* GameView::takeChip()
{
    // Being hidden is not enough. An action that is still running could move or hide the chip
    // after its new owner has placed it.
    for (eng::Sprite* chip : mPool)
        if (!chip->isVisible() && chip->getNumberOfRunningActions() == 0) return chip;
    eng::Sprite* chip = GMDialogParts::sprite(kKeyXocDia, "xd_chip0.png");
    chip->setScale(0.5f);
    mChipLayer->addChild(chip);
    mPool.push_back(chip);
    return chip;
}

// The door is used as an index without a check, so callers test it first. Around the centre a chip
// lands within 60 to either side on a large door, from 18 left to 52 right on a small one, and
// within 30 up or down on both.
eng::Vec2 GameView::randomPointOn(int door)
{
    const eng::Vec2 centre = kBoxPositions[door];
    const float dy = float(GMCommon::random(-30, 30));
    if (door < 2) return centre + eng::Vec2(float(GMCommon::random(-60, 60)), dy);
    return centre + eng::Vec2(17.0f + float(GMCommon::random(-35, 35)), dy);
}

void GameView::playChipSound()
{
    // Many bets can arrive at nearly the same time. The sound plays once and is then locked for
    // kChipSoundLock seconds, so that copies of it don't pile up.
    if (!mChipSoundReady) return;
    mChipSoundReady = false;
    GMAudio::getInstance()->xocdia_chipFly();
    runAction(eng::Sequence::create(eng::DelayTime::create(kChipSoundLock),
                                    eng::CallFunc::create([this] { mChipSoundReady = true; })));
}

// Puts one chip on a door for a user, either flying from his seat or lying there at once. The
// picture is found by an exact match with the chip values; an amount that matches none gets
// picture 0.
void GameView::moveChipsIn(double userId, double amount, int door, bool fly)
{
    int index = 0;
    for (int i = 0; i < kChips; ++i)
        if (mChipAmounts[i] == amount) index = i;
    char frameName[32];
    std::snprintf(frameName, sizeof frameName, "xd_chip%d.png", index);
    eng::Sprite* chip = takeChip();
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyXocDia, frameName))
        chip->setSpriteFrame(frame);
    chip->setName(frameName);
    // The tag remembers the door, and moveChipsOut() and its callers choose chips by it.
    chip->setTag(door);
    // A rising number puts the newest chip on top, whichever pool sprite it happens to be.
    chip->setLocalZOrder(++mChipZ);
    chip->stopAllActions();
    chip->setVisible(true);
    // Recorded before the flight ends, so a chip still in the air is already found when bets are
    // returned or paid.
    mTableChips[userId].push_back(chip);
    const eng::Vec2 target = randomPointOn(door);
    if (!fly) {
        // A reused chip may have been stopped in the middle of a fade, so it has to be made opaque
        // again.
        chip->setOpacity(255);
        chip->setPosition(target);
        return;
    }
    chip->setPosition(positionOf(userId));
    chip->setOpacity(0);
    chip->runAction(eng::Sequence::create(eng::FadeIn::create(kChipFadeSeconds), eng::MoveTo::create(kChipMoveSeconds, target)));
}

// Shows another player's bet or this player's own. For a host who may still refuse, the first bet
// on a side also brings up that side's Refuse button, and a bet on a large door in the last ten
// seconds its Sell button.
void GameView::bet(int door, double amount, double userId)
{
    if (!GameLogic::isDoor(door) || !knows(userId)) return;
    if (iAmHost() && tradingOpen()) {
        const bool even = GameLogic::isEvenSide(door);
        showButton(even ? Btn::RefuseEven : Btn::RefuseOdd, true);
        if (door < 2 && mSecondsLeft <= 10) showButton(door == 0 ? Btn::SellEven : Btn::SellOdd, true);
    }
    // Remembered for the next startBet(), which offers to repeat the bet.
    if (isMe(userId)) mBetAgainPending = true;
    moveChipsIn(userId, amount, door, true);
    playChipSound();
}

// Lays down a chip that was bet earlier, without flight, sound or any change to the buttons. That
// suits a table that is drawn in the middle of a round.
void GameView::setChipsIn(double userId, double amount, int door)
{
    if (!(amount > 0) || !GameLogic::isDoor(door)) return;
    moveChipsIn(userId, amount, door, false);
}

// Sends one visible chip of the user back to him after the delay. A door below 0 stands for any
// door. The target is worked out now, so a seat that moves during the flight is not followed.
void GameView::moveChipsOut(double userId, int door, float delay)
{
    auto it = mTableChips.find(userId);
    if (it == mTableChips.end()) return;
    auto& chips = it->second;
    auto chip = std::find_if(chips.begin(), chips.end(),
                             [door](eng::Sprite* c) { return c->isVisible() && (door < 0 || c->getTag() == door); });
    if (chip == chips.end()) return;
    eng::Sprite* sprite = *chip;
    // Taken off the list at once, though the chip is still on the table. The next call then picks
    // a different chip, which is what the loops of the callers rely on.
    chips.erase(chip);
    sprite->stopAllActions();
    sprite->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::MoveTo::create(kChipMoveSeconds, positionOf(userId)),
                                            eng::Hide::create()));
}

namespace {
// The k-th chip of n starts after k steps: 0.1 s, or 1/n s when that is shorter.
float chipStep(size_t n) { return n ? std::min(0.1f, 1.0f / float(n)) : 0.1f; }
}  // namespace

void GameView::moveAllChipsOutWithBox(double userId, int door)
{
    const auto& chips = getChipsOf(userId);
    // The number has to be fixed before the loop, because each moveChipsOut() removes an entry
    // from this very list.
    const size_t n = size_t(std::count_if(chips.begin(), chips.end(),
                                          [door](eng::Sprite* c) { return c->isVisible() && c->getTag() == door; }));
    // Five chips start 0.1 seconds apart, the last after 0.4. Twenty start 0.05 apart, the last
    // after 0.95, so a big pile still sets off within a second.
    for (size_t k = 0; k < n; ++k) moveChipsOut(userId, door, float(k) * chipStep(n));
}

// Turns a returned part of a stake into a number of chips. With 8 chips on a stake of 100, giving
// back 25 makes 2 chips; giving back 5 makes 0.4, which is rounded down to 0 and then raised to 1
// so that something is seen to move. No stake or no chips gives 0 and avoids a division by zero.
int GameView::chipsGivenBack(int chips, double givenBack, double stake)
{
    if (!(stake > 0) || chips <= 0) return 0;
    int k = int(std::floor(givenBack * chips / stake));
    k = std::max(1, k);
    if (k > chips) k = chips - 1;
    return k;
}

// Returns part of a user's chips on one door, as many as chipsGivenBack() works out from the chips
// lying there. The starts are spread by the number that flies and not by the number on the door.
void GameView::moveChipsOutWithBox(double userId, int door, double givenBack, double stake)
{
    const auto& chips = getChipsOf(userId);
    const int n = int(std::count_if(chips.begin(), chips.end(),
                                    [door](eng::Sprite* c) { return c->isVisible() && c->getTag() == door; }));
    const int k = chipsGivenBack(n, givenBack, stake);
    for (int i = 0; i < k; ++i) moveChipsOut(userId, door, float(i) * chipStep(size_t(k)));
}

// Passes door -1, so the chips of every door go. That includes the chips showWinner() has just
// handed over from the losers, which keep the tag of the door they were bet on.
void GameView::moveAllChipsOut(double userId)
{
    const auto& chips = getChipsOf(userId);
    const size_t n = size_t(std::count_if(chips.begin(), chips.end(), [](eng::Sprite* c) { return c->isVisible(); }));
    for (size_t k = 0; k < n; ++k) moveChipsOut(userId, -1, float(k) * chipStep(n));
}

// The stakes merely tell which doors to clear. How many chips fly depends on the sprites lying
// there and not on the amounts.
void GameView::cancelBet(double userId, const DoorAmounts& stakes)
{
    for (int d = 0; d < kDoors; ++d)
        if (stakes[d] != 0) moveAllChipsOutWithBox(userId, d);
}

// Marks a door as refused for the rest of the round and, with animate set, sends back the chips of
// each user listed in stakes. Without it only the marks are set.
void GameView::refuseBetAndReturnMoney(int door, const std::map<double, double>& stakes, bool animate)
{
    if (!GameLogic::isDoor(door)) return;
    // When this player is the host, pressButton() has already entered the door, so it must not be
    // added a second time.
    if (std::find(mRefusedDoors.begin(), mRefusedDoors.end(), door) == mRefusedDoors.end())
        mRefusedDoors.push_back(door);
    mTotalLabels[door]->setString("");
    mOwnLabels[door]->setString("");
    mRefusedMarks[door]->setVisible(true);
    if (!animate) return;
    for (const auto& [id, amount] : stakes) moveAllChipsOutWithBox(id, door);
}

// Shows that a large door is for sale. The host sees just the mark; other players also get the Buy
// button and a raise bar set from 0 to the amount on offer. The repeat buttons are taken away, and
// touchBox() refuses this door from now on.
void GameView::showMuaBet(int door, double amount)
{
    if (door != 0 && door != 1) return;
    mViewSoldDoor = door;
    mSaleMarks[door]->setVisible(true);
    if (iAmHost()) return;
    mRaiseBar->setRaiseMoney(0, amount);
    showButton(Btn::Buy, true);
    showButton(Btn::BetAgain, false);
    showButton(Btn::Double, false);
}

// Shows the amount this player bought on the door and closes the buying controls. The text stays
// until showWinner() clears it.
void GameView::setMyMuaMoney(int door, double amount)
{
    if (!GameLogic::isDoor(door)) return;
    mBuyLabels[door]->setString(GMCommon::addDot(amount));
    showButton(Btn::Buy, false);
    mRaiseBar->setVisible(false);
}

// ---- the road ----

void GameView::drawDot(int column, int row, int red)
{
    // The number of red faces decides the colour: 1 and 3 are odd and take the red dot, 0, 2 and 4
    // take the white one. The row is used as an index without a check and has to be below
    // kRoadRows.
    const bool odd = red == 1 || red == 3;
    eng::Sprite* dot = nullptr;
    // Dots are reused: hiding a sprite is enough to give it back. Code that redraws the road must
    // therefore hide the old dots before it calls this method.
    for (eng::Sprite* s : mDotSprites)
        if (!s->isVisible()) {
            dot = s;
            break;
        }
    if (!dot) {
        dot = GMDialogParts::sprite(kKeyXocDia, "xd_red.png");
        dot->setScale(0.5f);
        eng::Label* number = GMDialogParts::label("", kFontSystem3Bold, 28);
        number->setTextColor(eng::Color4B(30, 60, 200, 255));
        // The tag is how the number is found again when the dot is reused.
        number->setTag(1);
        number->setPosition(dot->getContentSize().width / 2, dot->getContentSize().height / 2);
        dot->addChild(number);
        mDotLayer->addChild(dot);
        mDotSprites.push_back(dot);
    }
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyXocDia, odd ? "xd_red.png" : "xd_white.png"))
        dot->setSpriteFrame(frame);
    if (auto* number = dynamic_cast<eng::Label*>(dot->getChildByTag(1))) number->setString(std::to_string(red));
    dot->setPosition(kRoadStep * float(column), kRoadRowsY[row]);
    dot->setVisible(true);
    mDots.push_back({column, row, red});
}

// mRoadCounts is indexed by the number of red faces. Counts of 1, 2, 3, 0, 1 for 0 to 4 red give 5
// even, 1 four red, 1 four white, 2 odd, 0 three red and 2 one red.
void GameView::refreshCounters()
{
    const int counts[6] = {mRoadCounts[0] + mRoadCounts[2] + mRoadCounts[4], mRoadCounts[4], mRoadCounts[0],
                           mRoadCounts[1] + mRoadCounts[3], mRoadCounts[3], mRoadCounts[1]};
    for (int i = 0; i < 6; ++i) mCounterLabels[i]->setString(std::to_string(counts[i]));
}

std::vector<std::string> GameView::roadCounterTexts() const
{
    std::vector<std::string> out;
    for (eng::Label* label : mCounterLabels) out.push_back(label->getString());
    return out;
}

// Adds one result to the road. A result of the same type as the last goes below it while the
// column has room; otherwise it starts the next column. With six rows, a run of seven fills rows 0
// to 5 and then opens a new column. A code without a red count is ignored.
void GameView::addResult(int code)
{
    const int red = GameLogic::redOfCode(code);
    if (red < 0) return;
    ++mRoadCounts[red];
    if (mDots.empty()) {
        drawDot(0, 0, red);
    } else {
        const Dot last = mDots.back();
        if (GameLogic::isSameType(code, mLastRoadCode) && last.row < GameLogic::kRoadRows - 1) {
            drawDot(last.column, last.row + 1, red);
        } else {
            int column = last.column + 1;
            if (column >= kRoadStepMax) {
                // The panel is full: everything moves back one column and the first one leaves.
                std::vector<Dot> kept;
                for (const Dot& d : mDots) {
                    // The counters describe the dots on the panel, so a result that leaves with
                    // the first column is taken off its count.
                    if (d.column == 0) --mRoadCounts[d.red];
                    else kept.push_back({d.column - 1, d.row, d.red});
                }
                // Hidden before the redraw so that drawDot() can take the same sprites again. The
                // kept dots are in a separate list because drawDot() writes to mDots.
                for (eng::Sprite* s : mDotSprites) s->setVisible(false);
                mDots.clear();
                for (const Dot& d : kept) drawDot(d.column, d.row, d.red);
                column = kRoadStepMax - 1;
            }
            drawDot(column, 0, red);
        }
    }
    mLastRoadCode = code;
    refreshCounters();
}

// Rebuilds the road from a list of codes with the oldest first. It looks for the oldest code that
// still fits into the chosen number of columns and then plays the codes from there through
// addResult(), so the layout rules for the dots stay in one place.
void GameView::updateHistories(const std::vector<int>& codes)
{
    for (eng::Sprite* s : mDotSprites) s->setVisible(false);
    mDots.clear();
    mRoadCounts = {};
    mLastRoadCode = -1;
    // Walk back from the newest code, counting columns as they are drawn, at most nine.
    constexpr int kRedrawColumns = 9;
    size_t first = codes.size();
    int columns = 0, inColumn = 0;
    for (size_t i = codes.size(); i-- > 0;) {
        if (!GameLogic::isResultCode(codes[i])) continue;
        // Compares with codes[first], the next newer code that was counted, as the walk goes
        // backwards. A run of eight takes two columns in this direction and two again when it is
        // drawn forwards, so the count holds for the redraw.
        const bool newColumn = first == codes.size() || !GameLogic::isSameType(codes[i], codes[first]) ||
                               inColumn == GameLogic::kRoadRows;
        if (newColumn) {
            if (columns == kRedrawColumns) break;
            ++columns;
            inColumn = 0;
        }
        ++inColumn;
        first = i;
    }
    for (size_t i = first; i < codes.size(); ++i) addResult(codes[i]);
    // Needed for a list without a valid code, where no addResult() runs and the counters would
    // keep their old numbers.
    refreshCounters();
}

// ---- seats and host ----

eng::Vec2 GameView::positionOf(double userId) const
{
    // The order of these cases matters. A player who is the host himself still sits in his own
    // seat, as the host seat is hidden then, so he has to be found before the host is looked at.
    if (isMe(userId)) return mMySeat->getPosition();
    if (userId > 0 && userId == Params::lHostId) return mHostSeat->getPosition();
    auto it = mItems.find(userId);
    if (it != mItems.end() && visibleInTree(it->second) && it->second->getParent()) {
        const eng::Vec2 world = it->second->convertToWorldSpaceAR(eng::Vec2(0, 0));
        const eng::Size size = it->second->getContentSize();
        return mTable->convertToNodeSpace(world + eng::Vec2(size.width / 2, size.height / 2));
    }
    // For a user with no seat and no visible row, so that chips and bubbles still have a place to
    // start from or go to.
    return eng::Vec2(kOffListX, kOffListY);
}

XocDiaUserItem* GameView::getItem(double userId) const
{
    auto it = mItems.find(userId);
    return it == mItems.end() ? nullptr : it->second;
}

// Adds a row for a user or, if he has one, just updates the money in it, so calling it twice
// doesn't give two rows.
void GameView::addListItem(double id, const std::string& avatar, const std::string& name, double money)
{
    if (XocDiaUserItem* item = getItem(id)) {
        item->getGMUserData().money = money;
        item->setMoney(money);
        return;
    }
    XocDiaUserItem* item = XocDiaUserItem::create();
    GMUserData user;
    user.userId = id;
    user.name = name;
    user.avatar = avatar;
    user.money = money;
    item->setGMData(user);
    item->setName("xd_item" + GMCommon::doubleToStr(id));
    mUserList->pushBackCustomItem(item);
    mItems[id] = item;
    // True while the user has a row in the list. For this player and for the host the value is
    // false.
    mViewUsers[id] = true;
}

void GameView::removeListItem(double id)
{
    auto it = mItems.find(id);
    if (it == mItems.end()) return;
    // Looked up at the time of removal, since the indexes shift whenever an earlier row goes. The
    // pointer in mItems is needed for this, so the entry is erased afterwards.
    const long index = mUserList->getIndex(it->second);
    if (index >= 0) mUserList->removeItem(index);
    mItems.erase(it);
    // removeUser() takes the id out of mViewUsers before it calls this method, and operator[]
    // would put it back without the check.
    if (knows(id)) mViewUsers[id] = false;
}

// Gives a user his place: this player's own seat, the host seat or a row in the list, tested in
// that order as in positionOf(). If this player is already seated, just his money is updated.
void GameView::setSlotParams(double id, const std::string& avatar, const std::string& name, double money)
{
    GMUserData user;
    user.userId = id;
    user.name = name;
    user.avatar = avatar;
    user.money = money;
    if (isMe(id)) {
        if (mMySeat->isEmptySeat())
            mMySeat->onUserSitdownSuccess(user);
        else
            mMySeat->setMoney(money);
        return;
    }
    if (id > 0 && id == Params::lHostId) {
        mHostSeat->onUserSitdownSuccess(user);
        mHostSeat->setVisible(true);
        return;
    }
    addListItem(id, avatar, name, money);
}

// Registers a user and seats him. A repeated call for a known user turns into a money update. For
// this player mMyMoney has to be set before refreshChipLook(), which decides by it which chips can
// be used.
void GameView::addUser(double id, const std::string& avatar, const std::string& name, double money)
{
    if (knows(id)) {
        updateUserMoney(id, money);
        return;
    }
    if (isMe(id)) mMyMoney = money;
    mViewUsers[id] = false;
    mTableChips[id];
    setSlotParams(id, avatar, name, money);
    if (isMe(id)) refreshChipLook();
}

void GameView::removeUser(double id)
{
    mViewUsers.erase(id);
    // Drops the record of the chips but not the sprites. They stay on the table until
    // startNewRound() hides the pool.
    mTableChips.erase(id);
    // The house's dealer takes the empty place at once. Params::lHostId is left as it is;
    // setHost() changes it.
    if (id > 0 && id == Params::lHostId) {
        mHostSeat->reset();
        mHostSeat->setVisible(false);
        mDealer->setVisible(true);
        return;
    }
    removeListItem(id);
}

// Adjusts the Register and Resign buttons to the next host. The present host, his seat and
// Params::lHostId are not touched.
void GameView::prepareHost(double nextHostId)
{
    if (nextHostId > 0) {
        showButton(Btn::Register, false);
        if (isMe(nextHostId)) showButton(Btn::Resign, true);
    } else {
        showButton(Btn::Register, true);
        showButton(Btn::Resign, false);
    }
}

// Makes a user the host, or hands the bank back to the house when the id is zero or less. It
// switches the buttons and chips to the player's new role, moves the former host back into the
// list and shows either the host seat or the dealer.
void GameView::setHost(double id, const std::string& avatar, const std::string& name, double money)
{
    // Read before it is overwritten. From the next line on, iAmHost() and positionOf() answer for
    // the new host.
    const double previous = Params::lHostId;
    Params::lHostId = id;
    if (id <= 0 || knows(id)) {
        showButton(Btn::Register, id < 1);
        showButton(Btn::Resign, iAmHost());
        // A host can't bet, so an offer to repeat his last bet is dropped, and his chip buttons
        // and marker are hidden below.
        if (iAmHost()) mBetAgainPending = false;
        for (int i = 0; i < kChips; ++i) mChipButtons[i]->setVisible(!iAmHost());
        mChipMarker->setVisible(!iAmHost() && mSelectedChip >= 0);
    }
    GMUserData& mine = mMySeat->getGMUserData();
    if (id > 0) {
        mine.host = isMe(id);
        mMySeat->refreshStatus();
        // Has to come before the new host sits down, as the former host's name, avatar and money
        // are read from the same seat. He is left out if he is this player, who keeps his own
        // seat, or if he is no longer at the table.
        if (previous > 0 && previous != id && !isMe(previous) && knows(previous)) {
            const GMUserData& was = mHostSeat->getGMUserData();
            addListItem(previous, was.avatar, was.name, was.money);
        }
        if (!isMe(id)) {
            // The host is shown in the host seat, so his row in the list has to go or he would
            // appear twice.
            removeListItem(id);
            if (knows(id)) mViewUsers[id] = false;
            GMUserData host;
            host.userId = id;
            host.name = name;
            host.avatar = avatar;
            host.money = money;
            host.host = true;
            mHostSeat->onUserSitdownSuccess(host);
            mHostSeat->refreshStatus();
            mHostSeat->setVisible(true);
        } else {
            mHostSeat->setVisible(false);
        }
        mDealer->setVisible(false);
    } else {
        mine.host = false;
        mMySeat->refreshStatus();
        if (previous > 0 && !isMe(previous) && knows(previous)) {
            const GMUserData& was = mHostSeat->getGMUserData();
            addListItem(previous, was.avatar, was.name, was.money);
        }
        mDealer->setVisible(true);
        mHostSeat->setVisible(false);
    }
}

// Updates the money wherever the user is shown, with the same order of cases as positionOf(). For
// this player it also renews mMyMoney and the look of the chips. A user without a seat or row is
// passed over.
void GameView::updateUserMoney(double id, double money)
{
    if (isMe(id)) {
        mMyMoney = money;
        mMySeat->getGMUserData().money = money;
        mMySeat->setMoney(money);
        refreshChipLook();
        return;
    }
    if (id > 0 && id == Params::lHostId) {
        mHostSeat->getGMUserData().money = money;
        mHostSeat->setMoney(money);
        return;
    }
    if (XocDiaUserItem* item = getItem(id)) {
        item->getGMUserData().money = money;
        item->setMoney(money);
    }
}

void GameView::updateUserMoney(const std::map<double, double>& moneys)
{
    for (const auto& [id, money] : moneys) updateUserMoney(id, money);
}

// Fits the selection, tint and marker to this player's money. With chips of 1000, 5000 and 10000
// and the last one selected, a fall to 6000 moves the selection to 5000. The search keeps the last
// chip that can be paid, so it counts on values that rise with the index.
void GameView::refreshChipLook()
{
    if (mSelectedChip >= 0 && mChipAmounts[mSelectedChip] > mMyMoney) {
        int best = -1;
        for (int i = 0; i < kChips; ++i)
            if (mChipAmounts[i] > 0 && mChipAmounts[i] <= mMyMoney) best = i;
        // Stays -1 when no chip can be paid. That hides the marker and makes touchBox() refuse a
        // bet.
        mSelectedChip = best;
    } else if (mSelectedChip < 0 && mChipAmounts[0] > 0 && mMyMoney > mChipAmounts[0]) {
        // Picks the smallest chip again once the money is above its value, so the player needn't
        // select one by hand.
        mSelectedChip = 0;
    }
    for (int i = 0; i < kChips; ++i) {
        const bool covered = mChipAmounts[i] <= mMyMoney;
        mChipButtons[i]->setColor(covered ? eng::Color3B(255, 255, 255) : eng::Color3B(100, 100, 100));
    }
    if (mSelectedChip >= 0) mChipMarker->setPosition(mChipButtons[mSelectedChip]->getPosition());
    mChipMarker->setVisible(mSelectedChip >= 0 && !iAmHost());
}

void GameView::showChatMessage(double id, const std::string& message)
{
    if (!knows(id)) return;
    if (GMChatToast* bubble = GMChatToast::create()) bubble->show(mTable, positionOf(id), message);
}

void GameView::showNotice(const std::string& message)
{
    // Without this, the running sequence of an earlier notice would fade out and hide the new one
    // too early. A full showing takes 2.5 seconds.
    mNotice->stopAllActions();
    mNoticeLabel->setString(message);
    mNotice->setOpacity(0);
    mNotice->setVisible(true);
    mNotice->runAction(eng::Sequence::create(eng::FadeIn::create(0.5f), eng::DelayTime::create(1.5f),
                                             eng::FadeOut::create(0.5f), eng::Hide::create()));
}

void GameView::showSmallNotice(const std::string& message)
{
    // The literal word "null" is taken as no message.
    if (message == "null") return;
    if (GMChatToast* bubble = GMChatToast::create()) bubble->show(mTable, eng::Vec2(667, 240), message);
}

// ---- touches and buttons ----

void GameView::showButton(Btn which, bool show)
{
    if (GMButtonFrameWithLabel* b = mButtons[static_cast<int>(which)]) b->setVisible(show);
}

bool GameView::isShowing(Btn which) const
{
    GMButtonFrameWithLabel* b = mButtons[static_cast<int>(which)];
    return b && b->isVisible();
}

// Used for a chip that can be paid. The index is not checked here; touchChip() does that first.
void GameView::selectChip(int index)
{
    mSelectedChip = index;
    mChipMarker->setPosition(mChipButtons[index]->getPosition());
    mChipMarker->setVisible(true);
}

void GameView::touchChip(int index)
{
    if (index < 0 || index >= kChips || !mChipButtons[index]->isVisible()) return;
    if (mMyMoney >= mChipAmounts[index])
        selectChip(index);
    else {
        // onTouchBegan() has already moved the marker to the touched chip, so it goes back to the
        // one that is still selected.
        if (mSelectedChip >= 0) mChipMarker->setPosition(mChipButtons[mSelectedChip]->getPosition());
        showSmallNotice(text("xocdia_not_enough_money_to_pick_chip"));
    }
}

// Checks a touch on a door and either tells the player why he can't bet or passes the bet on. No
// chip is drawn here; that happens in bet().
void GameView::touchBox(int door)
{
    if (!GameLogic::isDoor(door)) return;
    // The first reason that applies is the one shown, so the order decides the message. The test
    // for a selected chip also protects the index into mChipAmounts below.
    const char* refusal = nullptr;
    if (mViewState != 2)
        refusal = "xocdia_bet_time_out";
    else if (mSelectedChip < 0)
        refusal = "xocdia_not_enough_money_to_bet";
    else if (iAmHost())
        refusal = "xocdia_host_can_not_bet";
    else if (std::find(mRefusedDoors.begin(), mRefusedDoors.end(), door) != mRefusedDoors.end())
        refusal = "xocdia_not_allowed_bet";
    else if (door == mViewSoldDoor)
        refusal = "xocdia_bet_is_dangban";
    else if (door >= 2 && Params::lHostId < 0)
        refusal = "xocdia_not_allowed_bet";
    if (refusal) {
        showSmallNotice(text(refusal));
        return;
    }
    if (mDispatcher) mDispatcher->handleBet(door, mChipAmounts[mSelectedChip]);
    // A bet made by hand replaces the offer to repeat the last one.
    showButton(Btn::BetAgain, false);
    showButton(Btn::Double, false);
}

// A chip is marked on press and chosen on release, while a door acts on the press itself. True is
// returned for a chip alone, because a touch that isn't claimed here gets no onTouchEnded().
bool GameView::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    const eng::Vec2 at = touch->getLocation();
    for (int i = 0; i < kChips; ++i)
        if (touches(mChipButtons[i], at)) {
            GMAudio::getInstance()->buttonClick();
            mChipMarker->setPosition(mChipButtons[i]->getPosition());
            return true;
        }
    for (int d = 0; d < kDoors; ++d)
        if (touches(mBoxes[d], at)) {
            touchBox(d);
            return false;
        }
    return false;
}

// The chip under the finger at the release counts, which may be another than the one pressed. If
// the finger is lifted away from the chips, the marker returns to the current selection.
void GameView::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    const eng::Vec2 at = touch->getLocation();
    for (int i = 0; i < kChips; ++i)
        if (touches(mChipButtons[i], at)) {
            touchChip(i);
            return;
        }
    if (mSelectedChip >= 0) mChipMarker->setPosition(mChipButtons[mSelectedChip]->getPosition());
}

void GameView::pressButton(Btn which)
{
    if (!mDispatcher) return;
    switch (which) {
    case Btn::Register: mDispatcher->handleRegisterHost(); break;
    case Btn::Resign: mDispatcher->handleResignHost(); break;
    case Btn::RefuseEven:
    case Btn::RefuseOdd:
    case Btn::SellEven:
    case Btn::SellOdd: {
        // The buttons may still be on the screen after a door has been refused or sold, so the
        // state is checked again at the press.
        if (!tradingOpen()) return;
        const int side = which == Btn::RefuseEven || which == Btn::SellEven ? 0 : 1;
        for (Btn b : {Btn::RefuseEven, Btn::RefuseOdd, Btn::SellEven, Btn::SellOdd}) showButton(b, false);
        if (which == Btn::RefuseEven || which == Btn::RefuseOdd) {
            // Recorded before the dispatcher is told. tradingOpen() is false from here on, and
            // neither a second press nor a new bet can bring the host's choices back in this
            // round.
            mRefusedDoors.push_back(side);
            mDispatcher->handleRefuseBet(side);
        } else {
            mViewSoldDoor = side;
            mSaleMarks[side]->setVisible(true);
            mDispatcher->handleBanBet(side);
        }
        break;
    }
    case Btn::Buy:
        // Buying takes two presses. The first opens the raise bar and turns the caption into OK;
        // the second sends the chosen amount, or nothing if it is zero, and closes the bar again.
        if (!mBuyOpen) {
            mBuyOpen = true;
            mRaiseBar->setVisible(true);
            mButtons[static_cast<int>(Btn::Buy)]->setTitleText("OK");
            return;
        }
        mBuyOpen = false;
        if (mRaiseBar->raiseValue() > 0) mDispatcher->handleMuaBet(mRaiseBar->raiseValue());
        mButtons[static_cast<int>(Btn::Buy)]->setTitleText("Mua");
        mRaiseBar->setVisible(false);
        break;
    case Btn::BetAgain:
    case Btn::Double:
        // Both are hidden before the call goes out, so the last bet can't be repeated twice by
        // quick presses.
        showButton(Btn::BetAgain, false);
        showButton(Btn::Double, false);
        if (which == Btn::BetAgain)
            mDispatcher->handleBetAgain();
        else
            mDispatcher->handleBetAgainX2();
        break;
    case Btn::Count: break;
    }
}

}  // namespace xocdia

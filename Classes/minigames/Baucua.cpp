/*
 * Builds the Bau Cua betting window and steers its rounds from the server's messages. Once the
 * sheets are loaded, loadFinish builds the board, the betting panel, the history strip and the
 * chat, registers the handlers and subscribes to a room. An info message then sets the room,
 * currency, session and clock, while update messages correct the clock, open or close betting and
 * refresh the totals. Between messages the clock counts on its own, closes betting in the last
 * seconds and releases a held result at zero. mIsMoney1, set from the room, decides which balance
 * is shown.
 */
#include "Classes/minigames/Baucua.h"

#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/GMMiniChat.h"
#include "Classes/minigames/MiniGameButtons.h"
#include "Classes/minigames/MiniGameHandlers.h"
#include "Classes/minigames/BAUCUAPopupGuide.h"
#include "Classes/minigames/BAUCUAPopupRank.h"
#include "Classes/minigames/BAUCUAPopupSoiCau.h"
#include "Classes/minigames/PopupHistoryBaucua.h"
#include "Classes/minigames/BaucuaHistoryStrip.h"
#include "Classes/minigames/MiniRoundClock.h"
#include "Classes/minigames/MiniWindowParts.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMToast.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include <cmath>
#include <cstdio>

namespace {

// Ordered by symbol id: entry 0 belongs to id 1 and entry 5 to id 6. The same index places the
// symbol's button and its two stake labels, so a changed order would show one symbol and bet on
// another.
const char* const kStems[] = {"bc_huou", "bc_bau", "bc_ga", "bc_ca", "bc_cua", "bc_tom"};
constexpr float kBoardWidth = 1000, kBoardHeight = 560;
constexpr float kMoneyY = 17;

// The board picture's size, or the one it is drawn for while the picture is missing.
eng::Size boardSize(eng::Node* board)
{
    // Positions on the board are derived from this size, so a missing picture, which reports width
    // 0, still gives a usable layout with its centre at 500, 280.
    return board->getContentSize().width > 0 ? board->getContentSize() : eng::Size(kBoardWidth, kBoardHeight);
}
// The banner's centre: x on the board, y from the board's top.
const eng::Vec2 kBannerAt(350, -2);

}  // namespace

Baucua* Baucua::make()
{
    auto* window = new Baucua();
    window->autorelease();
    // The clock's hooks are set here, before init, so the window has them when its first message
    // comes. The caller still has to start the window with init.
    window->attachClock();
    return window;
}

void Baucua::registerInRegistry()
{
    GMRegistry::getInstance()->setMiniGameFactory(kNameMiniBauCua, [] { return static_cast<eng::Node*>(Baucua::make()); });
}

// Exactly one character from 1 to 6 counts: "3" gives 3, while "0", "7", "12" and an empty text
// give 0, the value for no symbol.
int Baucua::symbolOf(const std::string& text) { return text.size() == 1 && text[0] >= '1' && text[0] <= '6' ? text[0] - '0' : 0; }

std::string Baucua::getNameItembyId(int id) { return id >= 1 && id <= 6 ? kStems[id - 1] : ""; }

const char* Baucua::levelText(int room)
{
    static const char* const levels[3] = {"1K", "10K", "100K"};
    return levels[levelOf(room < 0 ? 0 : room)];
}

void Baucua::initLoadingPlist()
{
    mListPlist.push_back(kSheet);
    mListPlist.push_back(kSheetAnimations);
}

double Baucua::balance() const
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    return mIsMoney1 ? me.mMoney1 : me.mMoney2;
}

// Symbols are numbered from 1 and the arrays from 0. An id outside 1 to 6 gives 0 here and null
// from the label and button getters below, so the 0 that symbolOf returns never becomes index -1.
double Baucua::shownStake(int symbol) const { return symbol >= 1 && symbol <= 6 ? table().shown[symbol - 1] : 0; }
eng::Label* Baucua::getMyBetLabel(int symbol) const { return symbol >= 1 && symbol <= 6 ? mMyBetLabels[symbol - 1] : nullptr; }
eng::Label* Baucua::getTotalBetLabel(int symbol) const { return symbol >= 1 && symbol <= 6 ? mTotalBetLabels[symbol - 1] : nullptr; }
GMButtonFrame* Baucua::getSymbolButton(int symbol) const { return symbol >= 1 && symbol <= 6 ? mSymbolButtons[symbol - 1] : nullptr; }

// ---- building ----

void Baucua::buildBoard()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    mBoard = GMDialogParts::sprite(kSheet, "bc_table.png");
    mBoard->setName("bc_board");
    mBoard->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    mBoard->setPosition(visible.width * 0.5f, 400);
    addChild(mBoard);
    const eng::Size size = boardSize(mBoard);
    const eng::Vec2 centre(size.width * 0.5f, size.height * 0.5f);

    // Two rows of three around the board's centre, 160 apart across and 145 apart down, in symbol
    // order. On a 1000 by 560 board symbol 5 sits at 500, 207.5, with its total at y 262.5 and the
    // own stake at y 152.5.
    const eng::Vec2 offsets[6] = {{-160, 72.5f}, {0, 72.5f}, {160, 72.5f}, {-160, -72.5f}, {0, -72.5f}, {160, -72.5f}};
    for (int i = 0; i < kSymbols; ++i) {
        GMButtonFrame* button = GMButtonFrame::create(kSheet, "bc_bg_1.png");
        button->setPosition(centre + offsets[i]);
        eng::Sprite* picture = GMDialogParts::sprite(kSheet, (std::string(kStems[i]) + ".png").c_str());
        picture->setTag(99);
        picture->setPosition(button->getContentSize().width * 0.5f, button->getContentSize().height * 0.5f);
        button->addChild(picture);
        // Captured by value: each button keeps its own id after the loop variable is gone.
        const int symbol = i + 1;
        button->addTouchEventListener([this, symbol](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) tapSymbol(symbol);
        });
        mBoard->addChild(button, 2);
        mSymbolButtons[i] = button;
        mTotalBetLabels[i] = MiniWindowParts::label(mBoard, "0", kFontSystem3Medium, 20, centre + offsets[i] + eng::Vec2(0, 55), 3);
        mMyBetLabels[i] = MiniWindowParts::label(mBoard, "0", kFontSystem3Medium, 20, centre + offsets[i] + eng::Vec2(0, -55), 3);
        if (mMyBetLabels[i]) mMyBetLabels[i]->setColor(kYellow);
    }
    mSessionLabel = MiniWindowParts::label(mBoard, "#00000", kFontSystem3Medium, 20, eng::Vec2(centre.x, size.height - 40), 3);
    if (mSessionLabel) mSessionLabel->setTextColor(eng::Color4B(75, 1, 155, 255));
    mTimerLabel = MiniWindowParts::label(mBoard, "00:00", kFontSystem3Bold, 44, eng::Vec2(centre.x, size.height - 90), 4);
    if (mTimerLabel) {
        mTimerLabel->setColor(kYellow);
        mTimerLabel->setVisible(false);
    }

    // The bowl group, to the right of the symbols.
    const eng::Vec2 bowlAt(size.width - 150, centre.y + 40);
    mBowlBase = GMDialogParts::sprite(kSheet, "bc_bat_bg.png");
    mBowlBase->setPosition(bowlAt);
    mBoard->addChild(mBowlBase, 4);
    const eng::Vec2 base(mBowlBase->getContentSize().width * 0.5f, mBowlBase->getContentSize().height * 0.5f);
    // The dice are children of this sprite, so hiding it hides them too. Layers inside the bowl
    // group are the still picture 1, the resting bowl 9, the movable bowl 10, the timer 20 and the
    // shaking picture 99 on top.
    mBowlStill = GMDialogParts::sprite(kSheetAnimations, "baucua_ani_0019.png");
    mBowlStill->setPosition(base);
    mBowlBase->addChild(mBowlStill, 1);
    const char* startFaces[3] = {"bc_bau.png", "bc_cua.png", "bc_tom.png"};
    const float turns[3] = {0, -31, 40};
    const eng::Vec2 places[3] = {{-30, 20}, {30, 20}, {0, -25}};
    for (int i = 0; i < 3; ++i) {
        mDice[i] = GMDialogParts::sprite(kSheet, startFaces[i]);
        mDice[i]->setScale(0.5f);
        mDice[i]->setRotation(turns[i]);
        mDice[i]->setPosition(eng::Vec2(mBowlStill->getContentSize().width * 0.5f, mBowlStill->getContentSize().height * 0.5f) + places[i]);
        mBowlStill->addChild(mDice[i]);
    }
    mShakeSprite = GMDialogParts::sprite(kSheetAnimations, "baucua_ani_0019.png");
    mShakeSprite->setPosition(base);
    mShakeSprite->setVisible(false);
    mBowlBase->addChild(mShakeSprite, 99);
    mBowl = GMDialogParts::sprite(kSheet, "bc_bat.png");
    mBowl->setPosition(base);
    // The tag is the lock on the bowl: the drag listener below claims touches only while it is
    // above 0, so the bowl cannot be moved at the start.
    mBowl->setTag(-1);
    mBowlBase->addChild(mBowl, 10);
    mBowlRest = GMDialogParts::sprite(kSheet, "bc_bat.png");
    mBowlRest->setPosition(base);
    mBowlRest->setVisible(false);
    mBowlBase->addChild(mBowlRest, 9);
    mTimerBg = GMDialogParts::sprite(kSheet, "bc_bg_timer.png");
    mTimerBg->setPosition(mTimerLabel ? mTimerLabel->getPosition() : eng::Vec2::ZERO);
    mTimerBg->setVisible(false);
    mBoard->addChild(mTimerBg, 3);
    mBowlTimerBg = GMDialogParts::sprite(kSheet, "bc_bg_timer.png");
    mBowlTimerBg->setPosition(base + eng::Vec2(0, 110));
    mBowlBase->addChild(mBowlTimerBg, 20);
    mBowlTimerLabel = MiniWindowParts::label(mBowlTimerBg, "00:00", kFontSystem3Medium, 18,
                            eng::Vec2(mBowlTimerBg->getContentSize().width * 0.5f, mBowlTimerBg->getContentSize().height * 0.5f), 1);
    // The bowl lifted by hand in peek mode.
    auto* drag = eng::EventListenerTouchOneByOne::create();
    drag->setSwallowTouches(true);
    drag->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        eng::Node* parent = mBowl->getParent();
        return parent && mBowl->getTag() > 0 && mBowl->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
    };
    drag->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
        if (mBowl->getTag() <= 0) return;
        mBowl->setPosition(mBowl->getPosition() + touch->getDelta());
        // A bowl pulled more than 190 away from mBowlRest counts as lifted: a sideways pull of 191
        // is enough, 190 is not. The tag goes to -1 first, so further moves of the same touch are
        // ignored and the result is not asked for again.
        if (GMCommon::getDistance(mBowl->getPosition(), mBowlRest->getPosition()) > 190) {
            mBowl->setTag(-1);
            mBowl->stopAllActions();
            mBowl->runAction(eng::MoveTo::create(0.1f, eng::Vec2(-12, 306.85f)));
            showResultNewAPI();
        }
    };
    mBowl->getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, mBowl);

    // Below the betting panel, which covers the board from y 35 up.
    mMoneyLabel = MiniWindowParts::label(mBoard, "0", kFontSystem3Bold, 20, eng::Vec2(centre.x, kMoneyY), 5);
    if (mMoneyLabel) {
        mMoneyLabel->setTextColor(eng::Color4B(255, 230, 0, 255));
        mMoneyLabel->enableOutline(eng::Color4B(75, 1, 155, 150), 1);
    }
    mCoinIcon = GMDialogParts::sprite(kKeyGameData, "mini_coin_a_b.png");
    mCoinIcon->setScale(0.8f);
    mCoinIcon->setPosition(centre.x - 90, kMoneyY);
    mCoinIcon->setVisible(false);
    mBoard->addChild(mCoinIcon, 5);

    GMButtonFrame* close = GMButtonFrame::create(kSheet, "bc_close.png");
    close->setName("bc_close");
    close->setPosition(eng::Vec2(size.width - 30, size.height - 30));
    eng::Sprite* ring = GMDialogParts::sprite(kKeyRes, "res_button_bg.png");
    ring->setPosition(close->getContentSize().width * 0.5f, close->getContentSize().height * 0.5f);
    close->addChild(ring, -1);
    close->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) Close();
    });
    mBoard->addChild(close, 5);
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "bc_btn" + std::to_string(i);
        GMButtonFrame* button = GMButtonFrame::create(kSheet, name + ".png");
        button->setName(name);
        button->setZoomScale(0.05f);
        // Down the board's right side: on the left they would lie over the history panel.
        button->setPosition(eng::Vec2(size.width - 40, size.height - 120 - 70 * (i - 1)));
        button->addTouchEventListener([this, i](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) openPopupOfButton(i);
        });
        mBoard->addChild(button, 5);
    }

    mPeekButton = GMButtonFrame::create(kSheet, "bc_btn_nan2.png");
    mPeekButton->setName("bc_peek");
    mPeekButton->setPosition(bowlAt + eng::Vec2(0, -150));
    mPeekButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) togglePeek();
    });
    mBoard->addChild(mPeekButton, 5);
    mX2Badge = GMDialogParts::sprite(kSheet, "bc_x2.png");
    mX2Badge->setScale(0.7f);
    mX2Badge->setVisible(false);
    mBoard->addChild(mX2Badge, 6);

    mBanner = GMClippingText::create();
    if (mBanner) {
        mBanner->initWithSpriteBG(GMDialogParts::sprite(kKeySelectGame, "sg_thongbao.png"));
        // Left of where the opened bowl rests, and above the session number.
        mBanner->setPosition(kBannerAt.x, size.height + kBannerAt.y);
        mBoard->addChild(mBanner, 6);
        // The news list is static, so a window opened later starts with the last news received.
        // While the list is empty, four texts looked up by key run as one entry.
        if (!GMClippingText::mVecDataBauCua.empty()) {
            mBanner->runWithData(GMClippingText::mVecDataBauCua);
        } else {
            GMCommon* common = GMCommon::getInstance();
            GMClippingTextData news;
            news.mText1 = common->getStringforKey("sys_messnew1");
            news.mText2 = common->getStringforKey("sys_messnew2");
            news.mText3 = common->getStringforKey("sys_messnew3");
            news.mText4 = common->getStringforKey("sys_messnew4");
            mBanner->runWithData({news});
        }
    }
}

void Baucua::buildBetting()
{
    const eng::Size size = boardSize(mBoard);
    mKeyPanel = GMDialogParts::sprite(kSheet, "bc_bg_key.png");
    // Low enough to leave the own stakes under the lower row of symbols showing.
    mKeyPanel->setPosition(size.width * 0.5f, 85);
    mBoard->addChild(mKeyPanel, 7);
    // The panel claims touches that land on its empty parts. Without this they would go through to
    // the board's drag listener or to the symbols beneath.
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        return isVisible() && mKeyPanel->isVisible() &&
               mKeyPanel->getBoundingBox().containsPoint(mBoard->convertToNodeSpace(touch->getLocation()));
    };
    mKeyPanel->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, mKeyPanel);
    eng::Sprite* strip = GMDialogParts::sprite(kSheet, "bc_money.png");
    strip->setPosition(279, 56.5f);
    mKeyPanel->addChild(strip);
    for (int i = 0; i < 6; ++i) {
        GMButtonFrameWithLabel* chip = GMButtonFrameWithLabel::create(kSheet, "bc_m_a1.png", kSheet, "bc_m_a1.png");
        chip->setTag(kChips[i]);
        chip->setTitleFontPath(kFontSystem3Bold);
        chip->setTitleFontSize(20);
        chip->setTitleText(GMCommon::convertMoney(kChips[i]));
        chip->setTitleColor(eng::Color3B::WHITE);
        chip->setTitleOutline(eng::Color4B(0, 110, 206, 100), 2);
        // Six chips centred on x 279 with 80 between them: the first at 79, the last at 479.
        chip->setPosition(eng::Vec2(279 + (i - 2.5f) * 80, 56.5f));
        chip->addTouchEventListener([this, i](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) chooseChip(i);
        });
        mKeyPanel->addChild(chip, 1);
        mChipButtons[i] = chip;
    }
    struct Button
    {
        const char* picture;
        const char* title;
        const eng::Color4B& outline;
        float x;
        std::function<void()> run;
        GMButtonFrameWithLabel** kept;
    } buttons[] = {
        {"bc_btn_datlai.png", "Đặt Lại", MiniGameButtons::kOutlineBlue, 620, [this] { datLai(); }, &mRebetButton},
        {"bc_btn_ok.png", "Xác Nhận", MiniGameButtons::kOutlineGreen, 760, [this] { xacNhan(); }, &mConfirmButton},
        {"bc_btn_huy.png", "Hủy", MiniGameButtons::kOutlineRed, 900, [this] { xoa(); }, &mCancelButton},
    };
    for (Button& b : buttons) {
        GMButtonFrameWithLabel* button = MiniGameButtons::actionButton(kSheet, b.picture, b.title, b.outline);
        button->setPosition(eng::Vec2(b.x, 56.5f));
        // The action is copied because the array of descriptions ends with this method, while the
        // press handler lives on with the button.
        auto run = b.run;
        MiniWindowParts::pressPulsed(button, [this, run] {
            // The confirm button's opacity gates all three actions: while it is dimmed to 199 or
            // below, rebet, confirm and cancel do nothing. The check is made at each press, so
            // dimming that one button is enough and no handler has to be changed.
            if (mConfirmButton && mConfirmButton->getOpacity() > 199) run();
        });
        mKeyPanel->addChild(button, 1);
        *b.kept = button;
    }
    mCurrencyButton = GMButtonFrame::create(kKeyGameData, "mini_coin_a_a.png");
    mCurrencyButton->setName("bc_currency");
    mCurrencyButton->setPosition(eng::Vec2(size.width - 150, 160));
    mCurrencyButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) onBauCuaCurrencyToggle();
    });
    mBoard->addChild(mCurrencyButton, 6);
    eng::Sprite* marker = GMDialogParts::sprite(kSheet, "bc_money_on.png");
    marker->setPosition(mCurrencyButton->getPosition());
    mBoard->addChild(marker, 5);
    // Comes last, since the chip buttons have to exist when the first one is marked.
    highlightChip(0);
}

void Baucua::buildChat()
{
    GMMiniChat::Settings settings;
    settings.newestAtBottom = false;
    settings.whiteName = eng::Color3B(241, 216, 73);
    settings.channelRangeCheck = false;
    settings.send = [](const std::string& text) { GMSendDataMiniGame::getInstance()->chatBauCua(text); };
    mChat = GMMiniChat::create(settings);
    if (mChat) {
        mChat->setPosition(eng::Vec2(-190, 280));
        mChat->setDragTarget(this, mBoard);
        mChat->setVisible(false);
        mBoard->addChild(mChat, 8);
    }
    mChatButton = GMButtonFrame::create(kSheet, "bc_btn5.png");
    mChatButton->setZoomScale(0.05f);
    mChatButton->setPosition(eng::Vec2(40, 100));
    mChatButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED && mChat) mChat->setVisible(!mChat->isVisible());
    });
    mChatButton->setVisible(false);
    mBoard->addChild(mChatButton, 5);
    GMSendDataMiniGame::getInstance()->requestBauCuaChatHistory();
}

void Baucua::loadFinish()
{
    // The board comes first, because the parts built after it are attached to mBoard.
    buildBoard();
    buildBetting();
    mHistoryStrip.build(mBoard);
    buildChat();
    MiniGameManager* manager = MiniGameManager::getInstance();
    manager->addEventTouchMiniGame(this);
    addTouchMoveListerner(mBoard);
    manager->changeZOrderMiniGame(this);
    // Handlers are registered before the room is subscribed, so the first reply to the
    // subscription finds them.
    registerGMEvent(getGMSceneTarget());
    // The room that Close stored for money 1 is taken up again; a stored value outside 0 to 2 is
    // not one of its rooms and falls back to 0.
    int room = eng::UserDefault::getInstance()->getIntegerForKey(kKeyRoomMoney1, 0);
    if (room < 0 || room > 2) room = 0;
    GMSendDataMiniGame::getInstance()->subcribe(kGameName, room);
}

// ---- subscription ----

// Every command the window answers on the screen that holds it.
const MiniGameHandler<Baucua> kHandlers[] = {
    {CMD_BAUCUA_TICKER, &Baucua::onGMEventClippingText},
    {CMD_BAUCUA_CHAT_HISTORY, &Baucua::ResponseBaucuaChatHistory},
    {CMD_BAUCUA_CHAT, &Baucua::ResponseBaucuaChat},
    {CMD_BAUCUA_INFO, &Baucua::ResponseBauCuaInfo},
    {CMD_BAUCUA_RESULT, &Baucua::ResponseResultBauCua},
    {CMD_BAUCUA_UPDATE, &Baucua::ResponseUpdateBauCua},
    {CMD_BAUCUA_BET, &Baucua::ResponseBetBauCua},
    {EVENT_MONEY_BAU_CUA_NOTIFICATION, &Baucua::ResponsePrixeBauCua},
    {CMD_BAUCUA_RANKING, &Baucua::ResponseRank},
    {CMD_BAUCUA_HISTORY, &Baucua::ResponseHistory},
};

// Adding and removing go through the same table, so a command entered there is also dropped on
// Close, before the window can be destroyed.
void Baucua::registerGMEvent(GMBaseScene* scene) { addMiniGameHandlers(scene, this, kHandlers); }

void Baucua::removeAllGMEvent(GMBaseScene* scene) { removeMiniGameHandlers(scene, kHandlers); }

void Baucua::Close()
{
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    // Stores one room per currency among those where a bet was accepted. Later rooms overwrite
    // earlier ones: with bets in rooms 0 and 2, money 1 keeps 2, and room 4 goes under the key of
    // money 2. A currency without an accepted bet keeps its old setting.
    for (int room = 0; room < kRooms; ++room)
        if (mBetAccepted[currencyOf(room)][levelOf(room)])
            settings->setIntegerForKey(room < 3 ? kKeyRoomMoney1 : kKeyRoomMoney2, room);
    settings->flush();
    // The room is left while the window still exists; the base Close takes the window off its
    // parent and may end its life.
    GMSendDataMiniGame::getInstance()->unSubcribe(kGameName, mRoomIndex);
    BaseMiniGame::Close();
}

void Baucua::subscribeRequest() { GMSendDataMiniGame::getInstance()->subcribe(kGameName, 0); }

// The amounts passed in are ignored: balance() reads the player's stored values in the currency on
// show.
void Baucua::updateMoneyFromGs(double, double) { updateDisplayMyMoney(); }

void Baucua::updateDisplayMyMoney()
{
    countBalance(mMoneyLabel, mShownMoney, balance());
}

void Baucua::showGMToast(const std::string& text)
{
    if (!mBoard) return;
    const eng::Size size = mBoard->getContentSize();
    showPanelToast(mBoard, kNameToast, eng::Vec2(size.width * 0.5f, size.height * 0.15f), text, 3.0f, false);
}

void Baucua::updateRunTime() { mClock.restart(); }

void Baucua::attachClock()
{
    MiniRoundClock::Hooks hooks;
    hooks.ticked = [this] { eng::log("countTime: %d isResult %i ", mClock.mCountdown, mHasHeldResult ? 1 : 0); };
    hooks.guarded = [this] { return mIsBetting; };
    hooks.atZero = [this] {
        if (!mHasHeldResult) return;
        // A copy is passed, so the message being handled does not change if mHeldResult is
        // replaced or cleared on the way.
        const GMJsonMessage held = mHeldResult;
        ResponseResultBauCua(held);
    };
    hooks.counted = [this](int seconds) {
        if (mTimerLabel) {
            char text[16];
            std::snprintf(text, sizeof text, "00:%02d", seconds);
            mTimerLabel->setString(text);
            mTimerLabel->setColor(seconds <= kLastTapSecond ? kRed : kYellow);
        }
        // Betting closes on this side for the last seconds even when no message has said so, and
        // the digits turn red at the same second.
        if (seconds <= kLastTapSecond) mIsBetting = false;
    };
    mClock.attach(this, std::move(hooks));
}

// ---- round messages ----

void Baucua::ResponseBauCuaInfo(const GMJsonMessage& message)
{
    // The window is shown and the round reset before the reply is judged, so a refused reply still
    // ends the wait dialog.
    showOnFirstMessage();
    reset();
    if (mHasHeldResult) GMSendData::getInstance()->requestCurrentMoney();
    if (!message.getSuccess()) return;
    // Each read takes the next field, so the order of the reads is the message format: session,
    // seconds, open, stakes, room and, optionally, the dice.
    GMJsonMessageData fields(message.readDataReceiver());
    const double session = fields.readDouble();
    const int seconds = fields.readInt();
    const bool open = fields.readBool2();
    const std::vector<std::string> stakes = GMCommon::splitString(fields.readUTF(), ",");
    const int room = fields.readInt();
    // The room selects the currency and the table, so one out of range is refused before it is
    // used for either.
    if (room < 0 || room >= kRooms) return;
    showMoneyBet(room, stakes);
    // The sixth field is optional; without it the known history stays. An empty dice text can
    // split into one empty entry, which is cleared rather than shown as a roll. The list runs
    // newest first, so cutting it to kDiceHistoryKept texts drops the oldest.
    if (fields.size() > 5) {
        mDiceHistory = GMCommon::splitString(fields.readUTF(), ",");
        if (mDiceHistory.size() == 1 && mDiceHistory[0].empty()) mDiceHistory.clear();
        if (mDiceHistory.size() > kDiceHistoryKept) mDiceHistory.resize(kDiceHistoryKept);
        loadHistory(mDiceHistory);
    }
    // Has to be set before the balance is read at the end of this method, because balance()
    // chooses the currency by it. Rooms 0 to 2 are money 1, so room 3 is the first of money 2.
    mIsMoney1 = room < 3;
    showStatus(room);
    if (mCurrencyButton) {
        mCurrencyButton->setEnabled(true);
        mCurrencyButton->setOpacity(255);
        mCurrencyButton->loadFrameTextureNormal(kKeyGameData, mIsMoney1 ? "mini_coin_a_a.png" : "mini_coin_b_a.png");
    }
    if (eng::SpriteFrame* icon = GMImageManager::getInstance()->spriteFrame(kKeyGameData, mIsMoney1 ? "mini_coin_a_b.png" : "mini_coin_b_b.png"))
        mCoinIcon->setSpriteFrame(icon);
    mSession = session;
    if (mSessionLabel) {
        char text[40];
        // A number that is not finite is written as 0, and the session is printed without
        // decimals: 12345 becomes #12345. snprintf cuts what does not fit the buffer.
        std::snprintf(text, sizeof text, "#%.0f", std::isfinite(mSession) ? mSession : 0.0);
        mSessionLabel->setString(text);
    }
    eng::log("betting %i  isUpdateTime", open ? 1 : 0);
    mIsBetting = open;
    if (open) {
        mClock.mStopped = false;
        mClock.mCountdown = std::max(0, seconds);
        // The drift guard's reference is the server's time of this message too: left at the last
        // update of an earlier round (or 0 in a new window), it would drop the connection at the
        // first tick when no update has come before it.
        mClock.mServerSeconds = mClock.mCountdown;
        // Restarted after the new countdown is set, so the count begins from this message's time,
        // not from the round before.
        updateRunTime();
        if (mTimerLabel) {
            char text[16];
            std::snprintf(text, sizeof text, "00:%02d", mClock.mCountdown);
            mTimerLabel->setString(text);
        }
    } else {
        if (mBowlTimerBg) mBowlTimerBg->setVisible(true);
        if (mBowlBase) mBowlBase->setVisible(true);
    }
    // Written at once instead of counted, since the currency may have changed and a count would
    // run from an amount of the other one.
    setBalance(mMoneyLabel, mShownMoney, balance());
}

void Baucua::ResponseUpdateBauCua(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData fields(message.readDataReceiver());
    const int time = fields.readInt();
    const bool open = fields.readBool2();
    const std::vector<std::string> totals = GMCommon::splitString(fields.readUTF(), ",");
    mClock.mServerSeconds = time;
    mIsBetting = open;
    if (open) {
        for (eng::Node* node : std::initializer_list<eng::Node*>{mShakeSprite, mBowlStill, mBowlTimerBg, mBowlBase})
            if (node) node->setVisible(false);
        if (mTimerLabel) mTimerLabel->setVisible(true);
        if (mTimerBg) mTimerBg->setVisible(true);
        mClock.resync(time);
        // The server may still report open betting inside the last seconds; the local rule wins,
        // so betting stays closed there.
        if (mClock.mCountdown <= kLastTapSecond) mIsBetting = false;
    } else {
        char text[16];
        // Pads to two digits and does not go below zero: 7 gives 00:07, 12 gives 00:12 and -3
        // gives 00:00.
        std::snprintf(text, sizeof text, time <= 9 ? "00:0%d" : "00:%d", std::max(0, time));
        if (mBowlTimerLabel) mBowlTimerLabel->setString(text);
        // The round is cleared only when both times have run out, the server's and the local
        // countdown. doCloseDia below depends on the server's time alone, so it also runs while
        // the local countdown is still above 0.
        if (time <= 0 && mClock.mCountdown < 1) {
            for (eng::Node* node : std::initializer_list<eng::Node*>{mShakeSprite, mBowlStill, mBowlTimerBg, mBowlBase})
                if (node) node->setVisible(false);
            if (!mLastDice.empty()) stopEffects();
            reset();
        }
        if (time <= 0) doCloseDia();
    }
    // Written last, so these totals stand even when the round was reset above. A short list leaves
    // the rest at 0: "500,200" fills symbols 1 and 2 and zeroes 3 to 6.
    for (int i = 0; i < kSymbols; ++i)
        if (mTotalBetLabels[i]) mTotalBetLabels[i]->setString(GMCommon::convertMoney(i < int(totals.size()) ? GMCommon::strTodouble(totals[i]) : 0));
}

// ---- history strip ----

void Baucua::loadHistory(const std::vector<std::string>& dice) { mHistoryStrip.load(dice); }

void Baucua::insertHistory(const std::string& a, const std::string& b, const std::string& c)
{
    mHistoryStrip.insert(a, b, c, mDiceHistory);
}

// ---- news banner and chat ----

void Baucua::onGMEventClippingText(const GMJsonMessage& message)
{
    // Checked before the list is cleared, so a refused message, or one that comes while the flag
    // is off, leaves the old entries in place.
    if (!message.getSuccess() || !GMCommon::getInstance()->getEnableChangeRevedoz()) return;
    GMClippingText::mVecDataBauCua.clear();
    for (const std::string& item : GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_ARRAY[0])) {
        GMJsonMessageData fields(item);
        GMClippingTextData news;
        news.mText1 = fields.readUTF();
        news.mText2 = fields.readUTF();
        news.mText3 = fields.readUTF();
        news.mText4 = fields.readUTF();
        // Entries without content are skipped; if none remain, the banner is not touched and goes
        // on with what it had.
        if (!news.empty()) GMClippingText::mVecDataBauCua.push_back(news);
    }
    if (mBanner && !GMClippingText::mVecDataBauCua.empty()) mBanner->runWithData(GMClippingText::mVecDataBauCua);
}

void Baucua::ResponseBaucuaChat(const GMJsonMessage& message)
{
    if (mChat) mChat->readLineReply(message);
}

void Baucua::ResponseBaucuaChatHistory(const GMJsonMessage& message)
{
    if (mChat) mChat->readHistoryReply(message);
}

// ---- popups ----

void Baucua::openPopupOfButton(int button)
{
    GMSendDataMiniGame* send = GMSendDataMiniGame::getInstance();
    switch (button) {
        case 1: openPopup(BAUCUAPopupGuide::kName, [] { return BAUCUAPopupGuide::make(); }); break;
        case 2:
            // openPopup returns null when the popup is already open, so the two requests, one per
            // currency, go out only for a new one. Their replies come back through the window's
            // handlers, which look the popup up by this name.
            if (openPopup(PopupHistoryBaucua::kName, [] { return PopupHistoryBaucua::make(); })) {
                send->baucuaHistory(true);
                send->baucuaHistory(false);
            }
            break;
        case 3:
            if (openPopup(BAUCUAPopupRank::kName, [] { return BAUCUAPopupRank::make(); })) {
                send->baucuaRank(true);
                send->baucuaRank(false);
            }
            break;
        case 4: showBauCuaTrendPopup(); break;
        default: break;
    }
}

void Baucua::showBauCuaTrendPopup()
{
    // Each tap opens one more: the trend popup carries no name to be found by.
    GMBaseScene* scene = getGMSceneTarget();
    if (!scene) return;
    BAUCUAPopupSoiCau* popup = BAUCUAPopupSoiCau::make();
    // init has to come before setData: the popup lists no sheets of its own, so loadFinish runs
    // inside init and its content exists by the time the rolls are handed over.
    if (!popup->init(scene)) return;
    popup->setData(mDiceHistory);
    scene->addChild(popup, 988);
}

void Baucua::ResponseRank(const GMJsonMessage& message) { TaiXiuPopupRank::deliverReply(this, BAUCUAPopupRank::kName, message); }

// The replies for both currencies come here; which one it is gets read from the message, so their
// order does not matter.
void Baucua::ResponseHistory(const GMJsonMessage& message) { deliverRows<PopupHistoryBaucua, BauCuaHistoryData>(message); }

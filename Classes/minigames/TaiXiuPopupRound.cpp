/*
 * Shows one session at a time and pages through a list of session numbers. showHistoryRound sends
 * the request, empties both bet lists and starts the spinner and a timeout; the wait then ends
 * through setDatas, which fills in the reply, or through stopWaiting, which leaves the lists
 * empty. The spinner's visibility is itself the waiting state, and back and next do nothing while
 * it shows. The spinner is created in loadFinish, so a null one also tells the other methods that
 * the popup is not built yet.
 */
#include "Classes/minigames/TaiXiuPopupRound.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/MiniListPopup.h"
#include "Classes/minigames/MiniPopupParts.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

namespace {

const eng::Color4B kPale(255, 242, 161, 255);
const eng::Color4B kGold(255, 223, 5, 255);
constexpr float kListWidth = 605;
// Columns of the header bar and the rows: from x 20, shares of 605 - 40.
constexpr float kColumnShare[4] = {0.20f, 0.30f, 0.25f, 0.25f};

// Adds up the widths of the columns to the left, then half of its own. The usable width is 565, so
// column 0 is 113 wide with its centre at 76.5, and column 1 starts at 133, is 169.5 wide and has
// its centre at 217.75.
float columnCentre(int column)
{
    float x = 20;
    for (int c = 0; c < column; ++c) x += (kListWidth - 40) * kColumnShare[c];
    return x + (kListWidth - 40) * kColumnShare[column] / 2;
}

eng::Label* cell(eng::Node* row, int column, const std::string& text, const eng::Color4B& colour)
{
    eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Medium, 20);
    if (!label) return nullptr;
    label->setTextColor(colour);
    // Height 25 is the middle of both the header bar and a bet row, which are each 50 high.
    // Changing either height means changing this too.
    label->setPosition(eng::Vec2(columnCentre(column), 25));
    row->addChild(label, 1);
    return label;
}

GMImageViewFrame* greyFrame(float height, uint8_t opacity)
{
    GMImageViewFrame* frame = GMImageViewFrame::create(kKeySysDialog, "sys_item_big.png");
    frame->setScale9Enabled(true);
    frame->setContentSize(eng::Size(kListWidth, height));
    // With the anchor at zero, a position given to the frame is its lower left corner, so it can
    // share x values with the list laid over it.
    frame->setAnchorPoint(eng::Vec2::ZERO);
    frame->setColor(eng::Color3B(55, 55, 55));
    frame->setOpacity(opacity);
    return frame;
}

eng::Label* amountLabel(eng::Node* parent, const std::string& text, const eng::Color4B& colour, const eng::Vec2& anchor, float x)
{
    eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Medium, 24);
    if (!label) return nullptr;
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(eng::Vec2(x, 41.52f));
    parent->addChild(label, 2);
    return label;
}

}  // namespace

TaiXiuPopupRound* TaiXiuPopupRound::make()
{
    auto* popup = new TaiXiuPopupRound();
    popup->autorelease();
    return popup;
}

std::string TaiXiuPopupRound::convertMoney(double amount)
{
    return moneyText(amount, kDotsBelow);
}

void TaiXiuPopupRound::loadFinish()
{
    addLayoutShadow();
    eng::ui::ImageView* panel = MiniPopupParts::dialog(this, eng::Size::ZERO);
    const eng::Size size = panel->getContentSize();
    if (eng::ui::ImageView* inner = MiniPopupParts::picture("loading/load_sys_dialog4b.png", eng::Size::ZERO)) {
        inner->setPosition(eng::Vec2(657.37f, 308.78f));
        panel->addChild(inner);
    }
    mWaiting = GMDialogParts::sprite(kKeyRes, "waiting.png");
    mWaiting->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    // Half a turn per second, repeated without end. The action is started once here and then only
    // paused and resumed, so each request reuses it.
    mWaiting->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 180)));
    mWaiting->pause();
    mWaiting->setVisible(false);
    panel->addChild(mWaiting, 5);

    // The left half at x 42 is Tai and the right half at x 665 is Xiu. Each list is 398 high at y
    // 85 inside a frame 408 high at y 80, which leaves a margin of 5 above and below.
    for (float x : {42.0f, 665.0f}) {
        GMImageViewFrame* frame = greyFrame(408, 100);
        frame->setPosition(eng::Vec2(x, 80));
        panel->addChild(frame);
        eng::ui::ListView* list = eng::ui::ListView::create();
        list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
        list->setBounceEnabled(true);
        list->setScrollBarEnabled(false);
        list->setContentSize(eng::Size(kListWidth, 398));
        list->setPosition(eng::Vec2(x, 85));
        panel->addChild(list, 1);
        (x < 100 ? mListTai : mListXiu) = list;
        createTableTitle(panel, eng::Vec2(x, 487));
    }

    for (eng::Label** line : {&mLabelDate, &mLabelSession}) {
        *line = eng::Label::createWithTTF("", kFontSystem3Bold, 24);
        if (!*line) continue;
        (*line)->setTextColor(eng::Color4B(255, 247, 6, 255));
        (*line)->enableOutline(eng::Color4B(183, 91, 16, 255), 2);
        (*line)->setPosition(eng::Vec2(657.37f, line == &mLabelDate ? 577.31f : 607.31f));
        panel->addChild(*line, 2);
    }
    mButtonBack = GMButtonFrame::create(TaiXiu::kSheet, "tx_soicau_back.png");
    mButtonNext = GMButtonFrame::create(TaiXiu::kSheet, "tx_soicau_next.png");
    for (GMButtonFrame* button : {mButtonBack, mButtonNext}) {
        const bool isNext = button == mButtonNext;
        button->setName(isNext ? "tx_round_next" : "tx_round_back");
        button->setPosition(eng::Vec2(657.37f + (isNext ? 150 : -150), 592));
        // Pressing down only brings the popup to the front; paging waits for the release inside
        // the button. The direction is captured by value because the loop variables are gone when
        // the listener runs.
        button->addTouchEventListener([this, isNext](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::BEGAN) MiniGameManager::getInstance()->changeZOrderMiniGame(this);
            if (type != eng::ui::Widget::TouchEventType::ENDED) return;
            if (isNext) next();
            else back();
        });
        panel->addChild(button, 3);
    }
    mIconTai = GMDialogParts::sprite(TaiXiu::kSheet, "tx_tai1.png");
    mIconTai->setPosition(eng::Vec2(284.05f, 584.84f));
    panel->addChild(mIconTai, 2);
    mIconXiu = GMDialogParts::sprite(TaiXiu::kSheet, "tx_xiu1.png");
    mIconXiu->setPosition(eng::Vec2(1026.22f, 584.84f));
    panel->addChild(mIconXiu, 2);
    mTotalDisc = GMButtonFrameWithLabel::create(kKeySysDialog, "sys_eclipse3.png");
    mTotalDisc->setTitleFontPath(kFontSystem3Bold);
    mTotalDisc->setTitleFontSize(30);
    mTotalDisc->setTitleOutline(eng::Color4B::BLACK, 2);
    mTotalDisc->setTitleText("");
    mTotalDisc->setTouchEnabled(false);
    mTotalDisc->setPosition(eng::Vec2(kDiscTai, 580.36f));
    panel->addChild(mTotalDisc, 3);

    const std::string total = GMCommon::getInstance()->getRevedozForKey("taixiu_history_total");
    const eng::Color4B sumColour(255, 243, 159, 255), slashColour(255, 222, 3, 255);
    amountLabel(panel, total, sumColour, eng::Vec2(0, 0.5f), 42);
    amountLabel(panel, total, sumColour, eng::Vec2(1, 0.5f), 1270);
    // The two slashes mirror each other: the Tai one is at 445.75, which is 403.75 from the left
    // edge at 42, and the Xiu one at 866.25, which is 403.75 from the right edge at 1270.
    const float taiSlash = 42 + kListWidth * 3 / 4 - 50, xiuSlash = 665 + kListWidth / 4 + 50;
    amountLabel(panel, "/", slashColour, eng::Vec2(0.5f, 0.5f), taiSlash);
    amountLabel(panel, "/", slashColour, eng::Vec2(0.5f, 0.5f), xiuSlash);
    // The second amount is anchored on its right and the first on its left, each 15 away from the
    // slash. Longer numbers therefore grow outwards and don't run into the slash.
    mTaiAmount2 = amountLabel(panel, "0", slashColour, eng::Vec2(1, 0.5f), taiSlash - 15);
    mTaiAmount1 = amountLabel(panel, "0", slashColour, eng::Vec2(0, 0.5f), taiSlash + 15);
    mXiuAmount2 = amountLabel(panel, "0", slashColour, eng::Vec2(1, 0.5f), xiuSlash - 15);
    mXiuAmount1 = amountLabel(panel, "0", slashColour, eng::Vec2(0, 0.5f), xiuSlash + 15);

    MiniPopupParts::title(panel, "CHI TIẾT", 680.45f);
    MiniPopupParts::closeButton(panel, eng::Vec2(1284.4f, 682.09f), [this] { Close(); });
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
}

// Titles are placed by the same cell helper as the bet rows, so they stay above their columns when
// the shares change.
void TaiXiuPopupRound::createTableTitle(eng::Node* node, const eng::Vec2& at)
{
    GMImageViewFrame* bar = greyFrame(50, 150);
    // Widgets pass their colour on to what they hold: the grey would darken the titles to it.
    bar->setCascadeColorEnabled(false);
    bar->setPosition(at);
    node->addChild(bar, 2);
    const eng::Color4B colour(kColorTextPopupTitle.r, kColorTextPopupTitle.g, kColorTextPopupTitle.b, kColorTextPopupTitle.a);
    const char* titles[4] = {"Thời gian", "Tài khoản", "Đặt", "Hoàn"};
    for (int c = 0; c < 4; ++c) cell(bar, c, titles[c], colour);
}

eng::ui::Widget* TaiXiuPopupRound::createItem(const std::string& time, const std::string& account, double bet, double refund)
{
    GMImageViewFrame* row = MiniListPopup::rowFrame(kListWidth, 50);
    cell(row, 0, GMCommon::cutString(time, 14), kPale);
    cell(row, 1, GMCommon::cutString(account, 10), kPale);
    cell(row, 2, convertMoney(bet), kGold);
    cell(row, 3, convertMoney(refund), kGold);
    return row;
}

bool TaiXiuPopupRound::isWaiting() const { return mWaiting && mWaiting->isVisible(); }

void TaiXiuPopupRound::showHistoryRound(int index)
{
    // A rejected index changes nothing, not even the current index, so back on the first session
    // and next on the last are harmless. The sign is tested first because a negative index cast to
    // size_t would become a huge number.
    if (index < 0 || size_t(index) >= mVecRefID.size() || !mWaiting) return;
    // Moves on when the request is sent, not when the reply comes. After a timeout, next and back
    // therefore count from the session that was asked for.
    mCurrentIndex = index;
    GMSendDataMiniGame::getInstance()->taixiuPhien(mVecRefID[size_t(index)]);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
    mWaiting->resume();
    mWaiting->setVisible(true);
    mListTai->removeAllItems();
    mListXiu->removeAllItems();
    // This method can be called directly during a wait, when an earlier timeout is still running.
    // Left alone, a timer started 8 seconds ago would end the new wait after 2 seconds instead of
    // 10.
    stopActionByTag(kTagReplyTimeout);
    eng::Action* timeout = eng::Sequence::create(eng::DelayTime::create(kReplySeconds), eng::CallFunc::create([this] { stopWaiting(); }));
    // The tag is what lets stopWaiting and the next request cancel this timer.
    timeout->setTag(kTagReplyTimeout);
    runAction(timeout);
    // A popup that is still hidden appears with the first accepted request, before its reply has
    // come.
    if (!isVisible()) GMCommon::createActionShowPopup(this, 0.2f);
}

// Common end of each wait: the timeout calls it, and so does setDatas before it adds rows. Calling
// it when nothing is pending just empties the lists.
void TaiXiuPopupRound::stopWaiting()
{
    stopActionByTag(kTagReplyTimeout);
    if (!mWaiting) return;
    mWaiting->pause();
    mWaiting->setVisible(false);
    mListTai->removeAllItems();
    mListXiu->removeAllItems();
}

void TaiXiuPopupRound::back()
{
    // The waiting test keeps quick taps from sending several requests; the range test is left to
    // showHistoryRound.
    if (!isWaiting()) showHistoryRound(mCurrentIndex - 1);
}

void TaiXiuPopupRound::next()
{
    if (!isWaiting()) showHistoryRound(mCurrentIndex + 1);
}

// Number 1 is the label right of the slash, and any other value gives the one on the left.
eng::Label* TaiXiuPopupRound::getAmount(bool tai, int which) const
{
    if (tai) return which == 1 ? mTaiAmount1 : mTaiAmount2;
    return which == 1 ? mXiuAmount1 : mXiuAmount2;
}

// The bets come as one flat list, four strings to a row: time, account, bet and refund. Eight
// strings make two rows, while nine make none at all, since a broken count would shift fields into
// the wrong columns.
void TaiXiuPopupRound::fill(eng::ui::ListView* list, const std::vector<std::string>& bets)
{
    if (bets.size() % 4 != 0) return;
    for (size_t i = 0; i + 3 < bets.size(); i += 4)
        list->pushBackCustomItem(createItem(bets[i], bets[i + 1], GMCommon::strTodouble(bets[i + 2]), GMCommon::strTodouble(bets[i + 3])));
}

void TaiXiuPopupRound::setDatas(double session, const std::string& date, int total, double amount1, double amount2,
                                double amount3, double amount4, const std::vector<std::string>& tai,
                                const std::vector<std::string>& xiu)
{
    if (!mWaiting) return;
    mLabelSession->setString("Phiên #" + GMCommon::doubleToStr(session));
    mLabelDate->setString("Ngày " + date);
    mTaiAmount1->setString(GMCommon::addDot(amount1));
    mTaiAmount2->setString(GMCommon::addDot(amount2));
    mXiuAmount1->setString(GMCommon::addDot(amount3));
    mXiuAmount2->setString(GMCommon::addDot(amount4));
    mTotalDisc->setTitleText(std::to_string(total));
    // Tai wins from 11 up: a total of 11 puts the disc at 379.61, and 10 puts it at 931.29.
    mTotalDisc->setPositionX(total >= 11 ? kDiscTai : kDiscXiu);
    // Must come before the two fills, because it empties both lists; after them it would wipe the
    // new rows.
    stopWaiting();
    fill(mListTai, tai);
    fill(mListXiu, xiu);
}

/*
 * Shows up to three of the player's cards for a limited time and reports the one he taps. The card
 * nodes are built once, hidden, and showView refills them for each opening. The countdown bar
 * doubles as the timer, since its action sequence ends in autoClose; a choice or the close button
 * therefore stops the bar's actions before hiding the box. IsTouch is true only while a choice is
 * still open, which limits an opening to one choice.
 */
#include "Classes/betting/GMLiengPopupOpenCard.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMPanelFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace {

const eng::Size kBoxSize(692, 484);
constexpr float kCardX[] = {192, 342, 492};
constexpr float kCardY = 210;

}  // namespace

GMLiengPopupOpenCard* GMLiengPopupOpenCard::create()
{
    auto* box = new GMLiengPopupOpenCard();
    return eng::autoreleaseIfInitialized(box, box->init());
}

bool GMLiengPopupOpenCard::init()
{
    if (!GMImageViewFrame::init()) return false;
    initUI();
    return true;
}

void GMLiengPopupOpenCard::initUI()
{
    loadTexture("loading/load_sys_dialog4.png");
    ignoreContentAdaptWithSize(false);
    setContentSize(kBoxSize);
    const float width = kBoxSize.width;
    GMPanelFrame::addInnerBackground(this, eng::Vec2(30, 30), eng::Size(630, 385));

    eng::Sprite* plate = GMDialogParts::sprite(kKeySysDialog, "sys_title_com.png");
    plate->setPosition(eng::Vec2(width / 2, 451.18f));
    addChild(plate, 99);
    eng::Label* title =
        GMDialogParts::label(GMCommon::getInstance()->getStringforKey("txt_notice_lat"), kFontSystem3Bold, 30);
    title->setPosition(eng::Vec2(247.77f, 29.09f));
    plate->addChild(title);

    eng::Sprite* bar = GMDialogParts::sprite(kKeyPoker, "pk_loading_bar_1.png");
    bar->setPosition(eng::Vec2(width / 2, 350));
    addChild(bar, 1);
    mTimeBar = eng::ProgressTimer::create(GMDialogParts::sprite(kKeyPoker, "pk_loading_bar_2.png"));
    mTimeBar->setType(eng::ProgressTimer::Type::BAR);
    // The midpoint at the left and a change rate along x alone make the bar shrink towards its
    // left end as the percentage falls.
    mTimeBar->setMidpoint(eng::Vec2(0, 0));
    mTimeBar->setBarChangeRate(eng::Vec2(1, 0));
    mTimeBar->setPercentage(0);
    const eng::Size barSize = bar->getContentSize();
    mTimeBar->setPosition(eng::Vec2(barSize.width / 2, barSize.height / 2));
    bar->addChild(mTimeBar);

    for (float x : kCardX) {
        GMBaCayCard* card = GMBaCayCard::create();
        card->setPosition(eng::Vec2(x, kCardY));
        card->setVisible(false);
        // Scale 0 is where the growth in showView starts from.
        card->setScale(0);
        addChild(card, 2);
        mCards.push_back(card);
    }

    mBtnClose = GMButtonFrame::create(kKeySysDialog, "sys_close2.png", kKeySysDialog, "sys_close2.png");
    if (mBtnClose) {
        mBtnClose->setName("lieng_open_card_close");
        mBtnClose->setPosition(eng::Vec2(680.14f, 465.55f));
        GMDialogParts::onPress(mBtnClose, [this] { onBtnCancel(); });
        addChild(mBtnClose, 100);
    }
    setTouchEnabled(true);
    setSwallowTouches(true);
    IsTouch = false;
    setVisible(false);
}

void GMLiengPopupOpenCard::showView(const std::string& cards, const std::vector<int>& opened)
{
    // Stops a hiding animation left from the last closing, which would otherwise work against the
    // new opening.
    stopAllActions();
    IsTouch = true;
    if (cards.empty()) return;
    // The old countdown goes first, or its autoClose would shut the box early in the new opening.
    mTimeBar->stopAllActions();
    mTimeBar->runAction(eng::Sequence::create(eng::ProgressFromTo::create(kChoiceSeconds, 100, 0),
                                              eng::CallFunc::create([this] { autoClose(); })));
    const std::vector<std::string> ids = GMCommon::splitString(cards, "#");
    // The loop runs over the card nodes and not the texts, so all three are cleared of the last
    // hand. With two ids the third node stays hidden, and ids past the third are not used.
    for (size_t n = 0; n < mCards.size(); ++n) {
        GMBaCayCard* card = mCards[n];
        card->stopAllActions();
        card->reset();
        card->setIsDim(false);
        card->setVisible(false);
        card->setScale(0);
        if (n >= ids.size()) continue;
        card->setIndex_Swicth_RO_CO(GMCommon::strToInt(ids[n]));
        card->setVisible(true);
        card->runAction(eng::ScaleTo::create(0.5f, 0.8f));
        const int index = card->getIndex();
        // The index is read back from the card after it was set, and that value is looked up among
        // the opened ones. Zero or less is never dimmed.
        if (index > 0 && std::find(opened.begin(), opened.end(), index) != opened.end()) card->dimCard(true);
    }
    GMCommon::createActionShowPopup(this, 0.25f);
}

bool GMLiengPopupOpenCard::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    // A hidden box, or a touch outside it, does not claim the touch, and so gets no onTouchEnded
    // for it.
    return isVisible() && hitTest(touch->getLocation());
}

void GMLiengPopupOpenCard::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    if (!IsTouch) return;
    for (size_t n = 0; n < mCards.size(); ++n) {
        GMBaCayCard* card = mCards[n];
        // Cards already open and unused places cannot be chosen. A touch that meets no other card
        // changes nothing, and the box stays open for another try.
        if (card->getIsDim() || !card->isVisible()) continue;
        if (!card->getBoundingBox().containsPoint(touch->getLocation())) continue;
        // Cleared before the call-back, so that a second touch during the hiding animation cannot
        // send another choice.
        IsTouch = false;
        eng::RefPtr<GMLiengPopupOpenCard> keep(this);
        // A copy is called, so the call-back may replace the stored one while it runs, and the
        // reference above keeps the box alive for the lines that follow. The position counts from
        // 0.
        if (ChoiceCallback choice = CallBackOnChoiceCard) choice(card->getIndex(), int(n));
        mTimeBar->stopAllActions();
        GMCommon::createActionHiddenPopup(this, 0.15f);
        return;
    }
}

void GMLiengPopupOpenCard::onBtnCancel()
{
    // Without this the countdown would run on and close the box a second time.
    mTimeBar->stopAllActions();
    GMCommon::createActionHiddenPopup(this, 0.25f);
    IsTouch = false;
}

void GMLiengPopupOpenCard::autoClose()
{
    // Runs as the last step of the bar's own sequence, so there is no countdown left to stop.
    IsTouch = false;
    GMCommon::createActionHiddenPopup(this, 0.25f);
}

/*
 * Builds a seat out of hidden child nodes and switches between three states: free to sit in, open
 * for an invitation, or taken by a player. The avatar frame's visibility decides whether the seat
 * is taken, and mInviteMode separates the two empty states. Sitting down copies a user record into
 * mUser and fills the labels, while reset blanks both again. Host and ready marks follow the
 * record only when refreshStatus is called, so change the record first and call it afterwards. A
 * finished tap is sent to one of three call-backs according to the state.
 */
#include "Classes/tables/GMBaseUser.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

namespace {
constexpr char kPlaceholder[] = "xxx";
}

GMBaseUser* GMBaseUser::create()
{
    auto* seat = new GMBaseUser();
    return eng::autoreleaseIfInitialized(seat, seat->init());
}

void GMBaseUser::showLook(const char* frame)
{
    mLook = frame;
    loadFrameTexture(kKeyPhom, frame);
}

bool GMBaseUser::init()
{
    if (!GMImageViewFrame::init()) return false;
    showLook(kLookSeat);
    // Read after the seat look is loaded, because the avatar frame, ready icon and name plate are
    // placed from this size.
    const eng::Size size = getContentSize();
    const eng::Vec2 centre(size.width / 2, size.height / 2);

    mAvatarFrame = GMImageViewFrame::create(kKeyChat, "bg_avatar_header.png");
    mAvatarFrame->setPosition(centre);
    mAvatarFrame->setVisible(false);
    addChild(mAvatarFrame);
    mAvatar = GMAvartarCircles::create();
    const eng::Size frameSize = mAvatarFrame->getContentSize();
    mAvatar->setPosition(frameSize.width / 2, frameSize.height / 2);
    // The negative order draws the avatar behind its parent frame, so the rim covers its edge. As
    // a child it also disappears whenever the frame is hidden.
    mAvatarFrame->addChild(mAvatar, -1);

    mIconHost = GMDialogParts::sprite(kKeyPhom, "phom_chuban.png");
    mIconHost->setPosition(70, 140);
    mIconHost->setVisible(false);
    addChild(mIconHost);

    mIconReady = GMDialogParts::sprite(kKeyPhom, "phom_ready_1.png");
    mIconReady->setPosition(centre);
    mIconReady->setVisible(false);
    addChild(mIconReady, 3);
    mIconReadyRing = GMDialogParts::sprite(kKeyPhom, "phom_ready_2.png");
    const eng::Size readySize = mIconReady->getContentSize();
    mIconReadyRing->setPosition(readySize.width / 2, readySize.height / 2);
    mIconReady->addChild(mIconReadyRing);

    eng::SpriteFrame* plate = GMImageManager::getInstance()->spriteFrame(kKeyPhom, "phom_bgten.png");
    // Without the frame an empty sprite stands in, so the two labels still have a parent and
    // mNamePlate is not null.
    mNamePlate = plate ? eng::Scale9Sprite::createWithSpriteFrame(plate) : eng::Scale9Sprite::create();
    mNamePlate->setPosition(size.width / 2, 4.28f);
    mNamePlate->setVisible(false);
    addChild(mNamePlate, 4);
    const eng::Size plateSize = mNamePlate->getContentSize();

    mLbName = GMDialogParts::label(kPlaceholder, kFontSystem3MediumNarow, 24);
    mLbName->setPosition(plateSize.width / 2, plateSize.height * 0.75f);
    mLbName->setVisible(false);
    mNamePlate->addChild(mLbName, 6);
    mLbMoney = GMDialogParts::label(kPlaceholder, kFontSystem3Medium, 20);
    mLbMoney->setPosition(plateSize.width / 2, plateSize.height * 0.25f);
    mLbMoney->setTextColor(eng::Color4B(255, 255, 37, 255));
    mLbMoney->setVisible(false);
    mNamePlate->addChild(mLbMoney, 5);

    mTurnTimer = eng::ProgressTimer::create(GMDialogParts::sprite(kKeyPhom, "phom_loading.png"));
    mTurnTimer->setType(eng::ProgressTimer::Type::BAR);
    mTurnTimer->setPercentage(100);
    // With the midpoint at the left and change along x alone, the bar drains horizontally towards
    // its left edge.
    mTurnTimer->setMidpoint(eng::Vec2(0, 0));
    mTurnTimer->setBarChangeRate(eng::Vec2(1, 0));
    mTurnTimer->setPosition(mNamePlate->getPosition());
    mTurnTimer->setVisible(false);
    addChild(mTurnTimer, 5);

    setDisplaySisdown();
    setTouchEnabled(true);
    addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) callbackTouchMe();
    });
    return true;
}

// There is no separate occupied flag: hiding the avatar frame for whatever reason makes taps and
// displayInvite treat the seat as empty.
bool GMBaseUser::isEmptySeat() const { return !mAvatarFrame->isVisible(); }

void GMBaseUser::callbackTouchMe()
{
    // The call-back may replace this seat's call-backs or remove the seat.
    eng::RefPtr<GMBaseUser> keep(this);
    // The call-backs are copied to locals before the call, so replacing a member does not destroy
    // the function being run. In invite mode a missing invite call-back does not fall through to
    // sitting down.
    if (isEmptySeat()) {
        if (mInviteMode) {
            if (SeatCallback invite = mCallBackOnInvite) invite(this);
        } else if (std::function<void()> sitDown = mCallBackOnSitdown) {
            sitDown();
        }
    } else if (SeatCallback info = mCallBackOnInfo) {
        info(this);
    }
    GMAudio::getInstance()->clickUserInGame();
}

std::string GMBaseUser::displayName(const GMUserData& user)
{
    // The size counts bytes, so accented UTF-8 letters weigh more than one. "Lan" (3 bytes) with
    // id 1234 becomes "rc" and the id, while a six-byte name is kept, as is a short one whose id
    // is not positive.
    if (user.name.size() <= kShortName && user.userId > 0) return "rc" + GMCommon::doubleToStr(user.userId);
    return user.name;
}

void GMBaseUser::onUserSitdownSuccess(const GMUserData& user)
{
    showLook(kLookSeat);
    setName(displayName(user));
    setMoney(user.money);
    // The record is stored after setName, which is virtual, so an override still sees the previous
    // record in mUser.
    mUser = user;
    mAvatarFrame->setVisible(true);
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // For the local player the avatar comes from the session data and replaces the one in the
    // stored copy.
    if (user.userId == me.mUserID) mUser.avatar = me.mAvatar;
    mAvatar->setAvartarByServerIndex(mUser.avatar);
}

void GMBaseUser::setDisplaySisdown()
{
    showLook(kLookSitDown);
    mInviteMode = false;
}

void GMBaseUser::displayInvite()
{
    if (!isEmptySeat()) return;
    showLook(kLookInvite);
    mInviteMode = true;
}

void GMBaseUser::setName(const std::string& name)
{
    // An empty name leaves the old text and visibility alone. The plate is the parent of both
    // labels and is turned on here, so the money stays unseen until a name has been set.
    if (!mLbName || !mNamePlate || name.empty()) return;
    mLbName->setString(GMCommon::cutString(name, kNameLength));
    mLbName->setVisible(true);
    mNamePlate->setVisible(true);
}

void GMBaseUser::setMoney(double money)
{
    mLbMoney->setString(GMCommon::convertMoney(money));
    mLbMoney->setVisible(true);
}

void GMBaseUser::refreshMoney() { setMoney(mUser.money); }

void GMBaseUser::stopReadyRing() { mIconReadyRing->stopAllActions(); }

void GMBaseUser::refreshStatus()
{
    // Host wins over ready: a record with both flags loses its ready flag here.
    if (mUser.host) {
        mUser.ready = false;
        mIconHost->setVisible(true);
        mIconReady->setVisible(false);
        stopReadyRing();
    } else if (mUser.ready) {
        mIconHost->setVisible(false);
        mIconReady->setVisible(true);
        // Stopping first keeps repeated refreshes from stacking rotations; the ring then restarts
        // at 0 and takes four seconds for a full turn.
        stopReadyRing();
        mIconReadyRing->setRotation(0);
        mIconReadyRing->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::RotateTo::create(2.0f, 180.0f), eng::RotateTo::create(2.0f, 360.0f))));
    } else {
        mIconHost->setVisible(false);
        mIconReady->setVisible(false);
        stopReadyRing();
    }
}

void GMBaseUser::turnMe(float seconds)
{
    // An earlier countdown would otherwise keep driving the same bar. At zero the bar remains
    // visible until nextTURN hides it.
    mTurnTimer->stopAllActions();
    mTurnTimer->setVisible(true);
    mTurnTimer->setPercentage(100);
    mTurnTimer->runAction(eng::ProgressFromTo::create(seconds, 100, 0));
}

void GMBaseUser::nextTURN()
{
    mTurnTimer->stopAllActions();
    mTurnTimer->setVisible(false);
}

void GMBaseUser::reset()
{
    // Clears the player but keeps the call-backs, the index and the current background;
    // setDisplaySisdown or displayInvite chooses the next look.
    mUser = GMUserData();
    mInviteMode = false;
    nextTURN();
    for (eng::Label* label : {mLbName, mLbMoney}) {
        label->setString(kPlaceholder);
        label->setVisible(false);
    }
    mAvatar->resetAvartar();
    mAvatarFrame->setVisible(false);
    mIconHost->setVisible(false);
    mIconReady->setVisible(false);
    stopReadyRing();
    mNamePlate->setVisible(false);
}

void GMBaseUser::onUserStandUp()
{
    eng::RefPtr<GMBaseUser> keep(this);
    // The seat is emptied before the call-back, which therefore finds a blank record and must not
    // expect the leaving player's data there.
    reset();
    if (SeatCallback standUp = mCallBackOnStandup) standUp(this);
}

void GMBaseUser::resetCardEndGame()
{
    // Touches the record alone; the player stays seated and no mark or label is redrawn.
    mUser.waiting = true;
    mUser.inDeal = false;
    mUser.gameFlag2 = false;
}

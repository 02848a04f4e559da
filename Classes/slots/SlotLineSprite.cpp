/*
 * Draws one payline as a numbered badge plus a chain of stretched pictures. The initWithData
 * variants differ only in the style they pass to build, which creates the pieces inside a
 * separate, hidden drawing node. showLineByTime reveals that node and hides it again after a
 * delay; stopAllShow ends this early. setPositionIndex has to come before build, since the badge
 * position shapes the segments.
 */
#include "Classes/slots/SlotLineSprite.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/slots/GMSlotConstants.h"
#include "Classes/slots/SlotLineGroup.h"
#include "Classes/slots/SlotReelRules.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/text/Label.h"

#include <cstdio>

namespace {

// The format must hold exactly one integer placeholder. A result longer than 95 characters is cut
// off.
std::string formatted(const char* format, int value)
{
    char name[96];
    std::snprintf(name, sizeof name, format, value);
    return name;
}

}  // namespace

SlotLineSprite* SlotLineSprite::create()
{
    auto* sprite = new SlotLineSprite();
    return eng::autoreleaseIfInitialized(sprite, sprite->init());
}

bool SlotLineSprite::init()
{
    if (!eng::Node::init()) return false;
    mBadge = GMButtonFrame::create();
    // Without a badge init fails, so the other methods use mBadge unchecked.
    if (!mBadge) return false;
    mBadge->addClickEventListener([this](eng::Ref*) { onBadgeTapped(); });
    addChild(mBadge, 10);
    // Hidden until setPositionIndex, or the group for a line without a badge place, makes it
    // visible.
    setVisible(false);
    return true;
}

void SlotLineSprite::setPositionIndex(const eng::Vec2& point, bool left)
{
    mBadgeLeft = left;
    mPlaced = true;
    setVisible(true);
    mBadge->setPosition(point);
}

void SlotLineSprite::setNumberOnTop(bool onTop)
{
    mNumberOnTop = onTop;
    // From here on the badge appears only together with the drawing, in showLineByTime.
    if (!onTop) mBadge->setVisible(false);
}

void SlotLineSprite::initWithData(const SlotLineData& line)
{
    build(line, {kKeyLanQuePhuong, "tamgioi_line_numb_%d.png", 3, "tamgioi_line_numb_x%d.png", 5, 50, 22, 30, true});
}

void SlotLineSprite::initWithDataTienGioi(const SlotLineData& line)
{
    build(line, {kKeyLanQuePhuong, "tamgioi_line_numb_%d.png", 3, "tamgioi_line_numb_x%d.png", 5, 50, 22, 30, true});
}

void SlotLineSprite::initWithDataNongTrai(const SlotLineData& line)
{
    build(line, {kPathNongTrai, "nongtrai_line_l%d.png", 4, "nongtrai_line_numb%d.png", 4, 32, 16, 9, false});
}

void SlotLineSprite::initWithDataThanQuay(const SlotLineData& line)
{
    build(line, {kPathThanQuay, "tamgioi_line_numb_%d.png", 3, "tamgioi_line_numb_x%d.png", 5, 50, 22, 30, false});
}

void SlotLineSprite::build(const SlotLineData& line, const Style& style)
{
    mIndexLine = line.id;
    if (!mDrawing) {
        mDrawing = eng::Node::create();
        mDrawing->setVisible(false);
        // The drawing goes into the group, one level below this sprite. As the group's sprites
        // share a level, no line covers the badge of another. Without a group the parent takes it,
        // and failing that the sprite itself.
        if (eng::Node* layer = mLineGroup ? static_cast<eng::Node*>(mLineGroup) : getParent())
            layer->addChild(mDrawing, getLocalZOrder() - 1);
        else
            addChild(mDrawing, -1);
    }
    // The empty line has id -1, and a negative remainder would ask for a picture with a minus
    // sign. The modulus makes lines share pictures: with 3, ids 0, 3 and 6 look alike.
    const int id = line.id < 0 ? 0 : line.id;
    // Keeps the size set below in force instead of the picture's own.
    mBadge->ignoreContentAdaptWithSize(false);
    mBadge->loadFrameTextureNormal(style.key, formatted(style.badgeFormat, id % style.badgeMod));
    mBadge->setContentSize(eng::Size(style.badgeSize, style.badgeSize));
    if (eng::Label* number = eng::Label::createWithTTF(std::to_string(line.id + 1), kFontSystem3Bold, style.numberSize)) {
        number->setPosition(eng::Vec2(style.badgeSize / 2, style.badgeSize / 2));
        mBadge->addChild(number);
    }
    // A line without a place keeps its drawing but never shows a badge.
    if (!mPlaced) mBadge->setVisible(false);

    const float w = mLineGroup ? mLineGroup->getWItem() : 0;
    const float h = mLineGroup ? mLineGroup->getHItem() : 0;
    // The badge position is in this sprite's space and the pieces are in the group's, so the two
    // match only while the sprite stays at the group's origin.
    const eng::Vec2 badge = mBadge->getPosition();
    const std::string segment = formatted(style.segmentFormat, id % style.segmentMod);
    for (const SlotReelRules::Segment& s : SlotReelRules::segments(line, mPlaced ? &badge : nullptr, mBadgeLeft, w, h))
        drawLine(style.key, segment, s.from, s.to, style.lineWidth);
    // Done last, because it may hide the badge that was just set up.
    if (!style.numberOnTop) setNumberOnTop(false);
}

void SlotLineSprite::drawLine(const std::string& key, const std::string& picture, const eng::Vec2& from,
                              const eng::Vec2& to, float width)
{
    GMImageViewFrame* piece = GMImageViewFrame::create(key, picture);
    if (!piece) return;
    piece->setScale9Enabled(true);
    // The anchor at the middle of the lower edge makes the piece turn about `from` and reach to
    // `to`. Its height is the distance: from (0, 0) to (30, 40) it is 50 long.
    piece->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    piece->setPosition(from);
    piece->setContentSize(eng::Size(width, from.distance(to)));
    piece->setVisible(true);
    piece->setRotation(GMCommon::getAngle(to, from));
    mDrawing->addChild(piece);
}

void SlotLineSprite::showLineByTime(float t)
{
    if (!mDrawing) return;
    // Drops the timer of an earlier showing, which would otherwise hide the line before the new
    // time is up.
    mDrawing->stopAllActions();
    mDrawing->setVisible(true);
    // A badge that isn't permanently shown comes and goes with the drawing, provided it was given
    // a place.
    if (!mNumberOnTop && mPlaced) mBadge->setVisible(true);
    mDrawing->runAction(eng::Sequence::create(eng::DelayTime::create(t), eng::CallFunc::create([this] {
                                                  mDrawing->setVisible(false);
                                                  if (!mNumberOnTop) mBadge->setVisible(false);
                                              })));
}

void SlotLineSprite::stopAllShow()
{
    if (!mDrawing) return;
    // Stopping the actions also cancels the pending hide callback, so its work is done by hand
    // here.
    mDrawing->stopAllActions();
    mDrawing->setVisible(false);
    if (!mNumberOnTop) mBadge->setVisible(false);
}

void SlotLineSprite::onBadgeTapped()
{
    // A tap while the line is showing is ignored, so it neither restarts nor lengthens the time.
    if (mDrawing && !mDrawing->isVisible()) showLineByTime(2.0f);
}

#include "Classes/screens/GMItemMoveFrame.h"

#include "engine/actions/MoveTo.h"
#include "engine/events/Touch.h"

#include <algorithm>

GMItemMoveFrame* GMItemMoveFrame::create(const std::string& sheetKey, const std::string& frameName)
{
    GMItemMoveFrame* button = createButton<GMItemMoveFrame>(sheetKey, frameName, sheetKey, frameName);
    if (button) button->setEnableSound(false);  // the launcher plays its own sounds
    return button;
}

bool GMItemMoveFrame::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    mMoving = false;
    return GMButtonFrame::onTouchBegan(touch, event);
}

void GMItemMoveFrame::onTouchMoved(eng::Touch* touch, eng::Event* event)
{
    if (mCanMove && getParent()) {
        // The delta in the parent's space, so the button stays under the finger on a scaled holder.
        eng::Node* parent = getParent();
        eng::Vec2 delta = parent->convertToNodeSpace(touch->getLocation()) -
                          parent->convertToNodeSpace(touch->getLocation() - touch->getDelta());
        setPosition(getPosition() + delta);
        if (touch->getLocation().distance(touch->getStartLocation()) > kDragThreshold) mMoving = true;
    }
    GMButtonFrame::onTouchMoved(touch, event);
}

void GMItemMoveFrame::onTouchEnded(eng::Touch* touch, eng::Event* event)
{
    if (mCanMove) clampIntoScreen();
    GMButtonFrame::onTouchEnded(touch, event);
}

void GMItemMoveFrame::clampIntoScreen()
{
    eng::Node* parent = getParent();
    if (!parent) return;
    const float scale = parent->getScale();
    eng::Vec2 centre = convertToWorldSpace(eng::Vec2::ZERO) +
                       eng::Vec2(getContentSize().width * 0.5f * scale, getContentSize().height * 0.5f * scale);
    eng::Vec2 clamped(std::clamp(centre.x, kMinX, kMaxX), std::clamp(centre.y, kMinY, kMaxY));
    if (clamped == centre) return;
    // The button's anchor is its centre, so its position is the clamped centre in parent space.
    stopActionByTag(kTagGlide);
    eng::Action* glide = eng::MoveTo::create(kGlideTime, parent->convertToNodeSpace(clamped));
    glide->setTag(kTagGlide);
    runAction(glide);
}

/*
 * Lays out coloured labels in one container and scrolls that container leftwards over a clipped
 * background. initWithSpriteBG must come first, since it creates the container; without one, both
 * run methods return early. Each run clears the previous content, places its labels from x = 0 and
 * hands the total width to scroll. The labels never move by themselves, only the container does.
 */
#include "Classes/core/GMClippingText.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

std::vector<GMClippingTextData> GMClippingText::mVecData;
std::vector<GMClippingTextData> GMClippingText::mVecDataBauCua;

namespace {

constexpr float kStencilThreshold = 0.01f;

}  // namespace

GMClippingText* GMClippingText::create()
{
    auto* banner = new GMClippingText();
    return eng::autoreleaseIfInitialized(banner, banner->init());
}

void GMClippingText::initWithSpriteBG(eng::Sprite* sprite)
{
    if (!sprite) return;
    mBackground = sprite;
    setStencil(sprite);
    setAlphaThreshold(kStencilThreshold);
    mBannerSize = sprite->getContentSize();
    setContentSize(mBannerSize);
    addChild(sprite, 1);
    mContainer = eng::Node::create();
    addChild(mContainer.get(), 2);
}

void GMClippingText::setOpacity(uint8_t opacity)
{
    if (mBackground) mBackground->setOpacity(opacity);
}

void GMClippingText::clearContainer()
{
    // The container is reused, so an old endless scroll would otherwise go on beside the new one.
    // There is no null check here: both callers make it first.
    mContainer->stopAllActions();
    mContainer->removeAllChildren();
}

eng::Label* GMClippingText::addLabel(const std::string& text, float x, uint8_t r, uint8_t g, uint8_t b)
{
    eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Medium, kFontSize);
    if (!label) return nullptr;  // the font is missing; the loader has logged it
    // Anchored at the middle of its left edge, so x is where the text begins and adding a label's
    // width gives the next free position.
    label->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    label->setPosition(x, 0.0f);
    label->setTextColor(eng::Color4B(r, g, b, 255));
    mContainer->addChild(label);
    return label;
}

void GMClippingText::runWithData(const std::vector<GMClippingTextData>& items)
{
    if (!mContainer) return;
    clearContainer();
    struct Colour
    {
        uint8_t r, g, b;
    };
    static constexpr Colour kColours[4] = {{227, 137, 61}, {194, 0, 250}, {181, 126, 252}, {255, 0, 68}};
    float x = 0.0f;
    for (const GMClippingTextData& item : items) {
        const std::string* texts[4] = {&item.mText1, &item.mText2, &item.mText3, &item.mText4};
        bool shown = false;
        for (int i = 0; i < 4; ++i) {
            // An empty text takes no room, but the colours go by field: an item with only its
            // third text still shows it in the third colour.
            if (texts[i]->empty()) continue;
            eng::Label* label = addLabel(*texts[i], x, kColours[i].r, kColours[i].g, kColours[i].b);
            if (!label) continue;
            x += label->getContentSize().width + kTextGap;
            shown = true;
        }
        // Labels 50 and 30 wide start at 0 and 58; x is then 96, and the item gap puts the next
        // item at 112.
        if (shown) x += kItemGap;
    }
    scroll(x);
}

void GMClippingText::runWithText(const std::string& text)
{
    if (!mContainer) return;
    clearContainer();
    float width = 0.0f;
    if (eng::Label* label = addLabel(text, 0.0f, 69, 178, 186)) {
        GMCommon::autoScaleNode(label);
        width = label->getContentSize().width;
    }
    scroll(width);
}

void GMClippingText::scroll(float totalWidth)
{
    const float w = mBannerSize.width;
    const eng::Vec2 start(w / 2.0f, 0.0f);
    mContainer->setPosition(start);
    // The distance is the text plus one banner width, which keeps the speed the same for any
    // length. With a banner of 400 and text of 600, the container goes from 200 to -800 in 10
    // seconds, jumps back and rests before the next pass.
    auto* pass = eng::Sequence::create(eng::MoveTo::create((totalWidth + w) / kSpeed, eng::Vec2(-w / 2.0f - totalWidth, 0.0f)),
                                       eng::Place::create(start), eng::DelayTime::create(kRestSeconds));
    mContainer->runAction(eng::RepeatForever::create(pass));
}

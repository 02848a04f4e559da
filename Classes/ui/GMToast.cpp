/*
 * Builds a panel with a label over it, small and transparent at first. show fits the panel to the
 * text and starts one sequence: pop in, wait, remove. The toast is meant for a single show, since
 * the sequence ends by taking it off its parent.
 */
#include "Classes/ui/GMToast.h"

#include <algorithm>

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMTextCleaner.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

GMToast* GMToast::create()
{
    auto* toast = new GMToast();
    return eng::autoreleaseIfInitialized(toast, toast->init());
}

bool GMToast::init()
{
    if (!eng::Node::init()) return false;
    // The fade runs on the toast node; without the cascade it would not reach the panel and the
    // label.
    setCascadeOpacityEnabled(true);

    eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(kKeyRes, "toast.png");
    // A missing picture leaves an empty panel and the text still shows.
    mPanel = frame ? eng::Scale9Sprite::createWithSpriteFrame(frame) : eng::Scale9Sprite::create();
    mLabel = eng::Label::createWithTTF("", kFontSystem3Medium, 34);
    if (!mPanel || !mLabel) return false;
    mLabel->setHorizontalAlignment(eng::TextHAlignment::CENTER);
    mLabel->setPosition(0, 0);
    mLabel->setTextColor(eng::Color4B(255, 237, 154, 255));

    addChild(mPanel);
    addChild(mLabel);
    mPanel->setOpacity(230);
    setScale(0.2f);
    setOpacity(0);
    return true;
}

void GMToast::show(const std::string& text, float seconds, bool scaleToDevice)
{
    // Toasts carry the server's refusal texts as they come.
    mLabel->setString(GMTextCleaner::cutServerText(text));
    // Read after setString, because the size depends on the new text. A label of 200 by 40 gets a
    // panel of 260 by 70, which is 30 at each side and 15 above and below.
    const eng::Size& textSize = mLabel->getContentSize();
    mPanel->setContentSize(eng::Size(textSize.width + 60.0f, textSize.height + 30.0f));

    // 0.2 becomes 1 and 60 becomes 10. The pop-in time is added to this, so a toast stays 10.15
    // seconds at the longest.
    seconds = std::clamp(seconds, kMinSeconds, kMaxSeconds);
    auto [scaleX, scaleY] = scaleToDevice ? GMCommon::getScaleSmoothly(1.0f) : std::pair<float, float>(1.0f, 1.0f);

    runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(kPopSeconds, scaleX, scaleY), eng::FadeIn::create(kPopSeconds)),
        eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
}

/*
 * Shows a chat message over a point of a parent node as either a pulsing picture or a text bubble.
 * init builds the bubble and label hidden and the node tiny; show then attaches it, reveals what
 * the message needs and starts the action that ends in its removal. A toast is therefore meant for
 * one show.
 */
#include "Classes/tables/GMChatToast.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

GMChatToast* GMChatToast::create()
{
    auto* toast = new GMChatToast();
    return eng::autoreleaseIfInitialized(toast, toast->init());
}

bool GMChatToast::init()
{
    if (!eng::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_text.png");
    // A missing picture gives an empty bubble, so the calls below need no null check.
    mBubble = frame ? eng::Scale9Sprite::createWithSpriteFrame(frame) : eng::Scale9Sprite::create();
    mBubble->setVisible(false);
    mBubble->setOpacity(230);
    mLabel = GMDialogParts::label("", kFontSystem3Medium, 28);
    mLabel->setHorizontalAlignment(eng::TextHAlignment::CENTER);
    mLabel->setVisible(false);
    mLabel->setTextColor(eng::Color4B(255, 237, 156, 255));
    addChild(mBubble);
    addChild(mLabel);
    setScale(0.1f);
    return true;
}

int GMChatToast::emoticonOf(const std::string& text)
{
    const std::vector<std::string> codes = GMCommon::getEmotionDesc();
    // The whole text must equal a code. The first code gives 1, which leaves 0 free for plain
    // text.
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == text) return static_cast<int>(i) + 1;
    return 0;
}

void GMChatToast::show(eng::Node* parent, const eng::Vec2& point, const std::string& text)
{
    if (!parent) return;
    // Goes before setName and addChild, so the search by name finds the earlier toast and not this
    // one.
    parent->removeChildByName(kName);
    setName(kName);
    parent->addChild(this, kZOrder);
    setPosition(point);

    mEmoticon = emoticonOf(text);
    if (mEmoticon > 0) {
        eng::Sprite* picture = GMDialogParts::sprite(kKeyChat, "chat_emo" + std::to_string(mEmoticon) + ".png");
        addChild(picture);
        // One pulse takes 0.4 s and repeats until the toast is removed.
        picture->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.2f, 1.0f))));
    } else {
        mLabel->setString(GMTextCleaner::cutChatLine(text));
        mLabel->setVisible(true);
        mBubble->setVisible(true);
        // Measured after the text is set: a 200 x 30 label gets a 240 x 50 bubble.
        const eng::Size size = mLabel->getContentSize();
        mBubble->setContentSize(eng::Size(size.width + 40, size.height + 20));
        // A bubble near a screen edge leans towards the middle.
        const float width = eng::Director::getInstance()->getVisibleSize().width;
        // With width 1000 and a 200 wide label, x = 100 shifts it by 200 x (0.5 - 0.1) = 80 to the
        // right, and x = 900 by 80 to the left.
        const eng::Vec2 lean(size.width * (0.5f - point.x / (width > 0 ? width : 1.0f)), 0);
        mBubble->setPosition(lean);
        mLabel->setPosition(lean);
    }
    auto [scaleX, scaleY] = GMCommon::getScaleSmoothly(1.0f);
    runAction(eng::Sequence::create(eng::ScaleTo::create(kPopSeconds, scaleX, scaleY),
                                    eng::DelayTime::create(kShowSeconds), eng::RemoveSelf::create()));
}

/*
 * Builds and wires the small nodes that dialogs and waiting screens share. The functions keep no
 * state of their own: they create nodes or work on the ones passed in, and take their frames from
 * GMImageManager. A full-screen wait is put together by addCentredSpinner, which darkens the
 * layout, centres a holder in it and hangs the spinner there; spin then starts the turning, and
 * addMessagePanel can place a text below it in the same holder.
 */
#include "Classes/ui/GMDialogParts.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Measured from the holder's origin with y pointing up, so a holder at the centre of the screen
// shows the panel 150 units below the centre.
constexpr float kPanelY = -150.0f;

}  // namespace

eng::Sprite* GMDialogParts::sprite(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::Sprite* made = GMImageManager::getInstance()->sprite(sheetKey, frameName)) return made;
    return eng::Sprite::create();
}

eng::Label* GMDialogParts::label(const std::string& text, const std::string& fontFile, float fontSize)
{
    if (eng::Label* made = eng::Label::createWithTTF(text, fontFile, fontSize)) return made;
    eng::Label* bare = eng::Label::create();
    bare->setString(text);
    return bare;
}

void GMDialogParts::onPress(eng::ui::Widget* button, std::function<void()> onEnded)
{
    onPress(button, button, 1.0f, 1.05f, std::move(onEnded));
}

void GMDialogParts::onPress(eng::ui::Widget* button, eng::Node* scaled, float normal, float pressed,
                            std::function<void()> onEnded)
{
    if (!button || !scaled) return;
    // The listener keeps button and scaled as plain pointers, so scaled has to live as long as
    // button can still receive touches.
    button->addTouchEventListener([button, scaled, normal, pressed, onEnded = std::move(onEnded)](
                                      eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::ENDED) {
            scaled->setScale(type == eng::ui::Widget::TouchEventType::BEGAN ? pressed : normal);
            return;
        }
        // The call-back may remove the dialog and with it this button and this listener.
        eng::RefPtr<eng::ui::Widget> keep(button);
        // Back to rest before the call-back runs: keep holds only the button, so scaled may be
        // gone once onEnded returns.
        scaled->setScale(normal);
        if (onEnded) onEnded();
    });
}

void GMDialogParts::makeBackdrop(eng::ui::Layout* layout, uint8_t opacity)
{
    layout->setContentSize(eng::Director::getInstance()->getVisibleSize());
    layout->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(eng::Color3B::BLACK);
    layout->setBackGroundColorOpacity(opacity);
    layout->setPosition(0, 0);
    layout->setTouchEnabled(true);
}

eng::Node* GMDialogParts::addCentredSpinner(eng::ui::Layout* wait, eng::RefPtr<eng::Sprite>& spinner)
{
    // Has to come first, because it gives the layout the size that is halved below: 1280 x 720
    // puts the holder at (640, 360).
    makeBackdrop(wait, 150);
    const eng::Size size = wait->getContentSize();
    eng::Node* holder = eng::Node::create();
    holder->setPosition(size.width / 2, size.height / 2);
    wait->addChild(holder);
    spinner = createSpinner();
    holder->addChild(spinner.get());
    return holder;
}

eng::Sprite* GMDialogParts::createSpinner()
{
    // The loading screen builds its waits before it has loaded any sheet: that is not a missing
    // frame, so it is not looked up (and not reported as missing).
    if (!GMImageManager::getInstance()->plistLoaded(kPathRes)) return eng::Sprite::create();
    return sprite(kKeyRes, "waiting.png");
}

void GMDialogParts::spin(eng::Node* spinner)
{
    if (!spinner) return;
    // Without this a second call would leave two endless rotations on the same node.
    spinner->stopAllActions();
    // One round is two half turns of a second each, so 360 degrees take two seconds.
    spinner->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateBy::create(1.0f, 180.0f), eng::RotateBy::create(1.0f, 180.0f))));
}

void GMDialogParts::addMessagePanel(eng::Node* holder, const std::string& textKey)
{
    eng::Label* label = eng::Label::createWithTTF(GMCommon::getInstance()->getStringforKey(textKey),
                                                  kFontSystem3Medium, 34, eng::Size::ZERO, eng::TextHAlignment::CENTER,
                                                  eng::TextVAlignment::CENTER);
    GMImageManager* images = GMImageManager::getInstance();
    eng::SpriteFrame* frame = images->plistLoaded(kPathRes) ? images->spriteFrame(kKeyRes, "toast.png") : nullptr;
    eng::Scale9Sprite* panel = frame ? eng::Scale9Sprite::createWithSpriteFrame(frame) : eng::Scale9Sprite::create();
    if (panel) {
        panel->setOpacity(220);
        panel->setPosition(0, kPanelY);
        if (label) {
            const eng::Size text = label->getContentSize();
            // A text of 200 x 40 gives a panel of 260 x 70, which leaves 30 at each side and 15
            // above and below.
            panel->setContentSize(eng::Size(text.width + 60, text.height + 30));
        }
        // Added before the label, so that the text is drawn over the panel and not hidden by it.
        holder->addChild(panel);
    }
    if (label) {
        label->setName("wait_message");
        label->setPosition(0, kPanelY);
        holder->addChild(label);
    }
}

/*
 * Builds one-line edit boxes, either bare or placed on a background. createBox sets the font,
 * limit and keyboard; add makes the background first, measures it and then asks createBox for a
 * box to fit. The background becomes the box's parent, so moving or removing it takes the box
 * along.
 */
#include "Classes/ui/GMInputRow.h"

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/EditBox.h"

eng::ui::EditBox* GMInputRow::createBox(const eng::Size& size, float fontSize, int maxLength,
                                        const std::string& placeholder, eng::ui::EditBoxDelegate* delegate)
{
    eng::ui::EditBox* box =
        eng::ui::EditBox::create(size, GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_inbox_content.png"));
    if (!box) return nullptr;
    box->setFont(kFontSystem3Medium, fontSize);
    box->setFontColor(eng::Color3B::WHITE);
    box->setPlaceHolder(placeholder);
    box->setPlaceholderFont(kFontSystem3Medium, fontSize);
    box->setMaxLength(maxLength);
    box->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
    box->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
    // The delegate goes in as a plain pointer, and nothing here takes ownership of it.
    box->setDelegate(delegate);
    return box;
}

eng::ui::EditBox* GMInputRow::add(eng::Node* parent, const std::string& sheetKey, const std::string& frame, float x,
                                  float y, float inset, float fontSize, int maxLength, const std::string& placeholder,
                                  eng::ui::EditBoxDelegate* delegate, const eng::Size& size)
{
    eng::SpriteFrame* picture = GMImageManager::getInstance()->spriteFrame(sheetKey, frame);
    // Without its sheet the row still exists, so the box on it does too.
    eng::Scale9Sprite* background =
        picture ? eng::Scale9Sprite::createWithSpriteFrame(picture) : eng::Scale9Sprite::create();
    if (!background) return nullptr;
    // Both sides must be positive: a size of (300, 0) is ignored and the background keeps its own
    // size.
    if (size.width > 0 && size.height > 0) background->setContentSize(size);
    background->setPosition(x, y);
    parent->addChild(background);
    // Read back after the optional resize, so it holds for both cases. A 400 by 60 background with
    // inset 20 gives a 380 by 60 box centred at (200, 30).
    const eng::Size shown = background->getContentSize();
    eng::ui::EditBox* box =
        createBox(eng::Size(shown.width - inset, shown.height), fontSize, maxLength, placeholder, delegate);
    if (!box) return nullptr;
    box->setPosition(shown.width / 2, shown.height / 2);
    background->addChild(box);
    return box;
}

/*
 * Stateless helpers that give the money pages one look and one way of reading amounts. The
 * builders create a widget, attach it to the given parent, which must exist, and mostly return it
 * so that the page can update it later. Texts are looked up through the GMCommon singleton.
 */
#include "Classes/account/GMRevedozPageParts.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/screens/GMLoginInput.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include <cstdint>
#include <limits>

std::optional<int> GMRevedozPageParts::typedAmount(const std::string& text)
{
    // Ten characters are enough for the largest accepted value, and the cap keeps the 64-bit sum
    // below from overflowing. Leading zeros count towards the length.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Ten digits can still exceed the 32-bit range: "3000000000" passes the length check and is
    // refused here, while "2147483647" is accepted. Without this test the cast would change the
    // value.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::string GMRevedozPageParts::balanceText(double money)
{
    // The limit comes to 100,000,000,000, written as a double because it does not fit a 32-bit
    // integer.
    return moneyText(money, 99999999999.0 + 1);
}

std::string GMRevedozPageParts::cash(const std::string& key) { return GMCommon::getInstance()->getRevedozForKey(key); }

std::string GMRevedozPageParts::general(const std::string& key)
{
    return GMCommon::getInstance()->getStringforKey(key);
}

eng::Label* GMRevedozPageParts::caption(eng::Node* parent, const std::string& text, float size, float x, float y)
{
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Medium, size);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(eng::Color4B::WHITE);
    parent->addChild(label);
    return label;
}

eng::Label* GMRevedozPageParts::balance(eng::Node* parent, float size, float x, float y)
{
    eng::Label* label = GMDialogParts::label("", kFontSystem3Bold, size);
    // The right end stays fixed, so a balance that gains digits extends to the left.
    label->setAnchorPoint(eng::Vec2(1, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(eng::Color4B::YELLOW);
    label->enableOutline(eng::Color4B(55, 5, 120, 255), 2);
    parent->addChild(label);
    return label;
}

void GMRevedozPageParts::moneyIcon(eng::Node* parent, float x, float y)
{
    eng::Sprite* icon = GMDialogParts::sprite(kKeyGameData, "data_money1.png");
    icon->setScale(0.65f);
    icon->setPosition(x, y);
    parent->addChild(icon);
}

eng::ui::EditBox* GMRevedozPageParts::input(eng::Node* parent, float width, float x, float y,
                                            const std::string& placeholder, int maxLength, bool digits,
                                            eng::ui::EditBoxDelegate* delegate)
{
    eng::ui::EditBox* box = GMLoginInput::addRow(parent, kKeyRes, "res_bg_input_new2.png", x, y, 30, 24, maxLength,
                                                 placeholder, delegate, eng::Size(width, 75));
    // The numeric mode only suits the keyboard to the field; the text still has to go through
    // typedAmount before it is used as a number.
    if (box && digits) box->setInputMode(eng::ui::EditBox::InputMode::NUMERIC);
    return box;
}

GMButtonFrameWithLabel* GMRevedozPageParts::button(eng::Node* parent, int style, const std::string& title, float x,
                                                   float y, std::function<void()> action)
{
    GMButtonFrameWithLabel* button = GMButtonUtils::getInstance()->createWithTitle2(style, title);
    // On failure nothing has been attached and the action is dropped, so callers must expect null.
    if (!button) return nullptr;
    button->setPosition(eng::Vec2(x, y));
    parent->addChild(button);
    GMDialogParts::onPress(button, std::move(action));
    return button;
}

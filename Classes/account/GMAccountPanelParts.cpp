/*
 * Makes the widgets the account panels share and converts amounts between typed text, server
 * doubles and display text. Each builder attaches its widget to the given parent, which must not
 * be null, before returning it, so the caller gets a pointer for later updates and not a widget to
 * add again. The builders for tabs, input boxes and titled buttons can return null, which callers
 * have to check. The larger pieces reuse the smaller ones, so a change to addLeftLabel also
 * reaches the warning plate and the balance rows.
 */
#include "Classes/account/GMAccountPanelParts.h"

#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMMoneyText.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMInputRow.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include <cstdint>
#include <limits>

std::string GMAccountPanelParts::cash(const std::string& key) { return GMCommon::getInstance()->getRevedozForKey(key); }

std::string GMAccountPanelParts::general(const std::string& key)
{
    return GMCommon::getInstance()->getStringforKey(key);
}

std::optional<int> GMAccountPanelParts::typedAmount(const std::string& text)
{
    // Ten digits are at most 9,999,999,999, so the 64-bit sum below cannot overflow. The length
    // counts leading zeros too: "0000000012" gives 12, but one more zero in front is refused.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // "2147483647" passes and "2147483648" is refused here. Zero is accepted, so a minimum amount
    // is the caller's to enforce.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// The limit comes to 100,000,000,000, which a double holds exactly.
std::string GMAccountPanelParts::balanceText(double money) { return moneyText(money, 99999999999.0 + 1); }

int GMAccountPanelParts::toInt(double amount)
{
    // The comparisons are negated so that NaN, which fails every comparison, returns the lowest
    // int here. Casting NaN or an out-of-range double to int is undefined, so both ends must be
    // handled before the cast. For example, 3,000,000,000 becomes 2,147,483,647, while -2.9 is cut
    // towards zero to -2.
    if (!(amount > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(amount < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(amount);
}

GMTabUser3Vostral* GMAccountPanelParts::addTab(eng::Node* parent, int index, const std::string& title,
                                               const eng::Vec2& position,
                                               std::function<void(GMTabUser3Vostral*)> onClick)
{
    GMTabUser3Vostral* tab = GMTabUser3Vostral::create();
    if (!tab) return nullptr;
    tab->setIndex(index);
    tab->setTitle(title);
    tab->setPosition(position);
    // The tab holds this listener itself, so the plain pointer stays valid whenever it runs, and a
    // retained one would keep the tab alive for good. An empty onClick leaves a tab that ignores
    // touches.
    tab->addTouchEventListener([tab, onClick = std::move(onClick)](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED && onClick) onClick(tab);
    });
    parent->addChild(tab, 1);
    return tab;
}

eng::Label* GMAccountPanelParts::addLeftLabel(eng::Node* parent, const std::string& text, float fontSize,
                                              const eng::Vec2& position)
{
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Medium, fontSize);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(position);
    label->setTextColor(eng::Color4B::WHITE);
    parent->addChild(label);
    return label;
}

eng::Label* GMAccountPanelParts::addBalance(eng::Node* parent, float fontSize, const eng::Vec2& position)
{
    eng::Label* label = GMDialogParts::label("", kFontSystem3Bold, fontSize);
    // Anchored at its right edge, so a growing balance extends to the left and its end stays put.
    label->setAnchorPoint(eng::Vec2(1, 0.5f));
    label->setPosition(position);
    label->setTextColor(eng::Color4B::YELLOW);
    label->enableOutline(eng::Color4B(55, 5, 120, 255), 2);
    parent->addChild(label);
    return label;
}

void GMAccountPanelParts::addMoneyIcon(eng::Node* parent, const eng::Vec2& position)
{
    eng::Sprite* icon = GMDialogParts::sprite(kKeyGameData, "data_money1.png");
    icon->setScale(0.65f);
    icon->setPosition(position);
    parent->addChild(icon);
}

eng::ui::EditBox* GMAccountPanelParts::addInputBox(eng::Node* parent, const eng::Vec2& position, const eng::Size& size,
                                                   float inset, const std::string& placeholder, int maxLength,
                                                   eng::ui::EditBoxDelegate* delegate, bool digits)
{
    eng::ui::EditBox* box = GMInputRow::add(parent, kKeyRes, "res_bg_input_new2.png", position.x, position.y, inset,
                                            24, maxLength, placeholder, delegate, size);
    // The keyboard is only a convenience and validates nothing, so an amount read from the box
    // still has to go through typedAmount.
    if (box && digits) box->setInputMode(eng::ui::EditBox::InputMode::NUMERIC);
    return box;
}

eng::ui::EditBox* GMAccountPanelParts::addSecretBox(eng::Node* parent, const eng::Vec2& position, const eng::Size& size,
                                                    float inset, const std::string& placeholder, int maxLength,
                                                    eng::ui::EditBoxDelegate* delegate, bool digits)
{
    eng::ui::EditBox* box = addInputBox(parent, position, size, inset, placeholder, maxLength, delegate, digits);
    // A failed box is passed on as null before the setters below would use it.
    if (!box) return nullptr;
    box->setPlaceholderFontColor(eng::Color4B(255, 255, 255, 150));
    box->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
    return box;
}

void GMAccountPanelParts::addWarningPlate(eng::Node* parent, const std::string& text, const eng::Vec2& position,
                                          float textX)
{
    eng::Sprite* plate = GMDialogParts::sprite(kKeySysDialog_Extend, "sys_popup_hoso_thongtin2.png");
    plate->setColor(eng::Color3B::YELLOW);
    plate->setPosition(position);
    // The plate is added before the text, since children of equal order draw in the order they
    // were added and the plate would otherwise cover the words.
    parent->addChild(plate);
    if (eng::Label* label = addLeftLabel(parent, text, 20, eng::Vec2(textX, position.y)))
        label->setTextColor(eng::Color4B::YELLOW);
}

eng::Label* GMAccountPanelParts::addBalanceRow(eng::Node* parent, const std::string& caption,
                                               const eng::Vec2& position, float plateX, bool coin)
{
    addLeftLabel(parent, caption, 24, position);
    eng::Sprite* plate = GMDialogParts::sprite(kKeySelectGame, "sg_icon_bg_xu.png");
    plate->setPosition(plateX, position.y);
    parent->addChild(plate);
    eng::Label* amount = GMDialogParts::label("", kFontSystem3Medium, 24);
    amount->setTextColor(eng::Color4B::YELLOW);
    // Amount and coin use the plate's own coordinates, so both move with it when plateX changes.
    // The amount starts empty, and the caller fills it through the returned label.
    amount->setPosition(100.23f, 20.93f);
    plate->addChild(amount);
    if (coin) {
        eng::Sprite* picture = GMDialogParts::sprite(kKeyGameData, "data_money1.png");
        picture->setPosition(219.32f, 22.78f);
        plate->addChild(picture);
    }
    return amount;
}

GMButtonFrameWithLabel* GMAccountPanelParts::addTitledButton(eng::Node* parent, int style, const std::string& title,
                                                             const eng::Vec2& position, const std::string& name,
                                                             std::function<void()> onPressed)
{
    GMButtonFrameWithLabel* button = GMButtonUtils::getInstance()->createWithTitle2(style, title);
    // Nothing has been attached to the parent at this point, so a null result leaves the panel
    // unchanged.
    if (!button) return nullptr;
    if (!name.empty()) button->setName(name);
    button->setPosition(position);
    parent->addChild(button);
    // Without a handler the button is still shown, and the caller can attach one later.
    if (onPressed) GMDialogParts::onPress(button, std::move(onPressed));
    return button;
}

/*
 * Turns four texts and a set of measures into one list row. The labels are made and wrapped first,
 * because their laid-out heights decide the row's height; the background is then stretched to that
 * height, the texts are centred on it, and a plain row gets a line on its bottom edge. The style
 * constants hold what differs between the lists, so the building steps stay shared.
 */
#include "Classes/account/GMColumnRow.h"

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"

#include <algorithm>

const GMColumnRow::Style GMColumnRow::kHistory = {
    884, {87.66f, 396.31f, 690.52f, 812.22f}, {120, 462, 120, 120},
    kKeySysDialog, "sys_item_big.png", kKeyChat, "chat_inbox_content.png", true,
    eng::Color4B(149, 135, 66, 255), eng::Color4B(255, 248, 169, 255), 19, 18, 50,
    kKeySelectGame, "sg_linepopup.png", 1.9386f, 0, 255};

const GMColumnRow::Style GMColumnRow::kMissionTable = {
    1110, {99.94f, 429.61f, 769.21f, 1002.44f}, {190.29f, 437.66f, 209.31f, 209.31f},
    kKeySysDialog, "sys_item_big.png", kKeyChat, "chat_inbox_content.png", true,
    eng::Color4B(149, 135, 66, 255), eng::Color4B(255, 248, 169, 255), 19, 18, 50,
    kKeySelectGame, "sg_linepopup.png", 0, 5, 255};

const GMColumnRow::Style GMColumnRow::kProfileMissions = {
    1223, {110.11f, 473.35f, 847.52f, 1104.49f}, {209.66f, 482.21f, 230.62f, 230.62f},
    kKeySysDialog, "sys_line_title5.png", kKeyChat, "chat_inbox_content.png", false,
    eng::Color4B(kColorTextPopupTitle.r, kColorTextPopupTitle.g, kColorTextPopupTitle.b, kColorTextPopupTitle.a),
    eng::Color4B::WHITE, 20, 20, 0,
    kKeySysDialog, "sys_line5.png", 0, 2, 100};

eng::ui::Widget* GMColumnRow::create(const Style& style, const std::vector<std::string>& texts, bool header)
{
    // The loops below index the texts and the style's arrays from 0 to 3 without further checks.
    if (texts.size() != 4) return nullptr;
    eng::ui::Layout* row = eng::ui::Layout::create();
    std::vector<eng::Label*> labels;
    float tallest = 0;
    for (size_t i = 0; i < 4; ++i) {
        eng::Label* label = GMDialogParts::label(texts[i], kFontSystem3Medium, header ? style.headerFont : style.rowFont);
        label->setMaxLineWidth(style.widths[i]);
        label->setAlignment(eng::TextHAlignment::CENTER);
        label->setTextColor(header ? style.headerText : style.rowText);
        tallest = std::max(tallest, label->getContentSize().height);
        labels.push_back(label);
    }
    // The text gets 20 units of margin, split evenly by the centring below. In kHistory a 45-high
    // text gives a row of 65, while a 22-high one gives 42 and is raised to 50; kProfileMissions
    // has a minimum of 0, so there the text alone decides.
    const float height = std::max(style.minHeight, tallest + 20);
    row->setContentSize(eng::Size(style.width, height));

    eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(header ? style.headerSheet : style.rowSheet,
                                                                         header ? style.headerFrame : style.rowFrame);
    // A missing frame leaves an empty picture, so the row keeps its size and texts.
    eng::Scale9Sprite* picture = frame ? eng::Scale9Sprite::createWithSpriteFrame(frame) : eng::Scale9Sprite::create();
    picture->setContentSize(eng::Size(style.width, height));
    picture->setAnchorPoint(eng::Vec2::ZERO);
    picture->setOpacity(150);
    if (header && style.tintHeader) picture->setColor(eng::Color3B(55, 55, 55));
    row->addChild(picture);
    for (size_t i = 0; i < 4; ++i) {
        labels[i]->setPosition(style.x[i], height / 2);
        row->addChild(labels[i]);
    }
    if (!header) {
        eng::Sprite* line = GMDialogParts::sprite(style.lineSheet, style.lineFrame);
        line->setPosition(style.width / 2, 0);
        // Without a fixed scale the line is fitted from its own size: a 555 by 10 picture in
        // kMissionTable gets 1110 / 555 = 2 and 5 / 10 = 0.5. The size test avoids a division by
        // zero.
        if (style.lineScaleX > 0) {
            line->setScaleX(style.lineScaleX);
        } else if (line->getContentSize().width > 0 && line->getContentSize().height > 0) {
            line->setScaleX(style.width / line->getContentSize().width);
            line->setScaleY(style.lineHeight / line->getContentSize().height);
        }
        line->setOpacity(style.lineOpacity);
        row->addChild(line);
    }
    return row;
}

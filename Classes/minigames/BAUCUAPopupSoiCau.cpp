/*
 * Shows past dice rolls in two halves of a framed popup: a count for each of the six symbols above
 * a divider, and a horizontal list with one column of three dice per roll below it. loadFinish
 * builds the empty containers and setData fills them, so setData has no effect when it is called
 * earlier. Dice arrive as texts, three in a row for each roll with the newest roll first, and
 * getItemById turns each into a frame name.
 */
#include "Classes/minigames/BAUCUAPopupSoiCau.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/minigames/MiniPopupParts.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {

// Labels use tags 7100 to 7105, which lets shownCount find the one for a given index.
constexpr int kTagCount = 7100;  // + index: the counter labels in the count row

// A thin rule of the given length. Content adaptation is switched off so that the size set here
// holds instead of the picture's own; the rule is horizontal until the caller rotates it.
GMImageViewFrame* line(float length)
{
    GMImageViewFrame* made = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png");
    made->ignoreContentAdaptWithSize(false);
    made->setContentSize(eng::Size(length, 2));
    made->setOpacity(100);
    return made;
}

}  // namespace

BAUCUAPopupSoiCau* BAUCUAPopupSoiCau::make()
{
    auto* popup = new BAUCUAPopupSoiCau();
    popup->autorelease();
    return popup;
}

void BAUCUAPopupSoiCau::loadFinish()
{
    addLayoutShadow();
    eng::ui::ImageView* inner = MiniPopupParts::guideFrame(this, "SOI CẦU", [this] { Close(); });
    const eng::Size size = inner->getContentSize();
    GMImageViewFrame* divider = line(size.width);
    divider->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    inner->addChild(divider);
    mCountRow = eng::Node::create();
    // Three quarters of the height is the middle of the upper half, as the divider lies at one
    // half.
    mCountRow->setPosition(eng::Vec2(size.width / 2, size.height * 3 / 4));
    inner->addChild(mCountRow, 1);
    mListRolls = eng::ui::ListView::create();
    mListRolls->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mListRolls->setBounceEnabled(true);
    mListRolls->setScrollBarEnabled(false);
    mListRolls->setContentSize(eng::Size(1097, 255));
    mListRolls->setPosition(eng::Vec2(10, 10));
    inner->addChild(mListRolls, 2);
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
}

std::string BAUCUAPopupSoiCau::getItemById(const std::string& id)
{
    const std::string stem = Baucua::getNameItembyId(GMCommon::strToInt(id));
    // Only one-character ids count, so a text such as "01" gives an empty name whatever number it
    // parses to.
    return stem.empty() || id.size() != 1 ? "" : stem + ".png";
}

void BAUCUAPopupSoiCau::setData(const std::vector<std::string>& dice)
{
    // Too short a history leaves the popup empty instead of drawing part of it. The loop below
    // reads three texts at a time, so kTextsNeeded has to stay a multiple of three.
    if (dice.size() < kTextsNeeded || !mListRolls || !mCountRow) return;
    // Inserting at position 0 pushes earlier columns to the right: rolls A, B, C end up as C, B,
    // A. The newest roll is therefore the rightmost, which is why the list then jumps right.
    for (size_t i = 0; i < kTextsNeeded; i += 3) mListRolls->insertCustomItem(createItem2(dice[i], dice[i + 1], dice[i + 2], i == 0), 0);
    mListRolls->jumpToRight();
    for (int index = 0; index < 6; ++index)
        createItem1(index, int(std::count(dice.begin(), dice.end(), std::to_string(index + 1))));
}

void BAUCUAPopupSoiCau::createItem1(int index, int count)
{
    if (!mCountRow) return;
    // Spreads six counters evenly around the row's origin, from -2.5 spacings for index 0 to +2.5
    // for index 5.
    const float x = (index - 2.5f) * kCounterSpacing;
    eng::Sprite* symbol = GMDialogParts::sprite(Baucua::kSheet, getItemById(std::to_string(index + 1)));
    symbol->setPosition(eng::Vec2(x, 40));
    mCountRow->addChild(symbol);
    eng::Sprite* disc = GMDialogParts::sprite(Baucua::kSheet, "bc_eclipse.png");
    disc->setPosition(eng::Vec2(x, -60));
    mCountRow->addChild(disc);
    if (eng::Label* number = eng::Label::createWithTTF(std::to_string(count), kFontSystem3Bold, 28)) {
        number->setTextColor(eng::Color4B::YELLOW);
        number->setPosition(eng::Vec2(disc->getContentSize().width / 2, disc->getContentSize().height / 2));
        number->setTag(kTagCount + index);
        disc->addChild(number);
    }
}

// Reads the number back from the label on screen, and returns -1 when no counter with this index
// has been drawn.
int BAUCUAPopupSoiCau::shownCount(int index) const
{
    if (!mCountRow) return -1;
    for (eng::Node* disc : mCountRow->getChildren())
        if (auto* number = dynamic_cast<eng::Label*>(disc->getChildByTag(kTagCount + index)))
            return GMCommon::strToInt(number->getString());
    return -1;
}

eng::ui::Widget* BAUCUAPopupSoiCau::createItem2(const std::string& a, const std::string& b, const std::string& c, bool newest)
{
    const float height = 255;
    GMImageViewFrame* column = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    column->setScale9Enabled(true);
    column->setContentSize(eng::Size(90, height));
    if (newest) {
        GMImageViewFrame* light = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png");
        light->ignoreContentAdaptWithSize(false);
        // Length and width are swapped because the picture is turned by 90 degrees: 255 by 90 then
        // covers the 90 by 255 column.
        light->setContentSize(eng::Size(height, 90));
        light->setRotation(90);
        light->setPosition(eng::Vec2(45, height / 2));
        light->setName("bc_trend_newest");
        column->addChild(light);
    }
    const std::string names[3] = {getItemById(a), getItemById(b), getItemById(c)};
    // All three dice or none: one unknown id leaves the column blank, yet the column still takes
    // its place in the list.
    if (!names[0].empty() && !names[1].empty() && !names[2].empty()) {
        // Fractions of the column height, so a is on top at 204, b in the middle at 127.5 and c at
        // the bottom at 51.
        const float heights[3] = {0.8f, 0.5f, 0.2f};
        for (int i = 0; i < 3; ++i) {
            eng::Sprite* die = GMDialogParts::sprite(Baucua::kSheet, names[i]);
            die->setScale(0.5f);
            die->setPosition(eng::Vec2(45, height * heights[i]));
            die->setName("bc_trend_die");
            column->addChild(die, 1);
        }
    }
    // Turned upright on the column's left border, it separates this roll from the one before it in
    // the list.
    GMImageViewFrame* edge = line(height);
    edge->setRotation(90);
    edge->setPosition(eng::Vec2(0, height / 2));
    column->addChild(edge, 2);
    return column;
}

/*
 * Fills two lists that lie on the same spot of one panel, one with past results and one with
 * counts, of which a button shows one at a time. build() has to run first, as the other methods
 * change nothing while the lists are null. load() then rebuilds both lists from the dice texts,
 * and insert() keeps them current one result at a time. Both take their result rows from addRow()
 * and recount with countOf().
 */
#include "Classes/minigames/BaucuaHistoryStrip.h"

#include "Classes/core/GMConstants.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/minigames/MiniWindowParts.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {

// Indexed by symbol - 1, so the order must match the symbol numbers 1 to 6.
const char* const kIcons[] = {"bc_icon_huou.png", "bc_icon_bau.png", "bc_icon_ga.png",
                              "bc_icon_ca.png",   "bc_icon_cua.png", "bc_icon_tom.png"};
// Lets insert() find the number among a row's children, which also include the ring and the icon.
constexpr int kTagCount = 99;

// A transparent row of 200 x 55.
GMImageViewFrame* row()
{
    GMImageViewFrame* item = GMImageViewFrame::createTransparent();
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(eng::Size(200, 55));
    return item;
}

// A symbol's icon on its ring at x on the row.
void addIcon(eng::Node* item, int symbol, float x)
{
    eng::Sprite* ring = GMDialogParts::sprite(Baucua::kSheet, "bc_bgr_icon.png");
    ring->setPosition(x, 27.5f);
    item->addChild(ring);
    eng::Sprite* icon = GMDialogParts::sprite(Baucua::kSheet, kIcons[symbol - 1]);
    icon->setPosition(ring->getPosition());
    item->addChild(icon, 1);
}

int countOf(const std::vector<std::string>& dice, int symbol)
{
    // Compares whole texts, so "3" counts for symbol 3 but "03" would not.
    return int(std::count(dice.begin(), dice.end(), std::to_string(symbol)));
}

}  // namespace

void BaucuaHistoryStrip::build(eng::Node* board)
{
    GMImageViewFrame* panel = GMImageViewFrame::create(Baucua::kSheet, "bc_bg_1.png");
    panel->setScale9Enabled(true);
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(eng::Size(220, 250));
    panel->setPosition(eng::Vec2(130, 320));
    board->addChild(panel, 3);
    for (eng::ui::ListView** list : {&mResults, &mCounts}) {
        *list = eng::ui::ListView::create();
        (*list)->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
        (*list)->setBounceEnabled(true);
        (*list)->setScrollBarEnabled(false);
        (*list)->setContentSize(eng::Size(200, 230));
        (*list)->setPosition(eng::Vec2(10, 10));
        panel->addChild(*list);
    }
    // One list starts hidden, and the button flips both flags, so exactly one stays visible.
    mCounts->setVisible(false);
    GMButtonFrame* swap = GMButtonFrame::create(Baucua::kSheet, "bc_btn_doicau.png");
    swap->setZoomScale(0.05f);
    swap->setPosition(eng::Vec2(110, -20));
    swap->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::ENDED) return;
        mResults->setVisible(!mResults->isVisible());
        mCounts->setVisible(!mCounts->isVisible());
    });
    panel->addChild(swap);
}

void BaucuaHistoryStrip::addRow(const std::string& a, const std::string& b, const std::string& c, bool atTop)
{
    const int symbols[3] = {Baucua::symbolOf(a), Baucua::symbolOf(b), Baucua::symbolOf(c)};
    // symbolOf() yielding 0 marks an unknown text; the whole result is then dropped before a row
    // is created.
    if (!mResults || !symbols[0] || !symbols[1] || !symbols[2]) return;
    GMImageViewFrame* item = row();
    // The icons land at x 40, 100 and 160 on the 200 wide row.
    for (int i = 0; i < 3; ++i) addIcon(item, symbols[i], 40 + 60.0f * i);
    if (atTop) {
        // The oldest row leaves before the new one enters, so inserting at the top never takes the
        // list past kRows.
        if (mResults->getItems().size() >= kRows) mResults->removeLastItem();
        mResults->insertCustomItem(item, 0);
    } else {
        mResults->pushBackCustomItem(item);
    }
}

void BaucuaHistoryStrip::load(const std::vector<std::string>& dice)
{
    if (dice.size() < kLoaded || !mResults || !mCounts) return;
    mResults->removeAllItems();
    mCounts->removeAllItems();
    // The last pass has i = 57 and reads texts 57 to 59, giving 20 rows. The texts come newest
    // first, so each later row is appended below.
    for (size_t i = 0; i + 2 < kLoaded; i += 3) addRow(dice[i], dice[i + 1], dice[i + 2], false);
    for (int s = 1; s <= 6; ++s) {
        GMImageViewFrame* item = row();
        addIcon(item, s, 60);
        if (eng::Label* number = MiniWindowParts::label(item, std::to_string(countOf(dice, s)), kFontSystem3Bold, 36,
                                                        eng::Vec2(140, 27.5f), 1))
            number->setTag(kTagCount);
        // The row is added even if its label could not be made, which keeps six rows in symbol
        // order for insert().
        mCounts->pushBackCustomItem(item);
    }
}

// The dice passed in must already contain the new result, because the counts are worked out afresh
// and not increased by one.
void BaucuaHistoryStrip::insert(const std::string& a, const std::string& b, const std::string& c, const std::vector<std::string>& dice)
{
    addRow(a, b, c, true);
    // Until load() has built the six count rows there is nothing to update, and only the result
    // row is added.
    if (!mCounts || mCounts->getItems().size() != 6) return;
    for (int s = 1; s <= 6; ++s)
        if (auto* number = dynamic_cast<eng::Label*>(mCounts->getItems().at(s - 1)->getChildByTag(kTagCount)))
            number->setString(std::to_string(countOf(dice, s)));
}

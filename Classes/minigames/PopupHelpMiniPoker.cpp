/*
 * Builds a two-tab table whose contents are fixed at compile time, so no server reply is involved.
 * loadFinish lays out the frame, adds a second column header for the other currency, gives the
 * lists a callback that creates a row and one that fills it, and sets the row counts last.
 * createItem names its cells and fillItem finds them by those names, so the two must stay in step.
 */
#include "Classes/minigames/PopupHelpMiniPoker.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/RecyclingListView.h"

#include <iterator>

// The rows appear in this order, and the array's size sets the length of both lists. A prize of 0
// is a marker: fillItem prints the jackpot text in its place.
const PopupHelpMiniPoker::HandRow PopupHelpMiniPoker::kHands[9] = {
    {"minipoker_nohu", 0, 0, {46, 47, 48, 49, 50}},
    {"minipoker_thungphasanh", 100000, 1000000, {2, 3, 4, 5, 6}},
    {"minipoker_tuquy", 15000, 150000, {1, 14, 27, 40, 13}},
    {"minipoker_culu", 5000, 50000, {5, 18, 31, 2, 41}},
    {"minipoker_thung", 2000, 20000, {28, 30, 31, 33, 39}},
    {"minipoker_sanh", 1300, 13000, {23, 37, 25, 52, 1}},
    {"minipoker_sam", 800, 8000, {3, 16, 29, 6, 48}},
    {"minipoker_haidoi", 500, 5000, {9, 22, 39, 52, 14}},
    {"minipoker_doi", 250, 2500, {37, 50, 15, 35, 45}},
};

PopupHelpMiniPoker* PopupHelpMiniPoker::make()
{
    auto* popup = new PopupHelpMiniPoker();
    popup->autorelease();
    return popup;
}

void PopupHelpMiniPoker::loadFinish()
{
    Layout l = rankingLayout();
    l.columnMargin = 20;
    l.columnReduction = 40;
    l.columnPercents = {20, 29, 17, 17, 17};
    l.rowExtent = kRowHeight;
    l.title = GMCommon::getInstance()->getStringforKey("setting_desc_help");
    buildFrame(l, {"Nhóm Bài", "", "Phòng 100", "Phòng 1K", "Phòng 10K"});
    // The class's own getHeader(bool) hides the inherited one, hence the qualified call. It stores
    // the header that buildFrame made before a second one is built over the same columns.
    mHeaderMoney1 = static_cast<GMImageViewFrame*>(MiniListPopup::getHeader());
    mHeaderMoney2 = buildHeader({"Nhóm Bài", "", "Phòng 1K", "Phòng 10K", "Phòng 100K"});
    mHeaderMoney2->setVisible(false);
    recycleRows([this] { return createItem(); }, [](bool money1, eng::ui::Widget* item, size_t index) {
        // The bound check keeps a row index past the table from reading beyond kHands.
        if (index < std::size(kHands)) fillItem(item, kHands[index], money1);
    });
    fixDatas();
}

void PopupHelpMiniPoker::onTabShown(bool money1)
{
    // With the null checks, a call that comes before loadFinish has stored the headers does
    // nothing.
    if (mHeaderMoney1) mHeaderMoney1->setVisible(money1);
    if (mHeaderMoney2) mHeaderMoney2->setVisible(!money1);
}

void PopupHelpMiniPoker::fixDatas()
{
    for (bool money1 : {true, false}) recyclingListOf(money1)->setRowCount(std::size(kHands));
}

eng::ui::Widget* PopupHelpMiniPoker::createItem()
{
    GMImageViewFrame* item = rowFrame(layout().list.width, kRowHeight);
    const eng::Color4B pale(255, 242, 161, 255), gold(255, 223, 5, 255);
    if (eng::Label* name = cellLabel(item, 0, "", kFontSystem3Medium, 20, pale, kRowHeight / 2)) name->setName(kHandName);
    const float centre = columnLeft(1) + columnWidth(1) / 2;
    for (int i = 0; i < 5; ++i) {
        eng::Sprite* card = GMDialogParts::sprite(kKeyCards, "poker1.png");
        card->setScale(0.3f);
        // The offsets from the column's centre run -84, -42, 0, 42 and 84, so the third card sits
        // in the middle.
        card->setPosition(eng::Vec2(centre + (i - 2) * 42.0f, kRowHeight / 2));
        card->setName(kCardNames[i]);
        item->addChild(card, 1);
    }
    for (size_t room = 0; room < 3; ++room)
        if (eng::Label* prize = cellLabel(item, 2 + room, "", kFontSystem3Medium, 20, gold, kRowHeight / 2))
            prize->setName(kPrizeNames[room]);
    return item;
}

void PopupHelpMiniPoker::fillItem(eng::ui::Widget* item, const HandRow& hand, bool money1)
{
    GMCommon* common = GMCommon::getInstance();
    showCell(item, kHandName, common->getRevedozForKey(hand.nameKey));
    // A recycled row still shows the hand it held before, so the pictures are set again on each
    // fill.
    for (int i = 0; i < 5; ++i)
        if (auto* card = dynamic_cast<eng::Sprite*>(item->getChildByName(kCardNames[i])))
            if (eng::SpriteFrame* frame =
                    GMImageManager::getInstance()->spriteFrame(kKeyCards, "poker" + std::to_string(hand.cards[i]) + ".png"))
                card->setSpriteFrame(frame);
    const double prize = money1 ? hand.prize1 : hand.prize2;
    const std::string jackpot = common->getRevedozForKey("minipoker_nokhuk");
    for (int room = 0; room < 3; ++room) {
        // The table holds the prize of the cheapest room. For the pair with money 1, 250 becomes
        // 250, 2500 and 25000 across the three rooms.
        const double times = room == 0 ? 1 : room == 1 ? 10 : 100;
        showCell(item, kPrizeNames[room], prize != 0 ? GMCommon::addDot(prize * times) : jackpot);
    }
}

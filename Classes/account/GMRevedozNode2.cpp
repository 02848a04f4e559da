/*
 * Shows goods as two-high columns in a horizontal list and orders the one that is tapped.
 * setGMData keeps the records and builds the columns, each tile carrying a copy of its record. A
 * tap leads to the confirmation, and the confirmation to the balance check and the request, with
 * that same copy handed along the whole way.
 */
#include "Classes/account/GMRevedozNode2.h"

#include "Classes/account/Revedoz2Item2.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/ui/ListView.h"

namespace {

std::string cash(const std::string& key) { return GMCommon::getInstance()->getRevedozForKey(key); }

}  // namespace

GMRevedozNode2* GMRevedozNode2::create()
{
    auto* page = new GMRevedozNode2();
    return eng::autoreleaseIfInitialized(page, page->init());
}

bool GMRevedozNode2::init()
{
    if (!GMKkaklotBaseNode::init()) return false;
    mGoodsList = eng::ui::ListView::create();
    if (!mGoodsList) return false;
    mGoodsList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mGoodsList->setContentSize(eng::Size(1223, 512));
    mGoodsList->setPosition(eng::Vec2(43.81f, 38.77f));
    mGoodsList->setBounceEnabled(true);
    addChild(mGoodsList);
    return true;
}

// Replaces the gallery. The records are taken in pairs: five records give the columns 0 and 1, 2
// and 3, and 4 with the placeholder, whose tile createItem2Small leaves out.
void GMRevedozNode2::setGMData(std::vector<RevedozValue2> records)
{
    mItems = std::move(records);
    mGoodsList->removeAllItems();
    for (size_t i = 0; i < mItems.size(); i += 2) {
        const RevedozValue2 placeholder;
        const RevedozValue2& bottom = i + 1 < mItems.size() ? mItems[i + 1] : placeholder;
        if (eng::ui::Widget* column = createItem2(mItems[i], bottom)) mGoodsList->pushBackCustomItem(column);
    }
}

eng::ui::Widget* GMRevedozNode2::createItem2(const RevedozValue2& top, const RevedozValue2& bottom)
{
    GMImageViewFrame* column = GMImageViewFrame::createTransparent();
    if (!column) return nullptr;
    column->setScale9Enabled(true);
    column->ignoreContentAdaptWithSize(false);
    // The height is only nominal. The tiles are placed around the column's base line, at 120 and
    // -100, so they lie 220 apart and reach beyond its bounds; x = 110 is the middle of the 220
    // width.
    column->setContentSize(eng::Size(220, 1));
    if (Revedoz2Item2* tile = createItem2Small(top)) {
        tile->setPosition(eng::Vec2(110, 120));
        column->addChild(tile);
    }
    if (Revedoz2Item2* tile = createItem2Small(bottom)) {
        tile->setPosition(eng::Vec2(110, -100));
        column->addChild(tile);
    }
    return column;
}

Revedoz2Item2* GMRevedozNode2::createItem2Small(const RevedozValue2& record)
{
    // A null result is normal here, and createItem2 then leaves that half of the column free.
    if (record.id < 0) return nullptr;
    // The page owns its tiles: they must not hold it.
    return Revedoz2Item2::create(record.sName, record.prike, record.link, [this, record] { onGoodsTileTouched(record); });
}

void GMRevedozNode2::onGoodsTileTouched(const RevedozValue2& record)
{
    const std::string text = cash("revedoz_007") + record.sName + cash("revedoz_008") + GMCommon::addDot(record.prike) +
                             cash("revedoz_009");
    // Unlike the tile's callback this one holds a reference to the page, since the answer may come
    // after the page has left the screen. The record is copied for the same reason.
    eng::RefPtr<GMRevedozNode2> self(this);
    if (GMDialogSystem* box = showConfirmation(text, "revedoz_010", [self, record] { self->onBuyGoodsConfirmed(record); }))
        box->setName(kConfirmName);
}

void GMRevedozNode2::onBuyGoodsConfirmed(const RevedozValue2& record)
{
    // Here the balance is looked at after the confirmation.
    if (!balanceCovers(record.prike)) return;
    if (mScene) mScene->showDialogWaiting(true);
    // The 2 marks a goods order. It is sent only after balanceCovers has agreed, so a refused
    // purchase shows no waiting dialog.
    GMSendData::getInstance()->requestRevedoz(2, record.id, "", "");
}

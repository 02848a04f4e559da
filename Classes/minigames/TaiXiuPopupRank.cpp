/*
 * Shows a ranking per currency in a recycled list, where a few row widgets are refilled as entries
 * scroll into view. A reply comes in through deliverReply, is split by readReply and stored by
 * setDatas, which then tells the list its new row count. The list calls back into createItem for
 * blank rows and fillItem for their content. The lists are set up in loadFinish, so rows given
 * before that are dropped.
 */
#include "Classes/minigames/TaiXiuPopupRank.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

TaiXiuPopupRank* TaiXiuPopupRank::make()
{
    auto* popup = new TaiXiuPopupRank();
    popup->autorelease();
    return popup;
}

namespace {

// Every row is as tall as the tallest it can hold: one line of text or a medal scaled to 0.9.
constexpr float kRowHeight = 90;
// Lets fillItem find and remove the medal of a reused row without keeping a pointer to it.
constexpr int kTagMedal = 1;
constexpr char kRankCell[] = "rank_number", kNameCell[] = "rank_name", kAmountCell[] = "rank_amount";

}  // namespace

void TaiXiuPopupRank::loadFinish()
{
    Layout layout = rankingLayout();
    layout.rowExtent = kRowHeight;
    buildFrame(layout, {"Hạng", "Tài Khoản", "Tiền Thắng"});
    // The list knows only a row index, so the entry is looked up at fill time. Index 0 is rank 1,
    // and an index beyond the stored entries leaves the row as it is.
    recycleRows([this] { return createItem(); }, [this](bool money1, eng::ui::Widget* item, size_t index) {
        const std::vector<Entry>& entries = entriesOf(money1);
        if (index < entries.size()) fillItem(item, int(index) + 1, entries[index]);
    });
}

void TaiXiuPopupRank::setDatas(bool money1, const std::vector<std::string>& rows)
{
    eng::ui::RecyclingListView* list = recyclingListOf(money1);
    if (!list) return;
    std::vector<Entry>& entries = money1 ? mMoney1 : mMoney2;
    entries.clear();
    for (const std::string& row : rows) {
        if (entries.size() >= GMRowCap::kRows) break;
        const std::vector<std::string> fields = GMJsonMessageData::split(row, SEPERATOR_ELEMENT[0]);
        if (fields.size() != 2) break;
        entries.push_back({GMCommon::cutString(fields[0], kNameBytes), GMCommon::strTodouble(fields[1])});
    }
    // Comes after the entries are replaced, because the fill callback reads them by index.
    list->setRowCount(entries.size());
}

eng::ui::Widget* TaiXiuPopupRank::createItem()
{
    GMImageViewFrame* item = rowFrame(layout().list.width, kRowHeight);
    auto cell = [this, item](size_t column, const char* name, float size, const eng::Color4B& colour) {
        // The name set here is the key under which fillItem later reaches the cell, so both must
        // use the same constants.
        if (eng::Label* label = cellLabel(item, column, "", kFontSystem3Bold, size, colour, kRowHeight / 2)) label->setName(name);
    };
    cell(0, kRankCell, 22, eng::Color4B(201, 203, 244, 255));
    cell(1, kNameCell, 20, eng::Color4B::WHITE);
    cell(2, kAmountCell, 22, eng::Color4B(255, 223, 5, 255));
    return item;
}

void TaiXiuPopupRank::fillItem(eng::ui::Widget* item, int rank, const Entry& entry) const
{
    // The first three show a medal in place of their number; a row keeps no medal from the rank
    // it showed before.
    const bool medal = rank >= 1 && rank <= 3;
    item->removeChildByTag(kTagMedal);
    if (medal) {
        eng::Sprite* picture = GMDialogParts::sprite(kKeyLobby, "popup_xephang_" + std::to_string(rank) + ".png");
        picture->setScale(0.9f);
        picture->setPosition(eng::Vec2(columnLeft(0) + columnWidth(0) / 2, kRowHeight / 2));
        picture->setTag(kTagMedal);
        item->addChild(picture, 1);
    }
    showCell(item, kRankCell, std::to_string(rank), !medal);
    showCell(item, kNameCell, entry.name);
    showCell(item, kAmountCell, GMCommon::addDot(entry.amount));
}

bool TaiXiuPopupRank::readReply(const std::string& payload, bool& money1, std::vector<std::string>& rows)
{
    const std::vector<std::string> parts = GMJsonMessageData::split(payload, SEPERATOR_DIFF_ARRAY[0]);
    // A payload with another number of parts returns before either output is written.
    if (parts.size() != 2) return false;
    money1 = GMCommon::strToBool(parts[0]);
    rows.clear();
    GMRowCap::read(parts[1], "TaiXiuPopupRank", [&](std::string_view record) {
        rows.emplace_back(record);
        return true;
    });
    return true;
}

void TaiXiuPopupRank::deliverReply(const BaseMiniGame* window, const std::string& name, const GMJsonMessage& message)
{
    bool money1 = true;
    std::vector<std::string> rows;
    // The payload is parsed only when the message reports success, and a reply that fails either
    // test leaves the popup's current rows standing.
    if (!message.getSuccess() || !readReply(message.readDataReceiver(), money1, rows)) return;
    if (auto* popup = dynamic_cast<TaiXiuPopupRank*>(window->findPopup(name))) popup->setDatas(money1, rows);
}

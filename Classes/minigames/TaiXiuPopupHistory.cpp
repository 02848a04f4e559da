/*
 * Parses a bet history reply into rows and shows them in two lists, one for each kind of money.
 * readReply only fills the caller's variables; setDatas then keeps a copy and tells the list how
 * many rows there are. The list gets its widgets from createItem and their contents from fillItem,
 * which reads the kept rows by index. Widgets are recycled, so fillItem has to set every cell each
 * time, including those that stay blank.
 */
#include "Classes/minigames/TaiXiuPopupHistory.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

namespace {

const eng::Color4B kPale(255, 242, 161, 255);
const eng::Color4B kGold(255, 223, 5, 255);
constexpr float kRowHeight = 50;
// The order here must match the column titles, the percentages and the texts in fillItem, since
// all of them are paired by index.
constexpr const char* kCells[] = {"his_session", "his_time", "his_side", "his_result", "his_bet", "his_refund", "his_received"};

}  // namespace

TaiXiuPopupHistory* TaiXiuPopupHistory::make()
{
    auto* popup = new TaiXiuPopupHistory();
    popup->autorelease();
    return popup;
}

void TaiXiuPopupHistory::loadFinish()
{
    Layout l = historyLayout();
    // The shares add up to 100, so widening one column means narrowing another.
    l.columnPercents = {10, 20, 10, 15, 15, 15, 15};
    l.leftAligned = true;
    l.rowExtent = kRowHeight;
    buildFrame(l, {"Phiên", "Thời gian", "Cửa đặt", "Kết quả", "Đặt", "Hoàn", "Nhận"});
    recycleRows([this] { return createItem(); }, [this](bool money1, eng::ui::Widget* item, size_t index) {
        const std::vector<TaiXiuPopupHistoryData>& rows = rowsOf(money1);
        // An index past the kept rows leaves the widget untouched instead of reading beyond the
        // vector.
        if (index < rows.size()) fillItem(item, rows[index]);
    });
}

void TaiXiuPopupHistory::setDatas(bool money1, const std::vector<TaiXiuPopupHistoryData>& rows)
{
    eng::ui::RecyclingListView* list = recyclingListOf(money1);
    // Without a list the rows are dropped, not kept for later, so loadFinish has to come first.
    if (!list) return;
    std::vector<TaiXiuPopupHistoryData>& held = money1 ? mMoney1 : mMoney2;
    // The reader caps its replies; rows handed in directly get the same cap.
    held.assign(rows.begin(), rows.begin() + long(std::min(rows.size(), GMRowCap::kRows)));
    // Set after the rows are stored, because filling reads them through rowsOf.
    list->setRowCount(held.size());
}

std::string TaiXiuPopupHistory::convertMoney(double amount)
{
    return moneyText(amount, kDotsBelow);
}

eng::ui::Widget* TaiXiuPopupHistory::createItem()
{
    GMImageViewFrame* item = rowFrame(layout().list.width, kRowHeight);
    // Each cell is named so that fillItem can find it again in a recycled widget. The first four
    // are pale and the three money cells gold.
    for (size_t c = 0; c < std::size(kCells); ++c)
        if (eng::Label* cell = cellLabel(item, c, "", kFontSystem3Medium, 20, c < 4 ? kPale : kGold, kRowHeight / 2))
            cell->setName(kCells[c]);
    return item;
}

void TaiXiuPopupHistory::fillItem(eng::ui::Widget* item, const TaiXiuPopupHistoryData& row) const
{
    GMCommon* common = GMCommon::getInstance();
    const std::string tai = common->getRevedozForKey("taixiu_tai");
    const std::string xiu = common->getRevedozForKey("taixiu_xiu");
    // A negative total means the row has no result, so the result, refund and received texts stay
    // empty.
    const bool result = row.total >= 0;
    std::string total = common->getRevedozForKey("taixiu_diem");
    GMCommon::replaceString(total, "#", std::to_string(row.total));
    // The result joins the points text, with # replaced by the total, and the side it makes: 11
    // gives Tai and 10 gives Xiu.
    const std::string texts[] = {std::to_string(row.session),
                                 row.time,
                                 row.side >= 1 ? tai : xiu,
                                 result ? total + (row.total >= 11 ? tai : xiu) : "",
                                 convertMoney(row.bet),
                                 result ? convertMoney(row.refund) : "",
                                 result ? convertMoney(row.received) : ""};
    // Without a result the flag is false for cells 3, 5 and 6 and true for session, time, side and
    // bet.
    for (size_t c = 0; c < std::size(kCells); ++c) showCell(item, kCells[c], texts[c], result || (c != 3 && c < 5));
}

void TaiXiuPopupHistory::readReply(const std::string& payload, bool& money1, std::vector<TaiXiuPopupHistoryData>& rows)
{
    const std::vector<std::string> parts = GMJsonMessageData::split(payload, SEPERATOR_DIFF_ARRAY[0]);
    money1 = GMCommon::strToBool(parts.front());
    rows.clear();
    // The fields must be read in the order they were written, as each read continues after the
    // previous one. A record with an empty time is not added to the rows.
    GMRowCap::read(parts.back(), "TaiXiuPopupHistory", [&](std::string_view record) {
        GMJsonMessageData fields{std::string(record)};
        TaiXiuPopupHistoryData row;
        row.session = fields.readInt();
        row.time = fields.readUTF();
        row.side = fields.readInt();
        row.total = fields.readInt();
        row.bet = fields.readDouble();
        row.refund = fields.readDouble();
        row.received = fields.readDouble();
        if (row.time.empty()) return false;
        eng::log("d.cuadat::%d", row.side);
        rows.push_back(row);
        return true;
    });
}

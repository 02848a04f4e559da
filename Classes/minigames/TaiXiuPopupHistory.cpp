#include "Classes/minigames/TaiXiuPopupHistory.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/Log.h"
#include "engine/ui/ListView.h"

namespace {

const eng::Color4B kPale(255, 242, 161, 255);
const eng::Color4B kGold(255, 223, 5, 255);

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
    l.columnPercents = {10, 20, 10, 15, 15, 15, 15};
    l.leftAligned = true;
    buildFrame(l, {"Phiên", "Thời gian", "Cửa đặt", "Kết quả", "Đặt", "Hoàn", "Nhận"});
}

void TaiXiuPopupHistory::setDatas(bool money1, const std::vector<TaiXiuPopupHistoryData>& rows)
{
    fillList(money1, rows.size(), [&](size_t i) { return createItem(rows[i]); });
}

std::string TaiXiuPopupHistory::convertMoney(double amount)
{
    return moneyText(amount, kDotsBelow);
}

eng::ui::Widget* TaiXiuPopupHistory::createItem(const TaiXiuPopupHistoryData& row)
{
    GMCommon* common = GMCommon::getInstance();
    GMImageViewFrame* item = rowFrame(layout().list.width, 50);
    const std::string tai = common->getRevedozForKey("taixiu_tai");
    const std::string xiu = common->getRevedozForKey("taixiu_xiu");
    cellLabel(item, 0, std::to_string(row.session), kFontSystem3Medium, 20, kPale, 25);
    cellLabel(item, 1, row.time, kFontSystem3Medium, 20, kPale, 25);
    cellLabel(item, 2, row.side >= 1 ? tai : xiu, kFontSystem3Medium, 20, kPale, 25);
    if (row.total >= 0) {
        std::string result = common->getRevedozForKey("taixiu_diem");
        GMCommon::replaceString(result, "#", std::to_string(row.total));
        cellLabel(item, 3, result + (row.total >= 11 ? tai : xiu), kFontSystem3Medium, 20, kPale, 25);
    }
    cellLabel(item, 4, convertMoney(row.bet), kFontSystem3Medium, 20, kGold, 25);
    if (row.total >= 0) {
        cellLabel(item, 5, convertMoney(row.refund), kFontSystem3Medium, 20, kGold, 25);
        cellLabel(item, 6, convertMoney(row.received), kFontSystem3Medium, 20, kGold, 25);
    }
    return item;
}

void TaiXiuPopupHistory::readReply(const std::string& payload, bool& money1, std::vector<TaiXiuPopupHistoryData>& rows)
{
    const std::vector<std::string> parts = GMJsonMessageData::split(payload, SEPERATOR_DIFF_ARRAY[0]);
    money1 = GMCommon::strToBool(parts.front());
    rows.clear();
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

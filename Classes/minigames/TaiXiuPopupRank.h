// The ranking popup of the winners per currency (Tai Xiu's; Bau Cua's is the same under another
// name): medals for the first three, the name cut to 20 bytes and the amount won.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "Classes/minigames/MiniListPopup.h"

#include <string>
#include <vector>

namespace eng::ui {
class Widget;
}

class TaiXiuPopupRank : public MiniListPopup
{
public:
    static constexpr char kName[] = "taixiu_popup_rank";
    static constexpr int kNameBytes = 20;

    static TaiXiuPopupRank* make();
    void loadFinish() override;
    // Rows of "name SEPERATOR_ELEMENT amount", ranked by position; the first row that is not two
    // fields ends the list.
    void setDatas(bool money1, const std::vector<std::string>& rows);
    struct Entry
    {
        std::string name;  // already cut to kNameBytes
        double amount = 0;
    };
    const std::vector<Entry>& entriesOf(bool money1) const { return money1 ? mMoney1 : mMoney2; }
    // An empty row, and a row shown as rank `index` + 1 of a currency's entries.
    eng::ui::Widget* createItem();
    void fillItem(eng::ui::Widget* item, int rank, const Entry& entry) const;
    // A ranking reply: the currency and the row texts; false unless it is exactly two parts.
    static bool readReply(const std::string& payload, bool& money1, std::vector<std::string>& rows);
    // A window's ranking reply handed to its open ranking popup of that name (dropped without one).
    static void deliverReply(const BaseMiniGame* window, const std::string& name, const GMJsonMessage& message);

protected:
    TaiXiuPopupRank() = default;

private:
    std::vector<Entry> mMoney2, mMoney1;
};

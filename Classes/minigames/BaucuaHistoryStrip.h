// The history strip of the Bau Cua board: a panel listing the last results, three symbol icons a
// row with the newest on top, and behind its switch button how often each symbol came up.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Node;
namespace ui {
class ListView;
}
}  // namespace eng

class BaucuaHistoryStrip
{
public:
    static constexpr size_t kRows = 50;    // as many rows as the dice history holds results
    static constexpr size_t kLoaded = 60;  // texts an information needs to rebuild the strip

    void build(eng::Node* board);
    // The dice history of a round information, newest first: with fewer than 60 texts nothing
    // changes; otherwise 20 rows and the six counts over the whole list.
    void load(const std::vector<std::string>& dice);
    // A shown result on top; the counts follow the updated dice history.
    void insert(const std::string& a, const std::string& b, const std::string& c, const std::vector<std::string>& dice);

    eng::ui::ListView* results() const { return mResults; }
    eng::ui::ListView* counts() const { return mCounts; }

private:
    void addRow(const std::string& a, const std::string& b, const std::string& c, bool atTop);

    // Plain references: the board owns the panel and its lists.
    eng::ui::ListView* mResults = nullptr;
    eng::ui::ListView* mCounts = nullptr;
};

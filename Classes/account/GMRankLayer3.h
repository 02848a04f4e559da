// One leaderboard: the rows last given to it, sorted by value, drawn as items (the first ten
// ranks with medal, avatar, name and value; the rest as empty items), built only while in view.
#pragma once

#include "Classes/account/GM_RANK_DATA.h"
#include "engine/ui/RecyclingListView.h"

#include <vector>

namespace eng::ui {
class Widget;
}

class GMRankLayer3 : public eng::ui::RecyclingListView
{
public:
    static constexpr int kShownRanks = 10;
    static constexpr int kNameLength = 20;
    // Names of an item's parts.
    static constexpr char kMedal[] = "rank_medal";
    static constexpr char kName[] = "rank_name";
    static constexpr char kValue[] = "rank_value";
    static constexpr char kCoin[] = "rank_coin";

    static GMRankLayer3* create();
    bool init() override;

    // Replaces the board's rows: a reply is the whole board. `type` 1 is the first board, whose
    // values carry a coin.
    void setRankData(const std::vector<GM_RANK_DATA>& rows, int type);
    bool isSetedRankData() const { return !mRows.empty(); }
    // The rows as received.
    const std::vector<GM_RANK_DATA>& getRankData() const { return mRows; }

    // One item; public for the benchmark.
    static eng::ui::Widget* createItem(int rank, const GM_RANK_DATA& row, int type);

private:
    GMRankLayer3() = default;
    // Shows rank `rank` on an item made by this board; `avatarPicture` is the built-in picture number.
    static void fillItem(eng::ui::Widget* item, int rank, const GM_RANK_DATA& row, int type, int avatarPicture);

    std::vector<GM_RANK_DATA> mRows;
    std::vector<GM_RANK_DATA> mSorted;
    // The pictures of the shown ranks, picked once a reply so that scrolling back shows the same.
    std::vector<int> mAvatars;
    int mType = 0;
};

// Light copies of card nodes for one rules call: each node becomes one GMShedCard (a node given
// twice, in two lists, is one card, as the rules expect of shared cards), with the rank and suit
// of the node's card index, the rank in the system the game's rules start from. Results map back
// to the nodes. The nodes themselves are never written.
#pragma once

#include "Classes/tables/GMShedCard.h"
#include "engine/base/Vector.h"

#include <deque>
#include <vector>

class GMSamCard;

class GMShedViews
{
public:
    using CardList = eng::Vector<GMSamCard*>;

    explicit GMShedViews(gmshed::RankOf rankOf) : mRankOf(rankOf) {}
    GMShedViews(const GMShedViews&) = delete;
    GMShedViews& operator=(const GMShedViews&) = delete;

    // Null for a null node.
    GMShedCard* view(GMSamCard* node);
    GMShedList views(const CardList& nodes);
    CardList nodes(const GMShedList& views) const;

private:
    gmshed::RankOf mRankOf;
    std::deque<GMShedCard> mViews;  // stable addresses while more are added
    std::vector<GMSamCard*> mNodes;
};

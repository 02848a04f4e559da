#include "Classes/tables/GMShedViews.h"

#include "Classes/tables/GMSamCard.h"
#include "engine/base/Log.h"

GMShedCard* GMShedViews::view(GMSamCard* node)
{
    if (!node) return nullptr;
    for (size_t i = 0; i < mNodes.size(); ++i)
        if (mNodes[i] == node) return &mViews[i];
    // Rank and suit come from the card index. Cards set face up in Tien Len ranks carry suits 0..3
    // and are for showing only: one handed to the rules is reported (and read from its index);
    // an index outside the deck gets no suit, so the suit matrices leave it out.
    const int index = node->getSourceIndex();
    const int suit = GMCard::isCardIndex(index) ? GMCard::suitOf(index) : 0;
    ENG_ASSERT(node->getSuit() == suit, "a shown-only card was handed to the shedding rules");
    mViews.push_back(GMShedCard{index, mRankOf(index), suit});
    mNodes.push_back(node);
    return &mViews.back();
}

GMShedList GMShedViews::views(const CardList& nodes)
{
    GMShedList cards;
    cards.reserve(nodes.size());
    for (GMSamCard* node : nodes) cards.push_back(view(node));
    return cards;
}

GMShedViews::CardList GMShedViews::nodes(const GMShedList& views) const
{
    CardList cards;
    cards.reserve(views.size());
    for (const GMShedCard* card : views)
        for (size_t i = 0; i < mViews.size(); ++i)
            if (&mViews[i] == card) {
                cards.pushBack(mNodes[i]);
                break;
            }
    return cards;
}

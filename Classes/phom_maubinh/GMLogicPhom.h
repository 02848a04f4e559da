// Places the cards in front of a Phom seat (discards, taken cards, laid melds, the hand shown at
// the end of a deal) around anchors the caller gives, and decides whether and where a card can be
// sent onto a laid meld. Stateless; it only changes the card nodes passed in.
#pragma once

#include "Classes/core/Singleton.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

#include <vector>

class GMCard;

class GMLogicPhom : public Singleton<GMLogicPhom>
{
public:
    using Cards = eng::Vector<GMCard*>;
    using CardGroups = std::vector<Cards>;

    // Z-order of a card while it moves to its place, above everything else in front of the seats.
    static constexpr int kPhomZoderMovingCard = 444;

    GMCard* findCardByIndex(const Cards& cards, int index) const;
    // The offset of meld row r of m rows around the seat's meld anchor.
    eng::Vec2 getPositionCardsPhom(int row, int rows) const;

    // Offsets of card i of n in the rows and columns in front of a seat.
    static eng::Vec2 fireOffset(int i, int n);
    static eng::Vec2 phomOffset(int i, int n);
    static eng::Vec2 eatOffset(int i, int n);
    static eng::Vec2 handEndGameOffset(int i, int n);
    // Seconds for a card to travel from where it stands to `to`.
    static float moveTime(const GMCard* card, const eng::Vec2& to);

    // ---- placed at once ----
    void GuestSetCardsFire(const eng::Vec2& anchor, const Cards& cards, int z0) const;
    void GuestSetCardsEat(const eng::Vec2& anchor, const Cards& cards) const;
    void GuestSetCardsPhomHa(const eng::Vec2& anchor, const CardGroups& melds, int z0) const;
    void sortCardsHandEndGameNoAction(int seatIndex, const eng::Vec2& anchor, const Cards& cards) const;

    // ---- moved ----
    void sortCardsFire(const eng::Vec2& anchor, const Cards& cards, int z0) const;
    // The own discards move a little faster.
    void me_sortCardsFire(const eng::Vec2& anchor, const Cards& cards, int z0) const;
    // One meld row; `delay` grows with each card so a seat's cards start one after another.
    void sortCardsPhomDown(const eng::Vec2& anchor, const Cards& meld, int z0, float& delay) const;
    void me_SortCardsPhomDown(const eng::Vec2& anchor, const Cards& meld, int z0, float& delay) const;
    void sortCardsEat(const eng::Vec2& anchor, const Cards& cards) const;

    // ---- sending onto a laid meld ----
    // 1: the card goes at the meld's end; -1: at its start; 0: it does not fit.
    int checkGuiPhom(const Cards& meld, const GMCard* card) const;
    // The candidates that can be sent to the meld one after another, in the order found.
    Cards guiPhom(const Cards& meld, const Cards& candidates) const;
    // Where a card sent to the meld is shown in it, or -1.
    int checkGuiPhomResponse(const Cards& meld, const GMCard* card) const;

private:
    friend class Singleton<GMLogicPhom>;
    GMLogicPhom() = default;

    void sortFire(const eng::Vec2& anchor, const Cards& cards, int z0, float timeFactor) const;
};

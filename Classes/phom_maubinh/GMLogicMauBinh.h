// The client's copy of the Mau Binh hand rules: classifies a chi, orders two chis of one kind,
// tells a fouled arrangement, names the chis and lays out a seat's cards. It never arranges a hand
// for the player. No state; the cards given are never changed.
//
// Compare value: the ace 13, every other card its face value minus 1 (the two 1 ... the king 12).
// Suits never decide between chis; they only order cards inside a list.
#pragma once

#include "Classes/core/Singleton.h"
#include "Classes/phom_maubinh/GMChiData.h"
#include "Classes/tables/GMCard.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

#include <array>
#include <string>

// Row suit code - 1 (spades, clubs, diamonds, hearts), column compare value - 1.
using GMMauBinhMatrix = std::array<std::array<GMCard*, 13>, 4>;

class GMLogicMauBinh : public Singleton<GMLogicMauBinh>
{
    friend class Singleton<GMLogicMauBinh>;

public:
    using CardList = eng::Vector<GMCard*>;

    // Chi description codes of the middle chi beyond its type.
    static constexpr int kDescMiddleFullHouse = 26;
    static constexpr int kDescMiddleFourOfKind = 27;
    static constexpr int kDescMiddleStraightFlush = 28;

    static int compareValue(const GMCard* card);

    // Highest compare value first, ties highest suit first.
    void sortData(CardList& cards) const;
    // A card whose suit is outside 1..4 or whose compare value is outside 1..13 is left out.
    GMMauBinhMatrix buildCardMatrix(const CardList& cards) const;

    // Each gives the cards of the combination in its fixed order, or an empty list.
    CardList findRoyalFlush(const CardList& cards) const;
    CardList findFourOfKind(const CardList& cards) const;
    CardList findFullHouse(const CardList& cards) const;
    CardList findFlush(const CardList& cards) const;
    CardList findStraight(const CardList& cards) const;
    CardList findThreeOfKind(const CardList& cards) const;
    CardList find2Pairs(const CardList& cards) const;
    CardList find1Pair(const CardList& cards) const;

    // The kind of a chi of 3 or 5 cards, with all its cards in the order that kind gives.
    GMChiData getChiType(const CardList& cards) const;
    // Two chis of one kind, in getChiType's order: true when the first is weaker.
    bool checkBinhLung(const CardList& first, const CardList& second, int type) const;
    // An arrangement with these chis and types (chi 3's possibly raised by the table) is fouled.
    bool isArrangementFouled(const GMChiData& chi1, const GMChiData& chi2, const GMChiData& chi3) const;

    // Description code of a chi: for chi 2, 26, 27 and 28 for a full house, four of a kind and
    // straight flush; otherwise its type.
    int getSpecialCaseChi(const GMChiData& chi, int chiNumber) const;
    std::string getDescSpecialCaseChi(const GMChiData& chi, int chiNumber) const;
    // "<label> :: <name> | <name> ..." to the log.
    void logVecCard(const std::string& label, const CardList& cards) const;

    // ---- layout: row = chi number (1 back, 2 middle, 3 front), column from 0 ----
    eng::Vec2 getDefaultPosCard(bool unmirrored, float scale, int row, int column) const;
    eng::Vec2 Me_GetDefaultPosCard(const eng::Vec2& origin, int row, int column) const;
    eng::Vec2 Guest_GetDefaultPosCard(const eng::Vec2& origin, int seatIndex, int row, int column) const;
    eng::Vec2 GetGMPosCardEndGame(const eng::Vec2& origin, int seatIndex, int chi, int column) const;
    int getZOrderCard(bool unmirrored, int base, int row, int column) const;
    int Me_GetZOrderCard(int row, int column) const;
    int Guest_GetZOrderCard(int seatIndex, int row, int column) const;
    // The first card other than the dragged one whose box holds the dragged card's world position.
    GMCard* Me_GetGMCardContainsCard(const CardList& cards, const GMCard* dragged) const;

private:
    GMLogicMauBinh() = default;

    CardList findRoyalFlush(const GMMauBinhMatrix& matrix) const;
    CardList findFourOfKind(const GMMauBinhMatrix& matrix) const;
    CardList findFullHouse(const GMMauBinhMatrix& matrix) const;
    CardList findFlush(const GMMauBinhMatrix& matrix) const;
    CardList findStraight(const GMMauBinhMatrix& matrix) const;
    CardList findThreeOfKind(const GMMauBinhMatrix& matrix) const;
    CardList find2Pairs(const GMMauBinhMatrix& matrix) const;
    CardList find1Pair(const GMMauBinhMatrix& matrix) const;
};

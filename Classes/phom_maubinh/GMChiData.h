// The records of the Mau Binh rules: one classified chi (its cards in the order the
// classification gives them and its kind; chi 1 is the back hand of 5 cards, chi 2 the middle of
// 5, chi 3 the front of 3) and one 13-card hand the server names.
#pragma once

#include "Classes/tables/GMCard.h"
#include "engine/base/Vector.h"

#include <string>

// The kinds of a chi; a higher code is a stronger kind (6 and 10 are never produced).
enum GMChiType : int
{
    kChiHighCard = 1,
    kChi1Pair = 2,
    kChi2Pairs = 3,
    kChiThreeOfKind = 4,
    kChiStraight = 5,
    kChiFlush = 7,
    kChiFullHouse = 8,
    kChiFourOfKind = 9,
    kChiRoyalFlush = 11,  // any straight flush
};

struct GMChiData
{
    eng::Vector<GMCard*> cards;
    int type = kChiHighCard;

    // The text of the key "MauBinh_Chi<type>".
    std::string getDesc() const;
};

// One special 13-card Mau Binh hand as the server reports it: the cards and the hand's code
// (0 for none). The client only shows the picture of the code it is sent.
struct GMSpecialChiData
{
    static constexpr int BA_SANH = 15;
    static constexpr int BA_THUNG = 16;
    static constexpr int LUC_PHE_BON = 17;
    static constexpr int NAM_DOI_MOT_XAM = 18;
    static constexpr int MUOI_HAI_LA = 19;
    static constexpr int MUOI_BA_LA = 20;
    static constexpr int SANH_RONG = 21;
    static constexpr int SANH_RONG_DONG_HOA = 22;

    eng::Vector<GMCard*> cards;
    int type = 0;

    // The picture (a frame of the Mau Binh sheet) of the code; the fouled-hand picture for any
    // code without one of its own.
    std::string getDesc() const;
};

// The Ba Cay hand on the table: the points of three cards, shown to the player (the server
// judges every hand).
#include "Classes/betting/GMBaCayScene.h"

#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/tables/GMSliderBetBacay.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <array>

int GMBaCayScene::caculatePointOfCards(const std::string& cards)
{
    // Three-card numbering: blocks of thirteen carry the kinds 2, 1, 3, 4.
    static constexpr int kKinds[4] = {2, 1, 3, 4};
    struct Card
    {
        int number;
        int kind;
    };
    std::array<Card, 3> hand{};
    std::array<int, 3> ids{};
    size_t count = 0, start = 0;
    while (start <= cards.size()) {
        size_t end = cards.find('#', start);
        if (end == std::string::npos) end = cards.size();
        if (count == 3) return -1;
        const int id = GMJsonMessageData::parseInt(cards.substr(start, end - start));
        if (id < 1 || id > 52) return -1;
        ids[count] = id;
        hand[count++] = {(id - 1) % 13 + 1, kKinds[(id - 1) / 13]};
        start = end + 1;
    }
    if (count != 3 || ids[0] == ids[1] || ids[0] == ids[2] || ids[1] == ids[2]) return -1;
    std::stable_sort(hand.begin(), hand.end(), [](const Card& x, const Card& y) { return x.number < y.number; });
    const int a = hand[0].number, b = hand[1].number, c = hand[2].number;
    const bool oneKind = hand[0].kind == hand[1].kind && hand[1].kind == hand[2].kind;
    if (oneKind && b == a + 1 && c == a + 2) return 13;
    if (a == b && b == c) return 12;
    int sum = a + b + c;
    while (sum > 10) sum -= 10;
    if (sum == 10 && a == 1) return hand[0].kind == 4 ? 11 : 10;
    return sum;
}

void GMBaCayScene::callbackSliderBet(double value)
{
    eng::log("betValue: %ld", static_cast<long>(value));
    if (mBtnDatCuoc && mUserMe && mUserMe->getGMUserData().inDeal) mBtnDatCuoc->setOpacity(value <= 0 ? 150 : 255);
}

void GMBaCayScene::callbackBtnDatCuoc()
{
    const double chosen = mSlider ? mSlider->mCurrentMoney : 0;
    mChosenBet = chosen > 0 ? chosen : mBet;
    GMSendData::getInstance()->bet(GMCommon::getInstance()->mMe.mZoneID, mMatchId, mChosenBet);
    if (mSlider) mSlider->setVisible(false);
    if (mBtnDatCuoc) mBtnDatCuoc->setVisible(false);
    Singleton<GMAudio>::getInstance()->buttonClick();
}

void GMBaCayScene::callbackBtnLatBai()
{
    if (mBtnLatBai) mBtnLatBai->setVisible(false);
    if (mDealer) mDealer->latBai();
}

void GMBaCayScene::cbNanbaiSuccess()
{
    if (++mPeelCount < 3) return;
    if (mBtnLatBai) mBtnLatBai->setOpacity(150);
    mPeelCount = 0;
}

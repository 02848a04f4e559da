/*
 * Extends the Tien Len seat with a mark for a Sam announcer and lays out a player's earlier plays
 * after a rejoin. showSam changes mark and flag together, and the end-of-game reset clears both
 * after the base seat's own reset. Played cards are borrowed from the seat's card pool.
 */
#include "Classes/tables/GMSamUser.h"

#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"

GMSamUser* GMSamUser::create()
{
    auto* seat = new GMSamUser();
    return eng::autoreleaseIfInitialized(seat, seat->init());
}

bool GMSamUser::init()
{
    if (!GMTLUser::init()) return false;
    mSamMark = GMDialogParts::sprite(kKeySam, "sam_ic.png");
    mSamMark->setPosition(getContentSize().width - 20, 40);
    mSamMark->setScale(0.8f);
    mSamMark->setVisible(false);
    addChild(mSamMark, 999);
    IsBaoSam = false;
    return true;
}

void GMSamUser::showSam(bool show)
{
    mSamMark->setVisible(show);
    IsBaoSam = show;
}

void GMSamUser::resetCardEndGame()
{
    GMTLUser::resetCardEndGame();
    showBao(false);
    showSam(false);
    showNumOfCardHand(false, eng::Vec2::ZERO);
}

void GMSamUser::showFace(GMSamCard* card, int index) { card->setIndex(index); }

void GMSamUser::showCardsObserver()
{
    GMTLUser::showCardsObserver();
    for (int index : GMTableReader::cards(getGMUserData().gameText1)) {
        GMSamCard* card = getCardFreedom();
        // When the pool has no free card left, the remaining played cards are not shown.
        if (!card) break;
        // Shown, so that the next card is not given the same free pool card.
        card->setVisible(true);
        showFace(card, index);
        pushbackCardFire(card);
    }
}

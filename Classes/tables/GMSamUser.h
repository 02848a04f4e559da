// The seat of the Sam table: the Tien Len seat's card pool, backs, badge and reveal, with a mark
// for a player who announced Sam and the played cards of a rejoin shown face up.
#pragma once

#include "Classes/tables/GMTLUser.h"

namespace eng {
class Sprite;
}  // namespace eng

class GMSamUser : public GMTLUser
{
public:
    static constexpr int kHandCards = 10;

    static GMSamUser* create();
    bool init() override;
    void resetCardEndGame() override;
    int maxHandCards() const override { return kHandCards; }

    virtual bool getIsBaoSam() const { return IsBaoSam; }
    virtual void setIsBaoSam(bool value) { IsBaoSam = value; }

    // Sam's announcement mark, and the player's flag with it.
    void showSam(bool show);
    // Sam has no "last card" warning on the seat.
    void showBao(bool) {}
    // The rejoin view of another player: the pool at rest, the cards the record names as played
    // (game text 1) face up, and no ready or host mark.
    void showCardsObserver() override;

    eng::Sprite* getSamMark() const { return mSamMark; }

protected:
    GMSamUser() = default;
    float dealStep() const override { return 0.06f; }
    void showFace(GMSamCard* card, int index) override;

private:
    bool IsBaoSam = false;
    eng::Sprite* mSamMark = nullptr;  // child of the seat
};

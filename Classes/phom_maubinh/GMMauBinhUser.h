// The seat of the Mau Binh table: a GMBaseUser that also holds its player's 13 cards split into
// the three chis (1 the back, 2 the middle, 3 the front), lays them out (large for the local
// player, small for the others), animates the deal and the comparison, and shows the arranging
// label and the results. The table decides when each operation runs and gives the positions
// (world positions unless said otherwise).
#pragma once

#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMCard.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Action;
class Node;
class Sprite;
}  // namespace eng

class GMMauBinhUser : public GMBaseUser
{
public:
    using CardList = eng::Vector<GMCard*>;
    // Card index texts, as the table messages give them.
    using Values = std::vector<std::string>;

    static constexpr float kBinhTimeMove = 0.2f;
    static constexpr float kGuestScale = 0.65f;
    static constexpr float kMeScale = 1.0f;
    // Where the deal comes from, in world coordinates.
    static eng::Vec2 dealPoint() { return eng::Vec2(640, 400); }

    static GMMauBinhUser* create();
    ~GMMauBinhUser() override;
    bool init() override;

    // ---- card pool ----
    void createPoolCardWithTarget(int count);
    // The first hidden pool card, made visible and plain; a new one when all are in use.
    GMCard* getCardFreedom();
    void resetPool();
    const CardList& getPool() const { return mPool; }

    // ---- chis ----
    CardList& GetChi1Cards() { return mChi1; }
    CardList& GetChi2Cards() { return mChi2; }
    CardList& GetChi3Cards() { return mChi3; }
    CardList getAllCards() const;
    void updateChiCard(const eng::Vec2& position, const CardList& chi1, const CardList& chi2, const CardList& chi3);
    CardList& findChiForGMCard(GMCard* card);
    // The two cards exchange places, drawing orders and their places in the chi lists.
    void Me_Swap2GMCard(GMCard* a, GMCard* b);

    // ---- deal and reconnect ----
    void runEffectdistributeCardsForMe(const Values& values, const eng::Vec2& position);
    void runEffectdistributeCardsForGuest(const eng::Vec2& position);
    void MeReconnect(const Values& values, const eng::Vec2& position);
    void GuestReconnect(const Values& values, const eng::Vec2& position);

    // ---- card values ----
    void MeSetAllCardsValue(const Values& values);
    void GuestSetAllCardsValue(const Values& values);
    void GuestSetChiCardsValue(int chi, const Values& values);

    // ---- layout ----
    void sortAllCards(const eng::Vec2& position, bool asLocalPlayer);
    void Me_QuickUpdatePosCards(const eng::Vec2& position, bool asGuest);
    // `position` in the seat's space.
    void setRootNodeCardsPos(const eng::Vec2& position);
    // Both in the seat's space.
    void changeToPosition(const eng::Vec2& labelPosition, const eng::Vec2& effectPosition);
    void GuestShowEffectEndCardHand(const eng::Vec2& position);

    // ---- labels and effects ----
    void showTextSorting(const eng::Vec2& position, bool shown, bool done, float delay);
    void showChiType(bool variant, const eng::Vec2& position, int kind, float duration);
    void showSpecialCase(const eng::Vec2& position, int code);
    void showSapHam(const eng::Vec2& position, int n);
    void showSapLang(const eng::Vec2& position, int n);
    void showChiWin(const eng::Vec2& position, int n);
    eng::Vec2 getPositioneEffectTypeWin() const;
    void runEffectMoney(const eng::Vec2& position, double amount);

    // ---- comparison ----
    void runGMActionEffectCard(eng::Action* action);
    void stopAllGMAction();
    size_t trackedActionCount() const { return mActions.size(); }
    void Me_ShowCardEndGameChiWithDelay(const eng::Vec2& position, int chi, float delay, float duration);
    void Guest_ShowCardEndGameChiWithDelay(const eng::Vec2& position, int chi, const Values& values, float delay,
                                           float duration, const std::function<void()>& callback);
    void Me_ShowCardEndGameChi(const eng::Vec2& position, int chi, float duration);
    void Guest_ShowCardEndGameChi(const eng::Vec2& position, int chi, const Values& values, float duration);
    void ShowCardEndGameByChi(const eng::Vec2& position, const CardList& cards, int chi, float duration);
    void hidenChiWithout(int chi);
    void showAllChi();

    // ---- fouled mark ----
    void setCrashAllCard(bool crash);
    bool getCrashAllCard() const;

    // ---- overrides, then added in slot order ----
    void onUserStandUp() override;
    void resetCardEndGame() override;
    virtual eng::Node* getRootNodeEffect() const { return mEffectRoot; }
    virtual void setRootNodeEffect(eng::Node* node) { mEffectRoot = node; }
    virtual int getCountSapCaLang() const { return mCountSapCaLang; }
    virtual void setCountSapCaLang(int count) { mCountSapCaLang = count; }

    eng::Node* getRootNodeCards() const { return mCardRoot; }
    eng::Sprite* getSortingLabel() const { return mSortingLabel; }

protected:
    GMMauBinhUser() = default;

private:
    CardList* chi(int number);
    // Runs a sequence of the comparison on the seat and keeps it with the tracked actions.
    void track(eng::Action* action);
    // Takes 13 free cards into the three chis at once (reconnection): columns 0-4, 0-4, 0-2.
    void takeThirteen(const eng::Vec2& origin, bool asLocalPlayer, float scale);
    // The turning light behind a result, fading in after `delay`.
    // The light shows from transparent, fading in after `delay`.
    static eng::Sprite* fadeIn(eng::Sprite* light, float delay);
    // A result picture with the chi backdrop behind it, removed after 2.5 s.
    void showBanner(const std::string& frame, const std::string& name, const eng::Vec2& position, bool light);

    CardList mPool;
    CardList mChi1, mChi2, mChi3;
    eng::Sprite* mSortingLabel = nullptr;
    eng::Vector<eng::Action*> mActions;
    eng::Node* mCardRoot = nullptr;
    eng::Node* mEffectRoot = nullptr;
    int mCountSapCaLang = 0;
};

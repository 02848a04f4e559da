// The seat of the three-card tables (Ba Cay and Lieng): the card table's seat with the place the
// dealer puts its cards, its own card pool with the deal and spread effects, the chicken-pot mark,
// the side-bet badge and buttons (Ba Cay), the fold flag and the dimmed avatar (Lieng), the money
// at the start of the hand and a counting money effect.
#pragma once

#include "Classes/tables/GMBaseUser.h"
#include "engine/base/Vector.h"

#include <functional>
#include <string>
#include <vector>

class GMBaCayCard;
class GMButtonFrame;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GMBaCayUser : public GMBaseUser
{
public:
    using ButtonTouch = std::function<void(GMButtonFrame* button, int touchType)>;
    static constexpr int kTagExtra = 999;  // the seat's child that both resets remove
    // Where the seat's own deal starts, in its pool target's coordinates.
    static constexpr float kDeckX = 640, kDeckY = 400;
    static constexpr int kDisabledOpacity = 150;

    static GMBaCayUser* create();
    bool init() override;

    // ---- in slot order ----
    void resetCardEndGame() override;
    virtual bool getCardShow() const { return CardShow; }
    virtual void setCardShow(bool shown) { CardShow = shown; }
    virtual bool getWaitingAccept() const { return WaitingAccept; }
    virtual void setWaitingAccept(bool waiting) { WaitingAccept = waiting; }
    virtual eng::Vec2 getDefaulPosCardHand() const { return DefaulPosCardHand; }
    virtual void setDefaulPosCardHand(const eng::Vec2& position) { DefaulPosCardHand = position; }
    virtual bool getDatGa() const { return DatGa; }
    virtual void setDatGa(bool joined) { DatGa = joined; }
    virtual bool getIsFold() const { return IsFold; }
    virtual void setIsFold(bool folded) { IsFold = folded; }
    virtual double getMoneyStart() const { return MoneyStart; }
    virtual void setMoneyStart(double money) { MoneyStart = money; }

    // The banker mark in place of the host mark (Ba Cay).
    void initWithGame3c();
    // The three side-bet buttons: two danh-bien amounts on `parent`, ke-cua on the seat.
    void initButton(eng::Node* parent, double amount, const ButtonTouch& onDanhBien1, const ButtonTouch& onDanhBien2,
                    const ButtonTouch& onKeCua);
    GMButtonFrame* createButton(int type, const std::string& text, const ButtonTouch& onTouch, eng::Node* parent);
    void showBtn(bool on);
    void showKeCua(bool on);
    void showDanhBien(bool on, double amount);
    void blikButton(int type, double amount);
    void danhBien(bool on, double amount);
    void datGa(bool on);
    void dimAvatar(bool on);
    // Counts the shown money from `from` to `to` in ten steps 0.05 s apart, the last exact.
    void effectUpdateMoney(double from, double to);
    void onResetGame3Cay();
    void onResetGame_Lieng();
    // Stand up, leaving the cards on the table as they lie.
    void onUserStandUpNotResetCards_3cay();
    void onUserStandUpNotResetCards();

    // ---- the seat's own cards ----
    void resetPool();
    void createPoolCardWithTarget(eng::Node* target, int count);
    GMBaCayCard* addGMBaCayCardToPool();
    // A hidden pool card made visible; a new one when the pool is used up.
    GMBaCayCard* getCardFreedom();
    void runEffectdistributeCards_Guest(int count, const eng::Vec2& position);
    void runEffectdistributeCards_Me(const std::vector<std::string>& cards, const eng::Vec2& position);
    void showAllCardHand_me();
    void showAllCardHand(const std::vector<std::string>& cards);

    // The parts, for the tables and the tests.
    const eng::Vector<GMBaCayCard*>& getHand() const { return mHand; }
    const eng::Vector<GMBaCayCard*>& getPool() const { return mPool; }
    eng::Sprite* getChicken() const { return mChicken; }
    eng::Sprite* getBadge() const { return mBadge; }
    const std::vector<GMButtonFrame*>& getButtons() const { return mButtons; }
    GMButtonFrame* getBtnDanhBien1() const { return mBtnDanhBien1; }
    GMButtonFrame* getBtnDanhBien2() const { return mBtnDanhBien2; }
    GMButtonFrame* getBtnKeCua() const { return mBtnKeCua; }
    bool isAvatarDimmed() const { return mAvatarDimmed; }

protected:
    GMBaCayUser() = default;

private:
    eng::Vec2 worldPosition() const;
    static void setButtonText(GMButtonFrame* button, const std::string& text);

    eng::Vector<GMBaCayCard*> mHand;
    eng::Vector<GMBaCayCard*> mPool;
    eng::Node* mPoolTarget = nullptr;  // the table layer; outlives the seat's use of it
    eng::Label* mLbRed = nullptr;
    std::vector<GMButtonFrame*> mButtons;  // children of their parents
    GMButtonFrame* mBtnDanhBien1 = nullptr;
    GMButtonFrame* mBtnDanhBien2 = nullptr;
    GMButtonFrame* mBtnKeCua = nullptr;
    eng::Sprite* mChicken = nullptr;
    eng::Sprite* mBadge = nullptr;
    eng::Label* mLbBadge = nullptr;
    bool CardShow = false;
    bool WaitingAccept = false;
    eng::Vec2 DefaulPosCardHand;
    bool DatGa = false;
    bool IsFold = false;
    double MoneyStart = 0;
    bool mAvatarDimmed = false;
};

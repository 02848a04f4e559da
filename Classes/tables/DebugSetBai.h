// The hidden set-cards tool of a tester: the 52 cards in a grid, tapped into four hands of 13
// that the server deals next ("20170505"). The last hands sent are kept in the settings store.
#pragma once

#include "engine/ui/Layout.h"

#include <array>
#include <string>
#include <vector>

class GMButtonFrameWithLabel;
class GMCard;
class GMJsonMessage;

class DebugSetBai : public eng::ui::Layout
{
public:
    static constexpr char kStoreKey[] = "debugcardslist";
    static constexpr size_t kHands = 4;
    static constexpr size_t kHandSize = 13;
    static constexpr char kSuccess[] = "Set bài thành công!";
    static constexpr char kFailure[] = "Set bài thất bại! Vui lòng kiểm tra lại!";

    static DebugSetBai* create();
    ~DebugSetBai() override;
    bool init() override;
    void onEnter() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    virtual double getMatchID() const { return mMatchID; }
    virtual void setMatchID(double matchId) { mMatchID = matchId; }

    // A grid card joins the first hand with room; nothing when all four are full.
    void push_backCardsToGoals(GMCard* card);
    // The card leaves its hand (the hand closes up) and goes back to its grid place.
    void restoreCards(GMCard* card);
    void refreshButton();
    void onAutoSet();
    void onReset();
    void callBackYes();
    void onGMEventSetCards(const GMJsonMessage& message);
    // The cards as "value-suit" texts, and as indexes, joined by ",".
    static std::string getListCardsIndex(const std::vector<GMCard*>& cards);
    static std::string getListCardsSave(const std::vector<GMCard*>& cards);
    void saveCards();
    void loadCards();
    GMCard* findCardByIndex(int index) const;

    // What a test looks at.
    const std::array<std::vector<GMCard*>, kHands>& getHands() const { return mHands; }
    const std::vector<GMCard*>& getDeck() const { return mDeck; }
    GMButtonFrameWithLabel* getBtnOK() const { return mBtnOK; }
    GMButtonFrameWithLabel* getBtnReset() const { return mBtnReset; }
    GMButtonFrameWithLabel* getBtnAutoFill() const { return mBtnAutoFill; }
    GMButtonFrameWithLabel* getBtnClose() const { return mBtnClose; }

private:
    GMButtonFrameWithLabel* makeButton(const std::string& title, const eng::Vec2& position);
    void layoutHand(size_t hand);
    int handOf(const GMCard* card) const;

    std::vector<GMCard*> mDeck;  // children of the tool, index 1 to 52 in order
    std::array<std::vector<GMCard*>, kHands> mHands;
    GMButtonFrameWithLabel* mBtnOK = nullptr;
    GMButtonFrameWithLabel* mBtnReset = nullptr;
    GMButtonFrameWithLabel* mBtnAutoFill = nullptr;
    GMButtonFrameWithLabel* mBtnClose = nullptr;
    double mMatchID = 0;
};

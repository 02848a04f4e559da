// The Bau Cua rules popup ("HƯỚNG DẪN"): three pages (the symbols, how to play, the payout with
// double and triple hits) paged by next and back.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"

class GMButtonFrame;

class BAUCUAPopupGuide : public BaseMiniGame
{
public:
    static constexpr char kName[] = "baucua_popup_help";
    static constexpr int kPages = 3;

    static BAUCUAPopupGuide* make();
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}
    void loadFinish() override;

    void next();
    void back();
    int getPage() const { return mPage; }
    eng::Node* getPageNode(int page) const;
    GMButtonFrame* getNextButton() const { return mNext; }
    GMButtonFrame* getBackButton() const { return mBack; }

protected:
    BAUCUAPopupGuide() = default;

private:
    void showPage();

    int mPage = 1;
    eng::Node* mPage1 = nullptr;
    eng::Node* mPage2 = nullptr;
    eng::Node* mPage3 = nullptr;
    GMButtonFrame* mNext = nullptr;
    GMButtonFrame* mBack = nullptr;
};

// The paytable of a slot: pages of symbol pictures, each with up to five lines of payout text from
// the text table, and arrows between the pages (two pages for the eleven-symbol themes, one for
// the others and for the floating slots). Made on the first press of the help button and kept;
// the close button hides it.
#pragma once

#include "engine/base/Vector.h"
#include "engine/ui/Layout.h"

class GMBaseScene;
class GMButtonFrame;

class SlotHuongDanPopup : public eng::ui::Layout
{
public:
    static constexpr int kMaxTextLines = 5;

    // The paytable asks the screen for nothing, so it keeps no pointer to it: a floating slot's
    // help travels with its window to the next screen.
    static SlotHuongDanPopup* create(GMBaseScene* scene, int game);
    bool init(GMBaseScene* scene, int game);

    virtual int getGameIndex() const { return mGame; }
    // Builds the theme's pages (none for a game without a paytable).
    void initTab(int game);
    // Shows page n, clamped to the pages there are, and sets the arrows.
    void openTab(int n);
    // One symbol's picture with its texts beside it; empty when the picture is missing.
    eng::Node* createItem(int game, int symbol);

    const eng::Vector<eng::Node*>& getPages() const { return mPages; }
    int getCurrentPage() const { return mCurrentPage; }
    GMButtonFrame* getNextButton() const { return mNext; }
    GMButtonFrame* getPreviousButton() const { return mPrevious; }
    GMButtonFrame* getCloseButton() const { return mClose; }

protected:
    SlotHuongDanPopup() = default;

private:
    GMButtonFrame* mNext = nullptr;
    GMButtonFrame* mPrevious = nullptr;
    GMButtonFrame* mClose = nullptr;
    eng::Vector<eng::Node*> mPages;
    int mCurrentPage = 0;
    int mGame = 0;
};

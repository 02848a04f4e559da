// The full-screen slot's line choice: one toggle button per payline, drawn as a small grid with
// the line's path, and buttons that select the even lines, the odd lines, all, or only line 1.
// Every change is reported at once through the selection call-back. A selected line's button is
// fully opaque (255), an unselected one 70.
#pragma once

#include "Classes/slots/SlotLineData.h"
#include "engine/base/Vector.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <vector>

class GMButtonFrame;
namespace eng::ui {
class ImageView;
}

class SlotChonDongPopup : public eng::ui::Layout
{
public:
    using SelectedCallback = std::function<void(const std::vector<SlotLineData>&)>;
    static constexpr uint8_t kOn = 255;
    static constexpr uint8_t kOff = 70;

    static SlotChonDongPopup* create();
    // A floating slot's line choice: twenty lines only, a row higher.
    static SlotChonDongPopup* createFloating();
    bool init() override;

    virtual SelectedCallback getCallbackSelected() const { return mCallbackSelected; }
    virtual void setCallbackSelected(const SelectedCallback& callback) { mCallbackSelected = callback; }

    // Builds the line buttons once (20 or 25 lines), the given ones selected.
    void setLines(const std::vector<SlotLineData>& all, const std::vector<SlotLineData>& selected);
    // Exactly these lines selected, reported as given.
    void setLinesSelected(const std::vector<SlotLineData>& lines);
    // Reports the buttons' selection in button order; true when it holds a line.
    bool callbackLineSelected();
    GMButtonFrame* createItemByID(int id);

    const eng::Vector<GMButtonFrame*>& getLineButtons() const { return mLineButtons; }
    eng::ui::ImageView* getPanel() const { return mPanel; }
    GMButtonFrame* getCloseButton() const { return mClose; }
    // Even, odd, all, none.
    GMButtonFrame* getPickButton(int which) const { return which >= 0 && which < 4 ? mPicks[which] : nullptr; }

protected:
    SlotChonDongPopup() = default;

private:
    void onClickButtonLine(GMButtonFrame* button, int type);
    std::vector<bool> selection() const;
    void show(const std::vector<bool>& selected);

    eng::ui::ImageView* mPanel = nullptr;  // child
    eng::ui::ImageView* mInner = nullptr;  // child of the panel
    GMButtonFrame* mClose = nullptr;
    GMButtonFrame* mPicks[4] = {};
    std::vector<SlotLineData> mLines;
    eng::Vector<GMButtonFrame*> mLineButtons;
    SelectedCallback mCallbackSelected;
    bool mFloating = false;
};

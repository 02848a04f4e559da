// The stake keypad of the Tai Xiu window: six quick amounts or the digit keys ("Số khác" switches
// between them), "Đồng ý" and "Hủy". It builds the stake of the chosen side, at most ten digits,
// and shows it in that side's amount field on the window's panel.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

class GMButtonFrameWithLabel;
class GMButtonNumberTaiXiu;

namespace eng {
class Sprite;
}

class TaiXiuKeypad : public eng::Node
{
public:
    static constexpr size_t kMaxStakeDigits = 10;
    static constexpr char kName[] = "tx_keypad";

    struct Hooks
    {
        std::function<void()> confirm;                    // "Đồng ý"
        std::function<void(const std::string&)> toast;    // a stake past ten digits
    };

    // Built hidden on a panel `panelWidth` wide; the two amount fields belong to the panel.
    static TaiXiuKeypad* create(float panelWidth, GMButtonFrameWithLabel* fieldTai, GMButtonFrameWithLabel* fieldXiu, Hooks hooks);

    // Shows the keypad for a side; a change of side starts the stake again.
    void open(bool tai);
    // Hidden, both fields back at "0", no stake.
    void close();
    // Quick amounts and digit keys trade places; the stake starts again.
    void changeKey();
    // One key value: quick amounts add, digits append, -1 "000", -2 "Xóa".
    void applyKey(int value, bool quick);

    double getStake() const { return mStake; }
    bool isTaiChosen() const { return mTaiChosen; }
    eng::Node* getQuickPanel() const { return mQuickPanel; }
    eng::Node* getDigitPanel() const { return mDigitPanel; }
    const std::vector<GMButtonNumberTaiXiu*>& getQuickKeys() const { return mQuickKeys; }
    const std::vector<GMButtonNumberTaiXiu*>& getDigitKeys() const { return mDigitKeys; }
    GMButtonFrameWithLabel* getOkButton() const { return mOkButton; }
    GMButtonFrameWithLabel* getOtherButton() const { return mOtherButton; }
    GMButtonFrameWithLabel* getCancelButton() const { return mCancelButton; }

protected:
    TaiXiuKeypad() = default;

private:
    bool build(float panelWidth);
    void clearFields();

    Hooks mHooks;
    double mStake = 0;
    bool mTaiChosen = true;
    // Widgets: plain references to nodes below the keypad, or on the window's panel.
    GMButtonFrameWithLabel* mFieldTai = nullptr;
    GMButtonFrameWithLabel* mFieldXiu = nullptr;
    eng::Sprite* mBackground = nullptr;
    eng::Node* mQuickPanel = nullptr;
    eng::Node* mDigitPanel = nullptr;
    std::vector<GMButtonNumberTaiXiu*> mQuickKeys;
    std::vector<GMButtonNumberTaiXiu*> mDigitKeys;
    GMButtonFrameWithLabel* mOtherButton = nullptr;
    GMButtonFrameWithLabel* mOkButton = nullptr;
    GMButtonFrameWithLabel* mCancelButton = nullptr;
};

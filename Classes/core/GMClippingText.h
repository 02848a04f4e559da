// The scrolling news banner: coloured labels moving right to left across a banner picture that
// also clips them.
#pragma once

#include "Classes/core/GMClippingTextData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/scene/ClippingNode.h"

#include <string>
#include <vector>

namespace eng {
class Label;
class Sprite;
}

class GMClippingText : public eng::ClippingNode
{
public:
    static constexpr float kFontSize = 24.0f;
    static constexpr float kTextGap = 8.0f;   // after every label
    static constexpr float kItemGap = 16.0f;  // further, after every item that showed a label
    static constexpr float kSpeed = 100.0f;   // points per second
    static constexpr float kRestSeconds = 1.0f;

    // The items of the last news push, shared by every banner, and the Bau Cua window's own.
    static std::vector<GMClippingTextData> mVecData;
    static std::vector<GMClippingTextData> mVecDataBauCua;

    static GMClippingText* create();

    // The sprite becomes the background and the stencil; the banner takes its size. A null sprite
    // leaves the banner without background or container, and then it never shows any text.
    void initWithSpriteBG(eng::Sprite* sprite);
    void runWithData(const std::vector<GMClippingTextData>& items);
    void runWithText(const std::string& text);

    // Only the background fades: the labels keep their own colours.
    void setOpacity(uint8_t opacity) override;

    const eng::Size& getBannerSize() const { return mBannerSize; }
    eng::Node* getContainer() const { return mContainer.get(); }
    eng::Sprite* getBackground() const { return mBackground.get(); }

protected:
    GMClippingText() = default;

private:
    eng::Label* addLabel(const std::string& text, float x, uint8_t r, uint8_t g, uint8_t b);
    // Empties the container (actions and labels) so a new run replaces the old one.
    void clearContainer();
    // Parks the container at the right edge, then scrolls the total width across for ever.
    void scroll(float totalWidth);

    eng::Size mBannerSize;
    eng::RefPtr<eng::Node> mContainer;
    eng::RefPtr<eng::Sprite> mBackground;
};

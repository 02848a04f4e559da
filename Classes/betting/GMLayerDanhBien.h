// The dimming overlay of the Ba Cay duels: over the whole table while the player picks or answers
// a duel, holding the seats' duel amount buttons so that they show above the dimming, with a
// close button of its own.
#pragma once

#include "engine/ui/Layout.h"

class GMButtonFrame;

class GMLayerDanhBien : public eng::ui::Layout
{
public:
    static constexpr uint8_t kShadeOpacity = 200;
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr char kNameClose[] = "danhbien_close";

    static GMLayerDanhBien* create();
    bool init() override;

    // Fades in from clear to the shade.
    void shadow_appearance();
    // Fades out and hides; nothing while hidden.
    void shadow_disappearance();

    GMButtonFrame* getBtnClose() const { return mBtnClose; }

protected:
    GMLayerDanhBien() = default;

private:
    GMButtonFrame* mBtnClose = nullptr;  // a child
};

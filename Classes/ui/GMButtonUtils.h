// The one factory of the standard titled buttons (confirm, close, cancel), so they look the same
// on every screen: two picture sets, each style with its own title outline colour.
#pragma once

#include <string>

#include "Classes/core/Singleton.h"

class GMButtonFrameWithLabel;

class GMButtonUtils : public Singleton<GMButtonUtils>
{
public:
    // Style 1 to 4: the "phom_btn_x<style>.png" pictures of the Phom sheet, outline alpha 100.
    // Null for any other style.
    GMButtonFrameWithLabel* createWithTitle(int style, const std::string& text);
    // Style 1 to 3: the "res_btn_<style>.png" pictures of the shared sheet, outline alpha 150.
    // Null for any other style.
    GMButtonFrameWithLabel* createWithTitle2(int style, const std::string& text);

    GMButtonFrameWithLabel* createConfirm();
    GMButtonFrameWithLabel* createCancel();
    GMButtonFrameWithLabel* createDecline();
    GMButtonFrameWithLabel* createConfirm2();
    GMButtonFrameWithLabel* createCancel2();
    GMButtonFrameWithLabel* createDecline2();

    // Title size of every standard button.
    static constexpr float kTitleFontSize = 30.0f;
    static constexpr int kOutlineWidth = 2;
};

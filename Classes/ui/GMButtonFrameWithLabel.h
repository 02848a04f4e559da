// A kit button with its own title label (a plain child of the button). Its font, size, colour and
// outline follow the label's rules: changing the font file or size rebuilds the font setup and so
// drops an outline, and only giving a font file centres the title on the button.
#pragma once

#include <string>

#include "Classes/ui/GMButtonFrame.h"
#include "engine/text/Label.h"

class GMButtonFrameWithLabel : public GMButtonFrame
{
public:
    static GMButtonFrameWithLabel* create();
    static GMButtonFrameWithLabel* create(const std::string& sheetKey, const std::string& frameName);
    static GMButtonFrameWithLabel* create(const std::string& normalKey, const std::string& normalFrame,
                                          const std::string& pressedKey, const std::string& pressedFrame);
    bool init() override;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    std::string getShownText() const override { return getTitleText(); }
    // The label's node colour / its text colour.
    void setTitleColor(const eng::Color3B& color);
    void setTitleTextColor(const eng::Color4B& color);
    // A fresh font setup with this file and the label's size; then the title is centred.
    void setTitleFontPath(const std::string& fontFile);
    void setTitleFontName(const std::string& fontFile) { setTitleFontPath(fontFile); }
    // A fresh font setup with the label's file and this size (no outline). Before any font file
    // the size is kept for the first one: a label cannot take a size without a font.
    void setTitleFontSize(float size);
    void setTitleOutline(const eng::Color4B& color, int width);

    eng::Label* getTitleLabel() const { return mTitleLabel; }

protected:
    friend class GMButtonFrame;
    GMButtonFrameWithLabel() = default;

private:
    eng::Label* mTitleLabel = nullptr;  // child
    float mTitleFontSize = eng::TTFConfig().fontSize;  // for the first font file
};

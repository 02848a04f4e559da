/*
 * Adds a title to the kit's button as a label child, which init creates and the title methods work
 * on. The create forms use the createButton template with this class, so the label exists before
 * the pictures load. Font file and size make up one font setup, so changing either one has to
 * supply the other again.
 */
#include "Classes/ui/GMButtonFrameWithLabel.h"

#include "engine/text/Label.h"

GMButtonFrameWithLabel* GMButtonFrameWithLabel::create() { return createButton<GMButtonFrameWithLabel>(); }

GMButtonFrameWithLabel* GMButtonFrameWithLabel::create(const std::string& sheetKey, const std::string& frameName)
{
    return createButton<GMButtonFrameWithLabel>(sheetKey, frameName);
}

GMButtonFrameWithLabel* GMButtonFrameWithLabel::create(const std::string& normalKey, const std::string& normalFrame,
                                                       const std::string& pressedKey, const std::string& pressedFrame)
{
    return createButton<GMButtonFrameWithLabel>(normalKey, normalFrame, pressedKey, pressedFrame);
}

bool GMButtonFrameWithLabel::init()
{
    if (!GMButtonFrame::init()) return false;
    mTitleLabel = eng::Label::create();
    // Failing here means no button is handed out without a label, which is why the title methods
    // use it unchecked.
    if (!mTitleLabel) return false;
    addChild(mTitleLabel);
    return true;
}

void GMButtonFrameWithLabel::setTitleText(const std::string& text) { mTitleLabel->setString(text); }

std::string GMButtonFrameWithLabel::getTitleText() const { return mTitleLabel->getString(); }

void GMButtonFrameWithLabel::setTitleColor(const eng::Color3B& color) { mTitleLabel->setColor(color); }

void GMButtonFrameWithLabel::setTitleTextColor(const eng::Color4B& color) { mTitleLabel->setTextColor(color); }

void GMButtonFrameWithLabel::setTitleFontPath(const std::string& fontFile)
{
    const eng::TTFConfig& now = mTitleLabel->getTTFConfig();
    // A size of 30 set before there is a font file waits in mTitleFontSize and is used here; once
    // the label has a file, its own current size counts.
    mTitleLabel->setTTFConfig(eng::TTFConfig(fontFile, now.fontFilePath.empty() ? mTitleFontSize : now.fontSize));
    const eng::Size& size = getContentSize();
    // Worked out from the button's size at this moment; this class does not move the title on a
    // later resize.
    mTitleLabel->setPosition(size.width / 2, size.height / 2);
}

void GMButtonFrameWithLabel::setTitleFontSize(float size)
{
    mTitleFontSize = size;
    const std::string& fontFile = mTitleLabel->getTTFConfig().fontFilePath;
    if (!fontFile.empty()) mTitleLabel->setTTFConfig(eng::TTFConfig(fontFile, size));
}

void GMButtonFrameWithLabel::setTitleOutline(const eng::Color4B& color, int width)
{
    mTitleLabel->enableOutline(color, width);
}

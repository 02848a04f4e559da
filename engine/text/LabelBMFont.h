// A text node drawn with a bitmap font (.fnt with its PNG pages): the money and win figures of the
// tables. One quad per letter straight from the font's page, tinted by the node's colour; lines
// split at "\n" and aligned left, centred or right.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/HasText.h"
#include "engine/scene/Node.h"
#include "engine/text/BMFont.h"
#include "engine/text/Label.h"

namespace eng {

class LabelBMFont : public Node, public HasText
{
public:
    // Null when the font cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               TextHAlignment alignment = TextHAlignment::LEFT);
    bool initWithFont(const std::string& text, const std::string& fntFile, TextHAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    std::string getShownText() const override { return mText; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return mAlignment; }
    const std::string& getFntFile() const { return mFntFile; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override;
    LabelBMFont() = default;

private:
    struct Letter
    {
        Rect area;    // node space, y up
        Rect source;  // page pixels, y down
        int page = 0;
    };
    void relayout();

    std::shared_ptr<const BMFont> mFont;
    std::string mFntFile;
    std::string mText;
    TextHAlignment mAlignment = TextHAlignment::LEFT;
    std::vector<Letter> mLetters;
    std::vector<DrawVertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace eng

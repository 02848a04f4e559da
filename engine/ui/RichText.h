// Text of mixed runs on one widget: runs of TTF text (font, size, colour) and inline pictures of a
// given size, laid out left to right and wrapped at the widget's width with breaks allowed inside
// words. Each line is as high as its tallest piece and pieces sit on its bottom. The laid-out
// height comes from the font metrics alone, so it is the same with and without a window.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng {
class SpriteFrame;
}

namespace eng::ui {

class RichElement : public Ref
{
public:
    enum class Type
    {
        TEXT,
        IMAGE,
    };
    Type getType() const { return mType; }
    int getTag() const { return mTag; }
    const Color3B& getColor() const { return mColor; }
    uint8_t getOpacity() const { return mOpacity; }

protected:
    RichElement(Type type, int tag, const Color3B& color, uint8_t opacity)
        : mType(type), mTag(tag), mColor(color), mOpacity(opacity)
    {
    }

private:
    Type mType;
    int mTag;
    Color3B mColor;
    uint8_t mOpacity;
};

class RichElementText : public RichElement
{
public:
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontFile, float fontSize);
    const std::string& getText() const { return mText; }
    const std::string& getFontFile() const { return mFontFile; }
    float getFontSize() const { return mFontSize; }

private:
    RichElementText(int tag, const Color3B& color, uint8_t opacity, std::string text, std::string fontFile, float size)
        : RichElement(Type::TEXT, tag, color, opacity), mText(std::move(text)), mFontFile(std::move(fontFile)),
          mFontSize(size)
    {
    }
    std::string mText;
    std::string mFontFile;
    float mFontSize;
};

class RichElementImage : public RichElement
{
public:
    // A picture drawn at width x height; a null frame keeps its place empty.
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, SpriteFrame* frame, float width,
                                    float height);
    SpriteFrame* getSpriteFrame() const { return mFrame.get(); }
    float getWidth() const { return mWidth; }
    float getHeight() const { return mHeight; }

private:
    RichElementImage(int tag, const Color3B& color, uint8_t opacity, SpriteFrame* frame, float width, float height);
    RefPtr<SpriteFrame> mFrame;
    float mWidth;
    float mHeight;
};

class RichText : public Widget
{
public:
    static RichText* create();
    bool init() override;

    void pushBackElement(RichElement* element);
    void insertElement(RichElement* element, long index);
    void removeElement(long index);
    const Vector<RichElement*>& getElements() const { return mElements; }

    // Space added between lines.
    void setVerticalSpace(float space);
    // Lays the elements out now (drawing does it too when something changed). With the content
    // size adapted (the default) the widget takes the laid-out size and does not wrap; otherwise
    // it wraps at its own width and keeps its own size, the lines starting at its top.
    void formatText();
    // The laid-out extent of the lines: the widest line and the sum of the line heights.
    Size getTextSize();
    int getLineCount();

    Size getVirtualRendererSize() const override { return mTextSize; }
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    RichText() = default;
    void onSizeChanged() override;

private:
    Vector<RichElement*> mElements;
    Node* mHolder = nullptr;  // the laid-out pieces
    float mVerticalSpace = 0;
    bool mDirty = true;
    Size mTextSize;
    int mLineCount = 0;
};

}  // namespace eng::ui

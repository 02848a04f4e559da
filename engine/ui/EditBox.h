// A one-line text field on a nine-slice background: font and colours for the text and for a
// placeholder, a maximum length in characters (code points), input modes that filter what may be
// typed, password masking, and a delegate. A tap focuses it; typed text arrives through
// TextInput. The text itself is never written to the log.
#pragma once

#include <string>

#include "engine/scene/HasText.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class EditBox : public Widget, public HasText
{
public:
    enum class KeyboardReturnType
    {
        DEFAULT,
        DONE,
        SEND,
        SEARCH,
        GO,
        NEXT,
    };
    enum class InputMode
    {
        ANY,
        EMAIL_ADDRESS,
        NUMERIC,
        PHONE_NUMBER,
        URL,
        DECIMAL,
        SINGLE_LINE,
    };
    enum class InputFlag
    {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS,
    };

    static EditBox* create(const Size& size, SpriteFrame* background);
    static EditBox* create(const Size& size, const std::string& background, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    ~EditBox() override;

    void setBackground(SpriteFrame* frame);
    void setBackground(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // Set from code as given; only typing is held to the maximum length and the input mode.
    void setText(const std::string& text);
    const std::string& getText() const { return mText; }
    // What the box shows: the text, masked for a password, or the placeholder.
    std::string getShownText() const override;

    void setFont(const std::string& fontFile, float size);
    void setFontName(const std::string& fontFile);
    void setFontSize(float size);
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color);
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return mPlaceholder; }
    void setPlaceholderFont(const std::string& fontFile, float size);
    void setPlaceholderFontName(const std::string& fontFile);
    void setPlaceholderFontSize(float size);
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color);

    // In characters (code points); 0 or less: no limit.
    void setMaxLength(int length) { mMaxLength = length; }
    int getMaxLength() const { return mMaxLength; }
    void setReturnType(KeyboardReturnType type) { mReturnType = type; }
    KeyboardReturnType getReturnType() const { return mReturnType; }
    void setInputMode(InputMode mode) { mInputMode = mode; }
    InputMode getInputMode() const { return mInputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return mInputFlag; }
    bool isPassword() const { return mPassword; }

    void setDelegate(EditBoxDelegate* delegate) { mDelegate = delegate; }
    EditBoxDelegate* getDelegate() const { return mDelegate; }

    // Focus: begins editing (the delegate hears of it); closing ends it and fires the return.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const;

    // Typing, as TextInput delivers it.
    void insertText(const std::string& text);
    void deleteBackward();

    void setEnabled(bool enabled) override;
    void onExit() override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        mBackground.addTexture(out);
    }
    EditBox() = default;
    void releaseUpEvent() override;

private:
    friend class TextInput;
    void didBeginEditing();
    void didEndEditing();
    // The part of typed text this box accepts in its mode.
    std::string filterTyped(const std::string& text) const;
    void textChanged();
    void refreshLabels();

    WidgetPicture mBackground;
    RefPtr<Label> mTextLabel, mPlaceholderLabel;
    std::string mText;
    std::string mPlaceholder;
    int mMaxLength = 0;
    KeyboardReturnType mReturnType = KeyboardReturnType::DEFAULT;
    InputMode mInputMode = InputMode::SINGLE_LINE;
    InputFlag mInputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    bool mPassword = false;
    EditBoxDelegate* mDelegate = nullptr;
};

}  // namespace eng::ui

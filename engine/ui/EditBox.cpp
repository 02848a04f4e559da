/*
 * Keeps the text of a one-line field, filters what is typed into it and draws it with a caret.
 * Focus lives in the shared TextInput, not in the box: openKeyboard and closeKeyboard ask it for a
 * change, and isEditing compares its focused box with this one. Typed text passes through
 * filterTyped into mText, and textChanged then updates the labels and tells the delegate. mText
 * holds the real text, while the labels hold what is shown, so a setter that alters either the
 * text or the masking must call refreshLabels.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/TextInput.h"

namespace eng::ui {
namespace {

constexpr float kPadding = 5.0f;
constexpr float kDefaultFontSize = 24.0f;
constexpr char kDefaultFont[] = "fonts/arial.ttf";

// Length of the UTF-8 sequence starting at `i`, or 0 when it is not a well-formed one.
size_t sequenceLength(const std::string& s, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so 2 bytes. A continuation
    // byte such as 0xA9 matches no pattern and gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The size test must come before the loop, which reads the following bytes. Leads 0xC0 and
    // 0xC1 are refused because they could only encode characters that fit in one byte.
    if (length == 0 || i + length > s.size() || (length == 2 && lead < 0xC2)) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

// Judges one letter on its own, without the text around it. The letter must not be empty;
// filterTyped passes whole UTF-8 sequences.
bool allowedIn(EditBox::InputMode mode, const std::string& letter)
{
    const unsigned char c = static_cast<unsigned char>(letter[0]);
    if (letter.size() == 1 && (c < 0x20 || c == 0x7F)) return false;  // control keys and newlines
    const bool digit = letter.size() == 1 && c >= '0' && c <= '9';
    switch (mode) {
    case EditBox::InputMode::NUMERIC: return digit;
    case EditBox::InputMode::DECIMAL: return digit || letter == ".";
    case EditBox::InputMode::PHONE_NUMBER: return digit || letter == "+" || letter == "*" || letter == "#";
    default: return true;
    }
}

}  // namespace

EditBox* EditBox::create(const Size& size, SpriteFrame* background)
{
    auto* box = new EditBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    box->setBackground(background);
    box->setContentSize(size);
    return box;
}

EditBox* EditBox::create(const Size& size, const std::string& background, TextureResType type)
{
    // The null pointer converts directly to SpriteFrame*, which overload resolution prefers to
    // building a string, so this calls the other create and not itself.
    EditBox* box = create(size, nullptr);
    if (box) box->setBackground(background, type);
    return box;
}

bool EditBox::init()
{
    mTextLabel = Label::create();
    mPlaceholderLabel = Label::create();
    // Both labels are used without a null check everywhere else, so a box lacking either must fail
    // here.
    if (!mTextLabel || !mPlaceholderLabel || !Widget::init()) return false;
    mBackground.setScale9Enabled(true);
    ignoreContentAdaptWithSize(false);
    for (Label* label : {mTextLabel.get(), mPlaceholderLabel.get()}) {
        // The anchor is the middle of the left edge, which lets draw place a label by its left end
        // and half the box height.
        label->setAnchorPoint(Vec2(0.0f, 0.5f));
        label->setTTFConfig(TTFConfig(kDefaultFont, kDefaultFontSize));
    }
    mPlaceholderLabel->setTextColor(Color4B(Color3B::GRAY, 255));
    setTouchEnabled(true);
    return true;
}

// The destructor also runs for a box that never entered a scene, where onExit has not had its turn
// to call forget.
EditBox::~EditBox() { TextInput::instance().forget(this); }

void EditBox::setBackground(SpriteFrame* frame) { mBackground.setFrame(frame); }

void EditBox::setBackground(const std::string& name, TextureResType type) { mBackground.load(name, type); }

void EditBox::setText(const std::string& text)
{
    mText = text;
    refreshLabels();
}

std::string EditBox::getShownText() const
{
    if (mText.empty()) return mPlaceholder;
    // One star stands for one character, not one byte: "aé" takes three bytes but shows as "**".
    if (mPassword) return std::string(static_cast<size_t>(TextLayout::letterCount(mText)), '*');
    return mText;
}

void EditBox::refreshLabels()
{
    // getShownText would return the placeholder for an empty text, so the text label is emptied
    // explicitly; the placeholder has its own label and colour.
    mTextLabel->setString(mText.empty() ? std::string() : getShownText());
    mPlaceholderLabel->setString(mPlaceholder);
}

void EditBox::setFont(const std::string& fontFile, float size)
{
    mTextLabel->setTTFConfig(TTFConfig(fontFile, size));
    refreshLabels();
}

void EditBox::setFontName(const std::string& fontFile) { setFont(fontFile, mTextLabel->getTTFConfig().fontSize); }
void EditBox::setFontSize(float size) { setFont(mTextLabel->getTTFConfig().fontFilePath, size); }
void EditBox::setFontColor(const Color4B& color) { mTextLabel->setTextColor(color); }

void EditBox::setPlaceHolder(const std::string& text)
{
    mPlaceholder = text;
    refreshLabels();
}

void EditBox::setPlaceholderFont(const std::string& fontFile, float size)
{
    mPlaceholderLabel->setTTFConfig(TTFConfig(fontFile, size));
    refreshLabels();
}

void EditBox::setPlaceholderFontName(const std::string& fontFile)
{
    setPlaceholderFont(fontFile, mPlaceholderLabel->getTTFConfig().fontSize);
}

void EditBox::setPlaceholderFontSize(float size)
{
    setPlaceholderFont(mPlaceholderLabel->getTTFConfig().fontFilePath, size);
}

void EditBox::setPlaceholderFontColor(const Color4B& color) { mPlaceholderLabel->setTextColor(color); }

void EditBox::setInputFlag(InputFlag flag)
{
    mInputFlag = flag;
    mPassword = flag == InputFlag::PASSWORD;
    refreshLabels();
}

// --- Editing -----------------------------------------------------------------------------------

void EditBox::openKeyboard()
{
    if (isEnabled()) TextInput::instance().focus(this);
}

void EditBox::closeKeyboard()
{
    // The test keeps a box without focus from ending the editing of another one.
    if (isEditing()) TextInput::instance().clearFocus();
}

bool EditBox::isEditing() const { return TextInput::instance().focused() == this; }

void EditBox::releaseUpEvent()
{
    Widget::releaseUpEvent();
    openKeyboard();
}

void EditBox::didBeginEditing()
{
    if (mDelegate) mDelegate->editBoxEditingDidBegin(this);
}

void EditBox::didEndEditing()
{
    // Ending the editing, by the return key or by leaving the box, is the box's return.
    if (!mDelegate) return;
    mDelegate->editBoxEditingDidEnd(this);
    // The delegate may have been removed during the call before, so it is tested again.
    if (mDelegate) mDelegate->editBoxReturn(this);
}

std::string EditBox::filterTyped(const std::string& text) const
{
    // Counts the letters that still fit, with -1 for no limit. With a maximum of 5 and 3 letters
    // present, room is 2.
    int room = mMaxLength > 0 ? mMaxLength - TextLayout::letterCount(mText) : -1;
    std::string accepted;
    for (size_t i = 0; i < text.size() && room != 0;) {
        const size_t length = sequenceLength(text, i);
        if (length == 0) {  // a broken byte is dropped
            ++i;
            continue;
        }
        const std::string letter = text.substr(i, length);
        i += length;
        // A refused letter uses up no room: in NUMERIC mode with room for 2, "1a23" gives "12".
        if (!allowedIn(mInputMode, letter)) continue;
        accepted += letter;
        if (room > 0) --room;
    }
    return accepted;
}

void EditBox::insertText(const std::string& text)
{
    const std::string accepted = filterTyped(text);
    // When nothing is accepted the delegate hears of no change.
    if (accepted.empty()) return;
    mText += accepted;
    textChanged();
}

void EditBox::deleteBackward()
{
    if (mText.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole code point goes: for "é"
    // (0xC3 0xA9) both bytes are erased.
    size_t start = mText.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(mText[start]) & 0xC0) == 0x80) --start;
    mText.erase(start);
    textChanged();
}

void EditBox::textChanged()
{
    // The delegate may release the box while it still holds the reference to mText, so the box is
    // kept alive for the call.
    RefPtr<EditBox> keep(this);
    refreshLabels();
    if (mDelegate) mDelegate->editBoxTextChanged(this, mText);
}

void EditBox::setEnabled(bool enabled)
{
    Widget::setEnabled(enabled);
    if (!enabled) closeKeyboard();
}

void EditBox::onExit()
{
    TextInput::instance().forget(this);
    Widget::onExit();
}

void EditBox::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    if (!renderer) return;
    const Size& size = getContentSize();
    const Rect area(Vec2::ZERO, size);
    mBackground.draw(renderer, transform, area, getDisplayedColor(), getDisplayedOpacity());

    // The text area is inset at the left and right only: a box 200 wide leaves 190, starting at 5.
    // A box narrower than both paddings gets width 0, not a negative one.
    const Rect inner(kPadding, 0.0f, std::max(0.0f, size.width - 2 * kPadding), size.height);
    Label* label = mText.empty() ? mPlaceholderLabel.get() : mTextLabel.get();
    // While typing past the right edge the end of the text stays in sight.
    const float textWidth = label->getContentSize().width;
    // Text 250 wide in an area of 190 shifts by 60 and starts at -55, so that it ends at 195, the
    // right edge of the area. Without focus the shift is 0 and the start of the text shows.
    const float shift = isEditing() && label == mTextLabel.get() ? std::max(0.0f, textWidth - inner.size.width) : 0.0f;
    label->setPosition(inner.getMinX() - shift, size.height * 0.5f);
    label->setColor(getDisplayedColor());
    label->setOpacity(getDisplayedOpacity());
    // Cuts off text that runs out of the area. The scissor must be popped at the end, or it would
    // also clip what is drawn later.
    renderer->pushScissor(transform.applyToRect(inner));
    // The labels are drawn by hand, so their position, colour and opacity are set on each pass and
    // their own transform is multiplied in here.
    label->draw(renderer, transform * label->getNodeToParentTransform(), flags);
    if (isEditing()) {
        // Text 40 wide puts the caret at 5 + 40 + 1 = 46; an empty box puts it at 6, whatever the
        // width of the placeholder.
        const float caretX = inner.getMinX() + (mText.empty() ? 0.0f : textWidth - shift) + 1.0f;
        // The smaller limit wins: a font size of 24 allows 26.4, but a box 40 high holds the caret
        // to 24.
        const float caretHeight = std::min(size.height * 0.6f, mTextLabel->getTTFConfig().fontSize * 1.1f);
        WidgetPicture::drawSolidRect(renderer, transform,
                                     Rect(caretX, (size.height - caretHeight) * 0.5f, 2.0f, caretHeight),
                                     Color4B(Color3B(mTextLabel->getTextColor()), getDisplayedOpacity()));
    }
    renderer->popScissor();
}

}  // namespace eng::ui

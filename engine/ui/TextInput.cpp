/*
 * Holds a plain pointer to the edit box being typed into and turns SDL events into calls on it.
 * focus() and clearFocus() switch the pointer, the outside-touch listener and SDL's text input
 * together, and then tell the box. forget() does the same clean-up silently, while reset() just
 * drops both references.
 */
#include "engine/ui/TextInput.h"

#include <SDL.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/EditBox.h"

namespace eng::ui {
namespace {

// Before every node: the outside-touch check only looks and never claims.
constexpr int kOutsideListenerPriority = -1000;

void setPlatformTextInput(bool on)
{
    // Without SDL video there is nothing to switch, yet the focus itself still works.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace

TextInput& TextInput::instance()
{
    static TextInput input;
    return input;
}

void TextInput::focus(EditBox* box)
{
    if (!box || box == mFocused) return;
    clearFocus();
    mFocused = box;
    installOutsideListener();
    setPlatformTextInput(true);
    // The box is told last, when the state is complete, and is held in case the call releases it.
    RefPtr<EditBox> keep(box);
    box->didBeginEditing();
}

void TextInput::clearFocus()
{
    EditBox* box = mFocused;
    if (!box) return;
    // Cleared before didEndEditing(), so a nested clearFocus() returns at once.
    mFocused = nullptr;
    removeOutsideListener();
    setPlatformTextInput(false);
    RefPtr<EditBox> keep(box);
    box->didEndEditing();
}

// The focus pointer holds no reference, so a box must call this before it dies.
void TextInput::forget(EditBox* box)
{
    if (!box || box != mFocused) return;
    mFocused = nullptr;
    removeOutsideListener();
    setPlatformTextInput(false);
}

void TextInput::reset()
{
    mFocused = nullptr;
    mOutsideListener = nullptr;
}

void TextInput::insertText(const std::string& text)
{
    if (mFocused) mFocused->insertText(text);
}

void TextInput::deleteBackward()
{
    if (mFocused) mFocused->deleteBackward();
}

void TextInput::pressReturn() { clearFocus(); }

void TextInput::installOutsideListener()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (mOutsideListener && mOutsideListener->isRegistered()) return;
    mOutsideListener = EventListenerTouchOneByOne::create();
    mOutsideListener->onTouchBegan = [this](Touch* touch, Event*) {
        if (mFocused && !mFocused->hitTest(touch->getLocation())) clearFocus();
        // The touch stays unclaimed, so the tap that ends editing can still act elsewhere.
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(mOutsideListener.get(), kOutsideListenerPriority);
}

void TextInput::removeOutsideListener()
{
    if (mOutsideListener) Director::getInstance()->getEventDispatcher()->removeEventListener(mOutsideListener.get());
    mOutsideListener = nullptr;
}

bool TextInput::handleSdlEvent(const SDL_Event& event)
{
    if (!mFocused) return false;
    if (event.type == SDL_TEXTINPUT) {
        insertText(event.text.text);
        return true;
    }
    // Key repeats are not filtered out, so a held Backspace keeps deleting.
    if (event.type == SDL_KEYDOWN) {
        switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE: deleteBackward(); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: pressReturn(); return true;
        default: return false;
        }
    }
    return false;
}

}  // namespace eng::ui

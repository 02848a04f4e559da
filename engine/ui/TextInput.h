// The keyboard focus for typing: at most one edit box receives typed text at a time. The
// desktop window hands SDL's text input, Backspace and Return to it; tests drive the same entry
// points through the harness. A touch outside the focused box ends its editing.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"

union SDL_Event;

namespace eng::ui {

class EditBox;

class TextInput
{
public:
    static TextInput& instance();

    // Ends the editing of the box focused before, then begins this one's.
    void focus(EditBox* box);
    // Ends the editing of the focused box (its delegate hears of it).
    void clearFocus();
    EditBox* focused() const { return mFocused; }
    // A box going away drops the focus without telling anyone.
    void forget(EditBox* box);
    void reset();

    // Typed text (UTF-8), the Backspace key and the Return key, for the focused box.
    void insertText(const std::string& text);
    void deleteBackward();
    void pressReturn();

    // For the window's event loop: true when the event was typing for a focused box.
    bool handleSdlEvent(const SDL_Event& event);

private:
    TextInput() = default;
    void installOutsideListener();
    void removeOutsideListener();

    EditBox* mFocused = nullptr;
    RefPtr<EventListenerTouchOneByOne> mOutsideListener;
};

}  // namespace eng::ui

// A key pressed or released. The window maps Escape to the back key (code 6), as a phone's
// back button arrives.
#pragma once

#include "engine/events/Event.h"

namespace eng {

class EventKeyboard : public Event
{
public:
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE,
        KEY_SCROLL_LOCK,
        KEY_PRINT,
        KEY_SYSREQ,
        KEY_BREAK,
        KEY_ESCAPE,  // 6
        KEY_BACK = KEY_ESCAPE,
        KEY_BACKSPACE,
        KEY_TAB,
        KEY_BACK_TAB,
        KEY_RETURN,
        KEY_ENTER,
        KEY_SPACE,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_DELETE,
        KEY_HOME,
        KEY_END,
        KEY_MENU,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), mKeyCode(code), mPressed(pressed) {}
    KeyCode getKeyCode() const { return mKeyCode; }
    bool isPressed() const { return mPressed; }

private:
    KeyCode mKeyCode;
    bool mPressed;
};

}  // namespace eng

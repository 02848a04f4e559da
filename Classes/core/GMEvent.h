// A reference-counted holder of one message handler: the value type of a screen's map from
// command code to handler.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "engine/base/Ref.h"

#include <functional>

class GMEvent : public eng::Ref
{
public:
    using Callback = std::function<void(GMJsonMessage)>;

    static GMEvent* create();

    virtual Callback getCallback() const { return mCallback; }
    virtual void setCallback(const Callback& callback) { mCallback = callback; }

protected:
    GMEvent() = default;

private:
    Callback mCallback;
};

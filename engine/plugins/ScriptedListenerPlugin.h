// A scripted plug-in fake's listener: kept under the fake's lock and called on the fake's own
// thread by `emit`, as a real plug-in calls it.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

#include "engine/plugins/ScriptedPlugin.h"

namespace eng::plugins {

template <class Listener>
class ScriptedListenerPlugin : public ScriptedPlugin
{
public:
    // Delivers any listener event from the plug-in's thread.
    void emit(std::function<void(Listener&)> event)
    {
        deliver([this, event = std::move(event)] {
            if (Listener* l = listener()) event(*l);
        });
    }

protected:
    void storeListener(Listener* listener)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mListener = listener;
    }
    Listener* listener() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mListener;
    }

private:
    Listener* mListener = nullptr;
};

}  // namespace eng::plugins

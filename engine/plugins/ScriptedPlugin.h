// Shared part of the scriptable plug-in fakes for tests: a record of the calls the game made and
// a thread of the plug-in's own on which every listener event is delivered, as real plug-ins do.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::plugins {

class ScriptedPlugin
{
public:
    ScriptedPlugin();
    virtual ~ScriptedPlugin();
    ScriptedPlugin(const ScriptedPlugin&) = delete;
    ScriptedPlugin& operator=(const ScriptedPlugin&) = delete;

    // Calls in order, e.g. "login:public_profile,email".
    std::vector<std::string> calls() const;
    // Waits (real time, bounded) until every queued delivery has run.
    bool waitIdle(int timeoutMs = 5000);
    std::thread::id deliveryThreadId() const { return mThread.get_id(); }

protected:
    void record(const std::string& call);
    // Runs fn on the plug-in's thread.
    void deliver(std::function<void()> fn);
    // Drops what is still queued and joins the thread. Each fake calls it first in its destructor,
    // so no delivery runs while the fake's own members are being destroyed.
    void stopDelivery();
    mutable std::mutex mMutex;  // guards the fakes' scripted state too

private:
    void loop();

    std::vector<std::string> mCalls;
    std::mutex mQueueMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::function<void()>> mQueue;
    bool mBusy = false;
    bool mStopping = false;
    std::thread mThread;  // last: starts after everything it uses exists
};

}  // namespace eng::plugins

/*
 * Runs queued functions one at a time, in the order given, on a thread the object owns, and logs
 * calls under a separate lock. deliver queues a function and wakes loop, waitIdle blocks until
 * loop has drained the queue, and stopDelivery ends the thread.
 */
#include "engine/plugins/ScriptedPlugin.h"

#include <chrono>

namespace eng::plugins {

ScriptedPlugin::ScriptedPlugin() : mThread([this] { loop(); }) {}

ScriptedPlugin::~ScriptedPlugin() { stopDelivery(); }

void ScriptedPlugin::stopDelivery()
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mStopping = true;
        mQueue.clear();
    }
    mWake.notify_all();
    // A delivery already running finishes before join returns; a second call finds nothing left to
    // join.
    if (mThread.joinable()) mThread.join();
}

std::vector<std::string> ScriptedPlugin::calls() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
}

void ScriptedPlugin::record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back(call);
}

void ScriptedPlugin::deliver(std::function<void()> fn)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        if (mStopping) return;
        mQueue.push_back(std::move(fn));
    }
    mWake.notify_one();
}

bool ScriptedPlugin::waitIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mQueueMutex);
    return mIdle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return (mQueue.empty() && !mBusy) || mStopping; });
}

void ScriptedPlugin::loop()
{
    std::unique_lock<std::mutex> lock(mQueueMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mStopping) return;
        auto fn = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        // Unlocked while fn runs, so fn may itself call deliver. mBusy stops waitIdle from taking
        // the empty queue for idle meanwhile.
        lock.unlock();
        fn();
        lock.lock();
        mBusy = false;
        if (mQueue.empty()) mIdle.notify_all();
    }
}

}  // namespace eng::plugins

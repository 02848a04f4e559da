#include "engine/testing/TestHarness.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/HasText.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"

namespace eng {

TestHarness::TestHarness(const Size& frameSize) : mClock(std::make_shared<ManualClock>())
{
    resetEngineState();
    Clock::setSource(mClock);
    mLogSink = Log::addSink([this](std::string_view line) {
        std::lock_guard<std::mutex> lock(mLogMutex);
        mLines.emplace_back(line);
    });
    Director* d = Director::getInstance();
    d->setFrameSize(frameSize.width, frameSize.height);
    d->setDesignResolutionSize(1334.0f, 750.0f, ResolutionPolicy::EXACT_FIT);

    std::string pattern = (std::filesystem::temp_directory_path() / "gc_test_XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) mWritablePath = std::string(made) + "/";
    FileUtils::getInstance()->setWritablePath(mWritablePath);
}

TestHarness::~TestHarness()
{
    resetEngineState();
    Log::removeSink(mLogSink);
    Clock::setSource(nullptr);
    std::error_code ignored;
    if (!mWritablePath.empty()) std::filesystem::remove_all(mWritablePath, ignored);
}

void TestHarness::resetEngineState()
{
    ui::TextInput::instance().reset();
    Director::getInstance()->reset();
    MainThreadQueue::instance().clear();
    UserDefault::destroyInstance();
    FileUtils::getInstance()->reset();
}

Director* TestHarness::director() const { return Director::getInstance(); }

Scene* TestHarness::runningScene() const { return Director::getInstance()->getRunningScene(); }

void TestHarness::enterScene(Scene* scene)
{
    if (runningScene())
        director()->replaceScene(scene);
    else
        director()->runWithScene(scene);
    director()->mainLoop(0.0f);
}

void TestHarness::runOneFrame(float dt)
{
    if (dt > 0.0f) {
        // The clock follows the frames exactly: after n frames it has moved round(n * 1000 / 60) ms.
        ++mFrames;
        int64_t target = std::llround(static_cast<double>(mFrames) * 1000.0 / 60.0);
        mClock->advanceMillis(target - mMillisMoved);
        mMillisMoved = target;
    }
    director()->mainLoop(dt);
}

void TestHarness::advance(double seconds)
{
    runFrames(static_cast<int>(std::llround(seconds * 60.0)));
}

void TestHarness::runFrames(int frames)
{
    for (int i = 0; i < frames; ++i) runOneFrame(kFrameSeconds);
}

bool TestHarness::runUntil(const std::function<bool()>& predicate, double realDeadlineSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realDeadlineSeconds);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        runOneFrame(0.0f);
        if (predicate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void TestHarness::touchDown(const Vec2& point, int id)
{
    director()->getEventDispatcher()->handleTouchesBegan({id}, {point});
}

void TestHarness::touchMove(const Vec2& point, int id)
{
    director()->getEventDispatcher()->handleTouchesMoved({id}, {point});
}

void TestHarness::touchUp(const Vec2& point, int id)
{
    director()->getEventDispatcher()->handleTouchesEnded({id}, {point});
}

void TestHarness::touchCancel(const Vec2& point, int id)
{
    director()->getEventDispatcher()->handleTouchesCancelled({id}, {point});
}

void TestHarness::tap(const Vec2& point, int id)
{
    touchDown(point, id);
    touchUp(point, id);
}

void TestHarness::pressBack()
{
    director()->getEventDispatcher()->handleKey(EventKeyboard::KeyCode::KEY_BACK, true);
    director()->getEventDispatcher()->handleKey(EventKeyboard::KeyCode::KEY_BACK, false);
}

void TestHarness::focus(ui::EditBox* box)
{
    if (box) box->openKeyboard();
}

void TestHarness::typeText(const std::string& text) { ui::TextInput::instance().insertText(text); }

void TestHarness::pressBackspace() { ui::TextInput::instance().deleteBackward(); }

void TestHarness::pressReturn() { ui::TextInput::instance().pressReturn(); }

std::vector<std::string> TestHarness::lines() const
{
    std::lock_guard<std::mutex> lock(mLogMutex);
    return mLines;
}

bool TestHarness::logContains(std::string_view text) const { return countLogLines(text) > 0; }

int TestHarness::countLogLines(std::string_view text) const
{
    std::lock_guard<std::mutex> lock(mLogMutex);
    int n = 0;
    for (auto& line : mLines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void TestHarness::clearLog()
{
    std::lock_guard<std::mutex> lock(mLogMutex);
    mLines.clear();
}

std::vector<Node*> TestHarness::findAll(const std::function<bool(Node*)>& match, Node* root)
{
    std::vector<Node*> out;
    if (!root) return out;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (match(n)) out.push_back(n);
        const auto& children = n->getChildren();
        for (auto it = children.data().rbegin(); it != children.data().rend(); ++it) stack.push_back(*it);
    }
    return out;
}

Node* TestHarness::findByName(const std::string& name, Node* root)
{
    auto all = findAll([&name](Node* n) { return n->getName() == name; }, root);
    return all.empty() ? nullptr : all.front();
}

Node* TestHarness::findByText(const std::string& text, Node* root)
{
    auto all = findAll(
        [&text](Node* n) {
            auto* shown = dynamic_cast<HasText*>(n);
            return shown && shown->getShownText() == text;
        },
        root);
    return all.empty() ? nullptr : all.front();
}

}  // namespace eng

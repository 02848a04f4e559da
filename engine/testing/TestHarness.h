// The headless test bench every engine and game test builds on: a manual clock, a fresh
// director, a private writable folder and a captured log for the life of the object; frames of
// 1/60 s that move the clock with them; injected touches and keys; node finders.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

class Director;
namespace ui {
class EditBox;
}


class TestHarness
{
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit TestHarness(const Size& frameSize = Size(1334.0f, 750.0f));
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    Director* director() const;
    ManualClock& clock() { return *mClock; }
    // The fresh folder that serves as the writable path (ends in "/").
    const std::string& writablePath() const { return mWritablePath; }
    Scene* runningScene() const;

    // Runs or replaces the scene and runs one frame of zero length so that it has entered.
    void enterScene(Scene* scene);
    // Frames of 1/60 s covering `seconds` (rounded to whole frames); the clock moves with each.
    void advance(double seconds);
    void runFrames(int frames);
    // One frame of `milliseconds` (as a slow device draws), the clock moved by as much: for long
    // stretches of game time whose actions need no finer steps than their own intervals.
    void runFrameOf(int milliseconds);
    // Frames of zero length with the clock held, sleeping a little in real time between them,
    // until the predicate holds or the real deadline passes (for replies from a loopback peer;
    // the default is generous, for a loaded machine: it costs nothing when the reply comes).
    bool runUntil(const std::function<bool()>& predicate, double realDeadlineSeconds = 30.0);
    uint64_t framesRun() const { return mFrames; }

    // Input, in design coordinates.
    void touchDown(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchUp(const Vec2& point, int id = 0);
    void touchCancel(const Vec2& point, int id = 0);
    void tap(const Vec2& point, int id = 0);
    // The back key pressed and released.
    void pressBack();
    // Typing, as the window delivers it: focus an edit box (as a tap on it does), type UTF-8
    // text into the focused box, Backspace, and Return (which ends the editing).
    void focus(ui::EditBox* box);
    void typeText(const std::string& text);
    void pressBackspace();
    void pressReturn();

    // Captured log lines (since construction or the last clearLog).
    std::vector<std::string> lines() const;
    bool logContains(std::string_view text) const;
    int countLogLines(std::string_view text) const;
    void clearLog();

    // The art checks every walk over the screens shares (the tour, the layout audit).
    // Whether a log line says that a picture, a sprite frame, a font or a file the code asked for
    // does not exist, or that a label could not use its font (it then draws nothing or falls
    // back to a smaller caption).
    static bool isMissingArtLine(std::string_view line);
    // The captured log lines from index `fromLine` on that isMissingArtLine accepts.
    std::vector<std::string> missingArtLines(size_t fromLine = 0) const;
    // Every sprite, button and picture widget under `root` (the root included) that the player
    // would see, itself and every parent visible, yet is 0 x 0 with no picture: what a missing
    // frame leaves behind. Each is described by its path from the root, names where set and
    // class names otherwise, e.g. "GMSelectGame/mini/ui::Button".
    static std::vector<std::string> emptyPictures(Node* root);
    // A node's step in such a path: its name, or its class when it has none.
    static std::string pathName(const Node& node);

    // Searches below `root` (the running scene when null), depth first, the root included.
    static Node* findByName(const std::string& name, Node* root);
    Node* findByName(const std::string& name) const { return findByName(name, runningScene()); }
    // A node implementing HasText whose shown text equals `text`.
    static Node* findByText(const std::string& text, Node* root);
    Node* findByText(const std::string& text) const { return findByText(text, runningScene()); }
    static std::vector<Node*> findAll(const std::function<bool(Node*)>& match, Node* root);
    template <class T>
    T* findByType(Node* root = nullptr) const
    {
        auto all = findAll([](Node* n) { return dynamic_cast<T*>(n) != nullptr; }, root ? root : runningScene());
        return all.empty() ? nullptr : dynamic_cast<T*>(all.front());
    }
    template <class T>
    std::vector<T*> findAllByType(Node* root = nullptr) const
    {
        std::vector<T*> out;
        for (Node* n : findAll([](Node* x) { return dynamic_cast<T*>(x) != nullptr; }, root ? root : runningScene()))
            out.push_back(dynamic_cast<T*>(n));
        return out;
    }

private:
    void runOneFrame(float dt);
    void moveClockTo(int64_t millis);
    static void resetEngineState();

    std::shared_ptr<ManualClock> mClock;
    std::string mWritablePath;
    int mLogSink = 0;
    mutable std::mutex mLogMutex;
    std::vector<std::string> mLines;
    uint64_t mFrames = 0;   // frames run so far, of any length
    uint64_t mSixtieths = 0;   // of them, frames of 1/60 s
    int64_t mOtherMillis = 0;  // the length of the others
    int64_t mMillisMoved = 0;  // how far the clock has been moved
};

}  // namespace eng

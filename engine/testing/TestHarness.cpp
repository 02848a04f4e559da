/*
 * Puts the engine's process-wide singletons into a known state for one test and drives them from
 * there. The frame methods move the manual clock first and then run the director's main loop, so
 * game code sees the new time during the frame. Touches and keys go straight to the event
 * dispatcher and typing to the shared text input, without running a frame. The log sink fills one
 * list under a mutex, which the log queries read. The node searches and the empty-picture check
 * walk a tree without any harness state. As the singletons are shared, two harnesses alive at once
 * would reset each other's state.
 */
#include "engine/testing/TestHarness.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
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
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextInput.h"

namespace eng {

TestHarness::TestHarness(const Size& frameSize) : mClock(std::make_shared<ManualClock>())
{
    resetEngineState();
    Clock::setSource(mClock);
    // The sink captures `this`, so the destructor has to remove it before the members go. The lock
    // lets another thread log while the test reads.
    mLogSink = Log::addSink([this](std::string_view line) {
        std::lock_guard<std::mutex> lock(mLogMutex);
        mLines.emplace_back(line);
    });
    Director* d = Director::getInstance();
    d->setFrameSize(frameSize.width, frameSize.height);
    d->setDesignResolutionSize(1334.0f, 750.0f, ResolutionPolicy::EXACT_FIT);

    // mkdtemp overwrites the six X in place, so it needs a writable buffer. If it fails,
    // mWritablePath stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "gc_test_XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) mWritablePath = std::string(made) + "/";
    FileUtils::getInstance()->setWritablePath(mWritablePath);
}

TestHarness::~TestHarness()
{
    // Comes first, while the sink and the manual clock are still installed, so whatever the
    // teardown logs is still captured.
    resetEngineState();
    Log::removeSink(mLogSink);
    Clock::setSource(nullptr);
    std::error_code ignored;
    // The error_code overload keeps a file system error from throwing out of the destructor.
    if (!mWritablePath.empty()) std::filesystem::remove_all(mWritablePath, ignored);
}

// Runs at both ends of a harness's life, so one test does not hand its scenes, queued work or
// settings to the next. The constructor calls it before it configures the director and FileUtils.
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

// A positive `dt` counts as one frame of 1/60 s whatever its value, so other lengths must go
// through runFrameOf. A zero `dt` leaves the clock and framesRun as they are.
void TestHarness::runOneFrame(float dt)
{
    if (dt > 0.0f) {
        // The clock follows the frames exactly: after n frames of 1/60 s it has moved
        // round(n * 1000 / 60) ms, plus the whole milliseconds of the frames of other lengths.
        ++mFrames;
        ++mSixtieths;
        // Computed from the total count, so rounding does not add up: frames 1, 2 and 3 end at 17,
        // 33 and 50 ms. Adding a rounded 17 ms each time would put 60 frames at 1020 ms instead of
        // 1000.
        moveClockTo(std::llround(static_cast<double>(mSixtieths) * 1000.0 / 60.0) + mOtherMillis);
    }
    director()->mainLoop(dt);
}

// Turns an absolute target into a step. Time a test adds through clock() itself is therefore kept,
// not undone by the next frame.
void TestHarness::moveClockTo(int64_t millis)
{
    mClock->advanceMillis(millis - mMillisMoved);
    mMillisMoved = millis;
}

void TestHarness::runFrameOf(int milliseconds)
{
    if (milliseconds <= 0) return;
    ++mFrames;
    // Kept apart from the sixtieths so that their rounding carries on undisturbed: one 1/60 s
    // frame (17 ms), then 100 ms here (117), then another 1/60 s frame gives 33 + 100 = 133.
    mOtherMillis += milliseconds;
    moveClockTo(mMillisMoved + milliseconds);
    director()->mainLoop(static_cast<float>(milliseconds) / 1000.0f);
}

void TestHarness::advance(double seconds)
{
    // 0.5 s gives 30 frames, 0.01 s rounds up to one, and 0.005 s rounds down to none.
    runFrames(static_cast<int>(std::llround(seconds * 60.0)));
}

void TestHarness::runFrames(int frames)
{
    for (int i = 0; i < frames; ++i) runOneFrame(kFrameSeconds);
}

bool TestHarness::runUntil(const std::function<bool()>& predicate, double realDeadlineSeconds)
{
    // Measured in real time, since the manual clock stands still during the wait. A predicate that
    // already holds returns true without a frame, even with a deadline of zero.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realDeadlineSeconds);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        runOneFrame(0.0f);
        // Asked again right after the frame, so success does not cost another sleep.
        if (predicate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The `id` ties a touch together: the move and the up or cancel must carry the one given here.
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

// No frame runs between the two events, so both happen at the same clock time.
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
    // No touch is sent, so this does not show whether a tap would reach the box.
    if (box) box->openKeyboard();
}

void TestHarness::typeText(const std::string& text) { ui::TextInput::instance().insertText(text); }

void TestHarness::pressBackspace() { ui::TextInput::instance().deleteBackward(); }

void TestHarness::pressReturn() { ui::TextInput::instance().pressReturn(); }

// Returns a copy made under the lock, so the caller can walk it while new lines arrive.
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
    // Counts lines, not occurrences; an empty `text` matches every line.
    return n;
}

// Line indices taken earlier for missingArtLines no longer fit after this.
void TestHarness::clearLog()
{
    std::lock_guard<std::mutex> lock(mLogMutex);
    mLines.clear();
}

bool TestHarness::isMissingArtLine(std::string_view line)
{
    // The engine's and the game's own words when a lookup comes back empty.
    static constexpr std::array<std::string_view, 10> kMarks = {
        "spriteFrame not found",         "Sprite with resource [",  "TextureCache: cannot find [",
        "Sprite: no sprite frame named", "Widget: no picture [",    "BMFont: no font file [",
        "TtfFont: cannot open font [",   "FileUtils: cannot find [", "SpriteFrameCache: cannot find [",
        "Label: cannot use font [",
    };
    // The marks must follow the wording of the log calls: "BMFont: no font file [" is written by
    // BMFont::load, and rewording it there would stop it from being recognised here.
    for (std::string_view mark : kMarks)
        if (line.find(mark) != std::string_view::npos) return true;
    return false;
}

std::vector<std::string> TestHarness::missingArtLines(size_t fromLine) const
{
    std::lock_guard<std::mutex> lock(mLogMutex);
    std::vector<std::string> out;
    for (size_t i = fromLine; i < mLines.size(); ++i)
        if (isMissingArtLine(mLines[i])) out.push_back(mLines[i]);
    return out;
}

std::string TestHarness::pathName(const Node& node)
{
    if (!node.getName().empty()) return node.getName();
    // typeid on a reference gives the object's real class: a nameless eng::ui::Button becomes
    // "ui::Button" once the prefix is cut.
    const char* mangled = typeid(node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    // __cxa_demangle returns malloc'd memory, or null on failure, which free accepts.
    std::free(plain);
    if (name.rfind("eng::", 0) == 0) name.erase(0, 5);
    return name;
}

namespace {

// Whether the node is one that shows a picture and has none: a sprite without a frame, a button
// without a normal picture, a picture widget without its picture. A frameless sprite or picture
// widget that holds children is a holder for what it groups (a seat, a popup's parts), not a lost
// picture: a frame lost on the way to such a holder still leaves its "not found" line in the log.
bool lacksItsPicture(Node* node)
{
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        return sprite->getSpriteFrame() == nullptr && sprite->getChildrenCount() == 0;
    // Unlike the two picture kinds around it, a button is not excused by having children.
    if (auto* button = dynamic_cast<ui::Button*>(node)) return button->getVirtualRendererSize() == Size::ZERO;
    if (auto* image = dynamic_cast<ui::ImageView*>(node))
        return image->getSpriteFrame() == nullptr && image->getChildrenCount() == 0;
    return false;
}

void collectEmptyPictures(Node* node, const std::string& parentPath, std::vector<std::string>& out)
{
    // A hidden node ends the walk for its whole subtree, whereas a faded one is merely not
    // reported itself.
    if (!node->isVisible()) return;
    const std::string path =
        (parentPath.empty() ? "" : parentPath + "/") + TestHarness::pathName(*node);
    const Size& size = node->getContentSize();
    // A node faded out to nothing shows nothing, lost picture or not.
    if (size.width == 0.0f && size.height == 0.0f && node->getDisplayedOpacity() > 0 && lacksItsPicture(node))
        out.push_back(path);
    for (Node* child : node->getChildren().data()) collectEmptyPictures(child, path, out);
}

}  // namespace

std::vector<std::string> TestHarness::emptyPictures(Node* root)
{
    std::vector<std::string> out;
    if (root) collectEmptyPictures(root, "", out);
    return out;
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
        // Pushed in reverse so that the first child is popped first: a root with A (holding A1)
        // and B is visited as root, A, A1, B. Hidden nodes are included, and `match` must not
        // delete the node, whose children are read afterwards.
        for (auto it = children.data().rbegin(); it != children.data().rend(); ++it) stack.push_back(*it);
    }
    return out;
}

Node* TestHarness::findByName(const std::string& name, Node* root)
{
    auto all = findAll([&name](Node* n) { return n->getName() == name; }, root);
    // Of several nodes with the same name, the first in findAll's order wins.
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

#include "Classes/ui/GMTest.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMWebLink.h"
#include "engine/actions/ProgressTo.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

namespace {

constexpr char kBackground[] = "phom_bgten.png";
constexpr char kBar[] = "phom_loading.png";
constexpr float kColumnX = 662.89f;
constexpr float kRows[3] = {73.0f, 146.0f, 219.0f};

void centreIn(eng::Node* holder, eng::Node* child)
{
    const eng::Size& size = holder->getContentSize();
    child->setPosition(size.width / 2.0f, size.height / 2.0f);
    holder->addChild(child);
}

eng::ProgressTimer* makeTimer(eng::Node* holder, eng::ProgressTimer::Type type)
{
    eng::Sprite* picture = eng::Sprite::create(kBar);
    if (!holder || !picture) return nullptr;  // the missing file has been logged
    eng::ProgressTimer* timer = eng::ProgressTimer::create(picture);
    if (!timer) return nullptr;
    timer->setType(type);
    centreIn(holder, timer);
    return timer;
}

// The bytes of one conversion, taken as signed, the final zero left alone.
template <class Step>
GMTest::Bytes& convert(const GMTest::Bytes& key, GMTest::Bytes& text, Step step)
{
    if (key.size() < 2) return text;  // no key bytes: nothing to scramble with
    const size_t m = key.size() - 1;
    for (size_t i = 0; i + 1 < text.size(); ++i) text[i] = step(key[i % m], text[i]);
    return text;
}

}  // namespace

GMTest* GMTest::create()
{
    if (!GMSupport::getInstance()->getDebugMode()) return nullptr;
    auto* screen = new GMTest();
    return eng::autoreleaseIfInitialized(screen, screen->init());
}

bool GMTest::init()
{
    // The engine scene alone: this screen has none of the base screen's layers or input wiring.
    if (!eng::Scene::init()) return false;
    eng::Node* holders[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (eng::ui::ImageView* view = eng::ui::ImageView::create(kBackground)) {
            view->setPosition(kColumnX, kRows[i]);
            addChild(view);
            holders[i] = view;
        }
    }
    if (eng::ProgressTimer* bar = makeTimer(holders[0], eng::ProgressTimer::Type::BAR)) {
        // Held at its left end, shrinking toward it.
        bar->setBarChangeRate(eng::Vec2(1.0f, 0.0f));
        bar->setMidpoint(eng::Vec2(0.0f, 0.0f));
        bar->setPercentage(100.0f);
        bar->runAction(eng::ProgressTo::create(kCountdownSeconds, 0.0f));
    }
    if (eng::ProgressTimer* radial = makeTimer(holders[1], eng::ProgressTimer::Type::RADIAL)) {
        radial->setPercentage(100.0f);
        radial->runAction(eng::ProgressTo::create(kCountdownSeconds, 0.0f));
    }
    // The third bar follows the remaining time frame by frame (see update).
    if (holders[2]) {
        if (eng::ui::LoadingBar* bar = eng::ui::LoadingBar::create(kBar, 0.0f)) {
            bar->setDirection(eng::ui::LoadingBar::Direction::LEFT);
            bar->setPercent(100.0f);
            centreIn(holders[2], bar);
            mLoadingBar = bar;
        }
    }
    scheduleUpdate();
    return true;
}

void GMTest::update(float dt)
{
    mRemainingTime -= dt;
    if (mLoadingBar) mLoadingBar->setPercent(mRemainingTime * 100.0f / kCountdownSeconds);
}

GMTest::Bytes& GMTest::encode(const Bytes& key, Bytes& text) { return convert(key, text, writeKey); }

GMTest::Bytes& GMTest::decode(const Bytes& key, Bytes& bytes) { return convert(key, bytes, readKey); }

void GMTest::testDecodeByte()
{
    Bytes key = stringToVecChar(kTestKey);
    Bytes text = stringToVecChar(kTestText);
    Bytes scrambled = encode(key, text);
    eng::log("encode :: %s", vecCharToString(scrambled).c_str());
    Bytes copy = scrambled;
    Bytes plain = decode(stringToVecChar(kTestKey), copy);
    eng::log("decode :: %s", vecCharToString(plain).c_str());
}

void GMTest::onOnJSCallback(eng::Ref*, const std::string& link)
{
    // No page of this screen calls back yet: the pieces are read and dropped.
    (void)GMWebLink::splitCallbackLink(link);
}

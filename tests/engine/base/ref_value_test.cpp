/*
 * Checks the engine's value and ownership types: reference counting with the autorelease pool and
 * containers, conversions of the variant value, and affine transforms. The ownership tests create
 * counted objects inside a harness and run a frame, which empties the pool, so that the counts
 * left over belong to explicit holders. The value and transform tests need no harness and compare
 * results with numbers worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Map.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"

namespace {

// Counts live instances so that a test sees exactly when one is destroyed.
struct Tracked : eng::Ref
{
    // Shared by all tests in the process, so each ownership test sets it to zero before creating
    // objects.
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    // The new object starts with one reference, which the pool gives up at the end of the frame.
    static Tracked* create() { return eng::autoreleaseIfInitialized(new Tracked(), true); }
};

}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilTheEndOfTheFrameUnlessRetained)
{
    eng::TestHarness h;
    Tracked::alive = 0;
    Tracked* loose = Tracked::create();
    // Two references here: one from the pool and one from the RefPtr. After the frame only the
    // second is left.
    eng::RefPtr<Tracked> kept(Tracked::create());
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    EXPECT_EQ(Tracked::alive, 2);
    h.runFrames(1);
    EXPECT_EQ(Tracked::alive, 1);  // the loose one is gone, the held one stays
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept = nullptr;
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, ContainersRetainWhatTheyHoldAndReleaseOnRemoval)
{
    eng::TestHarness h;
    Tracked::alive = 0;
    {
        eng::Vector<Tracked*> v;
        eng::Map<std::string, Tracked*> m;
        Tracked* a = Tracked::create();
        Tracked* b = Tracked::create();
        v.pushBack(a);
        v.pushBack(b);
        v.pushBack(a);
        m.insert("x", a);
        m.insert("x", b);  // replaces and releases a's map reference
        // Before this frame a has three references (two from the vector, one from the pool) and b
        // also three (vector, map, pool). Afterwards each has two.
        h.runFrames(1);    // the pool lets go; only the containers hold them now
        EXPECT_EQ(Tracked::alive, 2);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        // a sits in the vector twice, so both references must go for it to be destroyed. From here
        // on a dangles and must not be used.
        v.eraseObject(a, /*removeAll=*/true);
        EXPECT_EQ(Tracked::alive, 1);
        // Copying the vector retains its elements again: b is now held by v, m and copy.
        eng::Vector<Tracked*> copy(v);
        EXPECT_EQ(b->getReferenceCount(), 3u);
        EXPECT_EQ(m.at("x"), b);
        EXPECT_EQ(m.at("missing"), nullptr);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Value, ConversionsAndMissingEntriesReadAsNeutralValues)
{
    struct Case
    {
        eng::Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Numbers in text are read from the front, so "12abc" gives 12, and fractions are cut towards
    // zero, so "-3.75" gives -3. A double too large for int stops at the int maximum. The float
    // 0.1f prints in its short form although its double value is not exactly 0.1.
    const Case cases[] = {
        {eng::Value(), 0, 0.0, false, ""},
        {eng::Value(true), 1, 1.0, true, "true"},
        {eng::Value(42), 42, 42.0, true, "42"},
        {eng::Value(2.5), 2, 2.5, true, "2.5"},
        {eng::Value(0.1f), 0, static_cast<double>(0.1f), true, "0.1"},
        {eng::Value("12abc"), 12, 12.0, true, "12abc"},
        {eng::Value("-3.75"), -3, -3.75, true, "-3.75"},
        {eng::Value("false"), 0, 0.0, false, "false"},
        {eng::Value("0"), 0, 0.0, false, "0"},
        {eng::Value(""), 0, 0.0, false, ""},
        {eng::Value(1e12), 2147483647, 1e12, true, "1000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }

    eng::ValueMap inner{{"n", eng::Value(7)}};
    eng::ValueMap map{{"inner", eng::Value(inner)}, {"list", eng::Value(eng::ValueVector{eng::Value("a")})}};
    eng::Value root(map);
    EXPECT_EQ(root["inner"]["n"].asInt(), 7);
    EXPECT_EQ(root["list"][0].asString(), "a");
    EXPECT_TRUE(root["list"][5].isNull());
    EXPECT_TRUE(root["missing"]["deeper"].isNull());
    EXPECT_TRUE(root["list"].asValueMap().empty());  // wrong type reads as empty
    EXPECT_TRUE(eng::valueAt(map, "nope").isNull());

    eng::Value copy = root;  // deep copy
    EXPECT_EQ(copy, root);
    // Changes only the map that root was built from; root and copy hold their own contents.
    map["inner"] = eng::Value(1);
    EXPECT_EQ(copy["inner"]["n"].asInt(), 7);
}

TEST(AffineTransform, ComposesInvertsAndBoundsRectangles)
{
    using eng::AffineTransform;
    AffineTransform move = AffineTransform::makeTranslation(10, 20);
    AffineTransform scale = AffineTransform::makeScale(2, 3);
    AffineTransform turn = AffineTransform::makeRotation(3.14159265f / 2);  // counter-clockwise
    // A * B applies B first.
    eng::Vec2 p = (move * scale).applyToPoint({1, 1});
    // Scaling first gives (2, 3), then moving gives (12, 23). The opposite order would give (22,
    // 63).
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    eng::Vec2 q = turn.applyToPoint({1, 0});
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);

    AffineTransform all = move * turn * scale;
    eng::Vec2 back = all.getInverse().applyToPoint(all.applyToPoint({5, -7}));
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, -7, 1e-4);
    // A zero scale on one axis cannot be undone, so the inverse falls back to the identity.
    EXPECT_EQ(AffineTransform::makeScale(0, 1).getInverse(), AffineTransform::IDENTITY);

    // The quarter turn maps (x, y) to (-y, x), so the corners span x from -2 to 0 and y from 0 to
    // 4. The result is the box around the turned corners, with width and height exchanged.
    eng::Rect box = turn.applyToRect({0, 0, 4, 2});
    EXPECT_NEAR(box.origin.x, -2, 1e-5);
    EXPECT_NEAR(box.origin.y, 0, 1e-5);
    EXPECT_NEAR(box.size.width, 2, 1e-5);
    EXPECT_NEAR(box.size.height, 4, 1e-5);
}

/*
 * Finds layout faults in a scene by drawing it into draw lists and examining the triangles. Walk
 * goes through the visible nodes in draw order and keeps each one's path, clip, box and drawing;
 * it judges texts and touchable widgets only after the whole tree is recorded, because what covers
 * a node is drawn after it. LayoutAudit::run then adds the empty pictures that TestHarness
 * reports. LayoutAllowList parses a list of accepted findings, each with a reason, and tells
 * whether a given finding matches an entry.
 */
#include "engine/testing/LayoutAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/render/DrawList.h"
#include "engine/render/DrawRecorder.h"
#include "engine/render/TexturePixels.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace eng {

// The allow list uses these names as the first word of a line, so changing one makes the lists
// that use it fail to parse.
const char* LayoutFinding::kindName(Kind kind)
{
    switch (kind) {
    case Kind::MissingGlyph: return "missing-glyph";
    case Kind::TextCut: return "text-cut";
    case Kind::TextOffScreen: return "text-off-screen";
    case Kind::TextCovered: return "text-covered";
    case Kind::TouchOffScreen: return "touch-off-screen";
    case Kind::TouchCovered: return "touch-covered";
    case Kind::ZeroSize: return "zero-size";
    }
    return "?";
}

std::string LayoutFinding::describe() const { return std::string(kindName(kind)) + " " + path + ": " + detail; }

namespace {

struct Triangle
{
    DrawVertex v[3];
    std::shared_ptr<const TexturePixels> pixels;  // null: plain colour
    BlendMode blend = BlendMode::Normal;
};

// One stretch of drawing in the order the director draws: a node's own picture, or a layout's
// background (drawn before the layout's children).
struct Stroke
{
    int node = 0;
    // Taken from Walk's running counter: a greater number is painted over a smaller one.
    int order = 0;  // when it is drawn
    std::vector<Triangle> triangles;
    Rect bounds;
};

struct Visited
{
    Node* node = nullptr;
    // An index into Walk's mNodes, -1 where the walk began. Nodes refer to each other by index
    // because the vector grows during the walk, which would invalidate pointers.
    int parent = -1;
    std::string path;
    Rect clip;            // world rectangle the node is drawn inside (when clipped)
    bool clipped = false;
    int stroke = -1;      // its own drawing, when it drew anything
    int order = 0;        // when its own picture is drawn
    Rect box;             // its content rectangle in world coordinates
};

// Rectangles that do not meet give a size of 0, not a negative one, so area() of the result is 0.
// In x, 0..10 and 8..20 give 8..10, while 0..10 and 15..20 give a width of max(0, 10 - 15) = 0.
Rect intersection(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

float area(const Rect& r) { return r.size.width * r.size.height; }

// Barycentric weights of p in the triangle a b c; false outside (edges count as inside).
bool weights(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c, float& wa, float& wb, float& wc)
{
    const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    // det is twice the signed area of the triangle. Near zero the triangle has no inside, and the
    // divisions below would blow up.
    if (std::fabs(det) < 1e-9f) return false;
    wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / det;
    wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / det;
    wc = 1.0f - wa - wb;
    // The small negative allowance keeps a point on the edge shared by two triangles from being
    // rounded out of both.
    constexpr float kEdge = -1e-4f;
    return wa >= kEdge && wb >= kEdge && wc >= kEdge;
}

// Reads the nearest texel, with alpha in the top byte of each 32-bit pixel. The clamp keeps u = 1
// inside the row: at a width of 64, int(1 * 64) = 64 becomes 63. Both sizes must be above 0, or
// the clamp would have no valid range.
int textureAlpha(const TexturePixels& pixels, float u, float v)
{
    const int x = std::clamp(int(u * float(pixels.width)), 0, pixels.width - 1);
    const int y = std::clamp(int(v * float(pixels.height)), 0, pixels.height - 1);
    return int(pixels.pixels[size_t(y) * size_t(pixels.width) + size_t(x)] >> 24);
}

// How opaque the triangle draws at p (0 outside it).
int alphaAt(const Triangle& t, const Vec2& p)
{
    float wa, wb, wc;
    if (!weights(p, t.v[0].position, t.v[1].position, t.v[2].position, wa, wb, wc)) return 0;
    const float vertexAlpha = wa * t.v[0].color.a + wb * t.v[1].color.a + wc * t.v[2].color.a;
    if (!t.pixels || t.pixels->width <= 0 || t.pixels->height <= 0) return int(vertexAlpha);
    const float u = wa * t.v[0].texCoords.x + wb * t.v[1].texCoords.x + wc * t.v[2].texCoords.x;
    const float v = wa * t.v[0].texCoords.y + wb * t.v[1].texCoords.y + wc * t.v[2].texCoords.y;
    // The two alphas multiply on a 0 to 255 scale: 128 in the texture under 128 at the vertices
    // gives 128 * 128 / 255 = 64.25, cut to 64.
    return int(float(textureAlpha(*t.pixels, u, v)) * vertexAlpha / 255.0f);
}

// Fills mNodes and mStrokes in one pass, then judges them. mNodes is in visiting order, a parent
// before its children, while the order numbers follow drawing, where children with a negative z
// come before their parent.
class Walk
{
public:
    explicit Walk(const Size& screen) : mScreen(0.0f, 0.0f, screen.width, screen.height) {}

    void run(Node* root)
    {
        if (!root) return;
        AffineTransform parent = AffineTransform::IDENTITY;
        // The walk may start below the top of the scene; the parent's world transform puts all
        // positions in the coordinates that the screen rectangle uses.
        if (root->getParent()) parent = root->getParent()->getNodeToWorldTransform();
        visit(root, parent, -1, Rect(), false);
        judgeTexts();
        judgeTouchables();
    }

    std::vector<LayoutFinding> findings;

private:
    // Keeps what the node drew; its own picture (not a background) becomes the node's stroke.
    void record(int nodeIndex, const DrawList& list, int order, bool own)
    {
        Stroke stroke;
        stroke.node = nodeIndex;
        stroke.order = order;
        const auto& vertices = list.vertices();
        const auto& indices = list.indices();
        bool first = true;
        for (const auto& command : list.commands()) {
            if (command.kind != DrawList::Command::Kind::Triangles) continue;
            std::shared_ptr<const TexturePixels> pixels = command.texture ? command.texture->pixels() : nullptr;
            for (int i = 0; i + 2 < command.indexCount; i += 3) {
                Triangle t;
                for (int k = 0; k < 3; ++k) {
                    const int index = indices[size_t(command.firstIndex + i + k)];
                    // Indices count from the command's own first vertex, not from the start of the
                    // list.
                    t.v[k] = vertices[size_t(command.firstVertex + index)];
                    const Rect point(t.v[k].position, Size(0.0f, 0.0f));
                    // The first point replaces the default rectangle, which is not part of the
                    // drawing and must not widen the bounds.
                    stroke.bounds = first ? point : stroke.bounds.unionWithRect(point);
                    first = false;
                }
                t.pixels = pixels;
                t.blend = command.blend;
                stroke.triangles.push_back(std::move(t));
            }
        }
        if (stroke.triangles.empty()) return;
        // A background is stored and can cover other nodes, but it is not linked as the node's own
        // stroke, which judgeTexts reads as the letters of a text.
        if (own) mNodes[size_t(nodeIndex)].stroke = int(mStrokes.size());
        mStrokes.push_back(std::move(stroke));
    }

    // What a subtree draws, without judging it (a clipping node's stencil).
    static void drawSubtree(Node* node, const AffineTransform& parent, DrawRecorder& recorder)
    {
        if (!node->isVisible()) return;
        const AffineTransform transform = parent * node->getNodeToParentTransform();
        node->sortAllChildren();
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
            drawSubtree(children.at(i), transform, recorder);
        node->draw(&recorder, transform, Node::FLAGS_TRANSFORM_DIRTY);
        for (; i < children.size(); ++i) drawSubtree(children.at(i), transform, recorder);
    }

    // Records a node and its subtree in draw order: layout background, children with a negative z,
    // the node's own picture, the remaining children. An invisible node ends the descent, so
    // nothing below it is recorded or judged. The clip is passed by value, so narrowing it here
    // reaches the descendants but not the siblings.
    void visit(Node* node, const AffineTransform& parentTransform, int parent, Rect clip, bool clipped)
    {
        if (!node->isVisible()) return;
        const AffineTransform transform = parentTransform * node->getNodeToParentTransform();
        const int index = int(mNodes.size());
        Visited self;
        self.node = node;
        self.parent = parent;
        const std::string name = TestHarness::pathName(*node);
        self.path = parent < 0 ? name : mNodes[size_t(parent)].path + "/" + name;
        self.clip = clip;
        self.clipped = clipped;
        // Stored before the clip is narrowed, so a clipping node keeps the clip it was given and
        // only its children get the smaller one. The children also need the entry in place to
        // build their paths from it.
        mNodes.push_back(std::move(self));

        auto* layout = dynamic_cast<ui::Layout*>(node);
        if (layout) {
            DrawList background;
            DrawRecorder recorder(nullptr, background);
            layout->drawBackground(&recorder, transform);
            record(index, background, mDrawn++, false);
            const Rect box = transform.applyToRect(Rect(Vec2::ZERO, node->getContentSize()));
            // A touch-enabled layout over the whole screen acts as a modal surface: judging starts
            // at its index, and the last such layout visited wins. Earlier nodes stay recorded but
            // are no longer judged.
            if (layout->isTouchEnabled() && box.getMinX() <= mScreen.getMinX() && box.getMinY() <= mScreen.getMinY() &&
                box.getMaxX() >= mScreen.getMaxX() && box.getMaxY() >= mScreen.getMaxY())
                mModalFrom = index;
            if (layout->isClippingEnabled()) {
                clip = clipped ? intersection(clip, box) : box;
                clipped = true;
            }
        }
        // The clip is the bounding rectangle of what the stencil draws, so a round stencil counts
        // as the box around it. An inverted clipper shows what lies outside its stencil, which one
        // rectangle cannot describe, so it adds no clip.
        if (auto* clipper = dynamic_cast<ClippingNode*>(node); clipper && clipper->getStencil() && !clipper->isInverted()) {
            DrawList stencil;
            DrawRecorder recorder(nullptr, stencil);
            drawSubtree(clipper->getStencil(), transform, recorder);
            const Rect shape = stencil.bounds();
            clip = clipped ? intersection(clip, shape) : shape;
            clipped = true;
        }

        // The loops below rely on this sort: the first stops at the first child whose z is not
        // negative, and the second carries on from the same i.
        node->sortAllChildren();
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
            visit(children.at(i), transform, index, clip, clipped);
        DrawList own;
        {
            DrawRecorder recorder(nullptr, own);
            node->draw(&recorder, transform, Node::FLAGS_TRANSFORM_DIRTY);
        }
        // Fetched by index again, since visiting the children may have moved the vector's
        // contents. The node and its stroke get the same number, because mDrawn advances only in
        // the record call.
        mNodes[size_t(index)].order = mDrawn;
        mNodes[size_t(index)].box = transform.applyToRect(Rect(Vec2::ZERO, node->getContentSize()));
        record(index, own, mDrawn++, true);
        for (; i < children.size(); ++i) visit(children.at(i), transform, index, clip, clipped);
    }

    // Compares visiting order, in which a layout's whole subtree follows the layout. mModalFrom
    // stays 0 when no full-screen touch layout is met, so every node is judged.
    bool judged(int index) const { return index >= mModalFrom; }

    bool isAncestor(int ancestor, int node) const
    {
        for (int p = mNodes[size_t(node)].parent; p >= 0; p = mNodes[size_t(p)].parent)
            if (p == ancestor) return true;
        return false;
    }

    void add(LayoutFinding::Kind kind, int node, std::string detail, std::string by = "")
    {
        findings.push_back(LayoutFinding{kind, mNodes[size_t(node)].path, std::move(detail), std::move(by)});
    }

    static std::string shown(const std::string& text)
    {
        constexpr size_t kLongest = 40;
        return "\"" + (text.size() > kLongest ? text.substr(0, kLongest) + "..." : text) + "\"";
    }

    static std::string percent(float share)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d %%", int(std::lround(share * 100.0f)));
        return buffer;
    }

    // Points where the text's letters are drawn, a few hundred at most, in world coordinates.
    std::vector<Vec2> inkPoints(const Stroke& stroke, const Visited& node) const
    {
        constexpr int kMostPoints = 600;
        // Fainter texels, such as the soft rims of letters, do not count as ink.
        constexpr int kInkAlpha = 96;
        std::vector<Vec2> points;
        float texels = 0.0f;
        for (const Triangle& t : stroke.triangles)
            if (t.pixels) texels += 0.5f * float(t.pixels->width * t.pixels->height);
        // The distance between samples, in texels. Each triangle adds half its texture, so a quad
        // showing a whole 300 x 200 texture adds 60000; 60000 / 600 = 100, and the step is its
        // root, 10. That gives 30 x 20 = 600 samples before the faint ones drop out. Small
        // textures get the minimum step of 1, which samples every texel.
        const float step = std::max(1.0f, std::sqrt(texels / float(kMostPoints)));
        for (const Triangle& t : stroke.triangles) {
            if (!t.pixels || t.pixels->width <= 0) continue;
            const float w = float(t.pixels->width), h = float(t.pixels->height);
            float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
            for (const DrawVertex& v : t.v) {
                u0 = std::min(u0, v.texCoords.x), u1 = std::max(u1, v.texCoords.x);
                v0 = std::min(v0, v.texCoords.y), v1 = std::max(v1, v.texCoords.y);
            }
            // Walks the triangle's rectangle in texture space, starting at a texel centre: v0 * h
            // = 12.3 starts at 12.5. The weights found there are then applied to the vertex
            // positions, so scaled or rotated text needs no special case.
            for (float py = std::floor(v0 * h) + 0.5f; py < v1 * h; py += step) {
                for (float px = std::floor(u0 * w) + 0.5f; px < u1 * w; px += step) {
                    const Vec2 uv(px / w, py / h);
                    float wa, wb, wc;
                    if (!weights(uv, t.v[0].texCoords, t.v[1].texCoords, t.v[2].texCoords, wa, wb, wc)) continue;
                    const float vertexAlpha = wa * t.v[0].color.a + wb * t.v[1].color.a + wc * t.v[2].color.a;
                    if (float(textureAlpha(*t.pixels, uv.x, uv.y)) * vertexAlpha / 255.0f < kInkAlpha) continue;
                    const Vec2 p(wa * t.v[0].position.x + wb * t.v[1].position.x + wc * t.v[2].position.x,
                                 wa * t.v[0].position.y + wb * t.v[1].position.y + wc * t.v[2].position.y);
                    // Letters cut away by a clip are not seen, so they count neither as off the
                    // screen nor as covered.
                    if (node.clipped && !node.clip.containsPoint(p)) continue;
                    points.push_back(p);
                }
            }
        }
        return points;
    }

    // Missing glyphs and text larger than its box are asked of a Label directly, and only while it
    // has some opacity. The off-screen and covered checks work for both label classes from sampled
    // ink, so a text that drew nothing, or was clipped away entirely, skips them.
    void judgeTexts()
    {
        for (size_t index = 0; index < mNodes.size(); ++index) {
            if (!judged(int(index))) continue;
            Node* node = mNodes[index].node;
            auto* label = dynamic_cast<Label*>(node);
            if (!label && !dynamic_cast<LabelBMFont*>(node)) continue;
            // A class let through above must also implement HasText, since the result of the cast
            // is used directly.
            const std::string text = dynamic_cast<HasText*>(node)->getShownText();
            if (label && node->getDisplayedOpacity() > 0) {
                const std::string missing = label->getLettersWithoutGlyph();
                if (!missing.empty())
                    add(LayoutFinding::Kind::MissingGlyph, int(index),
                        shown(text) + " has no glyph for " + shown(missing) + " in " + label->getTTFConfig().fontFilePath);
                const Size textSize = label->getTextSize();
                const Size& box = label->getContentSize();
                // Half a unit of slack absorbs rounding: a text 100.4 wide passes in a box of 100,
                // one of 100.6 is reported.
                if (!text.empty() && (textSize.width > box.width + 0.5f || textSize.height > box.height + 0.5f)) {
                    char size[96];
                    std::snprintf(size, sizeof size, " needs %.0f x %.0f in a box of %.0f x %.0f", textSize.width,
                                  textSize.height, box.width, box.height);
                    add(LayoutFinding::Kind::TextCut, int(index), shown(text) + size);
                }
            }
            if (mNodes[index].stroke < 0) continue;
            const Stroke& stroke = mStrokes[size_t(mNodes[index].stroke)];
            const std::vector<Vec2> ink = inkPoints(stroke, mNodes[index]);
            if (ink.empty()) continue;
            // A point may lie one unit past the edge. Beyond that, a single point is enough for a
            // finding; the share only goes into the message, so 6 of 200 points reads "3 %".
            int outside = 0;
            for (const Vec2& p : ink)
                if (p.x < mScreen.getMinX() - 1 || p.x > mScreen.getMaxX() + 1 || p.y < mScreen.getMinY() - 1 ||
                    p.y > mScreen.getMaxY() + 1)
                    ++outside;
            if (outside > 0)
                add(LayoutFinding::Kind::TextOffScreen, int(index),
                    shown(text) + ": " + percent(float(outside) / float(ink.size())) + " of its letters off the screen");
            judgeCover(int(index), stroke, ink, text);
        }
    }

    // Tests each ink point against what was drawn after the text and reports the text when the
    // hidden share exceeds kCoveredShare. The finding names the node that hides the most points.
    void judgeCover(int index, const Stroke& text, const std::vector<Vec2>& ink, const std::string& shownText)
    {
        const int order = mNodes[size_t(index)].order;
        std::vector<const Stroke*> later;
        // The bounds test leaves few strokes for the costly point tests. Layout backgrounds are
        // among them, as they are strokes too.
        for (const Stroke& s : mStrokes)
            if (s.order > order && s.bounds.intersectsRect(text.bounds)) later.push_back(&s);
        if (later.empty()) return;
        std::vector<int> coveredBy(mNodes.size(), 0);
        int covered = 0;
        for (const Vec2& p : ink) {
            // mStrokes grows in draw order, so going backwards starts at the topmost stroke. The
            // first one that hides the point takes it, and each point is counted once, for one
            // node.
            for (auto it = later.rbegin(); it != later.rend(); ++it) {
                const Stroke& s = **it;
                if (!s.bounds.containsPoint(p)) continue;
                const Visited& over = mNodes[size_t(s.node)];
                if (over.clipped && !over.clip.containsPoint(p)) continue;
                bool hides = false;
                // One triangle has to be opaque enough by itself; the alphas of overlapping
                // triangles are not added up. Blend modes other than Normal never count as hiding.
                for (const Triangle& t : s.triangles)
                    if (t.blend == BlendMode::Normal && alphaAt(t, p) >= LayoutAudit::kOpaqueAlpha) {
                        hides = true;
                        break;
                    }
                if (hides) {
                    ++covered;
                    ++coveredBy[size_t(s.node)];
                    break;
                }
            }
        }
        // The caller skips texts without ink, so the divisor is above 0.
        const float share = float(covered) / float(ink.size());
        if (share <= LayoutAudit::kCoveredShare) return;
        // coveredBy is indexed like mNodes, so the position of the maximum is the node's index; on
        // a tie the node visited first is named.
        const auto most = std::max_element(coveredBy.begin(), coveredBy.end()) - coveredBy.begin();
        add(LayoutFinding::Kind::TextCovered, index,
            shown(shownText) + ": " + percent(share) + " under " + mNodes[size_t(most)].path, mNodes[size_t(most)].path);
    }

    static bool touchable(Node* node)
    {
        auto* widget = dynamic_cast<ui::Widget*>(node);
        // Layouts that take touches are surfaces (backdrops, lists), not controls.
        return widget && widget->isTouchEnabled() && !dynamic_cast<ui::Layout*>(node) &&
               node->getDisplayedOpacity() > 0;
    }

    // Compares controls only with each other. One counts as covered when a single control drawn
    // later contains its visible box; pictures and layouts above it play no part here, nor do two
    // controls that cover it only together.
    void judgeTouchables()
    {
        std::vector<int> controls;
        for (size_t i = 0; i < mNodes.size(); ++i)
            if (touchable(mNodes[i].node)) controls.push_back(int(i));
        // Sorted by draw order because a child with a negative z is visited after its parent but
        // drawn before it.
        std::sort(controls.begin(), controls.end(),
                  [this](int a, int b) { return mNodes[size_t(a)].order < mNodes[size_t(b)].order; });
        for (size_t k = 0; k < controls.size(); ++k) {
            const int index = controls[k];
            if (!judged(index)) continue;
            const Visited& self = mNodes[size_t(index)];
            const Rect& box = self.box;
            if (area(box) <= 0.0f) continue;
            // Only unclipped controls must lie on the screen, since a clipped one, for instance in
            // a scrolled list, may rest outside it. A box 100 wide starting at x = -50, otherwise
            // inside, has a share of 0.5.
            if (!self.clipped) {
                const float inside = area(intersection(box, mScreen)) / area(box);
                if (inside < LayoutAudit::kTouchInsideShare) {
                    char where[96];
                    std::snprintf(where, sizeof where, "box %.0f,%.0f %.0f x %.0f: ", box.getMinX(), box.getMinY(),
                                  box.size.width, box.size.height);
                    add(LayoutFinding::Kind::TouchOffScreen, index, where + percent(inside) + " inside the screen");
                }
            }
            const Rect seen = self.clipped ? intersection(box, self.clip) : box;
            if (area(seen) <= 0.0f) continue;
            for (size_t j = k + 1; j < controls.size(); ++j) {
                const int other = controls[j];
                // A control nested in another is part of it, so neither of the two counts as
                // covering the other.
                if (isAncestor(index, other) || isAncestor(other, index)) continue;
                const Visited& over = mNodes[size_t(other)];
                const Rect top = over.clipped ? intersection(over.box, over.clip) : over.box;
                // Half a square unit of slack absorbs rounding: a visible area of 5000 needs an
                // overlap of at least 4999.5. The break leaves one such finding per control.
                if (area(intersection(seen, top)) >= area(seen) - 0.5f) {
                    add(LayoutFinding::Kind::TouchCovered, index, "wholly under " + over.path, over.path);
                    break;
                }
            }
        }
    }

    Rect mScreen;
    std::vector<Visited> mNodes;
    std::vector<Stroke> mStrokes;
    // The next draw number. Backgrounds and own pictures each use one up even when they draw
    // nothing, so mStrokes can have gaps in its numbers.
    int mDrawn = 0;
    int mModalFrom = 0;
};

// Lets each '*' take nothing at first; on a mismatch the latest star takes one more character and
// matching resumes behind it. For "a*c" and "abcc" the star grows from nothing to "b" and then to
// "bc", which leaves the last c to match. Going back to the latest star is enough, so there is no
// recursion. In a path, '*' runs across '/' as well.
bool matches(const char* pattern, const char* text)
{
    // '*' is any run of characters; everything else matches itself.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text) {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == *text) {
            ++pattern;
            ++text;
        } else if (star) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

// Strips '\r' too, because getline leaves it at the end of lines from files with Windows line
// ends.
std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<LayoutFinding> LayoutAudit::run(Node* root, const Size& screen)
{
    Walk walk(screen);
    walk.run(root);
    std::vector<LayoutFinding> findings = std::move(walk.findings);
    // These findings are appended as the harness returns them, without Walk's rule about
    // full-screen layouts.
    for (std::string& path : TestHarness::emptyPictures(root))
        findings.push_back(LayoutFinding{LayoutFinding::Kind::ZeroSize, std::move(path), "0 x 0: its frame is missing", ""});
    return findings;
}

bool LayoutAllowList::parse(const std::string& text, std::string& error)
{
    mEntries.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string body = trimmed(line);
        if (body.empty() || body[0] == '#') continue;
        // Only the first bar separates, so a reason may contain more of them. Without a bar the
        // reason stays empty, and the line is refused below.
        const size_t bar = body.find('|');
        const size_t space = body.find(' ');
        Entry entry;
        entry.line = number;
        // A space that comes only after the bar belongs to the reason; the kind then stays empty
        // and the line is refused.
        if (space != std::string::npos && (bar == std::string::npos || space < bar)) {
            entry.kind = body.substr(0, space);
            entry.path = trimmed(body.substr(space + 1, bar == std::string::npos ? std::string::npos : bar - space - 1));
            // The 7 is the length of " under " with both spaces. "text-covered A/B under C/D | ok"
            // ends up with the path A/B and the under pattern C/D.
            if (const size_t under = entry.path.find(" under "); under != std::string::npos) {
                entry.under = trimmed(entry.path.substr(under + 7));
                entry.path = trimmed(entry.path.substr(0, under));
            }
        }
        if (bar != std::string::npos) entry.reason = trimmed(body.substr(bar + 1));
        bool known = false;
        // Counts through the enum by number, which relies on ZeroSize being the last kind; one
        // added after it would be refused as unknown.
        for (int k = 0; k <= int(LayoutFinding::Kind::ZeroSize); ++k)
            known = known || entry.kind == LayoutFinding::kindName(LayoutFinding::Kind(k));
        const bool covered = entry.kind == LayoutFinding::kindName(LayoutFinding::Kind::TextCovered) ||
                             entry.kind == LayoutFinding::kindName(LayoutFinding::Kind::TouchCovered);
        // The covered kinds alone record which node is responsible, so an under pattern on any
        // other kind could never match and is refused.
        if (!known || entry.path.empty() || entry.reason.empty() || (!covered && !entry.under.empty())) {
            error = "line " + std::to_string(number) + ": want \"<kind> <path> [under <path>] | <why>\" (\"under\" for the covered kinds): " + body;
            return false;
        }
        mEntries.push_back(std::move(entry));
    }
    return true;
}

bool LayoutAllowList::load(const std::string& file, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read";
        return false;
    }
    std::stringstream all;
    // An empty file gives an empty text, which parses as a valid list without entries.
    all << in.rdbuf();
    if (!parse(all.str(), error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

// One matching entry is enough. Without an under pattern an entry accepts the finding whatever
// covers the node; with one, the covering node's path has to match as well.
bool LayoutAllowList::allows(const LayoutFinding& finding) const
{
    for (const Entry& e : mEntries)
        if (e.kind == LayoutFinding::kindName(finding.kind) && matches(e.path.c_str(), finding.path.c_str()) &&
            (e.under.empty() || matches(e.under.c_str(), finding.by.c_str())))
            return true;
    return false;
}

}  // namespace eng

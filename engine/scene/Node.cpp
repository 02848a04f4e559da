/*
 * Implements the scene tree: placement, tint, child order, life cycle and drawing. Geometry is
 * lazy: setters mark the transform dirty, getNodeToParentTransform rebuilds it on demand, and
 * visit multiplies it down the tree. Displayed opacity and colour are instead pushed to the
 * children as soon as they change. insertChild and detachChild call onEnter and onExit to keep a
 * child's running state in step with its parent's. The scheduler, action manager and event
 * dispatcher hold entries for a node, so both cleanup and the destructor clear them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace eng {
namespace {

// Shared by all parents and only counted up, so the latest insert or reorder has the largest
// number. It settles the order between equal z orders.
uint64_t gOrderOfArrival = 0;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

}  // namespace

Node* Node::create()
{
    auto* node = new Node();
    return autoreleaseIfInitialized(node, node->init());
}

// The anchor does not affect placement here, but it is still set to the middle because scaling and
// rotation work about it.
void Node::coverVisibleArea()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
}

// The services are fetched once per node; they must exist before the first node and outlive the
// last, since the destructor still calls them.
Node::Node()
    : mScheduler(Director::getInstance()->getScheduler()),
      mActionManager(Director::getInstance()->getActionManager()),
      mEventDispatcher(Director::getInstance()->getEventDispatcher())
{
}

Node::~Node()
{
    // A node destroyed without cleanup (never added, or removed without it) must leave nothing
    // behind that still points at it. Its actions are dropped without `stop`: the derived parts
    // of this object are already gone.
    mActionManager->removeAllActionsFromTargetWithoutStop(this);
    // The update call-back captures a bare `this`, so an entry left behind would run on a
    // destroyed node.
    mScheduler->unscheduleAllForTarget(this);
    mEventDispatcher->removeEventListenersForTarget(this);
    // A child referenced elsewhere can outlive this node and must not keep a pointer to it.
    for (Node* child : mChildren) child->mParent = nullptr;
}

// --- Geometry --------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    if (position == mPosition) return;
    mPosition = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor == mAnchorPoint) return;
    mAnchorPoint = anchor;
    // The anchor in points is stored, so this setter and setContentSize both have to refresh it:
    // 100 x 50 with anchor (0.5, 0.5) gives (50, 25).
    mAnchorPointInPoints = {mContentSize.width * anchor.x, mContentSize.height * anchor.y};
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (size == mContentSize) return;
    mContentSize = size;
    mAnchorPointInPoints = {size.width * mAnchorPoint.x, size.height * mAnchorPoint.y};
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (ignore == mIgnoreAnchorPointForPosition) return;
    mIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY)
{
    if (scaleX == mScaleX && scaleY == mScaleY) return;
    mScaleX = scaleX;
    mScaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    if (degrees == mRotation) return;
    mRotation = degrees;
    markTransformDirty();
}

void Node::setOrbitAngle(float degrees)
{
    if (degrees == mOrbitAngle) return;
    mOrbitAngle = degrees;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!mTransformDirty) return mTransform;
    float sx = mScaleX;
    // An orbit shows only as a narrower width: 60 degrees halves it, and 180 gives the full width
    // again, not mirrored, because of fabs.
    if (mOrbitAngle != 0.0f) sx *= std::fabs(std::cos(mOrbitAngle * kDegreesToRadians));
    float sy = mScaleY;
    float c = 1.0f, s = 0.0f;
    if (mRotation != 0.0f) {
        float radians = mRotation * kDegreesToRadians;  // clockwise on screen
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // Scale applies first, then rotation. At 90 degrees and scale 1 the point (1, 0) goes to (0,
    // -1), a clockwise turn with y pointing up.
    AffineTransform t{c * sx, -s * sx, s * sy, c * sy, 0.0f, 0.0f};
    Vec2 position = mPosition;
    // For position (200, 100), size 100 x 50 and a middle anchor, the translation is (150, 75), or
    // (200, 100) when the anchor is ignored. With the anchor ignored and scale 2 it is (150, 75)
    // again, because the node still grows around its anchor.
    if (mIgnoreAnchorPointForPosition) position += mAnchorPointInPoints;
    // The anchor point (in content space) lands on the position.
    t.tx = position.x - (t.a * mAnchorPointInPoints.x + t.c * mAnchorPointInPoints.y);
    t.ty = position.y - (t.b * mAnchorPointInPoints.x + t.d * mAnchorPointInPoints.y);
    mTransform = t;
    mTransformDirty = false;
    return mTransform;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each parent multiplies from the left on the way up, which gives the same product that visit
    // builds on the way down.
    for (const Node* p = mParent; p; p = p->mParent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().applyToPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().applyToPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measures from the anchor instead of the lower-left corner: with the anchor at (50, 25), the
    // node point (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - mAnchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + mAnchorPointInPoints);
}

Rect Node::getBoundingBox() const
{
    // Covers the node's own content rectangle in its parent's space; children that reach beyond it
    // are not counted.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, mContentSize.width, mContentSize.height));
}

// --- Colour and opacity --------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    // The requested value is kept apart from the displayed one, so it survives later changes of
    // the parent's opacity.
    mRealOpacity = opacity;
    uint8_t parentOpacity = (mParent && mParent->mCascadeOpacityEnabled) ? mParent->mDisplayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The product is computed as int, so it does not overflow a byte, and the division rounds
    // down: 128 under a parent shown at 128 gives 64.
    mDisplayedOpacity = static_cast<uint8_t>(mRealOpacity * parentOpacity / 255);
    updateColor();
    if (mCascadeOpacityEnabled)
        for (Node* child : mChildren) child->updateDisplayedOpacity(mDisplayedOpacity);
}

void Node::setColor(const Color3B& color)
{
    mRealColor = color;
    Color3B parentColor = (mParent && mParent->mCascadeColorEnabled) ? mParent->mDisplayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel is scaled separately: 200 under a parent's 100 gives 78, while a white parent
    // leaves the colour unchanged.
    mDisplayedColor = {static_cast<uint8_t>(mRealColor.r * parentColor.r / 255),
                       static_cast<uint8_t>(mRealColor.g * parentColor.g / 255),
                       static_cast<uint8_t>(mRealColor.b * parentColor.b / 255)};
    updateColor();
    if (mCascadeColorEnabled)
        for (Node* child : mChildren) child->updateDisplayedColor(mDisplayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (enabled == mCascadeOpacityEnabled) return;
    mCascadeOpacityEnabled = enabled;
    updateCascadeOpacity();
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (enabled == mCascadeColorEnabled) return;
    mCascadeColorEnabled = enabled;
    updateCascadeColor();
}

void Node::updateCascadeOpacity()
{
    // Switching the cascade off passes 255, so the children return to their own opacity instead of
    // keeping the last mixed value.
    uint8_t mine = mCascadeOpacityEnabled ? mDisplayedOpacity : 255;
    for (Node* child : mChildren) child->updateDisplayedOpacity(mine);
}

void Node::updateCascadeColor()
{
    Color3B mine = mCascadeColorEnabled ? mDisplayedColor : Color3B::WHITE;
    for (Node* child : mChildren) child->updateDisplayedColor(mine);
}

// --- Children ------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->mLocalZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (child) child->mTag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child) child->mName = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder)
{
    if (!child) return;
    // A node has one parent at a time, so it must be removed from the old one before it is added
    // here.
    if (child->mParent) {
        ENG_ASSERT(child->mParent == nullptr, "child already has a parent");
        return;
    }
    if (child == this) return;
    mChildren.pushBack(child);
    child->mParent = this;
    child->mLocalZOrder = localZOrder;
    child->mOrderOfArrival = ++gOrderOfArrival;
    child->markTransformDirty();
    mReorderChildDirty = true;
    if (mCascadeOpacityEnabled) child->updateDisplayedOpacity(mDisplayedOpacity);
    if (mCascadeColorEnabled) child->updateDisplayedColor(mDisplayedColor);
    // Entering comes last, so the child's hook finds its parent, order and displayed values
    // already set. If this node is not running, its own onEnter will enter the child later.
    if (mRunning && !child->mRunning) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->mParent != this) return;
    long index = mChildren.getIndex(child);
    if (index >= 0) detachChild(child, static_cast<size_t>(index), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup)
{
    RefPtr<Node> keep(child);  // exit and cleanup run on a live object
    // Exit and cleanup run while mParent is still set, so the hooks can reach the parent.
    if (child->mRunning) child->onExit();
    if (cleanup) child->cleanup();
    child->mParent = nullptr;
    // The exit hooks may have changed the children; look the child up again.
    if (index >= mChildren.size() || mChildren[index] != child) {
        // A negative index means that a hook has already taken the child out, and nothing is left
        // to erase.
        long again = mChildren.getIndex(child);
        if (again < 0) return;
        index = static_cast<size_t>(again);
    }
    mChildren.erase(index);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    Vector<Node*> children;
    // Hooks find the child list empty, and a node they add goes into the fresh list, which this
    // loop does not touch.
    children.swap(mChildren);  // releases happen after every child has been told
    for (Node* child : children) {
        if (child->mRunning) child->onExit();
        if (cleanup) child->cleanup();
        child->mParent = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (mParent) mParent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const
{
    // With duplicate tags the first child in the current order wins, and sorting can change which
    // one that is.
    for (Node* child : mChildren)
        if (child->mTag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    // Without this check an empty name would match a child that was never named.
    if (name.empty()) return nullptr;
    for (Node* child : mChildren)
        if (child->mName == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z)
{
    // A parent has to renumber the arrival and sort again. Without one the value is only stored,
    // and addChild(child) uses it later.
    if (mParent) {
        mParent->reorderChild(this, z);
    } else {
        mLocalZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->mParent != this) return;
    child->mLocalZOrder = localZOrder;
    child->mOrderOfArrival = ++gOrderOfArrival;  // a moved child goes after its new equals
    mReorderChildDirty = true;
}

void Node::sortAllChildren()
{
    // The flag is set by insertChild and reorderChild. Removing a child leaves the others in
    // order, so it needs no new sort.
    if (!mReorderChildDirty) return;
    auto& v = mChildren.data();
    // Insertion sort: the order is nearly always almost sorted already, and it allocates nothing.
    for (size_t i = 1; i < v.size(); ++i) {
        // With z orders 0, 0, -1 and arrivals 1, 2, 3, the third child is held while both zeros
        // shift right. The result is -1, 0, 0, with the zeros still in order of arrival.
        Node* item = v[i];
        size_t j = i;
        while (j > 0 && (v[j - 1]->mLocalZOrder > item->mLocalZOrder ||
                         (v[j - 1]->mLocalZOrder == item->mLocalZOrder &&
                          v[j - 1]->mOrderOfArrival > item->mOrderOfArrival))) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = item;
    }
    mReorderChildDirty = false;
}

// --- Life cycle ----------------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the children are entered, so a child added by a hook is entered at once by
    // insertChild. The checks in the loop skip a child that was removed or is already running.
    mRunning = true;
    // Wakes the actions and call-backs that were registered paused while the node was not running.
    resume();
    if (mChildren.empty()) return;
    Vector<Node*> children(mChildren);  // an enter hook may add or remove siblings
    for (Node* child : children)
        if (child->mParent == this && !child->mRunning) child->onEnter();
}

void Node::onExit()
{
    pause();
    mRunning = false;
    if (mChildren.empty()) return;
    // The copy keeps the loop valid when an exit hook changes the children; one that has left or
    // already exited is passed over.
    Vector<Node*> children(mChildren);
    for (Node* child : children)
        if (child->mParent == this && child->mRunning) child->onExit();
}

void Node::cleanup()
{
    // Drops for good what pause only suspends, in the whole subtree and whether or not it is
    // running. onEnter does not restore it, so remove a node without cleanup if it has to keep its
    // actions and listeners for a later return.
    stopAllActions();
    unscheduleAllCallbacks();
    mEventDispatcher->removeEventListenersForTarget(this);
    if (mChildren.empty()) return;
    Vector<Node*> children(mChildren);
    for (Node* child : children) child->cleanup();
}

void Node::pause()
{
    // Affects this node alone; children are paused by their own onExit.
    mScheduler->pauseTarget(this);
    mActionManager->pauseTarget(this);
    mEventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    mScheduler->resumeTarget(this);
    mActionManager->resumeTarget(this);
    mEventDispatcher->resumeEventListenersForTarget(this);
}

// --- Drawing -------------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!isVisible()) return;
    uint32_t flags = parentFlags;
    // The flag travels down with the parent's flags, so descendants learn that an ancestor moved
    // even when their own transform is unchanged. A hidden node returns earlier and keeps its flag
    // until it is drawn.
    if (mTransformUpdated) {
        flags |= FLAGS_TRANSFORM_DIRTY;
        mTransformUpdated = false;
    }
    AffineTransform transform = parentTransform * getNodeToParentTransform();
    // Sorting must come before the loops, because the first one stops at the first z order that is
    // not negative. Children at -2, -1, 0 and 3 are drawn as two behind this node and two in
    // front.
    sortAllChildren();
    size_t count = mChildren.size(), i = 0;
    for (; i < count && mChildren[i]->mLocalZOrder < 0; ++i) mChildren[i]->visit(renderer, transform, flags);
    draw(renderer, transform, flags);
    for (; i < count; ++i) mChildren[i]->visit(renderer, transform, flags);
}

void Node::markTexturesInUse(std::vector<Texture2D*>& out) const
{
    // Run over every node every frame: the children are walked without a virtual call each, and
    // a node with more to count (a clipping node's stencil) does it in markOwnTextures.
    if (!mVisible) return;
    markOwnTextures(out);
    for (Node* child : mChildren) child->Node::markTexturesInUse(out);
}

// --- Actions -------------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and onEnter resumes it.
    mActionManager->addAction(action, this, !mRunning);
    return action;
}

void Node::stopAction(Action* action) { mActionManager->removeAction(action); }
void Node::stopAllActions() { mActionManager->removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { mActionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { mActionManager->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return mActionManager->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return mActionManager->getNumberOfRunningActionsInTarget(this); }

// --- Scheduling ----------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority)
{
    mScheduler->scheduleUpdate(this, priority, !mRunning, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { mScheduler->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    schedule(callback, 0.0f, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    schedule(callback, interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    // The other overloads end here, so they share the rule that a call-back registered outside a
    // running scene starts paused. The key, together with this node, identifies it for unschedule
    // and isScheduled.
    mScheduler->schedule(callback, this, interval, repeat, delay, !mRunning, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // A repeat count of 0 leaves a single run after the delay, so the interval is passed as 0.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { mScheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { mScheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return mScheduler->isScheduled(key, this); }

}  // namespace eng

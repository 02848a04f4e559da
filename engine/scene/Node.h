// The scene-graph node: transform, children in draw order, colour and opacity, life cycle
// (enter, exit, cleanup), actions, scheduled call-backs and the drawing hook the renderer visits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

namespace eng {

class Action;
class ActionManager;
class EventDispatcher;
class EventListener;
class Renderer;
class Scheduler;
class Texture2D;

class Node : public Ref
{
public:
    static constexpr int INVALID_TAG = -1;
    // Flags handed down while visiting: the parent's transform or content changed this frame.
    enum : uint32_t { FLAGS_TRANSFORM_DIRTY = 1u << 0, FLAGS_CONTENT_SIZE_DIRTY = 1u << 1 };

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- Geometry ---------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return mPosition; }
    void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }

    // The point of the content (0..1 of the content size) that sits at the position and about
    // which the node scales and rotates.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return mAnchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }
    // When set, the position places the bottom-left corner instead of the anchor point.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchorPointForPosition; }

    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, mScaleY); }
    void setScaleY(float scaleY) { setScale(mScaleX, scaleY); }
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return mRotation; }
    // Turn about the vertical axis in degrees (card flips): drawn as a horizontal scale of |cos|.
    virtual void setOrbitAngle(float degrees);
    float getOrbitAngle() const { return mOrbitAngle; }

    virtual void setVisible(bool visible) { mVisible = visible; }
    virtual bool isVisible() const { return mVisible; }

    // --- Colour and opacity ----------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mRealOpacity; }
    // The opacity drawn: own opacity times the parent's displayed one when the parent cascades.
    uint8_t getDisplayedOpacity() const { return mDisplayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return mRealColor; }
    const Color3B& getDisplayedColor() const { return mDisplayedColor; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mCascadeOpacityEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return mCascadeColorEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Identity ------------------------------------------------------------------------------
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }
    void setUserObject(Ref* object) { mUserObject = object; }
    Ref* getUserObject() const { return mUserObject.get(); }

    // --- Children ------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // Without cleanup the node keeps its actions, schedules and listeners (paused while it is
    // out of the running scene), so it can be moved to another parent.
    virtual void removeFromParentAndCleanup(bool cleanup);
    // Direct children only.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const Vector<Node*>& getChildren() const { return mChildren; }
    size_t getChildrenCount() const { return mChildren.size(); }
    Node* getParent() const { return mParent; }

    // Children are drawn by local z-order, then by order of arrival.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children into draw order when the order changed.
    void sortAllChildren();
    uint64_t getOrderOfArrival() const { return mOrderOfArrival; }

    // --- Transforms ----------------------------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().getInverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().getInverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- Life cycle ----------------------------------------------------------------------------
    // Entering the running scene: resumes actions, schedules and listeners, then enters children.
    virtual void onEnter();
    // Leaving it: pauses them, then exits children.
    virtual void onExit();
    // Stops actions, schedules and listeners for good, for this node and its children.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }
    void pause();
    void resume();

    // --- Drawing hook --------------------------------------------------------------------------
    // Visits in draw order: children with z < 0, then this node's draw, then the other children.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {}
    // Adds the textures this node and its visible descendants draw from (repeats included): what
    // the screen holds, whether or not a renderer draws it. The frame loop keeps their pixels
    // decoded, so headless and drawn runs hold the same pictures.
    virtual void collectTextures(std::vector<Texture2D*>& out) const;

    // --- Actions -------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Scheduling ----------------------------------------------------------------------------
    virtual void update(float dt) {}
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Keyed call-backs: every frame, every `interval` seconds, or `repeat` + 1 times after `delay`.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    // Every keyed call-back and the per-frame update.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    Scheduler* getScheduler() const { return mScheduler; }
    ActionManager* getActionManager() const { return mActionManager; }
    EventDispatcher* getEventDispatcher() const { return mEventDispatcher; }

protected:
    // The textures this node draws from itself, not its children's.
    virtual void addOwnTextures(std::vector<Texture2D*>& out) const {}
    Node();
    // Called when the displayed colour or opacity changed (drawing nodes refresh their vertices).
    virtual void updateColor() {}
    void markTransformDirty() { mTransformDirty = true; mTransformUpdated = true; }
    // Screen-sized, positioned by the bottom-left corner: what scenes and layers start as.
    void coverVisibleArea();

private:
    friend class EventDispatcher;

    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    void updateCascadeOpacity();
    void updateCascadeColor();

    Vec2 mPosition;
    Vec2 mAnchorPoint;
    Vec2 mAnchorPointInPoints;
    Size mContentSize;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;
    float mOrbitAngle = 0.0f;
    bool mIgnoreAnchorPointForPosition = false;
    bool mVisible = true;
    bool mRunning = false;
    bool mReorderChildDirty = false;
    bool mCascadeOpacityEnabled = false;
    bool mCascadeColorEnabled = false;
    mutable bool mTransformDirty = true;
    bool mTransformUpdated = true;  // for the next visit's flags
    mutable AffineTransform mTransform;

    uint8_t mRealOpacity = 255;
    uint8_t mDisplayedOpacity = 255;
    Color3B mRealColor = Color3B::WHITE;
    Color3B mDisplayedColor = Color3B::WHITE;

    int mLocalZOrder = 0;
    uint64_t mOrderOfArrival = 0;
    int mTag = INVALID_TAG;
    std::string mName;
    void* mUserData = nullptr;
    RefPtr<Ref> mUserObject;

    Node* mParent = nullptr;
    Vector<Node*> mChildren;

    Scheduler* mScheduler;
    ActionManager* mActionManager;
    EventDispatcher* mEventDispatcher;
    // This node's registered listeners, kept by the dispatcher.
    std::vector<EventListener*> mEventListeners;
};

}  // namespace eng

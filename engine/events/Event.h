// Base of the events the dispatcher delivers; a listener may stop it from going further.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Event : public Ref
{
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : mType(type) {}
    Type getType() const { return mType; }
    void stopPropagation() { mStopped = true; }
    bool isStopped() const { return mStopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return mCurrentTarget; }
    void setCurrentTarget(Node* node) { mCurrentTarget = node; }

private:
    Type mType;
    bool mStopped = false;
    Node* mCurrentTarget = nullptr;
};

}  // namespace eng

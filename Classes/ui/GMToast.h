// A short note in a rounded panel: it pops in, stays a few seconds and removes itself. The caller
// adds it to a node, names and places it, then calls show.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {
class Label;
class Scale9Sprite;
}  // namespace eng

class GMToast : public eng::Node
{
public:
    static constexpr float kPopSeconds = 0.15f;
    static constexpr float kMinSeconds = 1.0f;
    static constexpr float kMaxSeconds = 10.0f;

    static GMToast* create();
    bool init() override;

    // Seconds are held to 1..10. With scaleToDevice the toast ends at the device scale, else at 1.
    void show(const std::string& text, float seconds, bool scaleToDevice);

    eng::Label* getLabel() const { return mLabel; }
    eng::Scale9Sprite* getPanel() const { return mPanel; }

protected:
    GMToast() = default;

private:
    eng::Label* mLabel = nullptr;        // child
    eng::Scale9Sprite* mPanel = nullptr; // child
};

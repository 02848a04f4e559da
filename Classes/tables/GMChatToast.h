// The bubble of one chat line or emoticon over a seat: pops in, stays 3.5 s and removes itself;
// a parent shows one bubble at a time.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {
class Label;
class Scale9Sprite;
}  // namespace eng

class GMChatToast : public eng::Node
{
public:
    static constexpr char kName[] = "GMChatToast_show";
    static constexpr int kZOrder = 776;
    static constexpr float kShowSeconds = 3.5f;
    static constexpr float kPopSeconds = 0.25f;

    static GMChatToast* create();
    bool init() override;
    // Replaces the parent's bubble with this one at the point (in the parent's space).
    void show(eng::Node* parent, const eng::Vec2& point, const std::string& text);
    // The emoticon of a chat code: 1..21, or 0 for a plain text.
    static int emoticonOf(const std::string& text);

    eng::Label* getLabel() const { return mLabel; }
    eng::Scale9Sprite* getBubble() const { return mBubble; }
    int getEmoticon() const { return mEmoticon; }

private:
    GMChatToast() = default;

    eng::Label* mLabel = nullptr;
    eng::Scale9Sprite* mBubble = nullptr;
    int mEmoticon = 0;
};

// An on/off switch: a thumb that slides over the on and off pictures (each with an optional
// label) inside the mask picture's box. A tap flips it, a drag of the thumb decides by where it
// is let go; a change made by the player is reported, one made from code is not. The mask
// gives the switch its box, which clips the sliding parts.
#pragma once

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Switch : public Widget
{
public:
    enum class EventType
    {
        VALUE_CHANGED,
    };
    using ccSwitchCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kSlideSeconds = 0.2f;

    static Switch* create(SpriteFrame* mask, SpriteFrame* on, SpriteFrame* off, SpriteFrame* thumb,
                          Label* onLabel = nullptr, Label* offLabel = nullptr);
    static Switch* create(const std::string& mask, const std::string& on, const std::string& off,
                          const std::string& thumb, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void setOn(bool on, bool animated = false);
    bool isOn() const { return mOn; }
    void addEventListener(const ccSwitchCallback& callback) { mCallback = callback; }
    Label* getOnLabel() const { return mOnLabel.get(); }
    Label* getOffLabel() const { return mOffLabel.get(); }
    // 0 with the thumb at the off end, 1 at the on end.
    float getSliderPosition() const { return mSlide; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Size getVirtualRendererSize() const override { return mMask.getOriginalSize(); }
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        mMask.addTexture(out);
        mOnPicture.addTexture(out);
        mOffPicture.addTexture(out);
        mThumb.addTexture(out);
    }
    Switch() = default;
    // For derived controls: init() and the six parts.
    bool initWithParts(SpriteFrame* mask, SpriteFrame* on, SpriteFrame* off, SpriteFrame* thumb, Label* onLabel,
                       Label* offLabel);

private:
    float travel() const;
    void setPictures(SpriteFrame* mask, SpriteFrame* on, SpriteFrame* off, SpriteFrame* thumb);
    void changeByPlayer(bool on);

    WidgetPicture mMask, mOnPicture, mOffPicture, mThumb;
    RefPtr<Label> mOnLabel, mOffLabel;
    bool mOn = false;
    float mSlide = 0.0f;
    float mSlideTarget = 0.0f;
    bool mDragged = false;
    float mDragStartX = 0.0f, mSlideAtDragStart = 0.0f;
    ccSwitchCallback mCallback;
};

}  // namespace eng::ui

// A horizontal slider: a bar, the progress part of it up to the ball, and a ball with normal,
// pressed and disabled pictures. The value is a percent 0..100 (or up to a maximum); touching and
// dragging change it and report it, setting it from code reports nothing.
#pragma once

#include "engine/ui/Widget.h"

namespace eng::ui {

class Slider : public Widget
{
public:
    enum class EventType
    {
        ON_PERCENTAGE_CHANGED,
        ON_SLIDEBALL_DOWN,
        ON_SLIDEBALL_UP,
        ON_SLIDEBALL_CANCEL,
    };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    bool init() override;

    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void loadBarTexture(SpriteFrame* frame);
    void loadProgressBarTexture(SpriteFrame* frame) { mProgress.setFrame(frame); }
    void loadSlidBallTextureNormal(SpriteFrame* frame) { mBallNormal.setFrame(frame); }
    void loadSlidBallTexturePressed(SpriteFrame* frame) { mBallPressed.setFrame(frame); }
    void loadSlidBallTextureDisabled(SpriteFrame* frame) { mBallDisabled.setFrame(frame); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const override { return mBar.isScale9Enabled(); }

    // Clamped to 0..maximum; reports nothing.
    void setPercent(int percent);
    int getPercent() const { return mPercent; }
    void setMaxPercent(int maximum);
    int getMaxPercent() const { return mMaxPercent; }

    void addEventListener(const ccSliderCallback& callback) { mCallback = callback; }

    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Size getVirtualRendererSize() const override { return mBar.getOriginalSize(); }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        mBar.addTexture(out);
        mProgress.addTexture(out);
        mBallNormal.addTexture(out);
        mBallPressed.addTexture(out);
        mBallDisabled.addTexture(out);
    }
    Slider() = default;
    // The percent under a point of the slider's own space.
    int percentAt(const Vec2& local) const;
    void percentChangedEvent(EventType event);

private:
    // Sets the value from a touch and reports it when it changed.
    void slideTo(const Vec2& worldPoint);
    Rect ballRect() const;

    WidgetPicture mBar, mProgress, mBallNormal, mBallPressed, mBallDisabled;
    int mPercent = 0;
    int mMaxPercent = 100;
    ccSliderCallback mCallback;
};

}  // namespace eng::ui

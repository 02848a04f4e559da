// A tick box: a background picture and a cross (tick) drawn over it while selected. A tap
// toggles it and dispatches the change; setting it from code dispatches nothing.
#pragma once

#include "engine/ui/Widget.h"

namespace eng::ui {

class CheckBox : public Widget
{
public:
    enum class EventType
    {
        SELECTED,
        UNSELECTED,
    };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(SpriteFrame* frame);
    void loadTextureBackGroundSelected(SpriteFrame* frame) { mBackgroundSelected.setFrame(frame); }
    void loadTextureFrontCross(SpriteFrame* frame) { mCross.setFrame(frame); }

    void setSelected(bool selected) { mSelected = selected; }
    bool isSelected() const { return mSelected; }
    void addEventListener(const ccCheckBoxCallback& callback) { mCallback = callback; }

    Size getVirtualRendererSize() const override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        mBackground.addTexture(out);
        mBackgroundSelected.addTexture(out);
        mCross.addTexture(out);
        mBackgroundDisabled.addTexture(out);
        mCrossDisabled.addTexture(out);
    }
    CheckBox() = default;
    void onTouchEnded(Touch* touch, Event* event) override;
    // Tells the listener of a change made by a touch; derived boxes add to it (a click sound).
    virtual void dispatchSelectChangedEvent(bool selected);

private:
    WidgetPicture mBackground, mBackgroundSelected, mCross, mBackgroundDisabled, mCrossDisabled;
    bool mSelected = false;
    ccCheckBoxCallback mCallback;
};

}  // namespace eng::ui

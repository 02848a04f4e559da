// A pressable widget with normal, pressed and disabled pictures (frames or files, plain or
// nine-sliced), an optional zoom while pressed and an optional title label at its centre.
#pragma once

#include "engine/scene/HasText.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Button : public Widget, public HasText
{
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(SpriteFrame* frame);
    void loadTexturePressed(SpriteFrame* frame);
    void loadTextureDisabled(SpriteFrame* frame);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const override { return mNormal.isScale9Enabled(); }
    void setCapInsets(const Rect& insets);

    // While pressed the picture grows by the zoom scale (0.1 = 10 %); the touch area does not.
    void setPressedActionEnabled(bool enabled) { mPressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return mPressedActionEnabled; }
    void setZoomScale(float scale) { mZoomScale = scale; }
    float getZoomScale() const { return mZoomScale; }

    // The title, made on first use, centred on the button.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    Label* getTitleLabel();
    Label* getTitleRenderer() { return getTitleLabel(); }
    std::string getShownText() const override { return getTitleText(); }

    Size getVirtualRendererSize() const override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    // Which picture is shown now (tests and tools look at the state).
    SpriteFrame* getShownFrame() const;
    float getShownZoom() const;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        mNormal.addTexture(out);
        mPressed.addTexture(out);
        mDisabled.addTexture(out);
    }
    Button() = default;
    void onPressStateChangedToNormal() override {}
    void onPressStateChangedToPressed() override {}
    void onPressStateChangedToDisabled() override {}

private:
    void normalChanged();

    WidgetPicture mNormal, mPressed, mDisabled;
    RefPtr<Label> mTitle;
    bool mPressedActionEnabled = false;
    float mZoomScale = 0.1f;
};

}  // namespace eng::ui

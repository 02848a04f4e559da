// A menu item shown by pictures: the normal one, another while pressed and another while disabled
// (each optional but the normal one; a missing one falls back to the normal picture). Colour and
// opacity cascade to the pictures, so tinting or fading the item shows on them.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace eng {

class MenuItemImage : public MenuItem
{
public:
    // Picture files through the texture cache; null when the normal one cannot be loaded.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
    // Ready-made nodes (sprites of a sheet); null without a normal node.
    static MenuItemImage* createWithNodes(Node* normal, Node* selected, Node* disabled = nullptr,
                                          const Callback& callback = nullptr);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return mNormal.get(); }
    Node* getSelectedImage() const { return mSelectedImage.get(); }
    Node* getDisabledImage() const { return mDisabled.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemImage() = default;

private:
    void replace(RefPtr<Node>& slot, Node* image);
    void showImages();

    RefPtr<Node> mNormal, mSelectedImage, mDisabled;
};

}  // namespace eng

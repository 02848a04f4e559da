/*
 * Keeps up to three pictures as child nodes and shows one of them by switching their visibility.
 * Changes of picture or state end in showImages, which chooses afresh from isEnabled, isSelected
 * and the filled slots. The content size comes from the normal picture, so the touch area stays
 * the same while another one is shown.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace eng {

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback)
{
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback)
{
    // An empty file name leaves its slot null; the shorter create omits the disabled picture this
    // way.
    auto picture = [](const std::string& file) -> Node* { return file.empty() ? nullptr : Sprite::create(file); };
    return createWithNodes(picture(normalImage), picture(selectedImage), picture(disabledImage), callback);
}

MenuItemImage* MenuItemImage::createWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback)
{
    auto* item = new MenuItemImage();
    return autoreleaseIfInitialized(item, item->initWithNodes(normal, selected, disabled, callback));
}

bool MenuItemImage::initWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback)
{
    if (!normal || !initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemImage::replace(RefPtr<Node>& slot, Node* image)
{
    if (slot.get() == image) return;
    if (slot) removeChild(slot.get(), true);
    // The slot takes its reference before the image leaves any earlier parent, so the image stays
    // alive during the move.
    slot = image;
    if (image) {
        // addChild refuses a node that still has a parent. Passing false keeps the picture's
        // actions and scheduled call-backs.
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image);
    }
    showImages();
}

void MenuItemImage::setNormalImage(Node* image)
{
    if (!image) return;  // an item always has its normal picture
    replace(mNormal, image);
    setContentSize(image->getContentSize());
}

void MenuItemImage::setSelectedImage(Node* image) { replace(mSelectedImage, image); }
void MenuItemImage::setDisabledImage(Node* image) { replace(mDisabled, image); }

void MenuItemImage::showImages()
{
    Node* shown = mNormal.get();
    // Disabled is tested before pressed, so an item disabled while held shows the disabled
    // picture, or the normal one if there is none.
    if (!isEnabled()) {
        if (mDisabled) shown = mDisabled.get();
    } else if (isSelected() && mSelectedImage) {
        shown = mSelectedImage.get();
    }
    for (Node* image : {mNormal.get(), mSelectedImage.get(), mDisabled.get()})
        if (image) image->setVisible(image == shown);
}

void MenuItemImage::selected()
{
    MenuItem::selected();
    showImages();
}

void MenuItemImage::unselected()
{
    MenuItem::unselected();
    showImages();
}

void MenuItemImage::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    showImages();
}

}  // namespace eng

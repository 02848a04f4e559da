/*
 * Makes a menu item from two picture files or from ready nodes; create turns its files into
 * sprites and leaves the disabled node null.
 */
#include "Classes/ui/LOLItem.h"

#include "engine/scene/Sprite.h"

LOLItem* LOLItem::create(const std::string& normalImage, const std::string& selectedImage, const Callback& callback)
{
    // An empty file name gives a null node, with no attempt to load a picture.
    auto picture = [](const std::string& file) -> eng::Node* { return file.empty() ? nullptr : eng::Sprite::create(file); };
    return createWithNodes(picture(normalImage), picture(selectedImage), nullptr, callback);
}

LOLItem* LOLItem::createWithNodes(eng::Node* normal, eng::Node* selected, eng::Node* disabled, const Callback& callback)
{
    auto* item = new LOLItem();
    return eng::autoreleaseIfInitialized(item, item->initWithNodes(normal, selected, disabled, callback));
}

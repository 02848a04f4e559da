// One picture item of the swipe carousel (LOLMenu); a derived item may show whether it stands at
// the centre.
#pragma once

#include "engine/scene/MenuItemImage.h"

#include <string>

class LOLItem : public eng::MenuItemImage
{
public:
    // Picture files; null when the normal one cannot be loaded.
    static LOLItem* create(const std::string& normalImage, const std::string& selectedImage,
                           const Callback& callback = nullptr);
    // Ready-made pictures (sprites of a sheet); null without a normal one.
    static LOLItem* createWithNodes(eng::Node* normal, eng::Node* selected, eng::Node* disabled = nullptr,
                                    const Callback& callback = nullptr);

    // Told after every layout whether the item stands at the centre; this one ignores it.
    virtual void enActiItem(bool active) {}

protected:
    LOLItem() = default;
};

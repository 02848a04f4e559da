// The widgets part of the demo scene: a list of rows to scroll and tap, a page view to drag and
// an edit box to type into, with a line of text saying what happened last.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/EditBoxDelegate.h"

namespace eng::ui {
class Text;
}

class DemoWidgets : public eng::Node, public eng::ui::EditBoxDelegate
{
public:
    static DemoWidgets* create();
    bool init() override;

    void editBoxReturn(eng::ui::EditBox* editBox) override;

private:
    DemoWidgets() = default;
    void addList();
    void addPages();
    void addEditBox();
    void say(const std::string& text);

    eng::ui::Text* mStatus = nullptr;
};

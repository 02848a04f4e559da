// What an edit box tells its owner: editing began, the text changed, editing ended, and the
// return (the end of editing, by the return key or by leaving the box).
#pragma once

#include <string>

namespace eng::ui {

class EditBox;

class EditBoxDelegate
{
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

}  // namespace eng::ui

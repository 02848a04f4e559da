// --demo-dialog NAME: a plain screen with a panel behind, on which the named dialog or wait of the
// game is shown once the dialog sheets have loaded, so a person or a screenshot can look at it.
#pragma once

#include <string>

class GMBaseScene;

class DialogDemo
{
public:
    static bool isKnown(const std::string& name);
    // A screen that shows the dialog `name` a frame after its sheets have loaded.
    static GMBaseScene* createScene(const std::string& name);
};

// --demo-dialog NAME: a plain screen on which the named dialog or wait of the game is shown once
// the dialog sheets have loaded, so a person or a screenshot can look at it. The sheets load in
// real time while a headless screenshot run moves by whole frames: take it with --after 3.
#pragma once

#include <string>

namespace eng {
class Scene;
}

class DialogDemo
{
public:
    static bool isKnown(const std::string& name);
    // A scene that loads the dialog sheets, then moves to a screen showing the dialog `name`.
    static eng::Scene* createScene(const std::string& name);
};

// The in-table event window. Its rows and reward requests live with the gifts and missions; the
// table knows only the current online-time event, whose id it sends with a reward request ("107").
#pragma once

#include <string>

class GMEventUI3InGame
{
public:
    // The scene-panel slot the table makes the window from.
    static constexpr char kPanelName[] = "GMEventUI3InGame";
    // Id of the online-time event whose reward the table asks for; set by the event window.
    static inline std::string mCurrentIDTimeOnline;
};

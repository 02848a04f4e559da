// One mail of the player's inbox as the server lists it; the body stays empty until fetched.
#pragma once

#include <string>

struct GM_EMAIL_DATA
{
    std::string id;       // sent back to fetch the body
    std::string title;
    std::string content;  // empty until fetched
    bool read = false;
    std::string time;     // shown as the server sends it
};

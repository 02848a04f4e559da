// One entry of the accordion list: a title on its bar, a text shown when it is open.
#pragma once

#include <string>

struct GM_INBOX_DATA
{
    std::string title;
    std::string content;
};

// One game server of the HTTP login reply's list: where a zone's game is played. An address of
// "#minigame#" marks a mini game; an empty one, or one holding "127.0.0.1", a zone not open yet.
#pragma once

#include <string>

struct GMSerVerLoginHttp
{
    std::string address;
    int port = 0;
    int idGame = 0;
};

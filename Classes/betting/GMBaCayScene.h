// The Ba Cay table scene. So far only its class-wide table bet, which the lobby writes before it
// opens a Ba Cay table and the scene reads when it builds.
#pragma once

class GMBaCayScene
{
public:
    static double lmoneyTable;
};

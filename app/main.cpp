// The desktop program. Until the engine's director exists it only proves the build links.
#include "engine/base/Log.h"

int main(int argc, char** argv)
{
    eng::log("gameclient: starting");
    return 0;
}

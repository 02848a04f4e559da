/*
 * Makes the window autoreleased and forces a close by calling BaseMiniGame::Close by name, past
 * any override.
 */
#include "support/TaiXiuWindowDouble.h"

namespace testsupport {

TaiXiuWindowDouble* TaiXiuWindowDouble::make()
{
    auto* window = new TaiXiuWindowDouble();
    window->autorelease();
    return window;
}

void TaiXiuWindowDouble::forceClose()
{
    note("forceClose");
    BaseMiniGame::Close();
}

}  // namespace testsupport

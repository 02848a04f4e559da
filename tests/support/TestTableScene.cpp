#include "support/TestTableScene.h"

namespace testsupport {

TestTableScene* TestTableScene::create()
{
    auto* table = new TestTableScene();
    return eng::autoreleaseIfInitialized(table, table->init());
}

}  // namespace testsupport

// A table scene with nothing of its own, for tests that need a zone's table scene to exist.
#pragma once

#include "Classes/tables/GMBaseGameScene.h"

namespace testsupport {

class TestTableScene : public GMBaseGameScene
{
public:
    static TestTableScene* create();
    GMBaseUser* GetmUserMe() override { return nullptr; }
};

}  // namespace testsupport

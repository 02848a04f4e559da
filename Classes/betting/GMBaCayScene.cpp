#include "Classes/betting/GMBaCayScene.h"

double GMBaCayScene::lmoneyTable = 0;

/*
 * Initialises after construction: only a slider whose init succeeds is returned, autoreleased.
 */
#include "Classes/tables/GMSliderBetBacay.h"

GMSliderBetBacay* GMSliderBetBacay::create()
{
    auto* node = new GMSliderBetBacay();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

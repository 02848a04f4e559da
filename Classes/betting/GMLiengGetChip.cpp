/*
 * Creates the Lieng buy-in box; its shared minimum starts unset, at 0.
 */
#include "Classes/betting/GMLiengGetChip.h"

double GMLiengGetChip::lminMoney = 0;

GMLiengGetChip* GMLiengGetChip::create()
{
    auto* box = new GMLiengGetChip();
    return eng::autoreleaseIfInitialized(box, box->init());
}

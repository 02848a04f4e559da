/*
 * Holds the class-wide minimum, zero at the start, and builds the box by construction followed by
 * init.
 */
#include "Classes/betting/PopupPokerGetChip.h"

double PopupPokerGetChip::lMinMoney = 0;

PopupPokerGetChip* PopupPokerGetChip::create()
{
    auto* box = new PopupPokerGetChip();
    return eng::autoreleaseIfInitialized(box, box->init());
}

#include "Classes/betting/PopupPokerGetChip.h"

double PopupPokerGetChip::lMinMoney = 0;

#include "Classes/betting/GMLiengGetChip.h"

double GMLiengGetChip::lminMoney = 0;

// Money as the windows, popups and panels write it: dot thousands separators below a limit, the
// short form with K, M, B... from the limit on. Each place names its own limit, so a long balance
// still fits its label.
#pragma once

#include <string>

std::string moneyText(double amount, double limit);

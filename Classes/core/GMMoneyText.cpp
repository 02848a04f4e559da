/*
 * Chooses between two GMCommon formats; an amount equal to limit gets the short one.
 */
#include "Classes/core/GMMoneyText.h"

#include "Classes/core/GMCommon.h"

std::string moneyText(double amount, double limit)
{
    return amount < limit ? GMCommon::addDot(amount) : GMCommon::convertMoney(amount);
}

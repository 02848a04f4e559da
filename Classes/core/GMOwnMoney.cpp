#include "Classes/core/GMOwnMoney.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"

#include <cmath>
#include <cstdlib>
#include <string>

double GMOwnMoney::settle(std::optional<double> value, double held)
{
    // A success reply that leaves a balance out must not wipe it: the player would see 0 until the
    // next refresh and any check against the balance would refuse wrongly.
    if (!value || !std::isfinite(*value)) return held;
    return *value < 0 ? 0.0 : *value;
}

double GMOwnMoney::read(std::string_view field, double held)
{
    const std::string text(field);
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) return held;  // empty or no number at all
    return settle(value, held);
}

double GMOwnMoney::next(GMJsonMessageData& data, double held)
{
    return read(data.readUTF(), held);
}

double GMOwnMoney::nextOf(GMJsonMessageData& data, bool money1)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    return next(data, money1 ? me.mMoney1 : me.mMoney2);
}

GMOwnMoney::Balances GMOwnMoney::nextPair(GMJsonMessageData& data)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    Balances out;
    out.money1 = next(data, me.mMoney1);
    out.money2 = next(data, me.mMoney2);
    return out;
}

GMOwnMoney::Balances GMOwnMoney::publishNextPair(GMJsonMessageData& data)
{
    const Balances balances = nextPair(data);
    GMCommon::getInstance()->notificationUpdateMoney(balances.money1, balances.money2);
    return balances;
}

GMOwnMoney::Balances GMOwnMoney::publish(std::optional<double> money1, std::optional<double> money2)
{
    GMCommon* common = GMCommon::getInstance();
    const Balances balances{settle(money1, common->mMe.mMoney1), settle(money2, common->mMe.mMoney2)};
    common->notificationUpdateMoney(balances.money1, balances.money2);
    return balances;
}

// Reads the player's own balances as a server reply gives them, against the balances held now:
// a missing, empty, non-numeric or non-finite field keeps the held value, a negative one reads 0.
#pragma once

#include <optional>
#include <string_view>

class GMJsonMessageData;

class GMOwnMoney
{
public:
    struct Balances
    {
        double money1 = 0;
        double money2 = 0;
    };

    // The one rule: no value, or one that is not finite, keeps `held`; below 0 reads 0.
    static double settle(std::optional<double> value, double held);
    // A field's text by the same rule (a leading number, as the field reader takes it).
    static double read(std::string_view field, double held);
    // The next field of `data` by the same rule.
    static double next(GMJsonMessageData& data, double held);
    // The next field as the balance of money 1 (`money1`) or money 2 against the player's record.
    static double nextOf(GMJsonMessageData& data, bool money1);
    // The next two fields as money 1 and money 2 against the player's record.
    static Balances nextPair(GMJsonMessageData& data);
    // Reads the next two fields and publishes them (GMCommon::notificationUpdateMoney).
    static Balances publishNextPair(GMJsonMessageData& data);
    // Publishes balances a reply gave as optional numbers (a JSON body's members, say).
    static Balances publish(std::optional<double> money1, std::optional<double> money2);
};

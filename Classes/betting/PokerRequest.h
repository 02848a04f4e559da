// The two requests of the Poker table alone: a betting action ("2000") and money brought to the
// table ("121010"), sent over the main connection.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/Singleton.h"

class PokerRequest : public Singleton<PokerRequest>
{
public:
    static constexpr int kZone = 15;

    // -1 folds, 0 checks or calls, above 0 raises by that much on top of the call.
    void requestBet(int zone, double tableId, double amount);
    void requestBringMoney(double tableId, double amount);
    void send(const GMJsonMessage& message);
};

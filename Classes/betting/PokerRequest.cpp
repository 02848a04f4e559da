/*
 * Writes each request's fields in a fixed order and passes the message through send to the shared
 * connection; the bet starts with its zone, while the money request has none.
 */
#include "Classes/betting/PokerRequest.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/SFSConnection.h"

void PokerRequest::requestBet(int zone, double tableId, double amount)
{
    GMJsonMessage m(CMD_BET);
    m.writeInt(zone);
    m.writeDouble(tableId);
    m.writeDouble(amount);
    send(m);
}

void PokerRequest::requestBringMoney(double tableId, double amount)
{
    GMJsonMessage m(CMD_BRING_MONEY);
    m.writeDouble(tableId);
    m.writeDouble(amount);
    send(m);
}

void PokerRequest::send(const GMJsonMessage& message) { SFSConnection::getInstance()->sendGMMessage(message.getDataSender("")); }

/*
 * Turns one order record into a value through eight reads without keys, so swapping two of the
 * same type would mix up members unnoticed.
 */
#include "Classes/account/RevedozValueInbox2.h"

#include "Classes/core/GMJsonMessageData.h"

RevedozValueInbox2 RevedozValueInbox2::read(const std::string& record)
{
    GMJsonMessageData data(record);
    RevedozValueInbox2 order;
    order.orderId = data.readUTF();
    order.text2 = data.readUTF();
    order.text3 = data.readUTF();
    order.amount1 = data.readDouble();
    order.amount2 = data.readDouble();
    order.details = data.readUTF();
    order.status = data.readInt();
    order.kind = data.readInt();
    return order;
}

/*
 * Reads one record field by field; the reads carry no keys, so their order alone decides which
 * member gets which value.
 */
#include "Classes/account/RevedozValue2.h"

#include "Classes/core/GMJsonMessageData.h"

RevedozValue2 RevedozValue2::read(const std::string& record)
{
    GMJsonMessageData data(record);
    RevedozValue2 item;
    item.id = data.readInt();
    item.sName = data.readUTF();
    item.prike = data.readDouble();
    item.prikeChange = data.readDouble();
    item.group = data.readInt();
    item.link = data.readUTF();
    return item;
}

/*
 * Walks the reply's fields with one cursor and stores them as it goes. The order of the statements
 * is the order of the fields in the reply: moving, adding or dropping a read shifts every field
 * after it.
 */
#include "Classes/core/GMLoginReply.h"

#include "Classes/account/DebugRevedoz.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GM_ME_Data.h"
#include "engine/base/Log.h"

void GMLoginReply::read(const std::string& fields, GM_ME_Data& me)
{
    GMJsonMessageData data(fields);
    me.mUserID = data.readDouble();
    // A reconnection's login lands on the record of the player already playing: a balance the
    // reply leaves out keeps what he holds.
    me.mMoney1 = GMOwnMoney::next(data, me.mMoney1);
    me.mMoney2 = GMOwnMoney::next(data, me.mMoney2);
    me.mMoneyType = data.readBool() ? 1 : 0;
    me.mDisplayName = data.readUTF();
    me.mAvatar = data.readUTF();
    me.mActivated = data.readBool() ? 1 : 0;
    me.mValue12 = data.readInt();
    me.mValue11 = data.readInt();
    me.mValue13 = data.readInt();
    me.mZoneID = data.readInt();
    me.mTableID = data.readDouble();
    me.mValue27 = data.readInt();
    me.mPhone = data.readUTF();
    // Unlike the balances, these transfer values fall to 0 when the reply leaves them out.
    DebugRevedoz::kVATStranfer = data.readDouble();
    DebugRevedoz::kScaleStranferBOM_TO_MIN = data.readInt();
    DebugRevedoz::kMinStranfer = data.readDouble();
    // Logged here, not kept in the record.
    std::string miniReconnectIndex = data.readUTF();
    eng::log("sMiniReconnectIndex : %s", miniReconnectIndex.c_str());
}

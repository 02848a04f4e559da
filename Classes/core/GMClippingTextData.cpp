/*
 * Cuts the text of a news push into records and reads each into an item, keeping their order.
 */
#include "Classes/core/GMClippingTextData.h"

#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"

std::vector<GMClippingTextData> GMClippingTextData::readList(std::string_view fieldText)
{
    std::vector<GMClippingTextData> items;
    for (const std::string& record : GMJsonMessageData::split(fieldText, SEPERATOR_ARRAY[0])) {
        GMJsonMessageData reader(record);
        GMClippingTextData item;
        item.mText1 = reader.readUTF();
        item.mText2 = reader.readUTF();
        item.mText3 = reader.readUTF();
        item.mText4 = reader.readUTF();
        // One non-empty text is enough to keep an item, so users of the list must expect empty
        // texts among the four.
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

// One news item of the scrolling banners: four texts shown one after another in four colours.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GMClippingTextData
{
    std::string mText1;
    std::string mText2;
    std::string mText3;
    std::string mText4;

    bool empty() const { return mText1.empty() && mText2.empty() && mText3.empty() && mText4.empty(); }

    // The items of a news push: records split at SEPERATOR_ARRAY, four fields read in order from
    // each (missing fields read as empty); items whose four texts are all empty are left out.
    static std::vector<GMClippingTextData> readList(std::string_view fieldText);
};

// One item of the exchange panel's lists (cards, goods, catalogue): what the "400004" reply lists
// and the order request sends back. A plain value, copied whenever a page is fed.
#pragma once

#include <string>

struct RevedozValue2
{
    int id = -99;             // sent back with the order; -99 marks a placeholder made by the client
    std::string sName;        // card group title or goods name
    double prike = 0;         // price in money 1
    double prikeChange = 0;   // face value of a card
    std::string link;         // picture of the goods
    int group = 0;            // card group

    // One record of a "400004" list: id, name, price, face value, group, link (group comes before
    // link on the wire); missing fields read as 0 or empty.
    static RevedozValue2 read(const std::string& record);
};

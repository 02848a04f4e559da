// One order of the exchange panel's order history, as the "400007" reply lists it. A plain value.
#pragma once

#include <string>

struct RevedozValueInbox2
{
    std::string orderId;  // first column; sent back to cancel the order
    std::string text2;
    std::string text3;    // also shown in the cancel prompt
    double amount1 = 0;   // signed change of money 1 (negative for a purchase)
    double amount2 = 0;
    std::string details;  // shown when an order of status 1 is tapped
    int status = 0;       // 0 cancellable, 1 with details, 2 and 3 shown only
    int kind = 0;         // sent back with the cancel

    // One record in wire order; missing fields read as 0 or empty.
    static RevedozValueInbox2 read(const std::string& record);
};

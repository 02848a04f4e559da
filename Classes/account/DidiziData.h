// The records of the top-up panel as the server lists them: a card type ("2017501") and an SMS
// offer ("2017503").
#pragma once

#include <string>

struct DidiziCardData
{
    int id = 0;            // sent with a top-up
    std::string name;      // shown in the card-type menu
    std::string note;      // received and kept
    std::string amounts;   // accepted amounts, "10000,20000"; filled in when the server sends none
};

struct DidiziSKSData
{
    std::string syntax;  // the text to send; every "_UID_" stands for the player's id
    std::string number;  // where it goes
    double price = 0;    // what it costs the player
    double value = 0;    // what it credits
};

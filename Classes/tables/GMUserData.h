// One player in a seat as the table messages give it. An empty seat holds user id 0. The fields
// after the flags are read by the games that need them, each in its own order.
#pragma once

#include <string>

struct GMUserData
{
    double userId = 0;
    std::string name;
    double money = 0;        // shown on the seat, in the table's currency
    std::string avatar;
    bool ready = false;
    bool host = false;
    bool waiting = true;     // seated but out of the running deal
    int gameInt1 = 0;
    bool notEnoughMoney = false;  // the end-of-game result sends the player away for lack of money
    bool inDeal = false;     // was dealt cards in the current deal
    bool gameFlag2 = false;  // Phom: melds laid down
    std::string gameText1;   // Phom: discards
    std::string gameText2;   // Phom: taken cards
    std::string gameText3;   // Phom: laid melds
    bool gameFlag3 = false;  // Mau Binh: hand arranged
    int gameInt2 = -999;     // Mau Binh: hand status
    int gameInt3 = -999;     // Mau Binh: chi type
    int gameInt4 = 0;        // Mau Binh: chi result
    int gameInt5 = 0;        // Mau Binh: result against the first player compared
    bool gameFlag4 = false;  // Mau Binh: fouled hand
    std::string gameText4;   // Mau Binh: cards
    std::string gameText5;   // Mau Binh: comparison detail
    int gameInt6 = 0;
    double gameAmount1 = 0;
    double betInDeal = 0;    // Ba Cay and Lieng
    std::string gameText6;
    double gameAmount2 = 0;
    int cardCount = 0;       // Tien Len and Sam: cards in hand
    int leaveReason = 0;     // Mau Binh: 2 time-out, 3 the game's rules

    bool isEmpty() const { return userId <= 0; }
};

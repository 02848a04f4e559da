// What the slot lists read and show: a page reply (the number of pages, then the records) turned
// into the rows' texts, without any widget. The full-screen slot has its history and ranking,
// each floating slot its history and honours list.
#pragma once

#include <string>
#include <vector>

namespace SlotPopupRules {

enum class Kind
{
    History,  // "2004": spin, time, room, bet, win
    Ranking,  // "1007": rank, room, player, amount
    FloatingHistory,  // "222": time, room, bet, won
    FloatingHonours,  // "223": time, room, player, won
};

constexpr int kRowsPerPage = 20;
constexpr int kRankingNameBytes = 15;
// A reply's page count is read into 0..kMostPages.
constexpr int kMostPages = 100000;

struct Page
{
    bool hasPages = true;  // false: the reply names no page count (the pager stays as it is)
    int pages = 0;
    std::vector<std::vector<std::string>> rows;
};

// "100" for room 0, "1K" for room 1, "10K" for any other.
std::string roomText(int room);
// The rank of the row at `position` of page `page` (both from 0).
int rankOf(int page, int rowsPerPage, int position);
// Reads a reply's field text: the page count (a floating slot's reply: game id and page count) and
// the records after SEPERATOR_DIFF_ARRAY, one row per record. False (and nothing read) unless the
// text holds exactly those two parts. `page` is the page the reply answers (from 0), for the ranks.
// A floating slot's history bet: the room's bet times the line ids the record names ("1,2,3"; empty
// ids do not count).
double floatingBet(double room, const std::string& lines);
bool parsePage(const std::string& text, Kind kind, int page, int rowsPerPage, Page& out);

}  // namespace SlotPopupRules

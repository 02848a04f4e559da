/*
 * Shows past spins as four-column rows. readReply parses a server payload into records and
 * setDatas gives them to the list with fittedRow, which formats one record into cell texts. The
 * card text stays raw in the record and is translated by cardsText only when a row is formatted.
 */
#include "Classes/minigames/PopupHistoryMiniPoker.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/text/Label.h"

#include <algorithm>

PopupHistoryMiniPoker* PopupHistoryMiniPoker::make()
{
    auto* popup = new PopupHistoryMiniPoker();
    popup->autorelease();
    return popup;
}

void PopupHistoryMiniPoker::loadFinish()
{
    // The dialog of the other histories (the picture's own 1313 x 703): their inner panel, list
    // and close button are what this one shows, and on a 1134-wide dialog they stand past its
    // right edge, the close button past the screen's.
    Layout l = historyLayout();
    // The four percentages add up to 100, and the widest column goes to the five cards.
    l.columnPercents = {22, 22, 34, 22};
    l.fittedRows = true;
    buildFrame(l, {"Thời gian", "Mức cược", "Kết quả", "Nhận"});
    const eng::Color4B pale(255, 242, 161, 255), gold(255, 223, 5, 255);
    recycleFittedRows(kFontSystem3MediumNarow, {pale, gold, pale, gold}, 50);
}

std::string PopupHistoryMiniPoker::convertMoney(double amount)
{
    return moneyText(amount, kDotsBelow);
}

std::string PopupHistoryMiniPoker::cardsText(std::string cards)
{
    GMCommon* common = GMCommon::getInstance();
    const char* const suits[][2] = {{"Bích", "card_bich"}, {"Tép", "card_tep"}, {"Rô", "card_ro"}, {"Cơ", "card_co"}};
    // Each suit word in the server's text is swapped for the text the game holds under the key
    // beside it. The parameter is a copy, so the caller's record keeps the raw words.
    for (const auto& [word, key] : suits) GMCommon::replaceString(cards, word, common->getStringforKey(key));
    // This runs after the suit words, so a dash inside an inserted text would turn into spaces
    // too.
    GMCommon::replaceString(cards, "-", "  ");
    return cards;
}

void PopupHistoryMiniPoker::setDatas(bool money1, const std::vector<MiniPokerHistoryData>& rows)
{
    setFittedRows(money1, rows, &PopupHistoryMiniPoker::fittedRow);
}

MiniListPopup::FittedRow PopupHistoryMiniPoker::fittedRow(const MiniPokerHistoryData& row)
{
    FittedRow fitted;
    // The order here must match the titles in loadFinish: time, bet, cards, received.
    fitted.cells = {row.time, convertMoney(row.bet), cardsText(row.cards), convertMoney(row.received)};
    return fitted;
}

void PopupHistoryMiniPoker::readReply(const std::string& payload, bool& money1, std::vector<MiniPokerHistoryData>& rows)
{
    const std::vector<std::string> parts = GMJsonMessageData::split(payload, SEPERATOR_DIFF_ARRAY[0]);
    // The currency flag comes from the first part and the records from the last, so parts in
    // between would be ignored.
    money1 = GMCommon::strToBool(parts.front());
    rows.clear();
    GMRowCap::read(parts.back(), "PopupHistoryMiniPoker", [&](std::string_view record) {
        GMJsonMessageData fields{std::string(record)};
        MiniPokerHistoryData row;
        // The reads consume the record from left to right, so their order is the wire order, which
        // differs from the member order of the struct.
        row.time = fields.readUTF();
        row.bet = fields.readDouble();
        row.cards = fields.readUTF();
        row.received = fields.readDouble();
        // Returning false leaves this record out, and the test comes before push_back so that rows
        // keeps no half-read entry.
        if (row.time.empty()) return false;
        rows.push_back(row);
        return true;
    });
}

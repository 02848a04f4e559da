// What every card table reads alike from the server's messages. Card texts are not trusted: a
// list keeps only card indexes 1..52, each once, so no card shows in two places and no card pool
// grows past the deck.
#pragma once

#include <string>
#include <vector>

class GMTableReader
{
public:
    // The card indexes of a list joined by "#" (or ","), in order; anything that is not a card
    // index, and any repeat of a card already read, is left out.
    static std::vector<int> cards(const std::string& text);
    // The same over several lists (a hand and the cards on the table, say): a card read in an
    // earlier list is left out of the later ones.
    static std::vector<std::vector<int>> cardLists(const std::vector<std::string>& texts);
};

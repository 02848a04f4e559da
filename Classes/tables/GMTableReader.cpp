#include "Classes/tables/GMTableReader.h"

#include "Classes/core/GMJsonMessageData.h"
#include "Classes/tables/GMCard.h"

#include <bitset>
#include <string_view>

namespace {

void readInto(const std::string& text, std::bitset<53>& seen, std::vector<int>& out)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("#,", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            const int index = GMJsonMessageData::parseInt(std::string_view(text).substr(start, end - start));
            if (GMCard::isCardIndex(index) && !seen.test(index)) {
                seen.set(index);
                out.push_back(index);
            }
        }
        start = end + 1;
    }
}

}  // namespace

std::vector<int> GMTableReader::cards(const std::string& text)
{
    std::bitset<53> seen;
    std::vector<int> out;
    readInto(text, seen, out);
    return out;
}

std::vector<std::vector<int>> GMTableReader::cardLists(const std::vector<std::string>& texts)
{
    std::bitset<53> seen;
    std::vector<std::vector<int>> out(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) readInto(texts[i], seen, out[i]);
    return out;
}

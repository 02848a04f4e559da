/*
 * Maps emoticon codes to pictures and cuts messages at them. A code's place in one fixed list ties
 * everything together: it is the button's index, and plus one the picture's number.
 * splitStringChat walks the text by calling multifindChat from the end of the last code.
 */
#include "Classes/slots/SlotChatRules.h"

namespace SlotChatRules {

const std::vector<std::string>& getAllEmotions()
{
    // Reordering changes which picture a code shows. ":((" must stay before ":(", or the shorter
    // code would win at the same position and leave a loose "(".
    static const std::vector<std::string> kCodes = {":-x", ":x",  ":-s", "x(",  ":-o", "/:)", "~^o^~",
                                                    ":((", "b-)", ";(",  "]:(", ":(",  ";)",  "@-)",
                                                    "8-}", ":-?", "x_x", ":)",  ":p",  "(:|", ">:d<"};
    return kCodes;
}

std::string getEmotionText(int index)
{
    const auto& codes = getAllEmotions();
    return index >= 0 && index < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(index)] : std::string();
}

std::string getEmotionPath(const std::string& code)
{
    const auto& codes = getAllEmotions();
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return "chat_emo" + std::to_string(i + 1) + ".png";
    return std::string();
}

size_t multifindChat(size_t start, const std::string& text, const std::vector<std::string>& codes, int& index)
{
    index = -1;
    size_t best = std::string::npos;
    for (size_t i = 0; i < codes.size(); ++i) {
        // An empty code would match everywhere with length 0, and splitStringChat would never
        // advance.
        if (codes[i].empty()) continue;
        const size_t at = text.find(codes[i], start);
        if (at == start) {
            index = static_cast<int>(i);
            return at;
        }
        // Strictly less, so on a tie the earlier code stays; npos, the largest value, never
        // passes.
        if (at < best) {
            best = at;
            index = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<std::string> splitStringChat(const std::string& text, const std::vector<std::string>& codes)
{
    std::vector<std::string> pieces;
    size_t from = 0;
    while (from < text.size()) {
        int index = -1;
        const size_t at = multifindChat(from, text, codes, index);
        if (at == std::string::npos) break;
        // "hi:)x(" gives "hi", ":)" and "x("; adjacent codes leave no empty piece between them.
        if (at > from) pieces.push_back(text.substr(from, at - from));
        pieces.push_back(codes[static_cast<size_t>(index)]);
        from = at + codes[static_cast<size_t>(index)].size();
    }
    if (from < text.size()) pieces.push_back(text.substr(from));
    return pieces;
}

}  // namespace SlotChatRules

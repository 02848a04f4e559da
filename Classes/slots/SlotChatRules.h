// The slot chat's emoticon codes and the cutting of a message into text and codes, without any
// widget. The sending filter, the colours and the line format are the game's chat rules (GMChatRules).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace SlotChatRules {

constexpr size_t kMaxRows = 101;
constexpr float kEmoticonSize = 25;

// The 21 codes; the picture of code n (from 1) is "chat_emo<n>.png".
const std::vector<std::string>& getAllEmotions();
// The code at index 0..20, else "".
std::string getEmotionText(int index);
// The picture of a code, or "" for a text that is not one.
std::string getEmotionPath(const std::string& code);
// The position of the next code at or after `start`: one exactly at `start` wins at once (the
// first such in the list's order), else the nearest, ties to the earlier code. npos (index -1)
// when there is none.
size_t multifindChat(size_t start, const std::string& text, const std::vector<std::string>& codes, int& index);
// The message cut into pieces: text between codes, and each code as a piece of its own.
std::vector<std::string> splitStringChat(const std::string& text, const std::vector<std::string>& codes);

}  // namespace SlotChatRules

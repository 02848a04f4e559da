#include "engine/text/TextLayout.h"

#include "engine/text/TtfFont.h"

namespace eng {

namespace {

// Length of the UTF-8 sequence starting at s[i] (1 for stray bytes, never past the end).
size_t seqLength(std::string_view s, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Breaker
{
    const TtfFont& font;
    int wrapWidth;
    std::vector<TextLine>& out;
    int letterBase = 0;

    void push(std::string_view text, int firstLetter)
    {
        std::string_view t = trimRight(text);
        out.push_back(TextLine{std::string(t), font.measure(t), firstLetter});
    }

    // End (in bytes) of the longest line from `from` whose text without its trailing blanks fits:
    // blanks never break a line, and the font measures each letter once.
    size_t reach(std::string_view s, size_t from) const
    {
        size_t end = from + font.fittingBytes(s.substr(from), wrapWidth);
        while (end < s.size() && s[end] == ' ') ++end;
        return end;
    }

    // Breaks between letters; `start` is the letter index of s[0].
    void byChar(std::string_view s, int start)
    {
        size_t lineBegin = 0;
        int lineLetter = start;
        while (lineBegin < s.size()) {
            const size_t end = reach(s, lineBegin);
            if (end >= s.size()) break;
            push(s.substr(lineBegin, end - lineBegin), lineLetter);
            lineLetter += TextLayout::letterCount(s.substr(lineBegin, end - lineBegin));
            lineBegin = end;
        }
        if (lineBegin < s.size() || s.empty()) push(s.substr(lineBegin), lineLetter);
    }

    void byWord(std::string_view s, int start)
    {
        // Words are runs of non-blanks with the blanks that follow them. The line is
        // s[lineBegin, i); `lineEnd` is how far it may reach, found once per line.
        size_t lineBegin = 0;
        int lineLetter = start;
        int letter = start;
        size_t i = 0;
        size_t lineEnd = s.empty() ? 0 : reach(s, 0);
        while (i < s.size()) {
            size_t j = i;
            while (j < s.size() && s[j] != ' ') j += seqLength(s, j);
            const size_t wordEnd = j;  // without its blanks
            while (j < s.size() && s[j] == ' ') ++j;
            std::string_view word = s.substr(i, j - i);
            const int wordLetters = TextLayout::letterCount(word);
            if (wordEnd <= lineEnd) {
                // fits: the line takes it
            } else if (lineBegin == i) {
                // One word wider than the line: cut it between letters; its last piece starts the
                // next line and keeps the word's trailing blanks.
                std::vector<TextLine> pieces;
                Breaker inner{font, wrapWidth, pieces};
                inner.byChar(s.substr(i, wordEnd - i), letter);
                for (size_t k = 0; k + 1 < pieces.size(); ++k) out.push_back(pieces[k]);
                lineLetter = pieces.empty() ? letter : pieces.back().firstLetter;
                lineBegin = i + TextLayout::prefixBytes(s.substr(i), lineLetter - letter);
                lineEnd = reach(s, lineBegin);
            } else {
                push(s.substr(lineBegin, i - lineBegin), lineLetter);
                lineBegin = i;
                lineLetter = letter;
                lineEnd = reach(s, lineBegin);
                continue;  // place the same word on the fresh line
            }
            letter += wordLetters;
            i = j;
        }
        push(s.substr(lineBegin, i - lineBegin), lineLetter);
    }
};

}  // namespace

int TextLayout::letterCount(std::string_view text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); i += seqLength(text, i)) ++count;
    return count;
}

size_t TextLayout::prefixBytes(std::string_view text, int letters)
{
    size_t i = 0;
    for (int k = 0; k < letters && i < text.size(); ++k) i += seqLength(text, i);
    return i;
}

std::vector<TextLine> TextLayout::breakLines(const TtfFont& font, std::string_view text, int wrapWidth, Wrap wrap)
{
    std::vector<TextLine> lines;
    Breaker breaker{font, wrapWidth, lines};
    int letter = 0;
    size_t begin = 0;
    while (true) {
        size_t end = text.find('\n', begin);
        std::string_view paragraph = text.substr(begin, end == std::string_view::npos ? text.size() - begin : end - begin);
        if (wrapWidth <= 0) breaker.push(paragraph, letter);
        else if (wrap == Wrap::ByChar) breaker.byChar(paragraph, letter);
        else breaker.byWord(paragraph, letter);
        letter += letterCount(paragraph);
        if (end == std::string_view::npos) break;
        ++letter;  // the newline is a letter of the text too
        begin = end + 1;
    }
    return lines;
}

}  // namespace eng

// Breaks UTF-8 text into lines for a font: explicit newlines, and, with a wrap width, automatic
// breaks between words (a word wider than the line is cut between letters) or between letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TtfFont;

struct TextLine
{
    std::string text;
    int width = 0;        // advance width of the line (trailing blanks not counted)
    int firstLetter = 0;  // index, in letters (code points) of the whole text, of its first letter
};

class TextLayout
{
public:
    enum class Wrap
    {
        ByWord,
        ByChar,
    };

    // wrapWidth <= 0: lines break only at '\n'.
    static std::vector<TextLine> breakLines(const TtfFont& font, std::string_view text, int wrapWidth, Wrap wrap);
    // Number of code points (invalid bytes count one each).
    static int letterCount(std::string_view text);
    // Byte length of the first `letters` code points.
    static size_t prefixBytes(std::string_view text, int letters);
};

}  // namespace eng

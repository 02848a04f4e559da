// Sequential reader over a received message's field text: reads text, int, double or bool in order;
// reading past the last field yields the value of an empty field and never fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class GMJsonMessageData
{
public:
    explicit GMJsonMessageData(std::string_view fieldText);

    int size() const { return static_cast<int>(mFields.size()); }

    std::string readUTF();
    int readInt();
    double readDouble();
    bool readBool();
    bool readBool2();

    // Splits keeping empty pieces: "a\x01\x01b" gives "a", "", "b"; "" gives one empty piece.
    static std::vector<std::string> split(std::string_view text, char separator);
    // Leading decimal integer after optional blanks and sign, clamped to the int range; 0 when none.
    static int parseInt(std::string_view text);
    // Leading number by strtod rules; NaN reads as 0 and overflow as the largest finite double.
    static double parseDouble(const std::string& text);
    // NaN as 0, infinities as the largest finite value of their sign; others as they are.
    static double finite(double value);

private:
    const std::string* next();

    std::vector<std::string> mFields;
    int mCursor = 0;
};

/*
 * Splits the field text once, at construction, then hands the fields out by a cursor that next
 * moves forward. Each read method consumes one field, even when it does not parse, so callers must
 * read in the order the fields were written. The parsers report no error: bad input becomes a
 * default or a clamped value.
 */
#include "Classes/core/GMJsonMessageData.h"

#include "Classes/core/GMSeparators.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

GMJsonMessageData::GMJsonMessageData(std::string_view fieldText)
    : mFields(split(fieldText, SEPERATOR_ELEMENT[0]))
{
}

std::vector<std::string> GMJsonMessageData::split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            // When the text ends in the separator, start equals the size here; substr allows that
            // and gives an empty last piece.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

int GMJsonMessageData::parseInt(std::string_view text)
{
    size_t i = 0;
    // The same blanks atoi skips.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps long digit runs from overflowing value, which is at most
        // 21474836489. One past INT_MAX is let through so that "-2147483648" comes out exact.
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // already out of range: clamp below
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double GMJsonMessageData::parseDouble(const std::string& text)
{
    if (text.empty()) return 0.0;
    return finite(std::strtod(text.c_str(), nullptr));
}

double GMJsonMessageData::finite(double value)
{
    // Money and ids are compared, formatted and cast downstream; NaN and infinities would poison that.
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

const std::string* GMJsonMessageData::next()
{
    if (mCursor >= static_cast<int>(mFields.size())) return nullptr;
    return &mFields[static_cast<size_t>(mCursor++)];
}

std::string GMJsonMessageData::readUTF()
{
    const std::string* field = next();
    return field ? *field : std::string();
}

int GMJsonMessageData::readInt()
{
    const std::string* field = next();
    return field ? parseInt(*field) : 0;
}

double GMJsonMessageData::readDouble()
{
    const std::string* field = next();
    return field ? parseDouble(*field) : 0.0;
}

bool GMJsonMessageData::readBool()
{
    // "2" and "-1" are true; the word "true" has no leading number and reads as false.
    return readInt() != 0;
}

bool GMJsonMessageData::readBool2()
{
    const std::string* field = next();
    // Just the exact text "false" is false; a missing or empty field and even "0" are true.
    return !field || *field != "false";
}

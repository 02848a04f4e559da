/*
 * Holds one value of a tagged type and converts it when read. Each conversion switches on mType
 * and falls back to a neutral result, such as 0 or an empty text, where the type does not fit.
 * Vectors and maps are held by pointer and cloned in depth on copying. Lookups return references,
 * either into the container or to a shared null value, so they can be chained through absent parts
 * without checks.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {
namespace {

// Shared empties give asValueVector() and asValueMap() something to refer to when the value has
// another type.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Converting a NaN or an out-of-range double to int is undefined, so those cases are settled
// before the cast: 3e9 gives 2147483647. The cast itself drops the fraction, so -2.7 gives -2.
int clampToInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Whole numbers (amounts, ids) print without exponent or decimals; others as the shortest
// text that reads back to the same number.
template <class F>
std::string shortest(F v)
{
    char buffer[64];
    // The fixed format keeps 1000000.0 as "1000000", where the shortest form would be "1e+06". The
    // 1e17 limit bounds the digits well within the buffer; infinities and NaN fail isfinite() and
    // take the general path.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < static_cast<F>(1e17)) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
        // to_chars writes no terminating zero, so the end comes from result.ptr.
        return std::string(buffer, result.ptr);
    }
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

const Value Value::Null;

Value::Value(ValueVector v) : mType(Type::VECTOR), mVector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : mType(Type::MAP), mMap(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept = default;
Value::~Value() = default;

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        // Copied in full before anything is replaced: other may be an element inside this very
        // value, and a failed allocation leaves the old contents intact.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept = default;

// Sets only the containers that other has and does not reset the rest, so it must run on a freshly
// constructed value, as the copy constructor does.
void Value::copyFrom(const Value& other)
{
    mType = other.mType;
    mNumber = other.mNumber;
    mString = other.mString;
    if (other.mVector) mVector = std::make_unique<ValueVector>(*other.mVector);
    if (other.mMap) mMap = std::make_unique<ValueMap>(*other.mMap);
}

bool Value::asBool() const
{
    switch (mType) {
    case Type::BOOLEAN: return mNumber.b;
    case Type::INTEGER: return mNumber.i != 0;
    case Type::FLOAT: return mNumber.f != 0.0f;
    case Type::DOUBLE: return mNumber.d != 0.0;
    // Just these three texts are false; "0.0", "False" and "no" all read as true.
    case Type::STRING: return !(mString.empty() || mString == "0" || mString == "false");
    default: return false;
    }
}

int Value::asInt() const
{
    switch (mType) {
    case Type::BOOLEAN: return mNumber.b ? 1 : 0;
    case Type::INTEGER: return mNumber.i;
    case Type::FLOAT: return clampToInt(mNumber.f);
    case Type::DOUBLE: return clampToInt(mNumber.d);
    case Type::STRING: {
        // Like atoi: leading digits count, anything else reads as 0.
        const char* s = mString.c_str();
        // Too large numbers saturate in two steps, first in strtoll and then in clampToInt:
        // "9999999999" gives 2147483647. Reading stops at a decimal point, so "3.9" gives 3.
        return clampToInt(static_cast<double>(std::strtoll(s, nullptr, 10)));
    }
    default: return 0;
    }
}

double Value::asDouble() const
{
    switch (mType) {
    case Type::BOOLEAN: return mNumber.b ? 1.0 : 0.0;
    case Type::INTEGER: return mNumber.i;
    case Type::FLOAT: return mNumber.f;
    case Type::DOUBLE: return mNumber.d;
    // Reads the longest numeric start, exponent included: "1.5e3x" gives 1500, and text without a
    // number gives 0.
    case Type::STRING: return std::strtod(mString.c_str(), nullptr);
    default: return 0.0;
    }
}

std::string Value::asString() const
{
    switch (mType) {
    case Type::BOOLEAN: return mNumber.b ? "true" : "false";
    case Type::INTEGER: return std::to_string(mNumber.i);
    // Formatted as a float, not widened to double, so 0.1f prints as "0.1" and not with the extra
    // digits of its double value.
    case Type::FLOAT: return shortest(mNumber.f);
    case Type::DOUBLE: return shortest(mNumber.d);
    case Type::STRING: return mString;
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const { return mType == Type::VECTOR ? *mVector : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return mType == Type::MAP ? *mMap : kEmptyMap; }

// A value that is not a map is searched as an empty one, so the result is Value::Null.
const Value& Value::operator[](const std::string& key) const { return valueAt(asValueMap(), key); }
const Value& Value::operator[](size_t index) const { return valueAt(asValueVector(), index); }

bool Value::operator==(const Value& other) const
{
    // No conversion takes place: the integer 1 and the double 1.0 are different values.
    if (mType != other.mType) return false;
    switch (mType) {
    case Type::NONE: return true;
    case Type::BOOLEAN: return mNumber.b == other.mNumber.b;
    case Type::INTEGER: return mNumber.i == other.mNumber.i;
    case Type::FLOAT: return mNumber.f == other.mNumber.f;
    case Type::DOUBLE: return mNumber.d == other.mNumber.d;
    case Type::STRING: return mString == other.mString;
    // Compares element by element, recursing into nested containers.
    case Type::VECTOR: return *mVector == *other.mVector;
    case Type::MAP: return *mMap == *other.mMap;
    }
    return false;
}

const Value& valueAt(const ValueMap& map, const std::string& key)
{
    // Uses find() because operator[] would insert the absent key. The reference lasts only as long
    // as the entry does.
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

const Value& valueAt(const ValueVector& vector, size_t index)
{
    // The index is unsigned, so a negative number passed in wraps to a huge one and gives
    // Value::Null.
    return index < vector.size() ? vector[index] : Value::Null;
}

}  // namespace eng

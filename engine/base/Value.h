// A loosely typed value as read from property lists and settings: empty, bool, int, float,
// double, text, list or dictionary. Reading never fails: a wrong type or a missing key reads as
// the empty value and the conversions fall back to 0, false or "".
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value
{
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    static const Value Null;

    Value() = default;
    Value(bool v) : mType(Type::BOOLEAN) { mNumber.b = v; }
    Value(int v) : mType(Type::INTEGER) { mNumber.i = v; }
    Value(float v) : mType(Type::FLOAT) { mNumber.f = v; }
    Value(double v) : mType(Type::DOUBLE) { mNumber.d = v; }
    Value(const char* v) : mType(Type::STRING), mString(v ? v : "") {}
    Value(std::string v) : mType(Type::STRING), mString(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return mType; }
    bool isNull() const { return mType == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    std::string asString() const;
    // The list or dictionary held, or an empty one for any other type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    // Dictionary lookup and list indexing that read as the empty value when absent.
    const Value& operator[](const std::string& key) const;
    const Value& operator[](size_t index) const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void copyFrom(const Value& other);

    Type mType = Type::NONE;
    union {
        bool b;
        int i;
        float f;
        double d;
    } mNumber{};
    std::string mString;
    std::unique_ptr<ValueVector> mVector;
    std::unique_ptr<ValueMap> mMap;
};

// The entry under the key (or at the index), or the empty value.
const Value& valueAt(const ValueMap& map, const std::string& key);
const Value& valueAt(const ValueVector& vector, size_t index);

}  // namespace eng

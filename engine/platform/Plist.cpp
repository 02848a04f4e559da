/*
 * Converts between XML property lists and Value trees using pugixml. Reading finds the top
 * element, checks its kind, then descends through readValue, which calls readDict and readArray
 * for containers, with a depth count that limits the recursion. Writing builds a document under a
 * <plist> node through the matching writeValue, writeDict and writeArray, then saves it as UTF-8
 * text. Null values are left out on writing.
 */
#include "engine/platform/Plist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include <pugixml.hpp>

namespace eng {
namespace {

// Deeper nesting than any real list: beyond it the rest reads as empty (bounded recursion).
constexpr int kMaxDepth = 64;

Value readValue(const pugi::xml_node& node, int depth);

ValueMap readDict(const pugi::xml_node& dict, int depth)
{
    ValueMap out;
    // The top container has depth 0 and each level adds one, so a container at depth 64 is still
    // read and one at 65 comes back empty.
    if (depth > kMaxDepth) return out;
    // Children alternate: <key>name</key> then the value element.
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        // Text, comments and elements with no key before them are passed over.
        if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) continue;
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // A last key with no value element after it is dropped.
        if (!value) break;
        // When a key occurs twice, the later value wins.
        out[child.text().as_string()] = readValue(value, depth + 1);
        // Continues after the value, so that it is not looked at again as a possible key.
        child = value;
    }
    return out;
}

ValueVector readArray(const pugi::xml_node& array, int depth)
{
    ValueVector out;
    if (depth > kMaxDepth) return out;
    // An element of unknown name still adds an empty Value, so the items after it keep their
    // positions.
    for (pugi::xml_node child = array.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) out.push_back(readValue(child, depth + 1));
    return out;
}

Value readInteger(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    // Text with no leading number reads as 0, while "12abc" reads as 12 because strtoll stops at
    // the first character that does not fit.
    if (end == text) return Value(0);
    // With a 32-bit int, 3000000000 is above 2147483647 and becomes the double 3000000000.0.
    // Numbers too wide even for long long are clamped by strtoll and take this way too.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return Value(static_cast<double>(v));  // wider than an int: kept as a number
    return Value(static_cast<int>(v));
}

// Only containers use the depth; it passes through here so that dicts and arrays nested in each
// other share one count.
Value readValue(const pugi::xml_node& node, int depth)
{
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return Value(readDict(node, depth));
    if (std::strcmp(name, "array") == 0) return Value(readArray(node, depth));
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0)
        return Value(std::string(node.text().as_string()));
    if (std::strcmp(name, "integer") == 0) return readInteger(node.text().as_string());
    if (std::strcmp(name, "real") == 0) return Value(std::strtod(node.text().as_string(), nullptr));
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    return Value();
}

// Parses the text and gives its top element (inside <plist>, or the document element itself)
// when it is of the wanted kind; an empty node otherwise.
pugi::xml_node topElement(pugi::xml_document& doc, const char* data, size_t size, const char* kind)
{
    // pugixml expands only XML's own entities and never fetches what a DOCTYPE names.
    if (!data || size == 0 || !doc.load_buffer(data, size, pugi::parse_default)) return {};
    pugi::xml_node top = doc.document_element();
    if (top && std::strcmp(top.name(), "plist") == 0) {
        // Only the first element inside <plist> counts; comments and text before it are skipped.
        top = top.first_child();
        while (top && top.type() != pugi::node_element) top = top.next_sibling();
    }
    if (!top || std::strcmp(top.name(), kind) != 0) return {};
    return top;
}

void writeValue(pugi::xml_node parent, const Value& v);

void writeDict(pugi::xml_node parent, const ValueMap& map)
{
    pugi::xml_node dict = parent.append_child("dict");
    std::vector<const std::string*> keys;
    // A null has no element to stand for it. A key written without one would make readDict take
    // the next <key> as its value, so the whole entry is left out.
    for (auto& entry : map)
        if (!entry.second.isNull()) keys.push_back(&entry.first);
    // Sorting gives maps with equal contents the same text, whatever order the map iterates in.
    // The pointers stay valid because the map is not changed here.
    std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    for (const std::string* key : keys) {
        dict.append_child("key").text().set(key->c_str());
        writeValue(dict, map.at(*key));
    }
}

void writeArray(pugi::xml_node parent, const ValueVector& vector)
{
    pugi::xml_node array = parent.append_child("array");
    // Dropping nulls moves later items up: 1, null, 3 reads back as 1, 3.
    for (const Value& v : vector)
        if (!v.isNull()) writeValue(array, v);
}

void writeValue(pugi::xml_node parent, const Value& v)
{
    switch (v.getType()) {
    // Writes nothing; writeDict and writeArray filter nulls out before they get here.
    case Value::Type::NONE: break;
    case Value::Type::BOOLEAN: parent.append_child(v.asBool() ? "true" : "false"); break;
    case Value::Type::INTEGER: parent.append_child("integer").text().set(std::to_string(v.asInt()).c_str()); break;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE: parent.append_child("real").text().set(v.asString().c_str()); break;
    case Value::Type::STRING: parent.append_child("string").text().set(v.asString().c_str()); break;
    case Value::Type::VECTOR: writeArray(parent, v.asValueVector()); break;
    case Value::Type::MAP: writeDict(parent, v.asValueMap()); break;
    }
}

std::string save(pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_node startDocument(pugi::xml_document& doc)
{
    // The declaration is appended first because XML allows nothing before it. The <plist> node is
    // returned for the writer to append its top container to.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    return plist;
}

}  // namespace

bool Plist::parseValueMap(const char* data, size_t size, ValueMap& out)
{
    // Cleared before parsing, so a failure leaves no old entries behind. An empty dict also gives
    // an empty map, but returns true.
    out.clear();
    // A pugi node is only a handle into its document, so doc must live until readDict has finished
    // with top.
    pugi::xml_document doc;
    pugi::xml_node top = topElement(doc, data, size, "dict");
    if (top) out = readDict(top, 0);
    return static_cast<bool>(top);
}

bool Plist::parseValueVector(const char* data, size_t size, ValueVector& out)
{
    out.clear();
    pugi::xml_document doc;
    pugi::xml_node top = topElement(doc, data, size, "array");
    if (top) out = readArray(top, 0);
    return static_cast<bool>(top);
}

std::string Plist::serialize(const ValueMap& map)
{
    pugi::xml_document doc;
    writeDict(startDocument(doc), map);
    return save(doc);
}

std::string Plist::serialize(const ValueVector& vector)
{
    // The node from startDocument points into doc, so the same document is filled here and then
    // saved.
    pugi::xml_document doc;
    writeArray(startDocument(doc), vector);
    return save(doc);
}

}  // namespace eng

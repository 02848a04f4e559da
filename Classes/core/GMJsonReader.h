// Reads JSON that comes from outside (server replies, downloaded or kept files, plug-in answers)
// with RapidJSON's iterative parser, so that deeply nested input cannot exhaust the stack.
#pragma once

#include <rapidjson/document.h>

#include <string_view>

class GMJsonReader
{
public:
    // Parses the text into doc; false when it is not JSON.
    static bool parse(rapidjson::Document& doc, std::string_view text);
    // As parse, and the top level must be an object.
    static bool parseObject(rapidjson::Document& doc, std::string_view text)
    {
        return parse(doc, text) && doc.IsObject();
    }
};

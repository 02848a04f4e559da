/*
 * Parses text by explicit length, so the view needs no terminating null.
 */
#include "Classes/core/GMJsonReader.h"

bool GMJsonReader::parse(rapidjson::Document& doc, std::string_view text)
{
    return !doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size()).HasParseError();
}

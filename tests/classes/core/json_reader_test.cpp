// The readers of outside JSON (the client's and the update manifest's) hold against nesting deep enough to overflow a recursive parser.
#include "Classes/core/GMJsonReader.h"
#include "engine/network/Manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDeepArrays(300000, '[');
const std::string kDeepObjects = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "{\"a\":";
    return s;
}();

TEST(JsonReader, DeepNestingIsRefusedAndFlatInputStillReads)
{
    for (const std::string* deep : {&kDeepArrays, &kDeepObjects}) {
        rapidjson::Document doc;
        EXPECT_FALSE(GMJsonReader::parse(doc, *deep));
        EXPECT_FALSE(GMJsonReader::parseObject(doc, *deep));
        EXPECT_FALSE(eng::network::Manifest().parse(*deep));
    }
    // Deep but closed: a valid document, read without recursion.
    rapidjson::Document closed;
    EXPECT_TRUE(GMJsonReader::parse(closed, std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_TRUE(closed.IsArray());
    rapidjson::Document doc;
    EXPECT_FALSE(GMJsonReader::parseObject(doc, "[1]")) << "not an object";
    ASSERT_TRUE(GMJsonReader::parseObject(doc, R"({"id":"7"})"));
    EXPECT_STREQ(doc["id"].GetString(), "7");
}

}  // namespace

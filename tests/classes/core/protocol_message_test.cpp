// The message text forms, field encodings, reader, envelope and message log.
#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMMessageLog.h"
#include "Classes/core/GMSeparators.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Kept as std::string so that a literal on its left, as in "1000" + M, joins with +. The separator
// is a single byte, which is why the split cases can pass E[0].
const std::string E = SEPERATOR_ELEMENT;
const std::string M = SEPERATOR_MID;

// Returns the text of the envelope's entry, or of the last one if there are several, since each
// call overwrites value. After a failed parse it returns an empty string.
std::string envelopeValue(const std::string& envelope)
{
    std::string value;
    EXPECT_TRUE(GMJsonEnvelope::parse(envelope, [&](std::string_view v) { value = v; }));
    return value;
}

TEST(ProtocolMessage, SendForms)
{
    // DBL_MAX printed with "%.0f" is 309 digits long, so 400 bytes hold it with the terminating
    // zero.
    char max[400];
    std::snprintf(max, sizeof max, "%.0f", DBL_MAX);
    const std::string maxText = max;
    struct Case
    {
        const char* name;
        std::function<void(GMJsonMessage&)> write;
        std::string text;
    };
    // MID is written only when the joined fields are not empty. One empty field joins to nothing
    // and so gives the same "1000" as no fields at all, while two empty fields join to a single E
    // and give "1000" + M + E. From the text alone, the first two cannot be told apart.
    const Case cases[] = {
        {"two fields", [](GMJsonMessage& m) { m.writeUTF("a"); m.writeUTF("b"); }, "1000" + M + "a" + E + "b"},
        {"no fields", [](GMJsonMessage&) {}, "1000"},
        {"one empty field", [](GMJsonMessage& m) { m.writeUTF(""); }, "1000"},
        {"two empty fields", [](GMJsonMessage& m) { m.writeUTF(""); m.writeUTF(""); }, "1000" + M + E},
        {"typed fields",
         [](GMJsonMessage& m) {
             m.writeInt(-7);
             m.writeDouble(2.6);
             m.writeDouble(-2);
             m.writeDouble(123456789012.0);
             m.writeBool(true);
             m.writeBool(false);
             // writeBool gives 1 or 0 and writeBool2 the words true or false. The matching reader
             // has to be used, since readBool2 takes "0" as true.
             m.writeBool2(true);
             m.writeBool2(false);
         },
         "1000" + M + "-7" + E + "3" + E + "-2" + E + "123456789012" + E + "1" + E + "0" + E + "true" + E + "false"},
        {"NaN as 0", [](GMJsonMessage& m) { m.writeDouble(std::nan("")); m.writeDouble(-std::nan("")); },
         "1000" + M + "0" + E + "0"},
        {"infinities clamped", [](GMJsonMessage& m) { m.writeDouble(HUGE_VAL); m.writeDouble(-HUGE_VAL); },
         "1000" + M + maxText + E + "-" + maxText},
    };
    for (const Case& c : cases) {
        GMJsonMessage message("1000");
        c.write(message);
        EXPECT_EQ(message.getMessageText(), c.text) << c.name;
        // The envelope carries the text byte for byte, separators raw.
        std::string envelope = message.getDataSender("base");
        EXPECT_EQ(envelope, "{\"r\":[{\"v\":\"" + c.text + "\"}]}") << c.name;
        EXPECT_EQ(envelopeValue(envelope), c.text) << c.name;
    }
}

TEST(ProtocolMessage, QuotesAndBackslashesAreEscapedInTheEnvelope)
{
    GMJsonMessage chat("1300");
    // Behind the C++ escapes the text is: he said "hi" \o/ with one backslash. In the envelope
    // both quotes and the backslash gain a backslash, the slash stays as it is, and the parser
    // takes the additions off again.
    chat.writeUTF("he said \"hi\" \\o/");
    std::string envelope = chat.getDataSender("base");
    EXPECT_EQ(envelope, "{\"r\":[{\"v\":\"1300" + M + "he said \\\"hi\\\" \\\\o/\"}]}");
    EXPECT_EQ(envelopeValue(envelope), "1300" + M + "he said \"hi\" \\o/");
}

// A received text is the command, an optional status after E, then MID and the fields.
TEST(ProtocolMessage, ReceiveForms)
{
    struct Case
    {
        std::string text;
        std::string command;
        // True for the statuses 1 and 7, false for 0, -3, a word and a missing status: only a
        // number above zero counts as success.
        bool success;
        std::string fields;
    };
    // "1000" + M and plain "1000" differ: with MID the command is kept and the fields are empty,
    // without it the command is dropped as well.
    const Case cases[] = {
        {"1101" + E + "1" + M + "x" + E + "2", "1101", true, "x" + E + "2"},
        {"1101" + E + "0" + M + "x", "1101", false, "x"},
        {"1101" + E + "-3" + M + "x", "1101", false, "x"},
        {"1101" + E + "abc" + M + "x", "1101", false, "x"},  // non-numeric status reads as 0
        {"1101" + E + "7" + E + "junk" + M + "x", "1101", true, "x"},
        {"99" + M + "x", "99", false, "x"},                  // header without status
        {"1000" + M + "a" + M + "b", "1000", false, "a"},     // after a second MID: discarded
        {"1000" + M, "1000", false, ""},
        {"1000", "", false, ""},                              // no MID: empty message
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        GMJsonMessage message;
        message.initWithData(c.text, "base");
        EXPECT_EQ(message.getCMD(), c.command) << GMMessageLog::readable(c.text);
        EXPECT_EQ(message.getSuccess(), c.success) << GMMessageLog::readable(c.text);
        EXPECT_EQ(message.readDataReceiver(), c.fields) << GMMessageLog::readable(c.text);
    }
}

// pack() makes the fields just written available through readDataReceiver(), so a message built
// locally can be read like one from the server. The values pass through their text form on the
// way, which is why -20.4 comes back as -20.
TEST(ProtocolMessage, PackTurnsWrittenFieldsIntoReceivedForm)
{
    GMJsonMessage event("UPDATE_MY_MONEY");
    event.setSuccess(true);
    event.writeDouble(1500);
    event.writeDouble(-20.4);
    event.pack();
    GMJsonMessageData data(event.readDataReceiver());
    EXPECT_EQ(data.size(), 2);
    EXPECT_EQ(data.readDouble(), 1500);
    EXPECT_EQ(data.readDouble(), -20);
}

TEST(FieldReader, SplitKeepsEmptyPieces)
{
    // A text with n separators gives n + 1 pieces, so the positions of later fields do not shift
    // when one is empty: a, E, E, b gives three pieces with an empty one in the middle.
    EXPECT_EQ(GMJsonMessageData::split("a" + E + E + "b", E[0]), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(GMJsonMessageData::split("a" + E, E[0]), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(GMJsonMessageData::split("", E[0]), (std::vector<std::string>{""}));
    // The same rule applied to an empty body: it counts as one empty field, so a size() of 1 does
    // not show that a value was sent.
    EXPECT_EQ(GMJsonMessageData("").size(), 1);
}

TEST(FieldReader, ReadsInOrderAndPastTheEndYieldsEmptyValues)
{
    GMJsonMessageData data("txt" + E + "42" + E + "3.5" + E + "0" + E + "0");
    EXPECT_EQ(data.readUTF(), "txt");
    EXPECT_EQ(data.readInt(), 42);
    EXPECT_EQ(data.readDouble(), 3.5);
    EXPECT_FALSE(data.readBool());
    EXPECT_TRUE(data.readBool2());  // "0" is not exactly "false"
    // Past the end, repeatedly: the cursor stays, every read gives the empty value.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(data.readUTF(), "");
        EXPECT_EQ(data.readInt(), 0);
        EXPECT_EQ(data.readDouble(), 0.0);
        EXPECT_FALSE(data.readBool());
        // Empty text is not "false" either, so a missing field reads as true here while readBool()
        // gives false. Check size() first where the difference matters.
        EXPECT_TRUE(data.readBool2());
    }
}

TEST(FieldReader, NumberConversions)
{
    struct IntCase
    {
        std::string text;
        int value;
    };
    // Blanks and a sign may lead, digits are taken up to the first other character, and no digits
    // give 0, so "  7x" is 7 and "x7" is 0. Values out of range stop at the nearest limit; the
    // 20-digit rows are too big even for 64 bits, so a wider integer alone would not be enough.
    const IntCase ints[] = {
        {"", 0}, {"12", 12}, {"-12", -12}, {"+5", 5}, {"  7x", 7}, {"x7", 0}, {"-", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"-99999999999999999999", INT_MIN},
    };
    for (const IntCase& c : ints) EXPECT_EQ(GMJsonMessageData::parseInt(c.text), c.value) << c.text;

    struct DoubleCase
    {
        std::string text;
        double value;
    };
    const DoubleCase doubles[] = {
        {"", 0}, {"12.5abc", 12.5}, {"-3", -3}, {"abc", 0}, {"1e400", DBL_MAX}, {"-1e400", -DBL_MAX},
        {"nan", 0}, {"inf", DBL_MAX}, {"-infinity", -DBL_MAX}, {"123456789012", 123456789012.0},
    };
    for (const DoubleCase& c : doubles) EXPECT_EQ(GMJsonMessageData::parseDouble(c.text), c.value) << c.text;
}

TEST(Envelope, ParsesEveryEntryInOrderAndSkipsMalformedEntries)
{
    std::vector<std::string> texts;
    auto collect = [&](std::string_view v) { texts.emplace_back(v); };
    // Raw 0x01 and 0x04 inside "v", as the servers send them; and escaped forms alongside.
    std::string body = "{\"r\":[{\"v\":\"1" + E + "1" + M + "a\"},{\"x\":1},{\"v\":5},7,"
                       "{\"v\":\"2\\u0004b\\n\"},{\"v\":\"3" + M + "c\\\"" + SEPERATOR_N5 + "\"}]}";
    // True means that the body was JSON, not that each entry was usable. The entry without "v",
    // the one with a number there and the bare 7 are passed over, and those after them are still
    // delivered.
    EXPECT_TRUE(GMJsonEnvelope::parse(body, collect));
    EXPECT_EQ(texts, (std::vector<std::string>{"1" + E + "1" + M + "a", "2" + M + "b\n", "3" + M + "c\"" + SEPERATOR_N5}));

    texts.clear();
    // Valid JSON without an array under "r": accepted, but with nothing to deliver.
    const std::string wrongShapes[] = {"[]", "{}", "{\"r\":5}", "{\"r\":{\"v\":\"1\"}}", "\"r\""};
    for (const auto& shape : wrongShapes) {
        EXPECT_TRUE(GMJsonEnvelope::parse(shape, collect)) << shape;
    }
    EXPECT_TRUE(texts.empty());
}

TEST(Envelope, NonJsonIsLoggedAndYieldsNothing)
{
    LogCapture log;
    int calls = 0;
    const std::string bad[] = {"not json", "{\"r\":[{\"v\":\"1\"}]", "", "{\"r\":[]} trailing", std::string("\x01{}", 3)};
    for (const auto& body : bad) {
        EXPECT_FALSE(GMJsonEnvelope::parse(body, [&](std::string_view) { ++calls; })) << body;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.count("GMJsonMessage :: not is json"), 5);
}

TEST(Envelope, TheServersOwnFormReadsLikeAnyOtherJsonAndNothingIsHandedOnBeforeTheWholeIsRead)
{
    struct Case
    {
        std::string body;
        bool json;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // The servers' form: raw separators, only \" \\ \/ escapes.
        {"{\"r\":[{\"v\":\"1" + E + "1" + M + "a\\\"b\\\\c\\/d\"},{\"v\":\"x\"}]}", true,
         {"1" + E + "1" + M + "a\"b\\c/d", "x"}},
        {"{\"r\":[]}", true, {}},
        {"{\"r\":[{\"v\":\"\"}]}", true, {""}},
        // Blanks of every kind between the parts, and after the end.
        {"{ \"r\" : [ {\"v\":\"a\"} ] }", true, {"a"}},
        {"\t{\n\"r\"\r:\n[\t{ \"v\"\t:\n\"a" + E + "\\\"\" }\r,\n{\"v\": \"b\"}\t]\n}\r\n", true, {"a" + E + "\"", "b"}},
        {"{\"r\": [ ]}", true, {}},
        // Other escapes or members take the general reader, with the same results.
        {"{\"r\":[{\"v\":\"a\\nb\"}]}", true, {"a\nb"}},
        {"{\"r\":[{\"v\":\"a\",\"w\":1}]}", true, {"a"}},
        // Broken after a good start: nothing at all is handed on.
        {"{\"r\":[{\"v\":\"a\"}]}x", false, {}},
        {"{\"r\":[{\"v\":\"a\"},", false, {}},
        {"{\"r\":[{\"v\":\"a\\", false, {}},
        {"{\"r\":[{\"v\":\"a\\q\"}]}", false, {}},
        {"{\"r\": [{\"v\": \"a\"} ,", false, {}},
        {"{\"r\": [{\"v\": \"a\"}] } }", false, {}},
        // A separator is no blank outside a string.
        {"{\"r\":" + M + "[]}", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        EXPECT_EQ(GMJsonEnvelope::parse(c.body, [&](std::string_view v) { texts.emplace_back(v); }), c.json) << c.body;
        // For the broken bodies this is the check that matters: their first entry "a" may be
        // complete, yet it must not reach the callback before the end has been read, or a caller
        // would act on part of a refused body.
        EXPECT_EQ(texts, c.texts) << c.body;
    }
}

TEST(Envelope, ControlBytesAreEscapedOnlyInsideStrings)
{
    std::string out;
    EXPECT_FALSE(GMJsonEnvelope::escapeControlBytes("{\"v\":\"plain\"}\n", out));
    // The escaped quote must not end the string. If it did, the 0x1f after it would count as
    // outside and stay raw.
    EXPECT_TRUE(GMJsonEnvelope::escapeControlBytes("{\"v\":\"a\x01\\\"\x1f\"}\n", out));
    EXPECT_EQ(out, "{\"v\":\"a\\u0001\\\"\\u001f\"}\n");  // the newline outside the string stays
    // A deeply nested document is parsed without recursion (and refused here for being unclosed).
    EXPECT_FALSE(GMJsonEnvelope::parse(std::string(200000, '['), [](std::string_view) {}));
}

TEST(MessageLog, SeparatorsAreWrittenAsWordsAndSecretsAsTheCommandAlone)
{
    LogCapture log;
    GMJsonMessage chat("1300");
    chat.writeUTF("a" + std::string(SEPERATOR_ARRAY) + "b" + SEPERATOR_DIFF_ARRAY + "c" + SEPERATOR_N5);
    chat.writeUTF("d");
    chat.getDataSender("base");
    // Each separator word brings two blanks on either side, so N5 directly followed by ELEMENT has
    // four between them.
    EXPECT_TRUE(log.contains("tovrin :: send to Smartfox - base :: 1300  MID  a  ARRAY  b  DIFF_ARRAY  c  N5    ELEMENT  d"))
        << log.dump();

    GMJsonMessage received;
    received.initWithData("1101" + E + "1" + M + "x", "mini");
    EXPECT_TRUE(log.contains("tovrin :: receiver from Smartfox - mini :: 1101  ELEMENT  1  MID  x")) << log.dump();

    const char* secretCodes[] = {"1000", "2016008", "3",   "10901", "1115", "141",     "142",
                                 "151",  "170",     "171", "173",   "2017502", "2017504"};
    for (const char* code : secretCodes) {
        log.clear();
        GMJsonMessage request(code);
        request.writeUTF("user");
        request.writeUTF("SECRET-TOKEN");
        request.getDataSender("base");
        GMJsonMessage reply;
        reply.initWithData(std::string(code) + E + "1" + M + "SECRET-REPLY", "base");
        // Even a malformed text without MID is not logged whole.
        GMJsonMessage malformed;
        malformed.initWithData(std::string(code) + E + "SECRET-NO-MID", "base");

        EXPECT_TRUE(log.contains(std::string("send to Smartfox - base :: ") + code)) << code << "\n" << log.dump();
        EXPECT_EQ(log.count("receiver from Smartfox - base :: " + std::string(code)), 2) << code << "\n" << log.dump();
        // All three marker texts begin with SECRET, so this one search covers the request, the
        // reply and the text without MID.
        EXPECT_FALSE(log.contains("SECRET")) << code << "\n" << log.dump();
    }
}

}  // namespace

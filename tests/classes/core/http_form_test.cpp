#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/core/GMSupport.h"
#include "Classes/core/GMTextCleaner.h"
#include "engine/base/Log.h"

namespace {

using Bytes = GMSupport::Bytes;

// A test suffix of the deployed form (16 lowercase letters); the real one is a deployment setting.
constexpr char kTestSuffix[] = "qwertyuiopasdfgh";

class HttpForm : public ::testing::Test
{
protected:
    void SetUp() override { GMSupport::setKeySuffix(kTestSuffix); }
    void TearDown() override { GMSupport::setKeySuffix(""); }
};

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST_F(HttpForm, EveryByteButDelRoundTripsAtEveryKeyPosition)
{
    // All bytes but 0x7F, three times over so that every byte meets several key positions and the
    // key index wraps more than once; plus a Vietnamese UTF-8 body.
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            if (b != 0x7F) all.push_back(static_cast<char>(b));
    const std::vector<std::string> texts = {
        all, "username=nguyễn văn an&password=mật khẩu đẹp", "ab"};
    for (const std::string key : {"0123456789", "7"}) {
        for (const auto& text : texts) {
            Bytes enc = GMSupport::encode(key, text);
            ASSERT_EQ(enc.size(), text.size());
            EXPECT_EQ(enc[0], text[0]);
            EXPECT_NE(enc, bytesOf(text)) << "scrambling left the body in clear";
            EXPECT_EQ(GMSupport::vecCharToString(GMSupport::decode(key, enc)), text);
        }
    }
}

TEST_F(HttpForm, DelCollidesWithByte128UnlessCleanedAway)
{
    // 127 and 128 both scramble to the same byte, and that byte unscrambles to 128.
    Bytes del = GMSupport::encode("42", std::string("a\x7F", 2));
    Bytes b128 = GMSupport::encode("42", std::string("a\x80", 2));
    EXPECT_EQ(del, b128);
    EXPECT_EQ(GMSupport::vecCharToString(GMSupport::decode("42", del)), std::string("a\x80", 2));

    // Typed text goes through the cleaner first, after which the body survives intact.
    std::string typed = GMTextCleaner::clean(std::string("p\x7F" "ass", 5));
    EXPECT_EQ(GMSupport::vecCharToString(GMSupport::decode("42", GMSupport::encode("42", typed))),
              "pass");
}

TEST_F(HttpForm, HandComputedVector)
{
    // Key "5" with the suffix "xy": k = "5xy", m = 3. Text "Azés" = 41 7A C3 A9 73 (é is C3 A9).
    //   i=0: first byte unchanged                                         -> 0x41
    //   i=1: c = 'z' = 122, t = 135 > 127 so t = 122 - 242 = -120 = 0x88;
    //        k[1] = 'x' = 0x78; 0x88 ^ 0x78                                -> 0xF0
    //   i=2: c = 0xC3 = -61, t = -48 = 0xD0; k[2] = 'y' = 0x79; 0xD0 ^ 0x79 -> 0xA9
    //   i=3: c = 0xA9 = -87, t = -74 = 0xB6; k[0] = '5' = 0x35 (the key index wrapped);
    //        0xB6 ^ 0x35                                                   -> 0x83
    //   i=4: c = 's' = 115, t = 128 > 127 so t = 115 - 242 = -127 = 0x81;
    //        k[1] = 'x' = 0x78; 0x81 ^ 0x78                                -> 0xF9
    GMSupport::setKeySuffix("xy");
    const std::string text = "Az\xC3\xA9s";
    const Bytes expected = {'\x41', '\xF0', '\xA9', '\x83', '\xF9'};
    EXPECT_EQ(GMSupport::encode("5", text), expected);
    EXPECT_EQ(GMSupport::vecCharToString(GMSupport::decode("5", expected)), text);

    // The byte-vector form takes the key as given (suffix already on it) and terminated vectors.
    Bytes keyVec = GMSupport::stringToVecChar("5xy");
    Bytes textVec = GMSupport::stringToVecChar(text);
    ASSERT_EQ(textVec.size(), text.size() + 1);
    EXPECT_EQ(textVec.back(), '\0');
    EXPECT_EQ(GMSupport::encode(keyVec, textVec), expected);
}

TEST_F(HttpForm, EmptyAndOneByteTextsPassUnchanged)
{
    EXPECT_TRUE(GMSupport::encode("123", "").empty());
    EXPECT_TRUE(GMSupport::decode("123", Bytes{}).empty());
    for (char c : {'a', '\x7F', '\xFF', '\0'}) {
        std::string one(1, c);
        EXPECT_EQ(GMSupport::encode("123", one), Bytes{c});
        EXPECT_EQ(GMSupport::decode("123", Bytes{c}), Bytes{c});
    }
}

TEST_F(HttpForm, UrlForms)
{
    struct Case
    {
        int port;
        const char* expected;
    };
    const Case cases[] = {
        {0, "http://acc.test/login?key=0123456789&size=27"},
        {-1, "http://acc.test/login?key=0123456789&size=27"},
        {1, "http://acc.test:1/login?key=0123456789&size=27"},
        {8880, "http://acc.test:8880/login?key=0123456789&size=27"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GMSupport::buildRequestUrl("http://acc.test", c.port, "login", "0123456789", 27),
                  c.expected)
            << "port " << c.port;

    EXPECT_EQ(GMSupport::buildSocialLoginUrl("http://acc.test", 0, "11", 5, "av9"),
              "http://acc.test/loginsocial?key=11&size=5&avatarid=av9");
    EXPECT_EQ(GMSupport::buildSocialLoginUrl("http://acc.test", 8880, "11", 5, "av9"),
              "http://acc.test:8880/loginsocial?key=11&size=5&avatarid=av9");
}

TEST_F(HttpForm, BodyIsPlainPairsWithControlBytesStrippedAndSizeMatchesScrambled)
{
    // Values travel unescaped (spaces, UTF-8 and "+" as typed); a typed separator or newline cannot
    // start another field.
    std::string body = GMSupport::buildFormBody(
        {{"username", "an\x01h\n"}, {"password", "p+ss wörd"}, {"otp", ""}});
    EXPECT_EQ(body, "username=anh&password=p+ss wörd&otp=");

    Bytes enc = GMSupport::encode("9876543210", body);
    std::string url = GMSupport::buildRequestUrl("http://h", 0, "login", "9876543210", enc.size());
    EXPECT_EQ(url, "http://h/login?key=9876543210&size=" + std::to_string(body.size()));
}

TEST_F(HttpForm, NothingIsLogged)
{
    std::vector<std::string> lines;
    int sink = eng::Log::addSink([&](std::string_view l) { lines.emplace_back(l); });
    GMSupport::setOtpKey("testotpkey123");
    Bytes enc = GMSupport::encode(GMSupport::getOtpKey(),
                                  GMSupport::buildFormBody({{"password", "secret"}}));
    GMSupport::decode(GMSupport::getOtpKey(), enc);
    GMSupport::buildRequestUrl("http://h", 80, "smsgetotp", GMSupport::getOtpKey(), enc.size());
    GMSupport::setOtpKey("");
    eng::Log::removeSink(sink);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST(GMTextCleaner, RemovesControlBytesAndDelOnly)
{
    std::string controls;
    for (int b = 0; b < 0x20; ++b) controls.push_back(static_cast<char>(b));
    controls.push_back('\x7F');
    EXPECT_EQ(GMTextCleaner::clean(controls), "");
    // Kept: blank, tilde, bytes from 0x80 up (so UTF-8 survives), in order, around removed bytes.
    const std::string mixed = std::string("\x01 a~\x7F", 5) + "\x80\xFF" + "\x1F" "đ\x02";
    EXPECT_EQ(GMTextCleaner::clean(mixed), std::string(" a~\x80\xFF" "đ"));
}

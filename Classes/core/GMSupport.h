// Second utility of the game: what every call to the HTTP account server shares (the form body,
// the URL form, the body scrambling and the keys agreed with that server) and the configuration
// values the loading screen and the login keep for the panels.
#pragma once

#include "Classes/core/Singleton.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GMSupport : public Singleton<GMSupport>
{
public:
    // Reads the games-played counter from the settings.
    void onCreate() override;

    // ---- configuration values (text getters return copies) ----
    virtual std::string getRevedozDataValue() const { return mRevedozDataValue; }
    virtual void setRevedozDataValue(const std::string& value) { mRevedozDataValue = value; }
    virtual std::string getDidiziValue() const { return mDidiziValue; }
    virtual void setDidiziValue(const std::string& value) { mDidiziValue = value; }
    virtual std::string getMiniDataValue() const { return mMiniDataValue; }
    virtual void setMiniDataValue(const std::string& value) { mMiniDataValue = value; }
    virtual int getMoMt() const { return mMoMt; }
    virtual void setMoMt(int value) { mMoMt = value; }
    virtual bool getDebugMode() const { return mDebugMode; }
    virtual void setDebugMode(bool on) { mDebugMode = on; }
    virtual bool getDebugSetBai() const { return mDebugSetBai; }
    virtual void setDebugSetBai(bool on) { mDebugSetBai = on; }
    virtual bool getSudungBaoMatDangNhap() const { return mSudungBaoMatDangNhap; }
    virtual void setSudungBaoMatDangNhap(bool on) { mSudungBaoMatDangNhap = on; }

    // Settings key of the finished-games counter, and the counter itself.
    static constexpr char kKeyGamesPlayed[] = "kSovandanh_dahoanthanh";
    int mGamesPlayed = 0;

    using Bytes = std::vector<char>;

    // The one header line of every account-server request.
    static constexpr char kHttpContentType[] = "Content-Type: application/json; charset=utf-8";

    // Deployment settings shared with the account server; nothing in the source carries their
    // values. The suffix (16 lowercase letters) is appended to every key before scrambling; the
    // one-time-code key serves the one-time-code calls and the receipt key the store-receipt check.
    // They are secrets of the deployment: never log or show them.
    static void setKeySuffix(std::string suffix);
    static const std::string& getKeySuffix();
    static void setOtpKey(std::string key);
    static const std::string& getOtpKey();
    static void setReceiptKey(std::string key);
    static const std::string& getReceiptKey();

    // Scrambles the text with key + suffix; the result has the text's length.
    static Bytes encode(const std::string& key, const std::string& text);
    // Unscrambles a reply body with key + suffix; the result has the input's length.
    static Bytes decode(const std::string& key, const Bytes& bytes);
    // The forms the two above call: both vectors as stringToVecChar makes them, each ending in one
    // zero byte that is not content; the key is used as given (no suffix added here). The result
    // holds the content's bytes only, without a final zero.
    static Bytes encode(const Bytes& key, const Bytes& text);
    static Bytes decode(const Bytes& key, const Bytes& bytes);

    // The per-byte steps, bytes taken as signed 8-bit values.
    static char writeKey(char key, char c);
    static char readKey(char key, char c);

    // The text's bytes and one terminating zero byte.
    static Bytes stringToVecChar(const std::string& text);
    // A text of exactly the vector's bytes.
    static std::string vecCharToString(const Bytes& bytes);

    // The plain form body: name=value pairs joined by "&", in the given order.
    static std::string buildFormBody(
        std::initializer_list<std::pair<std::string_view, std::string_view>> fields);
    // host/endpoint?key=K&size=N, with ":port" after the host when the port is 1 or more. The size
    // is the scrambled body's byte count. Callers append their own further query text.
    static std::string buildRequestUrl(const std::string& host, int port, std::string_view endpoint,
                                       const std::string& key, std::size_t size);
    // The social login's URL: the "loginsocial" form followed by "&avatarid=" and the avatar id.
    static std::string buildSocialLoginUrl(const std::string& host, int port, const std::string& key,
                                           std::size_t size, const std::string& avatarId);

private:
    std::string mRevedozDataValue;
    std::string mDidiziValue;
    std::string mMiniDataValue;
    int mMoMt = 0;
    bool mDebugMode = false;
    bool mDebugSetBai = false;
    bool mSudungBaoMatDangNhap = false;
};

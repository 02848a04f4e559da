// Second utility of the game: what every call to the HTTP account server shares (form body, URL
// form, body scrambling, keys), the configuration values kept for the panels, the developer flags,
// the file download manager, the finished-games counter with the exchange rule, light effects, the
// wiring of a screen's input and the return to the login screen.
#pragma once

#include "Classes/core/Singleton.h"
#include "engine/base/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GMBaseScene;
namespace eng {
class Node;
namespace network {
class Downloader;
}
}  // namespace eng

class GMSupport : public Singleton<GMSupport>
{
public:
    GMSupport();
    ~GMSupport() override;
    GMSupport(const GMSupport&) = delete;
    GMSupport& operator=(const GMSupport&) = delete;

    // Clears the developer flags, creates the downloader on the writable path and reads the
    // games-played counter from the settings.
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
    // The developer flags. Both can be switched on only where the deployment setting allows the
    // developer mode (off by default); elsewhere setting true leaves them off.
    virtual bool getDebugMode() const { return mDebugMode; }
    virtual void setDebugMode(bool on);
    virtual bool getDebugSetBai() const { return mDebugSetBai; }
    virtual void setDebugSetBai(bool on);
    virtual bool getSudungBaoMatDangNhap() const { return mSudungBaoMatDangNhap; }
    virtual void setSudungBaoMatDangNhap(bool on) { mSudungBaoMatDangNhap = on; }

    // The text typed into the login screen's set-cards box: the set-cards flag becomes whether it
    // equals the configured code word (never on when no code word is configured). The code word is
    // neither logged nor shown. Returns the flag.
    bool enterSetCardsCode(const std::string& typed);

    // ---- download manager ----
    using DownloadSuccess = std::function<void(const std::string& identifier, const std::string& storagePath)>;
    using DownloadError = std::function<void(const std::string& identifier, const std::string& errorText)>;
    using DownloadProgress = std::function<void(int64_t totalBytesReceived)>;
    DownloadSuccess onDownloadSuccess;
    DownloadError onDownloadError;
    DownloadProgress onDownloadProgress;
    // Fetches url into writable path / folder / fileName, the file name serving as identifier. A
    // file already there is reported to onDownloadSuccess before this returns. The file name must
    // be a plain name and the folder a relative one without ".."; anything else is refused through
    // onDownloadError and nothing is fetched.
    void downloadFile(const std::string& url, const std::string& folder, const std::string& fileName);

    // ---- games played and the exchange rule ----
    // Settings key of the finished-games counter, and the counter itself.
    static constexpr char kKeyGamesPlayed[] = "kSovandanh_dahoanthanh";
    static constexpr int kGamesPlayedCap = 20;
    int mGamesPlayed = 0;
    // One finished game: counts up to kGamesPlayedCap, stores and flushes.
    void logAddSoVanDanh();
    // The account server's count: taken when not below the counter (it may pass the cap).
    void logSetSoVanDanh(int count);
    // Whether the exchange and top-up features are open to the player.
    bool IsEnalbeDThuong() const;

    // ---- screens ----
    // One-by-one touches and the back key go to the screen's virtual hooks.
    static void setTouchOneByOne(GMBaseScene* scene);
    static void setKeyDispatcherBackButton(GMBaseScene* scene);
    // Makes a new login screen the running scene directly (the loading screen's hand-over).
    static void replaceToLoginScene();

    // ---- light effects (sprite "res_stars10.png" of the kKeyRes sheet) ----
    // A twinkle at the point: after 2 to 5 s, grow and turn, shrink and turn, for ever.
    static void addEffectLight(eng::Node* node, const eng::Vec2& point);
    // A twinkle flying a Bezier curve over the first three points; fewer points do nothing.
    static void addEffectLight(eng::Node* node, const std::vector<eng::Vec2>& points);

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
    void createDownloader(const std::string& folder);
    void storeGamesPlayed();

    std::string mRevedozDataValue;
    std::string mDidiziValue;
    std::string mMiniDataValue;
    int mMoMt = 0;
    bool mDebugMode = false;
    bool mDebugSetBai = false;
    bool mSudungBaoMatDangNhap = false;
    std::unique_ptr<eng::network::Downloader> mDownloader;
};

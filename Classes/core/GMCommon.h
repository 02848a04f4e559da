// The shared utility and login-state singleton: text lookup by key, string splitting and
// conversion, money formatting, time, geometry and screen scaling, popup animations, the scene
// change, local events, the player's own record and the configuration the servers sent.
#pragma once

#include "Classes/core/GM_ME_Data.h"
#include "Classes/core/Singleton.h"
#include "engine/base/Rect.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class GMJsonMessage;
class GMBaseScene;
namespace eng {
class Sprite;
class Node;
}

class GMCommon : public Singleton<GMCommon>
{
public:
    void onCreate() override;

    // ---- configuration kept as accessors ----
    virtual std::string getPartnerID() const { return mPartnerID; }
    virtual void setPartnerID(const std::string& id) { mPartnerID = id; }
    virtual std::string getRefCode() const { return mRefCode; }
    virtual void setRefCode(const std::string& code) { mRefCode = code; }
    virtual bool getEnableChangeRevedoz() const { return mEnableChangeRevedoz; }
    virtual void setEnableChangeRevedoz(bool enable) { mEnableChangeRevedoz = enable; }
    virtual std::string getServerMessageSlide() const { return mServerMessageSlide; }
    virtual void setServerMessageSlide(const std::string& text) { mServerMessageSlide = text; }

    // ---- text lookup ----
    // A missing key gives the empty text, leaves an empty entry for it and counts one miss.
    std::string getStringforKey(const std::string& key);
    // The text of a key that may well be absent (a list of texts read until the first missing
    // one): no miss is counted and no entry left.
    std::string getOptionalStringforKey(const std::string& key) const;
    std::string GetStringHelpByKey(const std::string& key);
    // The cash-panel table loads on the first lookup that finds "revedoz.plist"; until then every
    // lookup tries again.
    std::string getRevedozForKey(const std::string& key);
    std::string getStringforVecKey(const std::vector<std::string>& keys);
    std::string GetCurrentZone();
    // Lookups that found no text since start-up (or the last loadTextTables), over all tables.
    int getMissingKeyCount() const { return mMissingKeys; }
    // Loads the general and help tables, preferring the copies under the writable path's
    // "ResourceEx/" folder. onCreate calls it; tests call it again after placing files.
    void loadTextTables();

    // ---- strings and conversions ----
    static std::vector<std::string> splitString(const std::string& text, const std::string& separator);
    static void replaceString(std::string& text, const std::string& from, const std::string& to);
    static void replaceSpace(std::string& text);
    // At most n bytes, cut back to the last whole UTF-8 character so no character is split.
    static std::string cutString(const std::string& text, int n);
    static void toLower(std::string& text);
    static void toUpper(std::string& text);
    static bool IsSpecialCharacter(const std::string& text);
    static std::string intToStr(int value);
    static std::string doubleToStr(double value);
    static std::string floatToStr(float value);
    static std::string boolToStr(bool value);
    static int strToInt(const std::string& text);
    static bool strToBool(const std::string& text);
    static float strToFloat(const std::string& text);
    static double strTodouble(const std::string& text);
    static int random(int a, int b);
    // Seeds the random sources (random, std::rand) once at start from the system's entropy, so
    // request keys differ from run to run; returns the seed. Tests seed with seedRandom.
    static unsigned seedRandomFromEntropy();
    static void seedRandom(unsigned seed);
    static std::vector<std::string> getEmotionDesc();
    static std::string getIDFacebookFromString(const std::string& text);
    static std::string buildIDFacebook(const std::string& id);
    static std::string buildEmailFacebook(const std::string& text);
    // The avatar frame name for an id text: "avartar00NN.png" for 1 to 9, else "avartar0001.png".
    static std::string getAvartarFrameByID(const std::string& id);
    // A new sprite of that built-in avatar from the dialog sheet, or null when the sheet lacks it.
    static eng::Sprite* getAvartarByID(const std::string& id);

    // ---- money ----
    static void addDot(std::string& digits);
    static std::string addDot(double amount);
    static std::string convertMoney(double amount);
    static std::string convertSmartMoney(double amount);

    // ---- time: one 64-bit millisecond clock; intervals use the monotonic reading ----
    static double getCurrentTimeMillisecs();
    void saveCurrentTimeMillisecs();
    int64_t getDeltaTimeLastSaveMillisecs() const;
    double getDeltaTimeLastSave() const;
    bool ennableReconnect();
    static double getTimeSecs1970();
    static std::string GetDateByMillisecs(double ms);
    static std::string GetHourByMillisecs(double ms) { return "12:12"; }

    // ---- geometry and screen ----
    static float getDistance(const eng::Vec2& a, const eng::Vec2& b);
    // Degrees; 0 points along +y and angles grow clockwise, as the engine's rotation does.
    static float getAngle(const eng::Vec2& a, const eng::Vec2& b);
    static float smoothlyMoveTime(const eng::Vec2& a, const eng::Vec2& b, float factor);
    // The node's content size centred on its position, ignoring scale.
    static eng::Rect getRect(eng::Node* node);
    // Stretches the node back to the design aspect on a frame of another aspect.
    static void autoScaleNode(eng::Node* node);
    static std::pair<float, float> getScaleSmoothly(float scale);
    static eng::Vec2 k9xConverterPos(float x, float y) { return eng::Vec2(x, y * 720.0f / 800.0f); }
    static eng::Vec2 k9xConverterPos(const eng::Vec2& p) { return k9xConverterPos(p.x, p.y); }

    // ---- popup animations ----
    static void createActionShowPopup(eng::Node* node, float t);
    static void createActionHiddenPopup(eng::Node* node, float t);

    // ---- scene change ----
    // Carries or closes the floating mini games, dims and stops the current screen, then lets the
    // engine switch at the next frame. Nothing happens when either screen is null.
    static void replaceScene(GMBaseScene* current, GMBaseScene* next);

    // ---- local events ----
    static void notificationGMEvent(const GMJsonMessage& message);
    void notificationUpdateMoney(double money1, double money2);
    void notificationUpdateAvartar();

    // ---- the player's record and the configuration, read and written directly ----
    GM_ME_Data mMe;
    int loginType = 0;  // 0 account and password, 1 device, 2 social

    std::string mHttpHost;
    int mHttpPort = 0;
    int mClientVersionCode = 0;
    std::string mServerGameHost;
    int mServerGamePort = 0;
    std::string mServerMiniHost;
    int mServerMiniPort = 0;
    bool mConnectMiniServer = false;
    bool mConfigReceived = false;
    bool mUpdateAvailable = false;
    bool mUpdateForced = false;
    std::string mUpdateUrl;
    std::string mFanPageLink;
    std::string mHotline;
    std::string mWebHost;
    std::string mSmsActivation;
    std::string mSmsPassword;
    std::string mSmsOtp;
    bool mTaiXiuAuto = true;
    bool mTaiXiuOnTop = true;
    bool mExchangeNeedsActivation = false;
    int mExchangeGamesRequired = 0;
    std::string mCardTopupNotes;
    std::string mOtpAppOpenLink;
    std::string mOtpAppDownloadLink;
    int mExchangeReserve = 50000;
    std::map<int, bool> mZoneJackpot;

    // The packaged lists read by onCreate; loadHostConfig can run again (tests).
    static constexpr char kHostConfigPath[] = "res_config/host_config.plist";
    static constexpr char kStringsPath[] = "res_config/string_vi.xml";
    static constexpr char kHelpPath[] = "res_config/string_help.xml";
    static constexpr char kRevedozPath[] = "revedoz.plist";
    void loadHostConfig();

private:
    using TextTable = std::unordered_map<std::string, std::string>;
    std::string lookup(TextTable& table, const std::string& key);
    static void fillTable(TextTable& table, const eng::ValueMap& values);

    std::string mPartnerID;
    std::string mRefCode;
    bool mEnableChangeRevedoz = false;
    std::string mServerMessageSlide;

    TextTable mStrings;
    TextTable mHelp;
    TextTable mRevedoz;
    int mMissingKeys = 0;
    int64_t mSavedStamp = 0;  // monotonic milliseconds
};

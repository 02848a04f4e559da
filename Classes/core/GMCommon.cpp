/*
 * Implements one shared object that holds the text tables, the host configuration and the player's
 * record, next to a set of stateless helpers for text, money, time and screen scaling. onCreate
 * fills the state once, and the text has to be loaded before the first lookup is made. Keyed
 * lookups that may report a miss end in one routine, which feeds a single miss counter. Changes to
 * the player's money are stored first and then announced as a local message, so listeners and the
 * record agree. One saved monotonic stamp serves both the elapsed-time readings and the reconnect
 * limit.
 */
#include "Classes/core/GMCommon.h"

#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/MiniGameManager.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>

// ---- text lookup ----

std::string GMCommon::lookup(TextTable& table, const std::string& key)
{
    auto it = table.find(key);
    if (it == table.end()) {
        ++mMissingKeys;
        table.emplace(key, std::string());
        return std::string();
    }
    // An entry may be empty because an earlier miss left it or because the file holds an empty
    // text. Both count again, so the counter grows per lookup and not per distinct key.
    if (it->second.empty()) ++mMissingKeys;
    return it->second;
}

std::string GMCommon::getStringforKey(const std::string& key) { return lookup(mStrings, key); }

std::string GMCommon::getOptionalStringforKey(const std::string& key) const
{
    auto it = mStrings.find(key);
    return it == mStrings.end() ? std::string() : it->second;
}

std::string GMCommon::GetStringHelpByKey(const std::string& key) { return lookup(mHelp, key); }

std::string GMCommon::getRevedozForKey(const std::string& key)
{
    // An empty table stands for "not loaded yet". That is why the missing-file branch counts its
    // miss by hand: lookup would leave an empty entry behind, the table would look loaded and the
    // file would not be read once it appears.
    if (mRevedoz.empty()) {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        if (!files->isFileExist(kRevedozPath)) {
            ++mMissingKeys;
            return std::string();  // tried again at the next lookup
        }
        fillTable(mRevedoz, files->getValueMapFromFile(kRevedozPath));
    }
    return lookup(mRevedoz, key);
}

void GMCommon::fillTable(TextTable& table, const eng::ValueMap& values)
{
    // Clearing first drops keys that only the previous file had, along with the empty entries that
    // lookup left for misses.
    table.clear();
    for (const auto& [key, value] : values) table[key] = value.asString();
}

void GMCommon::loadTextTables()
{
    eng::FileUtils* files = eng::FileUtils::getInstance();
    for (auto [table, path] : {std::pair{&mStrings, kStringsPath}, std::pair{&mHelp, kHelpPath}}) {
        // A copy under the writable path (an update) replaces the packaged table.
        std::string updated = files->getWritablePath() + "ResourceEx/" + path;
        // The choice is made per table and for the whole file: a key absent from the updated copy
        // does not fall back to the packaged one.
        fillTable(*table, files->getValueMapFromFile(files->isFileExist(updated) ? updated : std::string(path)));
    }
    // Emptying this table makes the next getRevedozForKey read its file again.
    mRevedoz.clear();
    mMissingKeys = 0;
}

void GMCommon::loadHostConfig()
{
    eng::ValueMap config = eng::FileUtils::getInstance()->getValueMapFromFile(kHostConfigPath);
    auto read = [&config](const char* key) {
        auto it = config.find(key);
        return it == config.end() ? eng::Value() : it->second;
    };
    mHttpHost = read("http_host").asString();
    mHttpPort = read("http_port").asInt();
    mClientVersionCode = read("client_version_code_android").asInt();
}

std::string GMCommon::getStringforVecKey(const std::vector<std::string>& keys)
{
    std::string text;
    // The texts are joined without a separator. A missing key adds nothing to the result but still
    // counts as a miss.
    for (const std::string& key : keys) text += getStringforKey(key);
    return text;
}

std::string GMCommon::GetCurrentZone()
{
    char key[32];
    std::snprintf(key, sizeof key, "name_zone_%d", mMe.mZoneID);
    return getStringforKey(key);
}

// ---- strings and conversions ----

std::vector<std::string> GMCommon::splitString(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    if (separator.empty()) {
        // An empty separator would find itself forever; the whole text is the one part.
        parts.push_back(text);
        return parts;
    }
    // Empty parts are kept, so the result has one part more than there are separators: "a,,b"
    // split at "," gives "a", "" and "b", and an empty text gives one empty part.
    size_t start = 0;
    for (size_t pos; (pos = text.find(separator, start)) != std::string::npos; start = pos + separator.size())
        parts.push_back(text.substr(start, pos - start));
    parts.push_back(text.substr(start));
    return parts;
}

void GMCommon::replaceString(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) return;
    // Stepping over the inserted text keeps it from being searched again, so replacing "a" with
    // "aa" ends. It is a single pass from left to right: removing "fb" from "ffbb" leaves "fb".
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
}

void GMCommon::replaceSpace(std::string& text) { replaceString(text, " ", ""); }

std::string GMCommon::cutString(const std::string& text, int n)
{
    if (n <= 0) return std::string();
    size_t cut = static_cast<size_t>(n);
    // Beyond this check text[cut] is a valid index, which the loop below relies on. For the bytes
    // 61 C3 A9 and n = 2, the byte at 2 is a continuation, cut steps back to 1 and only "a"
    // remains.
    if (text.size() <= cut) return text;
    // The byte at the cut continues a character (10xxxxxx): step back to that character's lead byte
    // so the whole character is left out rather than split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

void GMCommon::toLower(std::string& text)
{
    // Only ASCII letters change. The bytes of multi-byte UTF-8 characters lie outside this range,
    // so accented letters keep their case and are not damaged.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

void GMCommon::toUpper(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

bool GMCommon::IsSpecialCharacter(const std::string& text)
{
    // Works on bytes, so a space or any accented letter makes the text special. An empty text is
    // not special.
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '.';
        if (!plain) return true;
    }
    return false;
}

std::string GMCommon::intToStr(int value) { return std::to_string(value); }

std::string GMCommon::doubleToStr(double value)
{
    char buffer[400];  // the largest double has 309 integer digits
    // "%.0f" rounds to a whole number and does not switch to an exponent: 1234567.8 gives
    // "1234568".
    int n = std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string GMCommon::floatToStr(float value)
{
    std::ostringstream out;
    // The stream's default format keeps six significant digits, so 1234567 comes out as
    // "1.23457e+06".
    out << value;
    return out.str();
}

std::string GMCommon::boolToStr(bool value) { return value ? "1" : "0"; }

int GMCommon::strToInt(const std::string& text) { return GMJsonMessageData::parseInt(text); }

bool GMCommon::strToBool(const std::string& text) { return strToInt(text) != 0; }

float GMCommon::strToFloat(const std::string& text)
{
    return static_cast<float>(GMJsonMessageData::parseDouble(text));
}

double GMCommon::strTodouble(const std::string& text) { return GMJsonMessageData::parseDouble(text); }

unsigned GMCommon::seedRandomFromEntropy()
{
    std::random_device entropy;
    const unsigned seed = entropy();
    seedRandom(seed);
    return seed;
}

void GMCommon::seedRandom(unsigned seed)
{
    // lrand48 and std::rand keep separate states, so both are seeded. The same seed repeats the
    // same sequence in each.
    srand48(static_cast<long>(seed));
    std::srand(seed);
}

int GMCommon::random(int a, int b)
{
    // An equal or reversed range returns a without drawing a number, so the sequence does not
    // advance.
    if (a >= b) return a;
    long r = lrand48();
    // Both ends are included: for random(1, 6) a draw of half the range gives 0.5 * 6 = 3 and the
    // result 4. The width is computed in double because b - a + 1 can overflow an int.
    float f = static_cast<float>(static_cast<double>(b) - a + 1) * static_cast<float>(r * (1.0 / 2147483648.0));
    long long n = static_cast<long long>(f);
    // Rounding to float can turn a draw just below 1 into exactly 1, which would land on b + 1;
    // this check brings it back to b.
    if (n > static_cast<long long>(b) - a) return b;
    return static_cast<int>(a + n);
}

std::vector<std::string> GMCommon::getEmotionDesc()
{
    return {":-x", ":x", ":-s", "X(", ":-o", "/:)", "~^o^~", ":((", "B-)", ";(", "]:(",
            ":(",  ";)", "@-)", "8-}", ":-?", "X_X", ":)",    ":P",  "(:|", ">:D<"};
}

std::string GMCommon::getIDFacebookFromString(const std::string& text)
{
    if (text.find("fb") == std::string::npos) return std::string();
    std::string id = text;
    // Every "fb" is removed, not just a leading one.
    replaceString(id, "fb", "");
    return id;
}

std::string GMCommon::buildIDFacebook(const std::string& id) { return "fb" + id; }

std::string GMCommon::buildEmailFacebook(const std::string& text) { return "rc_" + text; }

std::string GMCommon::getAvartarFrameByID(const std::string& id)
{
    int value = strToInt(id);
    if (value < 1 || value > 9) value = 1;
    char name[32];
    std::snprintf(name, sizeof name, "avartar00%02d.png", value);
    return name;
}

eng::Sprite* GMCommon::getAvartarByID(const std::string& id)
{
    return Singleton<GMImageManager>::getInstance()->sprite(kKeySysDialog, getAvartarFrameByID(id));
}

// ---- money ----

void GMCommon::addDot(std::string& digits)
{
    // Works from the right so that earlier insertions do not shift the positions still to come:
    // "1234567" becomes "1234.567", then "1.234.567". Stopping at 3 avoids a leading dot on "123".
    // The text must be bare digits, since a minus sign would be counted as one; the overload below
    // therefore adds the sign afterwards.
    for (size_t pos = digits.size(); pos > 3;) {
        pos -= 3;
        digits.insert(pos, ".");
    }
}

std::string GMCommon::addDot(double amount)
{
    std::string digits = doubleToStr(std::fabs(amount));
    addDot(digits);
    return amount < 0 ? "-" + digits : digits;
}

std::string GMCommon::convertMoney(double x)
{
    // Infinities would recurse forever through the 1e18 step and NaN fits no unit; a server value
    // like that shows as nothing won or lost.
    if (!std::isfinite(x)) return "0";
    // Suffixes stack for huge amounts: 2.5e18 becomes 2500, then "2.5K", then "2.5KQ". Taking
    // these values out here also keeps the integer conversions below in range.
    if (x >= 1e18) return convertMoney(x / 1e15) + "Q";
    if (x < 0) return "-" + convertMoney(-x);
    if (x < 1000) return doubleToStr(x);

    long long unit;
    const char* suffix;
    if (x < 1e6) { unit = 1000LL; suffix = "K"; }
    else if (x < 1e9) { unit = 1000000LL; suffix = "M"; }
    else if (x < 1e12) { unit = 1000000000LL; suffix = "B"; }
    else if (x < 1e15) { unit = 1000000000000LL; suffix = "T"; }
    else { unit = 1000000000000000LL; suffix = "Q"; }

    int whole = static_cast<int>(x / static_cast<double>(unit));
    long long rest = static_cast<long long>(x) % unit;
    std::string text = std::to_string(whole);
    if (rest != 0) {
        // The decimals are cut off, not rounded, and a zero second digit is dropped. 1234567
        // leaves a rest of 234567, so d1 = 2, d2 = 3 and the text is "1.23M"; 1500 gives "1.5K".
        long long d1 = rest / (unit / 10);
        long long d2 = (rest % (unit / 10)) / (unit / 100);
        text += "." + std::to_string(d1);
        if (d2 != 0) text += std::to_string(d2);
    }
    return text + suffix;
}

std::string GMCommon::convertSmartMoney(double amount)
{
    // The sign is chosen here and convertMoney gets the absolute value, so it adds none of its
    // own. Zero counts as a gain and shows as "+0".
    return (amount < 0 ? "-" : "+") + convertMoney(std::fabs(amount));
}

// ---- time ----

double GMCommon::getCurrentTimeMillisecs() { return static_cast<double>(eng::Clock::wallMillis()); }

void GMCommon::saveCurrentTimeMillisecs() { mSavedStamp = eng::Clock::monotonicMillis(); }

int64_t GMCommon::getDeltaTimeLastSaveMillisecs() const { return eng::Clock::monotonicMillis() - mSavedStamp; }

double GMCommon::getDeltaTimeLastSave() const
{
    return static_cast<double>(getDeltaTimeLastSaveMillisecs()) / 1000.0;
}

bool GMCommon::ennableReconnect()
{
    int64_t delta = getDeltaTimeLastSaveMillisecs();
    if (delta < 0) delta = 0;
    // A refusal leaves the stamp alone, so asking repeatedly does not prolong the wait. A granted
    // request restarts it: with a stamp of 1000, asking at 6999 is refused and at 7000 is granted.
    // Other callers of saveCurrentTimeMillisecs restart the wait too.
    if (delta < 6000) return false;
    saveCurrentTimeMillisecs();
    return true;
}

double GMCommon::getTimeSecs1970() { return static_cast<double>(eng::Clock::wallMillis() / 1000); }

std::string GMCommon::GetDateByMillisecs(double ms)
{
    // Converting NaN or an infinity to an integer is undefined, so such a value is treated as the
    // epoch.
    if (!std::isfinite(ms)) ms = 0;
    std::time_t seconds = static_cast<std::time_t>(ms / 1000.0);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "00/00";
    char text[16];
    // Day before month, in the device's local time zone; tm_mon counts from 0.
    std::snprintf(text, sizeof text, "%02d/%02d", local.tm_mday, local.tm_mon + 1);
    return text;
}

// ---- local events ----

void GMCommon::notificationGMEvent(const GMJsonMessage& message)
{
    GMExtensionResponse::getInstance()->onExtensionResponse(message);
}

void GMCommon::notificationUpdateMoney(double money1, double money2)
{
    // The record is updated before anything is sent, so a listener that reads mMe sees the new
    // amounts.
    mMe.mMoney1 = money1;
    mMe.mMoney2 = money2;
    GMJsonMessage message(EVENT_UPDATE_MY_MONEY);
    message.setSuccess(true);
    // The amounts carry no names, so their order is the only thing that tells a receiver which is
    // which.
    message.writeDouble(money1);
    message.writeDouble(money2);
    message.pack();
    notificationGMEvent(message);
    // The floating mini games hear it now; the screens when the queued event's turn comes.
    MiniGameManager::getInstance()->updateMoneyFromGs(money1, money2);
}

void GMCommon::notificationUpdateAvartar()
{
    // The message carries no avatar and mMe is not touched here, so the caller has to store the
    // new avatar before calling.
    GMJsonMessage message(EVENT_UPDATE_MY_AVARTAR);
    message.setSuccess(true);
    message.pack();
    notificationGMEvent(message);
}

// ---- geometry and screen ----

namespace {

constexpr float kDesignAspect = 1334.0f / 750.0f;

float frameAspect()
{
    const eng::Size& frame = eng::Director::getInstance()->getFrameSize();
    // Without a usable height the design aspect is returned, which makes the scale factors come
    // out as 1.
    return frame.height > 0 ? frame.width / frame.height : kDesignAspect;
}

}  // namespace

float GMCommon::getDistance(const eng::Vec2& a, const eng::Vec2& b) { return a.distance(b); }

float GMCommon::getAngle(const eng::Vec2& a, const eng::Vec2& b)
{
    // Measures the direction from b towards a. Passing x before y puts 0 on the +y axis: a = (1,
    // 0) and b = (0, 0) give 90. Results run from -180 to 180.
    return static_cast<float>(std::atan2(a.x - b.x, a.y - b.y) * 180.0 / M_PI);
}

float GMCommon::smoothlyMoveTime(const eng::Vec2& a, const eng::Vec2& b, float factor)
{
    // Distances above 320 count as 320, so the time tops out at 32 * factor. A distance of 160
    // with factor 0.05 gives 0.8; very short moves are raised to 0.1.
    float t = std::min(getDistance(a, b), 320.0f) / 10.0f * factor;
    return std::max(t, 0.1f);
}

eng::Rect GMCommon::getRect(eng::Node* node)
{
    const eng::Size& size = node->getContentSize();
    const eng::Vec2& p = node->getPosition();
    return eng::Rect(p.x - size.width / 2, p.y - size.height / 2, size.width, size.height);
}

void GMCommon::autoScaleNode(eng::Node* node)
{
    float aspect = frameAspect();
    // Only one axis shrinks: a 2000 x 1000 frame scales x by about 0.889, a 4:3 frame scales y by
    // about 0.75. The factor multiplies the node's current scale, so calling this twice on one
    // node applies it twice.
    if (aspect > kDesignAspect) {
        node->setScaleX(node->getScaleX() * kDesignAspect / aspect);
    } else {
        node->setScaleY(node->getScaleY() * aspect / kDesignAspect);
    }
}

std::pair<float, float> GMCommon::getScaleSmoothly(float scale)
{
    float aspect = frameAspect();
    if (aspect > kDesignAspect) return {scale * kDesignAspect / aspect, scale};
    return {scale, scale * aspect / kDesignAspect};
}

// ---- popup animations ----

void GMCommon::createActionShowPopup(eng::Node* node, float t)
{
    node->setCascadeOpacityEnabled(true);
    auto [startX, startY] = getScaleSmoothly(0.5f);
    auto [overX, overY] = getScaleSmoothly(1.2f);
    auto [endX, endY] = getScaleSmoothly(1.0f);
    // The start state is set before the node is made visible, so it does not flash at full size.
    // setVisible also undoes the Hide that createActionHiddenPopup ends with.
    node->setScale(startX, startY);
    node->setOpacity(0);
    node->setVisible(true);
    // The two scale steps last 0.6t and 0.4t, so they finish together with the fade. With t = 0.2
    // the popup grows for 0.12 s to 1.2 and settles for 0.08 s at 1.0.
    node->runAction(eng::Spawn::create(
        eng::FadeIn::create(t),
        eng::Sequence::create(eng::ScaleTo::create(0.6f * t, overX, overY), eng::ScaleTo::create(0.4f * t, endX, endY))));
}

void GMCommon::createActionHiddenPopup(eng::Node* node, float t)
{
    // A show animation still running would otherwise keep changing the same scale and opacity.
    node->stopAllActions();
    node->setCascadeOpacityEnabled(true);
    node->runAction(eng::Sequence::create(eng::Spawn::create(eng::ScaleTo::create(t, 0.5f), eng::FadeOut::create(t)),
                                          eng::Hide::create()));
}

// ---- scene change ----

void GMCommon::replaceScene(GMBaseScene* current, GMBaseScene* next)
{
    if (!current || !next) return;
    MiniGameManager::getInstance()->replaceScene(current, next);
    current->shadow_appearanceExtend();
    GMAudio::getInstance()->repaceScene();
    current->unscheduleUpdate();
    eng::Director::getInstance()->replaceScene(next);
}

// ---- life cycle ----

void GMCommon::onCreate()
{
    GMDeploySettings::getInstance()->load(GMDeploySettings::startPath());
    loadHostConfig();
    loadTextTables();
    // Must follow loadTextTables; on an empty table this would yield an empty text and count a
    // miss.
    mServerMessageSlide = getStringforKey("sys_mess1");
    mConnectMiniServer = false;
    for (int zone : {9, 14, 4, 15, 37, 5, 11, 10}) mZoneJackpot[zone] = false;
    // Starts the reconnect wait, so ennableReconnect refuses for the first six seconds after
    // start-up.
    saveCurrentTimeMillisecs();
}

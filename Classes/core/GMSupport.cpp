/*
 * Prepares the traffic with the account server, fetches files, counts finished games, and wires
 * screens to input and light effects. A request's fields become a form body, the body is scrambled
 * under key plus suffix, and the scrambled size goes into the URL; a reply is unscrambled with the
 * same suffix, which must therefore be set before the first text is encoded. The key strings are
 * static and shared by the whole process. The flags, the counter and the downloader belong to the
 * singleton, and onCreate sets their starting state.
 */
#include "Classes/core/GMSupport.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMBodyScrambler.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMTextCleaner.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/network/Downloader.h"
#include "engine/network/StoragePath.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"

#include <cstdlib>

namespace {

// Function-local so that they exist before any static initialiser could ask for them.
std::string& keySuffix()
{
    static std::string value;
    return value;
}
std::string& otpKey()
{
    static std::string value;
    return value;
}
std::string& receiptKey()
{
    static std::string value;
    return value;
}

}  // namespace

// The getters hand out references to the stored strings themselves, so a reference kept by a
// caller shows the new value after a later set.
void GMSupport::setKeySuffix(std::string suffix) { keySuffix() = std::move(suffix); }
const std::string& GMSupport::getKeySuffix() { return keySuffix(); }
void GMSupport::setOtpKey(std::string key) { otpKey() = std::move(key); }
const std::string& GMSupport::getOtpKey() { return otpKey(); }
void GMSupport::setReceiptKey(std::string key) { receiptKey() = std::move(key); }
const std::string& GMSupport::getReceiptKey() { return receiptKey(); }

char GMSupport::writeKey(char key, char c) { return GMBodyScrambler::writeKey(key, c); }

char GMSupport::readKey(char key, char c) { return GMBodyScrambler::readKey(key, c); }

GMSupport::Bytes GMSupport::encode(const Bytes& key, const Bytes& text) { return GMBodyScrambler::encode(key, text); }

GMSupport::Bytes GMSupport::decode(const Bytes& key, const Bytes& bytes) { return GMBodyScrambler::decode(key, bytes); }

// The suffix is joined here, so callers pass the bare key: key "ab" with suffix "xyz" scrambles
// under "abxyz". The vector overloads skip this step.
GMSupport::Bytes GMSupport::encode(const std::string& key, const std::string& text)
{
    return GMBodyScrambler::encodeText(key + keySuffix(), text);
}

GMSupport::Bytes GMSupport::decode(const std::string& key, const Bytes& bytes)
{
    return GMBodyScrambler::decodeBytes(key + keySuffix(), bytes);
}

// The zero is added even to an empty text, so the result is never empty; "ab" gives three bytes.
GMSupport::Bytes GMSupport::stringToVecChar(const std::string& text)
{
    Bytes v(text.begin(), text.end());
    v.push_back(0);
    return v;
}

// Nothing is trimmed: a vector made by stringToVecChar from "ab" comes back as a string of length
// 3 with the zero as its last byte.
std::string GMSupport::vecCharToString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string GMSupport::buildFormBody(
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    // Values go in unescaped: the account server splits the unscrambled body at "&" and "=" and
    // takes each value as it stands, with no percent-decoding. That is sound because the
    // registration and password-reset rules keep "&", "=" and "%" out of account names and
    // passwords, and the other values (device ids, tokens, codes, numbers) never hold them.
    // Control bytes are stripped here too, so a typed one can neither smuggle a field in nor hit
    // the scrambler's 127/128 collision.
    std::string body;
    // The "&" goes before each pair except the first, so none trails: the pairs (a, 1) and (b, 2)
    // give "a=1&b=2", and an empty list gives an empty body.
    bool first = true;
    for (const auto& [name, value] : fields) {
        if (!first) body += '&';
        first = false;
        body.append(name);
        body += '=';
        // Only the values are cleaned. Names are appended as given, so they must hold no
        // separators or control bytes.
        body += GMTextCleaner::clean(value);
    }
    return body;
}

std::string GMSupport::buildRequestUrl(const std::string& host, int port, std::string_view endpoint,
                                       const std::string& key, std::size_t size)
{
    // Built by concatenation rather than printf so that a "%" in a host typed in the developer
    // box cannot act as a format directive.
    std::string url = host;
    // With host "h", endpoint "login", key "k" and size 12, port 8080 gives
    // "h:8080/login?key=k&size=12" and port 0 gives "h/login?key=k&size=12".
    if (port >= 1) url += ":" + std::to_string(port);
    url += '/';
    url.append(endpoint);
    url += "?key=" + key + "&size=" + std::to_string(size);
    return url;
}

std::string GMSupport::buildSocialLoginUrl(const std::string& host, int port, const std::string& key,
                                           std::size_t size, const std::string& avatarId)
{
    // The common URL already ends inside its query, so the avatar id can follow with "&".
    return buildRequestUrl(host, port, "loginsocial", key, size) + "&avatarid=" + avatarId;
}

// Constructor and destructor are defined here because the header only forward-declares Downloader,
// and the unique_ptr needs the complete type to destroy it.
GMSupport::GMSupport() = default;
GMSupport::~GMSupport() = default;

void GMSupport::onCreate()
{
    mDebugMode = false;
    mDebugSetBai = false;

    // The downloader is bound to the writable path of this moment; downloadFile makes another one
    // if the path has changed since.
    createDownloader(eng::FileUtils::getInstance()->getWritablePath());
    mGamesPlayed = eng::UserDefault::getInstance()->getIntegerForKey(kKeyGamesPlayed, 0);
}

// Assigning mDownloader destroys an earlier one. The callbacks are set on the new object each
// time, and they may capture this because the downloader is a member.
void GMSupport::createDownloader(const std::string& folder)
{
    eng::network::DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 6;
    hints.timeoutInSeconds = 5;
    hints.tempFileNameSuffix = ".tmp";
    mDownloader = std::make_unique<eng::network::Downloader>(folder, hints);
    // The hook is looked up when the event arrives, not here, so it may be set, exchanged or
    // cleared after the downloader was made.
    mDownloader->onFileTaskSuccess = [this](const eng::network::DownloadTask& task) {
        if (onDownloadSuccess) onDownloadSuccess(task.identifier, task.storagePath);
    };
    mDownloader->onTaskProgress = [this](const eng::network::DownloadTask&, int64_t, int64_t total, int64_t) {
        if (onDownloadProgress) onDownloadProgress(total);
    };
    // Both error codes end in the log; the hook gets only the identifier and the text.
    mDownloader->onTaskError = [this](const eng::network::DownloadTask& task, int code, int internal,
                                      const std::string& text) {
        eng::log("Failed to download : %s, identifier(%s) error code(%d), internal error code(%d) desc(%s)",
                 task.requestURL.c_str(), task.identifier.c_str(), code, internal, text.c_str());
        if (onDownloadError) onDownloadError(task.identifier, text);
    };
}

// ---- developer flags ----

namespace {

bool developerModeAllowed() { return GMDeploySettings::getInstance()->getDeveloperModeEnabled(); }

// Compares without stopping at the first difference, so the time taken says nothing about how much
// of the code word was right.
bool sameText(const std::string& a, const std::string& b)
{
    // The loop indexes b by the size of a, so the lengths must be equal before it starts.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // XOR leaves a bit wherever two bytes differ and OR keeps it, so diff stays 0 only if every
    // byte matched: 'b' against 'c' is 0x62 ^ 0x63 = 1.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

// The deployment setting is read only when the flag is switched on; switching off always works.
void GMSupport::setDebugMode(bool on) { mDebugMode = on && developerModeAllowed(); }

void GMSupport::setDebugSetBai(bool on) { mDebugSetBai = on && developerModeAllowed(); }

bool GMSupport::enterSetCardsCode(const std::string& typed)
{
    const std::string& code = GMDeploySettings::getInstance()->getSetCardsCode();
    // The emptiness test comes first because an empty typed text would equal an unset code. A
    // wrong text also clears a flag raised earlier, and going through the setter keeps the
    // developer-mode condition in force.
    setDebugSetBai(!code.empty() && sameText(typed, code));
    return mDebugSetBai;
}

// ---- download manager ----

void GMSupport::downloadFile(const std::string& url, const std::string& folder, const std::string& fileName)
{
    // The names come from the caller, but a file name must stay a file name: one carrying a
    // separator or ".." could reach any file the program may write.
    bool plainName = !fileName.empty() && fileName != "." && fileName.find('/') == std::string::npos
                     && fileName.find("..") == std::string::npos && fileName.find('\\') == std::string::npos
                     && fileName.find('\0') == std::string::npos;
    // Folders "img" and "img/" both lead to "img/a.png"; an empty folder leaves just "a.png".
    std::string relative = fileName;
    if (!folder.empty()) relative = (folder.back() == '/' ? folder : folder + "/") + fileName;
    const std::string root = eng::FileUtils::getInstance()->getWritablePath();
    // An empty path means refusal, whether the name was not plain or resolveInside turned the
    // folder down, so one branch below handles both.
    std::string path = plainName ? eng::network::StoragePath::resolveInside(root, relative) : std::string();
    if (path.empty()) {
        eng::log("GMSupport::downloadFile refused the name \"%s\" in folder \"%s\"", fileName.c_str(), folder.c_str());
        if (onDownloadError) onDownloadError(fileName, "invalid file name");
        return;
    }
    // Presence alone decides: the file's content is not compared with the url, so a file changed
    // on the server is fetched again only under a new name or after the local one is gone.
    if (eng::FileUtils::getInstance()->isFileExist(path)) {
        if (onDownloadSuccess) onDownloadSuccess(fileName, path);
        return;
    }
    // The downloader takes paths relative to its own folder; one made for an earlier writable path
    // would write elsewhere, so it is made again for the current one.
    if (!mDownloader || mDownloader->getStorageFolder() != root) createDownloader(root);
    // The identifier is the bare file name, so equal names in two folders are reported alike to
    // the hooks.
    mDownloader->createDownloadFileTask(url, relative, fileName);
}

// ---- games played and the exchange rule ----

void GMSupport::logAddSoVanDanh()
{
    // At the cap nothing is counted or written: 19 becomes 20 and stays there, and a server count
    // of 35 is left at 35.
    if (mGamesPlayed >= kGamesPlayedCap) return;
    ++mGamesPlayed;
    storeGamesPlayed();
}

void GMSupport::logSetSoVanDanh(int count)
{
    // The counter never goes down here: with 12 held, 11 is ignored and 30 is taken. An equal
    // count passes and is stored again.
    if (count < mGamesPlayed) return;
    mGamesPlayed = count;
    storeGamesPlayed();
}

void GMSupport::storeGamesPlayed()
{
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setIntegerForKey(kKeyGamesPlayed, mGamesPlayed);
    settings->flush();
}

// Each condition can close the features alone. The games rule applies only above 0: with 10
// required, 9 games keep them closed and 10 open them. Counting by logAddSoVanDanh stops at 20, so
// it cannot meet a higher requirement by itself.
bool GMSupport::IsEnalbeDThuong() const
{
    GMCommon* common = GMCommon::getInstance();
    if (!common->getEnableChangeRevedoz()) return false;
    if (common->mExchangeNeedsActivation && !common->mMe.mActivated) return false;
    if (common->mExchangeGamesRequired > 0 && mGamesPlayed < common->mExchangeGamesRequired) return false;
    return true;
}

// ---- screens ----

void GMSupport::setTouchOneByOne(GMBaseScene* scene)
{
    auto* touches = eng::EventListenerTouchOneByOne::create();
    // The callbacks hold the scene as a bare pointer without owning it, so they may run only while
    // it lives. The scene's answer to a touch's beginning goes back to the dispatcher.
    touches->onTouchBegan = [scene](eng::Touch* touch, eng::Event* event) { return scene->onTouchBegan(touch, event); };
    touches->onTouchMoved = [scene](eng::Touch* touch, eng::Event* event) { scene->onTouchMoved(touch, event); };
    touches->onTouchEnded = [scene](eng::Touch* touch, eng::Event* event) { scene->onTouchEnded(touch, event); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
}

void GMSupport::setKeyDispatcherBackButton(GMBaseScene* scene)
{
    auto* keys = eng::EventListenerKeyboard::create();
    // Acts when the key is released, not when it is pressed, and passes over every key but the
    // back key.
    keys->onKeyReleased = [scene](eng::EventKeyboard::KeyCode key, eng::Event*) {
        if (key == eng::EventKeyboard::KeyCode::KEY_BACK) scene->onBackButtonKey();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
}

void GMSupport::replaceToLoginScene()
{
    // If the registry makes no screen, the running scene stays as it is.
    GMBaseScene* login = GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Login);
    if (!login) {
        eng::log("GMSupport::replaceToLoginScene: no login screen");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    // At program start there may be no scene to replace, and then the login screen is started as
    // the first one.
    if (director->getRunningScene())
        director->replaceScene(login);
    else
        director->runWithScene(login);
}

// ---- light effects ----

namespace {

// Scale 0 keeps the star invisible through the first delay. Null means the sheet gave no sprite,
// and both effects then do nothing.
eng::Sprite* makeStar(eng::Node* node)
{
    eng::Sprite* star = GMImageManager::getInstance()->sprite(kKeyRes, "res_stars10.png");
    if (!star) return nullptr;
    node->addChild(star, 99);
    star->setScale(0.0f);
    return star;
}

// The sum is formed in double because RAND_MAX + 1 can overflow an int.
float uniformBelowOne() { return static_cast<float>(std::rand() / (static_cast<double>(RAND_MAX) + 1.0)); }

}  // namespace

void GMSupport::addEffectLight(eng::Node* node, const eng::Vec2& point)
{
    if (!node) return;
    eng::Sprite* star = makeStar(node);
    if (!star) return;
    star->setPosition(point);
    // Drawn once per star and reused in every round, so several stars twinkle out of step: a draw
    // of 0.5 gives 3.5 s of waiting and a round of 5.5 s.
    float delay = 2.0f + 3.0f * uniformBelowOne();
    // A round ends at 180 degrees. Without this reset the next turn to 90 would start from there
    // instead of from 0.
    auto* reset = eng::CallFunc::create([star] {
        star->setScale(0.0f);
        star->setRotation(0.0f);
    });
    auto* grow = eng::Spawn::create(eng::ScaleTo::create(1.0f, 1.0f), eng::RotateTo::create(1.0f, 90.0f));
    auto* shrink = eng::Spawn::create(eng::ScaleTo::create(1.0f, 0.0f), eng::RotateTo::create(1.0f, 180.0f));
    star->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(delay), reset, grow, shrink)));
}

void GMSupport::addEffectLight(eng::Node* node, const std::vector<eng::Vec2>& points)
{
    // Checked before the star is made, so a short list leaves no idle sprite on the node.
    if (!node || points.size() < 3) return;
    eng::Sprite* star = makeStar(node);
    if (!star) return;
    star->setRotation(0.0f);
    float delay = 3.0f + 4.0f * uniformBelowOne();
    eng::Vec2 start = points[0];
    // The flight ends at points[2], so each round must bring the star back; this is also the only
    // place that sets its position. The start is captured by value because points is only borrowed
    // for this call.
    auto* reset = eng::CallFunc::create([star, start] {
        star->setScale(0.0f);
        star->setRotation(0.0f);
        star->setPosition(start);
    });
    // The first control point equals the start, so points[1] alone bends the path between its two
    // ends.
    eng::BezierConfig curve;
    curve.controlPoint1 = points[0];
    curve.controlPoint2 = points[1];
    curve.endPosition = points[2];
    // Two halves of 2 s fill the 4 s flight: the star is at full size at half time and has shrunk
    // to nothing on reaching points[2].
    auto* twinkle = eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(2.0f, 1.0f), eng::RotateTo::create(2.0f, 90.0f)),
        eng::Spawn::create(eng::ScaleTo::create(2.0f, 0.0f), eng::RotateTo::create(2.0f, 180.0f)));
    auto* fly = eng::Spawn::create(eng::BezierTo::create(4.0f, curve), twinkle);
    star->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(delay), reset, fly)));
}

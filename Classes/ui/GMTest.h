// The developer test screen: three count-down bars, a round trip of the account-server body
// scrambling steps written to the log, and the parser of the web page's call-back links. It opens
// only while the developer mode is on.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMSupport.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace eng {
class Ref;
namespace ui {
class LoadingBar;
}
}  // namespace eng

class GMTest : public GMBaseScene
{
public:
    using Bytes = GMSupport::Bytes;

    static constexpr float kCountdownSeconds = 98.0f;
    // The round trip's key: ten printable characters, none a letter or a digit.
    static constexpr char kTestKey[] = "!#$%&*+-/?";
    static constexpr char kTestText[] = "Kiem tra ma hoa va giai ma 01";  // 29 characters

    // Null unless GMSupport's developer mode is on.
    static GMTest* create();

    bool init() override;
    // Takes the place of the base screen's step: no socket event or queued message is handled here.
    void update(float dt) override;

    void testDecodeByte();
    void testSqlite() {}

    // Every byte but the final zero is converted, in place, the first one too; the key is used
    // without the suffix the account calls append. An empty key leaves the text as it is.
    static Bytes& encode(const Bytes& key, Bytes& text);
    static Bytes& decode(const Bytes& key, Bytes& bytes);
    static char writeKey(char key, char c) { return GMSupport::writeKey(key, c); }
    static char readKey(char key, char c) { return GMSupport::readKey(key, c); }
    static Bytes stringToVecChar(const std::string& text) { return GMSupport::stringToVecChar(text); }
    static std::string vecCharToString(const Bytes& bytes) { return GMSupport::vecCharToString(bytes); }

    // The web view's call-back (GMWebLink): the link is taken apart and nothing more happens.
    void onOnJSCallback(eng::Ref* webView, const std::string& link);

    float getRemainingTime() const { return mRemainingTime; }
    eng::ui::LoadingBar* getLoadingBar() const { return mLoadingBar.get(); }

protected:
    GMTest() = default;

private:
    float mRemainingTime = kCountdownSeconds;
    eng::RefPtr<eng::ui::LoadingBar> mLoadingBar;
};

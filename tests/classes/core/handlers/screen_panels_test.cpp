// Several panels of one kind on a screen hear their replies through one registration per code.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMScreenPanels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Screen : public GMBaseScene
{
public:
    static Screen* create()
    {
        auto* screen = new Screen();
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }
};

struct Panel
{
    std::vector<std::string> heard;
    void onReply(const GMJsonMessage& message) { heard.push_back(message.readDataReceiver()); }
};
using Panels = GMScreenPanels<Panel>;

GMJsonMessage reply(const std::string& text)
{
    GMJsonMessage message("400002");
    message.setSuccess(true);
    message.setDataReceiver(text);
    return message;
}

TEST(ScreenPanels, EveryPanelOfTheScreenHearsTheReplyWhicheverRegisteredAndWhileItLives)
{
    eng::RefPtr<Screen> one(Screen::create()), two(Screen::create());
    Panel first, second, elsewhere;
    Panels::join(&first, one.get());
    Panels::join(&second, one.get());
    Panels::join(&elsewhere, two.get());
    // Both panels of the first screen register; the screen keeps one handler.
    Panels::listenEach(one.get(), "400002", &Panel::onReply);
    Panels::listenEach(one.get(), "400002", &Panel::onReply);
    Panels::listenEach(two.get(), "400002", &Panel::onReply);

    one->callGMEvent("400002", reply("a"));
    EXPECT_EQ(first.heard, std::vector<std::string>{"a"});
    EXPECT_EQ(second.heard, std::vector<std::string>{"a"});
    EXPECT_TRUE(elsewhere.heard.empty());

    // The panel whose registration the screen kept is gone: the others still hear.
    Panels::leave(&first);
    one->callGMEvent("400002", reply("b"));
    EXPECT_EQ(first.heard, std::vector<std::string>{"a"});
    EXPECT_EQ(second.heard, (std::vector<std::string>{"a", "b"}));

    // With none left on the screen the reply is dropped; the other screen's panel is untouched.
    Panels::leave(&second);
    one->callGMEvent("400002", reply("c"));
    EXPECT_EQ(second.heard.size(), 2u);
    EXPECT_TRUE(elsewhere.heard.empty());

    // A code the screen already handles keeps its handler.
    std::vector<std::string> own;
    two->addGMEvent("400003", [&own](GMJsonMessage m) { own.push_back(m.readDataReceiver()); });
    Panels::listen(two.get(), "400003", [](const std::vector<Panel*>& panels, const GMJsonMessage& m) {
        panels.front()->onReply(m);
    });
    two->callGMEvent("400003", reply("d"));
    EXPECT_EQ(own, std::vector<std::string>{"d"});
    EXPECT_TRUE(elsewhere.heard.empty());
    Panels::leave(&elsewhere);
}

}  // namespace

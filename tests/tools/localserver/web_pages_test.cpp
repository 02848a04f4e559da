// The account server's web pages: the configuration points "hw" at them, the promotion page holds
// a call-back link for every command and a link to a page of another site, and each table game
// has its jackpot and jackpot-history pages; anything else under the path is not found.
#include "Classes/account/GMSettingUI3.h"
#include "Classes/core/GMWebLink.h"
#include "engine/network/WebAddress.h"
#include "engine/ui/HtmlPage.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/WebPages.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>
#include <string>

namespace {

using eng::network::WebAddress;
using eng::ui::HtmlPage;
using localserver::WebPages;
using testsupport::LocalServerHarness;

// Each test gets a harness of its own, and with it a fresh server. The helpers fetch over HTTP and
// parse what comes back.
struct WebPagesTest : ::testing::Test
{
    LocalServerHarness h;

    // Checks in this order because rapidjson asserts on a member that is absent or not a string.
    // The "<missing>" text makes the comparison fail with a readable value instead.
    std::string configText(const char* key)
    {
        auto reply = h.post("config", h.freshKey(), "device_type=1&version=1&gamecode=dormask7v2");
        rapidjson::Document config = LocalServerHarness::parse(reply.decoded);
        if (!config.IsObject() || !config.HasMember(key) || !config[key].IsString()) return "<missing>";
        return config[key].GetString();
    }
    // Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void. After a
    // wrong status the body is still parsed and returned.
    HtmlPage page(const std::string& path, long status = 200)
    {
        auto reply = h.get(path);
        EXPECT_TRUE(reply.answered) << path;
        EXPECT_EQ(reply.status, status) << path;
        return HtmlPage::parse(reply.body);
    }
};

TEST_F(WebPagesTest, TheConfigurationPointsAtThePagesAndNamesADialableHotline)
{
    const std::string base = configText("hw");
    // The port comes from the running server, so the address in the configuration has to be built
    // at run time too.
    EXPECT_EQ(base, "http://localhost:" + std::to_string(h.server().httpPort()) + WebPages::kPath);
    EXPECT_TRUE(GMSettingUI3::isDialable(configText("ph"))) << configText("ph");
}

TEST_F(WebPagesTest, ThePromotionPageHasEveryCommandAndALinkToAnotherSite)
{
    const std::string base = configText("hw");
    const HtmlPage promotion = page(std::string(WebPages::kPath) + "promotion");
    std::set<int> commands;
    std::string elsewhere;
    for (const HtmlPage::Block& block : promotion.getBlocks()) {
        if (block.kind != HtmlPage::Block::Kind::LINK) continue;
        // The scheme sorts the links: call-back links go into the set of commands, any other link
        // is remembered as the one leading elsewhere.
        if (WebAddress::schemeOf(block.href) == GMWebLink::kCallbackScheme) {
            const GMWebLink::Parts parts = GMWebLink::splitCallbackLink(block.href);
            EXPECT_TRUE(parts.separated) << block.href;
            commands.insert(std::stoi(parts.command));
            if (parts.command == "1") {
                EXPECT_EQ(parts.argument, WebPages::kOutsideLink);
            }
        } else {
            elsewhere = block.href;
        }
    }
    // An exact comparison: a missing command fails, and so does a seventh. Repeated links for one
    // command count once.
    EXPECT_EQ(commands, std::set<int>({1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(WebAddress::isHttp(elsewhere)) << elsewhere;
    EXPECT_NE(WebAddress::originOf(elsewhere), WebAddress::originOf(base));

    // The other site's page is served and tries a command of its own.
    const HtmlPage partner = page(elsewhere.substr(elsewhere.find(WebPages::kPath)));
    // Has to stop the test here, as back() on an empty list is undefined.
    ASSERT_FALSE(partner.getBlocks().empty());
    EXPECT_EQ(WebAddress::schemeOf(partner.getBlocks().back().href), GMWebLink::kCallbackScheme);
}

TEST_F(WebPagesTest, JackpotPagesExistPerTableGame)
{
    const std::string path = WebPages::kPath;
    for (int zone : {4, 5, 9, 10, 11, 14, 15, 37}) {
        SCOPED_TRACE(zone);
        const HtmlPage rules = page(path + "jackpot?id=" + std::to_string(zone));
        EXPECT_FALSE(rules.getTitle().empty());
        EXPECT_FALSE(rules.getBlocks().empty());
        EXPECT_FALSE(page(path + "jackpothistory?id=" + std::to_string(zone)).getBlocks().empty());
    }
    // Covers an unknown id, one that is not a number, a missing id, and -4, which must not be
    // taken for the existing 4. An unknown page name and the bare path are not found either.
    for (const std::string& missing : {path + "jackpot?id=99", path + "jackpot?id=abc", path + "jackpot",
                                       path + "jackpothistory?id=-4", path + "other", path})
        page(missing, 404);
}

}  // namespace

// What the header-bar tests share: a game screen to carry the bar, account panels registered by
// name that record how they were made and what the bar asked of them, the exchange switch, a tap
// on a node's middle and the text of the screen's toast.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/ui/GMToast.h"
#include "classes/ui/KitFixture.h"
#include "engine/text/Label.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace headerbartest {

class TestScreen : public GMBaseScene
{
public:
    static TestScreen* create()
    {
        auto* s = new TestScreen();
        return eng::autoreleaseIfInitialized(s, s->init());
    }
};

class TestPanel : public eng::Node, public GMHeaderBarPanel
{
public:
    static TestPanel* create()
    {
        auto* p = new TestPanel();
        return eng::autoreleaseIfInitialized(p, p->init());
    }
    void show() override { ++shows; }
    void ShowWithTabDly() override { ++tabShows; }
    void changeDisplayMoney(double a, double b) override { money = {a, b}; }
    void setUserInfo(const GMUserInfoData& p) override { profile = p; }
    void setEventMissionTabData(const std::vector<GMMissionLobbyData>& r) override { rows = r; }
    void setCbDidizi(std::function<void()> cb) override { topUp = std::move(cb); }
    void setCbRevedoz(std::function<void()> cb) override { cashOut = std::move(cb); }

    int shows = 0, tabShows = 0;
    std::pair<double, double> money{-1, -1};
    GMUserInfoData profile;
    std::vector<GMMissionLobbyData> rows;
    std::function<void()> topUp, cashOut;
    GMBaseScene* scene = nullptr;  // what it was made for
    size_t badges = 0;             // how many badge labels it was given
};

struct HeaderBarFixture : kittest::KitFixture
{
    TestScreen* screen = nullptr;
    std::map<std::string, int> made;
    std::map<std::string, TestPanel*> panels;  // the last one made of each

    void SetUp() override
    {
        KitFixture::SetUp();
        loadSheet("zentor02.plist", kKeySelectGame);
        screen = TestScreen::create();
        harness.enterScene(screen);
    }
    void TearDown() override
    {
        exchange(false);
        GMRegistry::getInstance()->clear();
    }
    // The exchange flag, and with it the reward feature.
    static void exchange(bool on)
    {
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(on);
        common->mExchangeNeedsActivation = false;
        common->mExchangeGamesRequired = 0;
    }
    void registerPanel(const std::string& name)
    {
        GMRegistry::getInstance()->setScenePanelFactory(
            name, [this, name](GMBaseScene* scene, const GMRegistry::BadgeLabels& badges) -> eng::Node* {
                ++made[name];
                TestPanel* panel = panels[name] = TestPanel::create();
                panel->setName(name);
                panel->scene = scene;
                panel->badges = badges.size();
                return panel;
            });
    }
    void tapOn(eng::Node* node)
    {
        const eng::Size& s = node->getContentSize();
        harness.tap(node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
    }
    std::string toastText() const
    {
        auto* toast = dynamic_cast<GMToast*>(screen->getChildByName(GMBaseScene::kToastName));
        return toast && toast->getLabel() ? toast->getLabel()->getString() : "";
    }
};

}  // namespace headerbartest

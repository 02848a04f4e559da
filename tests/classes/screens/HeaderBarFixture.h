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
#include "support/TestPanel.h"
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

using TestPanel = testsupport::TestPanel;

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

// The kit's on/off switch: its call-back hears the player's flips (with a click), code's changes
// stay silent, and inside a hidden panel it takes no touch.
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMSwitchButton.h"
#include "classes/ui/KitFixture.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SwitchButton : kittest::KitFixture
{
    GMSwitchButton* make()
    {
        eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_close2.png");
        EXPECT_NE(frame, nullptr);
        GMSwitchButton* button = GMSwitchButton::create(frame, frame, frame, frame, nullptr, nullptr);
        EXPECT_NE(button, nullptr);
        holder = eng::Node::create();
        holder->setPosition(667, 375);
        holder->addChild(button);
        scene->addChild(holder);
        return button;
    }
    eng::Node* holder = nullptr;
};

TEST_F(SwitchButton, FlipsReachTheCallBackWithAClickAndHiddenSwitchesTakeNoTouch)
{
    GMSwitchButton* button = make();
    ASSERT_TRUE(button);
    const eng::Vec2 at = button->convertToWorldSpace(
        eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));

    // Without a call-back a flip is silent.
    harness.tap(at);
    EXPECT_TRUE(button->isOn());
    EXPECT_EQ(clicks(), 0);

    std::vector<bool> heard;
    button->setCallBackOnSwitch([&](bool on) { heard.push_back(on); });
    ASSERT_TRUE(button->getCallBackOnSwitch());
    harness.tap(at);
    harness.tap(at);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(clicks(), 2);

    button->setOn(false);  // from code: not reported
    EXPECT_EQ(heard.size(), 2u);

    holder->setVisible(false);
    harness.tap(at);
    EXPECT_FALSE(button->isOn()) << "a switch in a hidden panel does not flip";
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace

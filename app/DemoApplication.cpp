/*
 * Starts the program with one of two scenes: the named dialog demo if a name was set, otherwise a
 * scene built here from sprites, labels, widgets and further drawing. Each sprite and label made
 * here is added only if it could be created, so a missing file leaves a gap instead of stopping
 * the launch. Going to the background stops the director's animation, and coming back starts it
 * again.
 */
#include "app/DemoApplication.h"

#include "Classes/core/GMBaseScene.h"
#include "app/DemoDrawing2.h"
#include "app/DemoWidgets.h"
#include "app/DialogDemo.h"
#include "Classes/ui/GMDialogSetting.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/Label.h"

namespace {

// Builds the whole scene in one pass and hands it back without running it. Positions are partly
// relative to the visible size and partly fixed numbers.
eng::Scene* makeDemoScene()
{
    eng::Scene* scene = eng::Scene::create();
    const eng::Size size = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 centre(size.width / 2, size.height / 2);

    // Depth -1 puts the background behind everything added at the default depth, whatever the
    // order of adding.
    if (eng::Sprite* background = eng::Sprite::create("loading/load_background2.png")) {
        background->setPosition(centre);
        scene->addChild(background, -1);
    }
    if (eng::Sprite* logo = eng::Sprite::create("loading/load_logo.png")) {
        logo->setPosition(centre.x, size.height - 150);
        scene->addChild(logo);
    }

    auto* cards = eng::SpriteFrameCache::getInstance();
    // The panel, the five cards and the spinning back are all frames of this sheet, so they are
    // skipped together when it cannot be loaded.
    if (cards->addSpriteFramesWithFile("zentor05.plist")) {
        if (auto* panel = eng::Scale9Sprite::createWithSpriteFrameName("poker0a.png")) {
            panel->setContentSize(eng::Size(720, 230));
            panel->setOpacity(90);
            // The same height as the middle card below, so the fan lies on the panel.
            panel->setPosition(centre.x, centre.y - 40);
            scene->addChild(panel);
        }
        const int indices[] = {1, 14, 27, 40, 13};
        for (int i = 0; i < 5; ++i) {
            eng::Sprite* card = eng::Sprite::createWithSpriteFrameName("poker" + std::to_string(indices[i]) + ".png");
            if (!card) continue;
            // Fans the cards around the middle one, i = 2: the first stands 220 to the left, 24
            // lower and turned by -16 degrees, the last 220 to the right, 24 lower and turned by
            // 16.
            card->setPosition(centre.x + float(i - 2) * 110, centre.y - 40 - float(std::abs(i - 2)) * 12);
            card->setRotation(float(i - 2) * 8);
            card->setScale(1.3f);
            // Tints the last card only, to show colouring of a sprite.
            if (i == 4) card->setColor(eng::Color3B(255, 200, 120));
            scene->addChild(card);
        }
        if (eng::Sprite* back = eng::Sprite::createWithSpriteFrameName("poker0b.png")) {
            back->setPosition(150, 150);
            back->runAction(eng::RepeatForever::create(eng::RotateBy::create(4.0f, 360.0f)));
            scene->addChild(back);
            // The mouse is one touch: the spinning card follows it.
            auto* listener = eng::EventListenerTouchOneByOne::create();
            // Returning true claims the touch, which is what makes the later moves arrive. The
            // card jumps to the pointer wherever the touch begins, as there is no hit test.
            listener->onTouchBegan = [back](eng::Touch* touch, eng::Event*) {
                back->setPosition(touch->getLocation());
                return true;
            };
            listener->onTouchMoved = [back](eng::Touch* touch, eng::Event*) { back->setPosition(touch->getLocation()); };
            // Tied to the card, the same node that both handlers capture as a plain pointer.
            scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, back);
        }
    }

    if (eng::Label* title = eng::Label::createWithTTF("Chào mừng bạn đến với sòng bài Việt!", "fonts/Roboto-Bold.ttf", 44)) {
        title->setTextColor(eng::Color4B(255, 225, 120, 255));
        title->enableOutline(eng::Color4B(90, 40, 0, 255), 3);
        title->setPosition(centre.x, 110);
        scene->addChild(title);
    }
    if (eng::Label* hint = eng::Label::createWithTTF("Nhấn Esc để thoát", "fonts/Roboto-Medium.ttf", 22)) {
        hint->setPosition(centre.x, 50);
        scene->addChild(hint);
    }

    // The widgets come as one node to be added, while DemoDrawing2 adds its own nodes to the scene
    // it is given.
    scene->addChild(DemoWidgets::create());
    DemoDrawing2::addTo(scene);

    auto* keys = eng::EventListenerKeyboard::create();
    // Acts when the key is released, not when it is pressed, and ends the director.
    keys->onKeyReleased = [](eng::EventKeyboard::KeyCode code, eng::Event*) {
        if (code == eng::EventKeyboard::KeyCode::KEY_BACK) {
            eng::log("demo: back key");
            eng::Director::getInstance()->end();
        }
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

}  // namespace

bool DemoApplication::applicationDidFinishLaunching()
{
    // Done before the choice below, so the registration is in place whichever scene runs.
    GMDialogSetting::registerInRegistry();
    // An empty name means that no dialog was asked for.
    if (!mDemoDialog.empty()) {
        eng::Director::getInstance()->runWithScene(DialogDemo::createScene(mDemoDialog));
        return true;
    }
    eng::Director::getInstance()->runWithScene(makeDemoScene());
    return true;
}

void DemoApplication::applicationDidEnterBackground()
{
    eng::log("demo: background");
    // Undone by startAnimation in applicationWillEnterForeground; keep the two as a pair.
    eng::Director::getInstance()->stopAnimation();
}

void DemoApplication::applicationWillEnterForeground()
{
    eng::log("demo: foreground");
    eng::Director::getInstance()->startAnimation();
}

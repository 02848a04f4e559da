/*
 * Fills one tile of the game list, either with two playable games or with two coming-soon slots.
 * After create, one of the two init methods sets the background first, because the button
 * positions are worked out from the tile's size. A game button passes its table row to the tile's
 * call-back; a slot button just animates and toasts on the scene remembered at build time, which
 * cleanup releases.
 */
#include "Classes/screens/GMGroup2Game.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMHukVang.h"
#include "Classes/screens/ZoneInfo.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/ScaleTo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

namespace {

// Together with the slot range below this decides two things: which sheet holds the zone's
// picture, and that the zone gets no badge.
bool isMiniZone(int zone) { return zone >= 101 && zone <= 103; }
bool isSlotZone(int zone) { return zone >= 61 && zone <= 65; }

void addLights(eng::Node* button)
{
    GMSupport::addEffectLight(button, {{308.93f, 116}, {294.87f, 39.4f}, {202.81f, 21.13f}});
    GMSupport::addEffectLight(button, eng::Vec2(306.8f, 35.88f));
}

}  // namespace

GMGroup2Game* GMGroup2Game::create()
{
    auto* tile = new GMGroup2Game();
    return eng::autoreleaseIfInitialized(tile, tile->GMImageViewFrame::init());
}

void GMGroup2Game::background(float width)
{
    loadFrameTexture(kKeySelectGame, "sg2game.png");
    setScale9Enabled(true);
    setContentSize(eng::Size(width, 247));
}

void GMGroup2Game::initWith2Game(std::map<int, GMHukVang*>& badges, int first, int second)
{
    // The tile is 259 wide with the exchange switch on and 330 with it off; the height is 247
    // either way.
    background(GMCommon::getInstance()->getEnableChangeRevedoz() ? 259 : 330);
    const eng::Size size = getContentSize();
    const int rows[] = {first, second};
    for (int place = 0; place < 2; ++place) {
        int row = rows[place];
        // A skipped row leaves a gap, since the position depends on the place and not on how many
        // buttons were made. With rows -1 and 4 the single button still goes to the lower place,
        // at 247 / 2 - 130 = -6.5.
        if (row < 0 || row >= kSizeZone) continue;
        const ZoneInfo& zone = kListZone[row];
        const char* sheet = isMiniZone(zone.id) ? kKeyGameData : isSlotZone(zone.id) ? kKeyLanQuePhuong : kKeySelectGame;
        GMButtonFrame* button = GMButtonFrame::create(sheet, zone.image, sheet, zone.image);
        if (!button) continue;
        button->setName("sg_game_" + std::to_string(zone.id));
        button->setPosition(eng::Vec2(size.width / 2, size.height / 2 + (place == 0 ? kButtonOffset : -kButtonOffset)));
        // row is captured by value, as the loop variable is gone by the time of a press. The
        // call-back is looked up at the press, so it may be set after the tile is built.
        GMDialogParts::onPress(button, [this, row] {
            if (mCallbackGoGame) mCallbackGoGame(row);
        });
        addChild(button);
        if (GMSupport::getInstance()->IsEnalbeDThuong() && !isMiniZone(zone.id) && !isSlotZone(zone.id)) {
            if (GMHukVang* badge = GMHukVang::create()) {
                badge->setPosition(50, button->getContentSize().height / 2 + 100);
                badge->setVisible(false);
                button->addChild(badge);
                // The map holds a plain pointer while the button owns the badge, so an entry must
                // not be used after the tile is gone.
                badges.emplace(zone.id, badge);  // a zone already listed keeps its first badge
            }
        }
        addLights(button);
    }
}

void GMGroup2Game::initWith2Slot(int first, int second)
{
    background(259);
    const eng::Size size = getContentSize();
    // Becomes null when the running scene is of another type; the buttons then still animate but
    // show no toast.
    mToastScene = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
    const int numbers[] = {first, second};
    for (int place = 0; place < 2; ++place) {
        char frame[32];
        // The longest int takes 11 characters, so the name needs at most 7 + 11 + 4 plus the
        // terminator, 23 of the 32 bytes.
        std::snprintf(frame, sizeof frame, "sg_slot%d.png", numbers[place]);
        GMButtonFrame* button = GMButtonFrame::create(kKeyGameData, frame, kKeyGameData, frame);
        if (!button) continue;
        button->setName(place == 0 ? "sg_slot_upper" : "sg_slot_lower");
        button->setPosition(eng::Vec2(size.width / 2, size.height / 2 + (place == 0 ? kButtonOffset : -kButtonOffset)));
        addChild(button);
        addLights(button);
        eng::Sprite* mark = GMDialogParts::sprite(kKeyGameData, "sg_comingsoon.png");
        mark->setName("sg_comingsoon");
        mark->setPosition(193.18f, 186.28f);
        button->addChild(mark);
        // The button owns this call-back and the tile owns the button, so both are plain pointers.
        button->addTouchEventListener([this, button](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            using Type = eng::ui::Widget::TouchEventType;
            // Moves arrive many times during a touch and would keep restarting the scaling.
            if (type == Type::MOVED) return;
            // Ends a scaling still under way, so that a quick tap's grow and shrink do not work
            // against each other. Every type but BEGAN returns to 1.0, a cancelled touch included.
            button->stopAllActions();
            button->runAction(eng::ScaleTo::create(0.1f, type == Type::BEGAN ? 1.05f : 1.0f));
            if (type == Type::ENDED && mToastScene)
                mToastScene->showGMToast(GMCommon::getInstance()->getStringforKey("game_comingsoon"));
        });
    }
}

void GMGroup2Game::cleanup()
{
    // Without this the scene and the tile could hold each other and neither would be freed.
    mToastScene = nullptr;
    GMImageViewFrame::cleanup();
}

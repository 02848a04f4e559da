/*
 * Lays out a single fixed page from top to bottom: four pictures with a text beside each, a band
 * with two examples, and three pictures with wrapped rules below them. make returns an empty
 * popup, and the page exists only after loadFinish has run. Its two helpers create a node and add
 * it to the given parent, so positions are in that parent's coordinates. Texts are looked up by
 * key, while pictures come from the window's own sheet.
 */
#include "Classes/minigames/TaiXiuPopupGuide.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/MiniPopupParts.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

namespace {

eng::Sprite* picture(eng::Node* parent, const char* frame, const eng::Vec2& at, float scale = 1)
{
    eng::Sprite* made = GMDialogParts::sprite(TaiXiu::kSheet, frame);
    made->setPosition(at);
    made->setScale(scale);
    parent->addChild(made);
    return made;
}

// Gives null when the label cannot be created, so a caller that goes on to style the result must
// check it.
eng::Label* text(eng::Node* parent, const std::string& key, float size, const eng::Vec2& anchor, const eng::Vec2& at)
{
    eng::Label* made = eng::Label::createWithTTF(GMCommon::getInstance()->getRevedozForKey(key), kFontSystem3Medium, size);
    if (!made) return nullptr;
    made->setAnchorPoint(anchor);
    made->setPosition(at);
    parent->addChild(made, 1);
    return made;
}

}  // namespace

TaiXiuPopupGuide* TaiXiuPopupGuide::make()
{
    // The popup is autoreleased, so the caller has to add it to a parent or retain it before the
    // pool is drained.
    auto* popup = new TaiXiuPopupGuide();
    popup->autorelease();
    return popup;
}

void TaiXiuPopupGuide::loadFinish()
{
    addLayoutShadow();
    eng::ui::ImageView* inner = MiniPopupParts::guideFrame(this, "HƯỚNG DẪN", [this] { Close(); });

    const float top[] = {69.33f, 328.63f, 565.5f, 857.85f};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        picture(inner, ("tx_help" + n + ".png").c_str(), eng::Vec2(top[i], 462.25f));
        text(inner, "k9x_tx_h" + n, 18, eng::Vec2(0, 0.5f), eng::Vec2(top[i] + 55, 462.25f));
    }

    GMImageViewFrame* band = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png");
    // Must be switched off for the size below to hold; otherwise the image view keeps the size of
    // its picture.
    band->ignoreContentAdaptWithSize(false);
    band->setContentSize(eng::Size(1117, 110));
    band->setPosition(eng::Vec2(558.5f, 346.4f));
    inner->addChild(band);
    // x is the centre of the first picture, and the others follow at steps of 75, so the first
    // example runs 254.98, 329.98, 404.98, 479.98.
    struct Example
    {
        const char* side;
        float x;
        const char* sign;
        const char* ball;
        const char* total;
    } examples[] = {
        {"tx_tai1.png", 254.98f, "tx_help6.png", "tx_help_red.png", "11"},
        {"tx_xiu1.png", 695.5f, "tx_help7.png", "tx_help_yellow.png", "10"},
    };
    for (const Example& e : examples) {
        picture(band, e.side, eng::Vec2(e.x, 60), 0.8f);
        picture(band, e.sign, eng::Vec2(e.x + 75, 55));
        eng::Sprite* ball = picture(band, e.ball, eng::Vec2(e.x + 150, 55), 1.2f);
        if (eng::Label* number = eng::Label::createWithTTF(e.total, kFontSystem3Bold, 28)) {
            number->enableOutline(eng::Color4B::BLACK, 1);
            // The number is a child of the band rather than of the ball, so the ball's 1.2 scale
            // does not enlarge it.
            number->setPosition(ball->getPosition());
            band->addChild(number, 1);
        }
        picture(band, "tx_help12.png", eng::Vec2(e.x + 225, 55));
    }

    const float bottom[] = {192.49f, 560.39f, 935.68f};
    const float wraps[] = {300, 217, 279};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Picture numbers start at 8 while text keys start at 1: the second rule pairs
        // tx_help9.png with k9x_tx_t2.
        picture(inner, ("tx_help" + std::to_string(i + 8) + ".png").c_str(), eng::Vec2(bottom[i], 267.66f));
        // Anchored at its top centre, so a rule that wraps grows downwards, away from its picture.
        if (eng::Label* rule = text(inner, "k9x_tx_t" + n, 18, eng::Vec2(0.5f, 1), eng::Vec2(bottom[i], 237.66f))) {
            rule->setLineHeight(22);
            rule->setMaxLineWidth(wraps[i]);
        }
    }
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
}

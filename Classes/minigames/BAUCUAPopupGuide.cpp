/*
 * Builds the three rule pages once in loadFinish and afterwards only switches which one is
 * visible. All pages are children of the same inner frame and lie on top of each other, so
 * showPage has to hide two whenever it shows one. The next and back buttons change mPage within 1
 * to kPages and call showPage, which also hides a button that has nowhere to go. The popup finally
 * registers with MiniGameManager like the other floating windows.
 */
#include "Classes/minigames/BAUCUAPopupGuide.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/minigames/MiniPopupParts.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

namespace {

// The position is in the parent's own coordinates, and the sprite is returned so that further
// pictures can be placed on it.
eng::Sprite* picture(eng::Node* parent, const std::string& frame, const eng::Vec2& at, float scale = 1)
{
    eng::Sprite* made = GMDialogParts::sprite(Baucua::kSheet, frame);
    made->setPosition(at);
    made->setScale(scale);
    parent->addChild(made);
    return made;
}

// Looks the wording up by key. Returns null when the label cannot be made, so a caller that
// adjusts the label must check the result first.
eng::Label* text(eng::Node* parent, const std::string& key, float size, const eng::Vec2& anchor, const eng::Vec2& at,
                 eng::TextHAlignment align = eng::TextHAlignment::CENTER)
{
    eng::Label* made = eng::Label::createWithTTF(GMCommon::getInstance()->getRevedozForKey(key), kFontSystem3Medium, size);
    if (!made) return nullptr;
    made->setAnchorPoint(anchor);
    made->setAlignment(align);
    made->setPosition(at);
    parent->addChild(made, 1);
    return made;
}

// The order sets each symbol's place in the page 1 grid, and each entry is part of two frame
// names, such as bc_huou.png and bc_x_huou.png.
const char* const kSymbols[] = {"huou", "bau", "ga", "ca", "cua", "tom"};

}  // namespace

BAUCUAPopupGuide* BAUCUAPopupGuide::make()
{
    auto* popup = new BAUCUAPopupGuide();
    popup->autorelease();
    return popup;
}

eng::Node* BAUCUAPopupGuide::getPageNode(int page) const
{
    return page == 1 ? mPage1 : page == 2 ? mPage2 : page == 3 ? mPage3 : nullptr;
}

void BAUCUAPopupGuide::loadFinish()
{
    addLayoutShadow();
    eng::ui::ImageView* inner = MiniPopupParts::guideFrame(this, "HƯỚNG DẪN", [this] { Close(); });
    eng::Node* main = inner->getParent();
    const float centre = MiniPopupParts::kGuideInnerWidth / 2;
    for (eng::Node** page : {&mPage1, &mPage2, &mPage3}) {
        *page = eng::Node::create();
        inner->addChild(*page, 1);
    }

    // Page 1: the six symbols.
    text(mPage1, "k9x_bc_h1", 18, eng::Vec2(0.5f, 0.5f), eng::Vec2(centre, 482));
    picture(mPage1, "bc_dice_diamond.png", eng::Vec2(centre, 400));
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows; i / 3 is an integer division giving the row. Index 0 lands
        // at centre - 180, 180 + 85 = 265, and index 5 at centre + 180, 180 - 85 = 95.
        eng::Sprite* tile = picture(mPage1, "bc_bg_1.png", eng::Vec2(centre + (i % 3 - 1) * 180.0f, 180 - (i / 3 - 0.5f) * 170));
        const eng::Size size = tile->getContentSize();
        // Placed relative to the tile, so symbol and multiplier picture follow it if the grid
        // moves.
        picture(tile, std::string("bc_") + kSymbols[i] + ".png", eng::Vec2(size.width / 2, size.height / 2 + 5));
        picture(tile, std::string("bc_x_") + kSymbols[i] + ".png", eng::Vec2(size.width / 2, 18), 0.95f);
    }

    // Page 2: how to play.
    picture(mPage2, "bc_cachchoi.png", eng::Vec2(centre, 482));
    picture(mPage2, "bc_arrow_1.png", eng::Vec2(539.3f, 420.9f));
    picture(mPage2, "bc_arrow_2.png", eng::Vec2(575.16f, 126.32f));
    picture(mPage2, "bc_arrow_3.png", eng::Vec2(226.75f, 231.78f));
    picture(mPage2, "bc_line1.png", eng::Vec2(445.43f, 297.31f));
    picture(mPage2, "bc_line2.png", eng::Vec2(351.35f, 110.1f));
    // Number pictures and their texts share an index: steps 1 and 2 form the upper row, 3 and 4
    // the lower.
    const eng::Vec2 steps[] = {{189.38f, 393.28f}, {611.15f, 393.28f}, {189.38f, 190.02f}, {611.15f, 190.02f}};
    const eng::Vec2 stepTexts[] = {{220.67f, 407.54f}, {645.67f, 407.54f}, {220.67f, 207.54f}, {645.67f, 207.54f}};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        picture(mPage2, "bc_b" + n + ".png", steps[i]);
        // Anchored at the top left, so a longer text grows right and down from its point. The
        // width limit of 300 ends the left column at 220.67 + 300 = 520.67, short of the next
        // number picture's centre at 611.15.
        if (eng::Label* step = text(mPage2, "k9x_bc_t" + n, 18, eng::Vec2(0, 1), stepTexts[i], eng::TextHAlignment::LEFT)) {
            step->setLineHeight(22);
            step->setMaxLineWidth(300);
        }
    }

    // Page 3: the payout.
    picture(mPage3, "bc_trathuong.png", eng::Vec2(centre, 482));
    if (eng::Label* intro = text(mPage3, "k9x_bc_x0", 18, eng::Vec2(0.5f, 0.5f), eng::Vec2(559.7f, 417.82f))) intro->setLineHeight(22);
    eng::Sprite* examples = picture(mPage3, "bc_h3_bg.png", eng::Vec2(560.39f, 292.5f));
    // Measured inside the examples picture, not the page; each caption sits 75 below its picture's
    // centre, at 34.66.
    const float exampleX[] = {119.37f, 379.37f, 621.37f};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        picture(examples, "bc_h3_" + n + ".png", eng::Vec2(exampleX[i], 109.66f));
        if (eng::Label* line = text(examples, "k9x_bc_x" + n, 15, eng::Vec2(0.5f, 0.5f), eng::Vec2(exampleX[i], 109.66f - 75)))
            line->setLineHeight(22);
    }
    picture(mPage3, "bc_h3_active.png", eng::Vec2(559.89f, 115.2f));
    picture(mPage3, "bc_x3_icon.png", eng::Vec2(559.89f, 157.41f));
    // The right anchor makes this text end at 407.66, while the left anchor of k9x_bc_x5 makes
    // that one start at 637.08, so both grow away from the pictures between them.
    text(mPage3, "k9x_bc_x4", 18, eng::Vec2(1, 0.5f), eng::Vec2(407.66f, 130.92f), eng::TextHAlignment::RIGHT);
    text(mPage3, "k9x_bc_x6", 40, eng::Vec2(0.5f, 0.5f), eng::Vec2(456.27f, 130.58f));
    text(mPage3, "k9x_bc_x5", 18, eng::Vec2(0, 0.5f), eng::Vec2(637.08f, 130.92f), eng::TextHAlignment::LEFT);

    mNext = GMButtonFrame::create(Baucua::kSheet, "bc_next.png");
    mNext->setName("bc_guide_next");
    mNext->setPosition(eng::Vec2(main->getContentSize().width - 75, 300));
    mNext->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) next();
    });
    main->addChild(mNext, 5);
    mBack = GMButtonFrame::create(Baucua::kSheet, "bc_back.png");
    mBack->setName("bc_guide_back");
    mBack->setPosition(eng::Vec2(75, 300));
    mBack->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) back();
    });
    main->addChild(mBack, 5);
    // Runs after the buttons exist, because it also sets their visibility; with mPage at 1 the
    // back button starts hidden.
    showPage();

    // Registration comes first: changeZOrderMiniGame ignores a window that is not in the manager's
    // list.
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
}

void BAUCUAPopupGuide::next()
{
    // The hidden button already prevents this by touch, but next() is public and must not move
    // past the last page.
    if (mPage >= kPages) return;
    ++mPage;
    showPage();
}

void BAUCUAPopupGuide::back()
{
    if (mPage <= 1) return;
    --mPage;
    showPage();
}

void BAUCUAPopupGuide::showPage()
{
    for (int page = 1; page <= kPages; ++page)
        if (eng::Node* node = getPageNode(page)) node->setVisible(page == mPage);
    // Page 1 shows only next, page 2 shows both buttons and page 3 only back.
    if (mNext) mNext->setVisible(mPage < kPages);
    if (mBack) mBack->setVisible(mPage > 1);
}

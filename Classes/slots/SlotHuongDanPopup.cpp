/*
 * Shows what each symbol of a slot pays. init builds the frame and the two arrows, then initTab
 * chooses a layout by the number of symbols in the game's table entry and fills the pages through
 * createItem. After that openTab alone decides which page is visible, and the arrows call it with
 * the current page plus or minus one.
 */
#include "Classes/slots/SlotHuongDanPopup.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/slots/GMSlotConstants.h"
#include "Classes/slots/SlotDialogFrame.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

#include <string>
#include <vector>

namespace {

// One row per supported game: where its symbol pictures are and how many there are. Symbol ids run
// from 0 to symbols - 1.
struct Paytable
{
    int game;
    const char* sheet;
    const char* frame;  // "#" is the symbol id
    int symbols;
};

// The result points into a static table, so it stays valid; an unknown game gives null, which both
// callers test.
const Paytable* paytableOf(int game)
{
    static const Paytable kTables[] = {
        {61, kKeyLanQuePhuong, "tamgioi_symbol_1_#.png", 7}, {62, kKeyLanQuePhuong, "tamgioi_symbol_2_#.png", 7},
        {63, kKeyLanQuePhuong, "tamgioi_symbol_3_#.png", 11}, {64, kKeyLanQuePhuong, "aladin_item_#.png", 11},
        {65, kKeyLanQuePhuong, "chuadao_item_#.png", 11},     {20, kPathNongTrai, "nongtrai_item#.png", 6},
        {21, kPathThanQuay, "tps_item#.png", 6},
    };
    for (const Paytable& table : kTables)
        if (table.game == game) return &table;
    return nullptr;
}

// Size of the inner background, used again by initTab as the area over which symbols are spread.
constexpr float kW = 1243, kH = 578;

}  // namespace

SlotHuongDanPopup* SlotHuongDanPopup::create(GMBaseScene* scene, int game)
{
    auto* popup = new SlotHuongDanPopup();
    return eng::autoreleaseIfInitialized(popup, popup->init(scene, game));
}

bool SlotHuongDanPopup::init(GMBaseScene* scene, int game)
{
    if (!eng::ui::Layout::init()) return false;
    mGame = game;
    const SlotDialogFrame frame = SlotDialogFrame::build(this, eng::Size(1313, 703), eng::Size(kW, kH),
                                                         eng::Vec2(33.81f, 38.77f), 680.45f);
    // build leaves the window hidden, while this popup is shown as soon as it is made.
    setVisible(true);
    if (!frame.dialog) return false;
    mClose = frame.addTitleAndClose(GMCommon::getInstance()->getStringforKey("slot_txt_huongdan"),
                                    eng::Vec2(1284.4f, 682.09f), [this] { setVisible(false); });
    const float width = frame.dialog->getContentSize().width;
    // Makes an arrow that moves by `step` pages from whatever page is current at the click. It may
    // return null, which openTab allows for.
    auto arrow = [&](const char* name, const eng::Vec2& at, int step) {
        GMButtonFrame* button = GMButtonFrame::create(kKeyRes, name);
        if (!button) return button;
        button->setPressedActionEnabled(true);
        button->setZoomScale(0.05f);
        button->setPosition(at);
        button->setName(name);
        button->addClickEventListener([this, step](eng::Ref*) { openTab(mCurrentPage + step); });
        frame.dialog->addChild(button, 5);
        return button;
    };
    mNext = arrow("tx_btn_next.png", eng::Vec2(width - 53.81f, 355.88f), 1);
    mPrevious = arrow("tx_btn_pre.png", eng::Vec2(53.81f, 355.88f), -1);
    // The pages must exist before openTab runs: with none, it disables both arrows and returns.
    initTab(game);
    openTab(0);
    return true;
}

void SlotHuongDanPopup::initTab(int game)
{
    const Paytable* table = paytableOf(game);
    if (!table) return;
    auto page = [this, table] {
        eng::Node* node = eng::Node::create();
        // A floating slot's single page stands higher and further in than a full-screen theme's.
        node->setPosition(table->symbols == 6 ? eng::Vec2(87, 89) : eng::Vec2(34, 38));
        addChild(node, 2);
        mPages.pushBack(node);
        return node;
    };
    auto put = [&](eng::Node* onPage, int symbol, float x, float y) {
        eng::Node* item = createItem(game, symbol);
        item->setPosition(eng::Vec2(x, y));
        onPage->addChild(item);
    };
    // Four symbols with consecutive ids, 250 apart and centred: x = 246.5, 496.5, 746.5 and 996.5.
    auto row = [&](eng::Node* onPage, int first, float y) {
        for (int j = 0; j < 4; ++j) put(onPage, first + j, kW / 2 + (static_cast<float>(j) - 1.5f) * 250, y);
    };
    // Six symbols form a triangle of one, two and three, from the top down.
    if (table->symbols == 6) {
        eng::Node* only = page();
        const eng::Vec2 at[] = {{580, 410}, {445, 260}, {715, 260}, {310, 110}, {580, 110}, {850, 110}};
        for (int i = 0; i < 6; ++i) put(only, i, at[i].x, at[i].y);
        return;
    }
    // Seven symbols make a row of three at y = 399 (ids 0 to 2) above a row of four at y = 179
    // (ids 3 to 6).
    if (table->symbols == 7) {
        eng::Node* only = page();
        for (int i = 0; i < 3; ++i) put(only, i, kW / 2 + static_cast<float>(i - 1) * 320, kH / 2 + 110);
        row(only, 3, kH / 2 - 110);
        return;
    }
    // The remaining layout is written for eleven symbols: ids 0 to 2 in a column on the first
    // page, 3 to 6 and 7 to 10 in two rows on the second. A table entry with another count would
    // need a branch of its own above.
    eng::Node* first = page();
    for (int i = 0; i < 3; ++i) put(first, i, kW / 4, kH / 2 + 150 - static_cast<float>(i) * 150);
    eng::Node* second = page();
    row(second, 3, kH / 2 + 110);
    row(second, 7, kH / 2 - 110);
}

// Gives back an empty node rather than null when the game or the picture is unknown, so initTab
// can place the result without a check.
eng::Node* SlotHuongDanPopup::createItem(int game, int symbol)
{
    eng::Node* item = eng::Node::create();
    const Paytable* table = paytableOf(game);
    if (!table) return item;
    std::string frameName = table->frame;
    // Needs a "#" in the frame name: without one, find returns npos and replace throws. For game
    // 64 and symbol 3 the name becomes "aladin_item_3.png".
    frameName.replace(frameName.find('#'), 1, std::to_string(symbol));
    eng::Sprite* picture = GMImageManager::getInstance()->sprite(table->sheet, frameName);
    if (!picture) return item;
    picture->setPosition(eng::Vec2(-60, 0));
    item->addChild(picture);

    const std::string prefix = "vostral_slot_" + std::to_string(game) + "_" + std::to_string(symbol) + "x";
    std::vector<std::string> texts;
    // The keys are numbered from 1, as in "vostral_slot_61_0x1", and reading ends at the first
    // empty one. A gap in the numbering therefore hides the texts after it.
    for (int line = 1; line <= kMaxTextLines; ++line) {
        std::string shown = GMCommon::getInstance()->getOptionalStringforKey(prefix + std::to_string(line));
        if (shown.empty()) break;
        texts.push_back(std::move(shown));
    }
    const float n = static_cast<float>(texts.size());
    for (size_t k = 0; k < texts.size(); ++k) {
        eng::Label* label = eng::Label::createWithTTF(texts[k], kFontSystem3Medium, 24);
        if (!label) continue;
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setAlignment(eng::TextHAlignment::LEFT);
        // Centres the block of texts on the picture's height, 30 per line: three texts stand at
        // 30, 0 and -30, two at 15 and -15. n is a float so that the half step survives the
        // division.
        label->setPosition(eng::Vec2(10, ((n - 1) / 2 - static_cast<float>(k)) * 30));
        item->addChild(label);
    }
    return item;
}

void SlotHuongDanPopup::openTab(int n)
{
    if (mPages.empty()) {
        if (mNext) mNext->setEnabled(false);
        if (mPrevious) mPrevious->setEnabled(false);
        return;
    }
    // Both arrows are switched on first, then the ends switch theirs off. With a single page last
    // is 0, both tests below hold and both arrows end up disabled. With two pages, n = 1 leaves
    // only the previous arrow enabled.
    if (mNext) mNext->setEnabled(true);
    if (mPrevious) mPrevious->setEnabled(true);
    const int last = static_cast<int>(mPages.size()) - 1;
    if (n < 1) {
        n = 0;
        if (mPrevious) mPrevious->setEnabled(false);
    }
    if (n >= last) {
        n = last;
        if (mNext) mNext->setEnabled(false);
    }
    mCurrentPage = n;
    for (int i = 0; i <= last; ++i) mPages.at(static_cast<size_t>(i))->setVisible(i == n);
}

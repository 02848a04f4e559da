/*
 * Builds a status line, a scrolling list, a page view and an edit box as children of one node.
 * Each of the three controls reports back through say, which replaces the status text, so only the
 * latest event is visible. The status line is therefore created before the controls.
 */
#include "app/DemoWidgets.h"

#include <string>

#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

namespace {

constexpr char kFont[] = "fonts/Roboto-Medium.ttf";

// A plain coloured box, used for the list rows, the pages and the ground behind the edit box.
eng::ui::Layout* panel(const eng::Size& size, const eng::Color3B& color, uint8_t opacity)
{
    auto* layout = eng::ui::Layout::create();
    layout->setContentSize(size);
    layout->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(color);
    layout->setBackGroundColorOpacity(opacity);
    return layout;
}

// Reads the widget's size at the moment of the call, so the widget must have its size already; a
// later resize does not move the text.
eng::ui::Text* centredText(eng::ui::Widget* on, const std::string& text, float size)
{
    auto* label = eng::ui::Text::create(text, kFont, size);
    label->setPosition(eng::Vec2(on->getContentSize().width / 2, on->getContentSize().height / 2));
    on->addChild(label);
    return label;
}

}  // namespace

DemoWidgets* DemoWidgets::create()
{
    auto* node = new DemoWidgets();
    return eng::autoreleaseIfInitialized(node, node->init());
}

bool DemoWidgets::init()
{
    if (!Node::init()) return false;
    // Must exist before the controls are added, because say uses mStatus without a null check.
    mStatus = eng::ui::Text::create("Kéo danh sách, lật trang hoặc gõ tên", kFont, 22);
    // Anchored at the left edge, so texts of different length all begin at x = 40.
    mStatus->setAnchorPoint(eng::Vec2(0, 0.5f));
    mStatus->setPosition(eng::Vec2(40, 600));
    addChild(mStatus);
    addList();
    addPages();
    addEditBox();
    return true;
}

void DemoWidgets::say(const std::string& text) { mStatus->setString(text); }

void DemoWidgets::addList()
{
    auto* list = eng::ui::ListView::create();
    list->setContentSize(eng::Size(260, 340));
    list->setPosition(eng::Vec2(40, 200));
    list->setItemsMargin(6);
    list->setBounceEnabled(true);
    list->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    list->setBackGroundColor(eng::Color3B(20, 30, 50));
    list->setBackGroundColorOpacity(180);
    // Twenty rows of 56 with 19 gaps of 6 make 1234, far more than the list's height of 340, so
    // there is something to scroll.
    for (int i = 1; i <= 20; ++i) {
        eng::ui::Layout* row = panel(eng::Size(260, 56), i % 2 ? eng::Color3B(60, 90, 140) : eng::Color3B(70, 110, 160), 230);
        row->setTouchEnabled(true);
        centredText(row, "Dòng " + std::to_string(i), 24);
        // The row number is captured by value, so each row reports its own; this stays valid
        // because the list is a child of this node.
        row->addClickEventListener([this, i](eng::Ref*) { say("Đã chọn dòng " + std::to_string(i)); });
        list->pushBackCustomItem(row);
    }
    addChild(list);
}

void DemoWidgets::addPages()
{
    auto* pages = eng::ui::PageView::create();
    pages->setContentSize(eng::Size(260, 340));
    pages->setPosition(eng::Vec2(1034, 200));
    const eng::Color3B colours[] = {{150, 60, 60}, {60, 130, 70}, {70, 70, 150}};
    for (int i = 0; i < 3; ++i) {
        eng::ui::Layout* page = panel(eng::Size(260, 340), colours[i], 220);
        pages->addPage(page);
        centredText(page, "Trang " + std::to_string(i + 1), 34);
    }
    // The handler does not look at the event type and reads the page from the view itself.
    pages->addEventListener([this, pages](eng::Ref*, eng::ui::PageView::EventType) {
        // The index counts from 0 and the labels from 1, so index 0 is reported as page 1.
        say("Đang ở trang " + std::to_string(pages->getCurrentPageIndex() + 1));
    });
    addChild(pages);
}

void DemoWidgets::addEditBox()
{
    // The edit box gets no background picture of its own, so this panel of the same size and
    // position serves as its ground.
    eng::ui::Layout* back = panel(eng::Size(320, 50), eng::Color3B(250, 250, 250), 235);
    back->setPosition(eng::Vec2(40, 640));
    addChild(back);
    auto* box = eng::ui::EditBox::create(eng::Size(320, 50), nullptr);
    // Puts the box's lower left corner at its position, to cover the panel exactly.
    box->setAnchorPoint(eng::Vec2::ZERO);
    box->setPosition(eng::Vec2(40, 640));
    box->setFont(kFont, 24);
    box->setFontColor(eng::Color3B(20, 20, 20));
    box->setPlaceHolder("Nhập tên của bạn");
    box->setPlaceholderFontColor(eng::Color3B(127, 127, 127));
    box->setMaxLength(16);
    box->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
    // Sends the box's events to this node, where editBoxReturn picks them up.
    box->setDelegate(this);
    addChild(box);
}

// An empty text gets a reminder and anything else a greeting: typing An shows "Xin chào, An!".
void DemoWidgets::editBoxReturn(eng::ui::EditBox* editBox)
{
    say(editBox->getText().empty() ? "Bạn chưa nhập tên" : "Xin chào, " + editBox->getText() + "!");
}

/*
 * Keeps five tab buttons whose texts and page values slide along a list of pages counted from 0. A
 * click or loadPageIndex stores the new page and asks the owner for it; refreshPageIndex then
 * rewrites texts, values and touchability around that page. A click does not renumber by itself,
 * so the owner calls refreshPageIndex once it knows the last page. setMaxPage has to come before
 * that, since maxPage caps the numbering.
 */
#include "Classes/ui/GMPageButtonGroup.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMTabButton.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr const char* kTexts[GMPageButtonGroup::kButtonCount] = {"<<", "1", "2", "3", ">>"};
constexpr float kSpacing = 50.0f;

eng::Label* labelOf(GMTabButton* button)
{
    // Null when the button has no label under this tag, which the users of this function test for.
    return dynamic_cast<eng::Label*>(button->getChildByTag(GMPageButtonGroup::kTagLabel));
}

void centreLabel(GMTabButton* button)
{
    if (eng::Label* label = labelOf(button)) {
        const eng::Size size = button->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
    }
}

}  // namespace

GMPageButtonGroup::~GMPageButtonGroup() = default;

GMPageButtonGroup* GMPageButtonGroup::create()
{
    auto* group = new GMPageButtonGroup();
    return eng::autoreleaseIfInitialized(group, group->init());
}

bool GMPageButtonGroup::init()
{
    if (!eng::Node::init()) return false;
    currentPage = 0;
    numberItemOfPage = 20;
    callBackPage = nullptr;
    for (int i = 0; i < kButtonCount; ++i) {
        GMTabButton* button = GMTabButton::create();
        if (!button) return false;
        button->setCascadeOpacityEnabled(true);
        // Gives x = -100, -50, 0, 50 and 100, so the row is centred on the node's origin.
        button->setPosition(kSpacing * i - 100, 0);
        button->addClickEventListener([this, button](eng::Ref*) { onClickPageTab(button); });
        button->setIndex(i);
        button->setSpriteOpen(kKeySysDialog, "sys_page_2.png");
        button->setSpriteClose(kKeySysDialog, "sys_page_1.png");
        button->Close();
        addChild(button);
        mButtons.pushBack(button);
        if (eng::Label* label = eng::Label::createWithTTF(kTexts[i], kFontSystem3Bold, 24)) {
            button->addChild(label, 1, kTagLabel);
            centreLabel(button);
        }
    }
    // Button 1 stands for page 0, the starting page. The buttons' page values are not set here;
    // refreshPageIndex assigns them.
    mButtons.at(1)->Open();
    return true;
}

void GMPageButtonGroup::setTypeUI(int style)
{
    const char* open = nullptr;
    const char* closed = nullptr;
    if (style == 1) {
        open = "sys_page_2.png";
        closed = "sys_page_1.png";
    } else if (style == 2) {
        open = "sys_page_4.png";
        closed = "sys_page_3.png";
    } else {
        return;
    }
    for (GMTabButton* button : mButtons) {
        button->setSpriteOpen(kKeySysDialog, open);
        button->setSpriteClose(kKeySysDialog, closed);
        // The state is applied again after the pictures are swapped, so an open button stays open
        // and a closed one closed.
        if (button->getIsClose()) button->Close();
        else button->Open();
        centreLabel(button);
    }
}

void GMPageButtonGroup::refreshPageIndex(int lastPage)
{
    // With maxPage still at 0, a lastPage of 9 would be cut to 0 and the pager would offer a
    // single page.
    const int last = std::min(lastPage, maxPage);
    const int c = currentPage;
    std::array<std::string, kButtonCount> texts;
    std::array<int, kButtonCount> values;
    for (int i = 0; i < kButtonCount; ++i) {
        // The present texts and values are the fallback: when the current page lies beyond the
        // last one, no branch below matches and the buttons keep their numbers.
        texts[i] = labelOf(mButtons.at(i)) ? labelOf(mButtons.at(i))->getString() : std::string(kTexts[i]);
        values[i] = mButtons.at(i)->getGMValue();
    }
    auto number = [](int n) { return GMCommon::intToStr(n); };
    if (c == 0) {
        texts = {"<<", "1", "2", "3", ">>"};
        // An arrow that would lead to the page already shown gets -1. That disables it below and
        // keeps loadPageIndex from marking it open.
        values = {-1, 0, 1, 2, last == 0 ? -1 : last};
    } else if (c > 0 && c < last && last == 2) {
        texts = {"<<", "1", "2", "3", ">>"};
        values = {0, 0, 1, 2, 2};
    } else if (c > 0 && c < last) {
        // The texts count from 1 and the values from 0. With page 4 of a list ending at 9, the
        // buttons read 4, 5, 6 and hold 3, 4, 5, while the arrows hold 0 and 9.
        texts = {"<<", number(c), number(c + 1), number(c + 2), ">>"};
        values = {0, c - 1, c, c + 1, last};
    } else if (c > 0 && c == last) {
        // The last page sits in the middle: for 9 the texts are 8, 9, 10 and the 10 is dimmed. The
        // floor of 3 keeps the first number from falling below 2, so a last page of 2 shows 2, 3,
        // 4 with 3 open and 4 dimmed.
        const int d = std::max(last, 3);
        texts = {"<<", number(d - 1), number(d), number(d + 1), ">>"};
        values = {0, d - 2, d - 1, d, -1};
    }

    for (int i = 0; i < kButtonCount; ++i) {
        GMTabButton* button = mButtons.at(i);
        button->setGMValue(values[i]);
        eng::Label* label = labelOf(button);
        if (label) label->setString(texts[i]);
        // Opens the matching number but closes none; the closing is done by onClickPageTab or
        // loadPageIndex.
        if (i >= 1 && i <= 3 && values[i] == currentPage) button->Open();
        const bool leadsSomewhere = values[i] >= 0 && values[i] <= last;
        button->setTouchEnabled(leadsSomewhere);
        if (label) label->setOpacity(leadsSomewhere ? 255 : 150);
    }
}

void GMPageButtonGroup::onClickPageTab(GMTabButton* button)
{
    if (!button || button->IsOpen()) return;
    // The clicked button is not opened here, because after renumbering its page may sit on another
    // button, as when ">>" is used.
    for (GMTabButton* other : mButtons)
        if (other != button) other->Close();
    currentPage = button->getGMValue();
    if (callBackPage) callBackPage(currentPage, numberItemOfPage);
}

void GMPageButtonGroup::loadPageIndex(int page)
{
    currentPage = page;
    // Has to precede the loop, which compares the values that this call assigns.
    refreshPageIndex(maxPage);
    for (GMTabButton* button : mButtons) {
        if (button->getGMValue() == currentPage) button->Open();
        else button->Close();
    }
    if (callBackPage) callBackPage(currentPage, numberItemOfPage);
}

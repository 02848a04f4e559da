/*
 * Lets the player toggle paylines and reports the outcome. The opacity of a line button is the
 * sole record of its selection: show and setLinesSelected write it, selection and
 * callbackLineSelected read it back. A tap or a pick button becomes a vector of flags in button
 * order, is painted by show, then is turned into line data through the button tags and handed to
 * the callback. The line buttons come from setLines, after init, so the pick buttons have nothing
 * to act on until then.
 */
#include "Classes/slots/SlotChonDongPopup.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/slots/SlotDialogFrame.h"
#include "Classes/slots/SlotSceneRules.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"


SlotChonDongPopup* SlotChonDongPopup::create()
{
    auto* popup = new SlotChonDongPopup();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

SlotChonDongPopup* SlotChonDongPopup::createFloating()
{
    auto* popup = new SlotChonDongPopup();
    // Takes effect in setLines, where a floating popup accepts 20 lines only and places the
    // buttons 10 units higher (575 instead of 565).
    popup->mFloating = true;
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

bool SlotChonDongPopup::init()
{
    if (!eng::ui::Layout::init()) return false;
    const SlotDialogFrame frame = SlotDialogFrame::build(this, eng::Size(1050, 703), eng::Size(997, 600),
                                                         eng::Vec2(25.42f, 22.65f));
    mPanel = frame.dialog;
    mInner = frame.inner;
    // Failing here lets setLines use mPanel without a null check of its own.
    if (!mPanel || !mInner) return false;
    mClose = frame.addTitleAndClose(GMCommon::getInstance()->getStringforKey("slot_txt_chondong"),
                                    eng::Vec2(1031.11f, 672.94f), [this] { setVisible(false); });

    const char* frames[] = {"tamgioi_cdong_chan.png", "tamgioi_cdong_le.png", "tamgioi_cdong_all.png",
                            "tamgioi_cdong_bochon.png"};
    const float offsets[] = {-273, -91, 91, 273};
    const SlotSceneRules::Pick picks[] = {SlotSceneRules::Pick::Even, SlotSceneRules::Pick::Odd,
                                          SlotSceneRules::Pick::All, SlotSceneRules::Pick::None};
    // The offsets lie evenly around the middle, 182 apart. A button that can't be created is
    // skipped and its slot in mPicks stays null.
    for (int i = 0; i < 4; ++i) {
        GMButtonFrame* button = GMButtonFrame::create(kKeyLanQuePhuong, frames[i]);
        if (!button) continue;
        button->setPressedActionEnabled(true);
        button->setZoomScale(0.05f);
        button->setPosition(eng::Vec2(mInner->getContentSize().width / 2 + offsets[i], 45));
        // Copied into a local so that the listener captures this button's value; the array is gone
        // when the click comes.
        const SlotSceneRules::Pick pick = picks[i];
        button->addClickEventListener([this, pick](eng::Ref*) {
            // The number of lines is read at click time, because the line buttons don't exist yet
            // when this listener is made. show only repaints, so the report has to follow as a
            // separate call.
            show(SlotSceneRules::pick(pick, mLineButtons.size()));
            callbackLineSelected();
        });
        mInner->addChild(button);
        mPicks[i] = button;
    }
    return true;
}

// Looks the line up in mLines, so setLines must have stored the table first. An id that isn't
// there still gives a numbered button, only without dots.
GMButtonFrame* SlotChonDongPopup::createItemByID(int id)
{
    GMButtonFrame* button = GMButtonFrame::create(kKeyLanQuePhuong, "tamgioi_cdong_box.png", kKeyLanQuePhuong,
                                                  "tamgioi_cdong_box.png");
    if (!button) return nullptr;
    button->setCascadeOpacityEnabled(true);
    const float height = button->getContentSize().height;
    if (eng::Label* number = eng::Label::createWithTTF(std::to_string(id + 1), kFontSystem3Bold, 20)) {
        number->setPosition(eng::Vec2(-14, height / 2));
        button->addChild(number);
    }
    for (const SlotLineData& line : mLines) {
        if (line.id != id) continue;
        // The dots assume five columns; a line of another length gets none. Each dot sits in the
        // middle of its cell: column 2, row 0 gives x = 2.5 * 20.4 + 4 = 55 and y = 0.5 * 19.33 +
        // 4 = 13.665.
        if (line.rows.size() == 5) {
            for (int c = 0; c < 5; ++c) {
                eng::Sprite* dot = GMImageManager::getInstance()->sprite(kKeyLanQuePhuong, "tamgioi_cdong_box0.png");
                if (!dot) continue;
                dot->setPosition(eng::Vec2((static_cast<float>(c) + 0.5f) * 20.4f + 4,
                                           (static_cast<float>(line.rows[static_cast<size_t>(c)]) + 0.5f) * 19.33f + 4));
                button->addChild(dot);
            }
        }
        break;
    }
    return button;
}

void SlotChonDongPopup::setLines(const std::vector<SlotLineData>& all, const std::vector<SlotLineData>& selected)
{
    // Once buttons exist a further call changes nothing, not even the selection; setLinesSelected
    // is the way to change that later.
    if (!mLineButtons.empty()) return;
    // Stored before the loop, since createItemByID reads the rows from it.
    mLines = all;
    if (all.size() != 20 && (mFloating || all.size() != 25)) return;
    const float half = mPanel->getContentSize().width / 2;
    for (const SlotLineData& line : all) {
        GMButtonFrame* button = createItemByID(line.id);
        if (!button) continue;
        // Column and row come from the id, not from the position in the table. With 20 lines there
        // are four columns: id 6 is column 2, row 1, so x = half + 91 and y = 565 - 101 = 464.
        // With 25 there are five: id 7 is column 2, row 1, so x = half.
        const float x = all.size() == 20 ? half + (static_cast<float>(line.id % 4) - 1.5f) * 182
                                         : half + static_cast<float>(line.id % 5) * 170 - 340;
        const float y = (mFloating ? 575 : 565) - static_cast<float>(all.size() == 20 ? line.id / 4 : line.id / 5) * 101;
        button->setPosition(eng::Vec2(x, y));
        // The tag is what ties a button back to its line when the selection is reported.
        button->setTag(line.id);
        mPanel->addChild(button);
        mLineButtons.pushBack(button);
        button->addTouchEventListener([this, button](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            onClickButtonLine(button, static_cast<int>(type));
        });
        button->setOpacity(kOff);
        for (const SlotLineData& chosen : selected)
            if (chosen.id == line.id) button->setOpacity(kOn);
    }
}

std::vector<bool> SlotChonDongPopup::selection() const
{
    // The limit of 200 lies between kOff (70) and kOn (255); a change to either constant must keep
    // it between them, here and in callbackLineSelected.
    std::vector<bool> selected;
    for (GMButtonFrame* button : mLineButtons) selected.push_back(button->getOpacity() > 200);
    return selected;
}

void SlotChonDongPopup::show(const std::vector<bool>& selected)
{
    // Stops at the shorter of the two lists, so buttons without a flag keep their state.
    for (size_t i = 0; i < mLineButtons.size() && i < selected.size(); ++i)
        mLineButtons.at(i)->setOpacity(selected[i] ? kOn : kOff);
}

// Only a finished touch toggles the line. The button grows while pressed and goes back to its
// normal size on a move, a cancel or the end.
void SlotChonDongPopup::onClickButtonLine(GMButtonFrame* button, int type)
{
    using Type = eng::ui::Widget::TouchEventType;
    switch (static_cast<Type>(type)) {
    case Type::BEGAN: button->setScale(1.05f); return;
    case Type::MOVED:
    case Type::CANCELED: button->setScale(1.0f); return;
    case Type::ENDED: break;
    }
    button->setScale(1.0f);
    size_t index = 0;
    while (index < mLineButtons.size() && mLineButtons.at(index) != button) ++index;
    // The last selected line stays selected: it is reported again.
    show(SlotSceneRules::toggle(selection(), index));
    callbackLineSelected();
}

bool SlotChonDongPopup::callbackLineSelected()
{
    std::vector<SlotLineData> chosen;
    // Walks the buttons rather than the table, which fixes the order of the report. The inner
    // break takes one line per button even if an id occurs twice in the table.
    for (GMButtonFrame* button : mLineButtons) {
        if (button->getOpacity() <= 200) continue;
        for (const SlotLineData& line : mLines)
            if (line.id == button->getTag()) {
                chosen.push_back(line);
                break;
            }
    }
    // Called for an empty choice as well; the return value tells the two cases apart.
    if (mCallbackSelected) mCallbackSelected(chosen);
    return !chosen.empty();
}

void SlotChonDongPopup::setLinesSelected(const std::vector<SlotLineData>& lines)
{
    // Everything is switched off first, so lines missing from the argument end up unselected. An
    // id without a button lights nothing but is still part of the report.
    for (GMButtonFrame* button : mLineButtons) button->setOpacity(kOff);
    for (const SlotLineData& line : lines)
        for (GMButtonFrame* button : mLineButtons)
            if (button->getTag() == line.id) {
                button->setOpacity(kOn);
                break;
            }
    if (mCallbackSelected) mCallbackSelected(lines);
}

/*
 * Shows a scrolling column of button rows over a stretched picture and reports the chosen entry
 * through a call-back. The owner creates the box, sets the fonts, row pictures, default entry and
 * call-back, and then calls pushback, which builds the rows from the settings in force at that
 * moment. A released row leads to onRowChosen, which hides the box and compares the entry's id
 * with DataCurrent to decide whether the owner is told. Later changes to the item settings do not
 * reach rows already built.
 */
#include "Classes/ui/GMMenuSelect.h"

#include "Classes/ui/GMButtonFrame.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

namespace {

// Room around the list inside the box's picture.
constexpr float kPadWidth = 20.0f;
constexpr float kPadHeight = 24.0f;

}  // namespace

GMMenuSelect* GMMenuSelect::create(const std::string& sheetKey, const std::string& frameName, float listWidth,
                                   float rowHeight, int visibleRows)
{
    auto* box = new GMMenuSelect();
    return eng::autoreleaseIfInitialized(box, box->init(sheetKey, frameName, listWidth, rowHeight, visibleRows));
}

bool GMMenuSelect::init(const std::string& sheetKey, const std::string& frameName, float listWidth, float rowHeight,
                        int visibleRows)
{
    if (!GMImageViewFrame::init()) return false;
    // The call-back is cleared here, so the owner has to set it after create.
    CallBackOnSelect = nullptr;
    mListWidth = listWidth;
    mRowHeight = rowHeight;
    mVisibleRows = visibleRows;
    loadFrameTexture(sheetKey, frameName);
    setScale9Enabled(true);
    setContentSize(eng::Size(listWidth + kPadWidth, rowHeight * visibleRows + kPadHeight));

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        // The bounding box is in the parent's coordinates, so the touch is converted to that space
        // first. Inside the box the touch is claimed and swallowed, which keeps it from what lies
        // below; a hidden or detached box lets it pass.
        if (!isVisible() || !getParent()) return false;
        const eng::Vec2 location = getParent()->convertToNodeSpace(touch->getLocation());
        if (getBoundingBox().containsPoint(location)) return true;
        // A touch elsewhere closes the box and still reaches what lies below.
        setVisible(false);
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    mList = eng::ui::ListView::create();
    if (!mList) return false;
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setContentSize(eng::Size(listWidth, rowHeight * visibleRows));
    // Half of kPadWidth and kPadHeight, which splits the spare room evenly between opposite sides.
    mList->setPosition(10, 12);
    mList->setBounceEnabled(true);
    mList->setScrollBarEnabled(false);
    addChild(mList.get());
    return true;
}

void GMMenuSelect::setDataDefault(const GMMenuSelectData& entry)
{
    DataDefault = entry;
    DataCurrent = entry;
}

void GMMenuSelect::pushback(const std::vector<GMMenuSelectData>& entries, bool selectDefault)
{
    if (entries.empty()) return;
    const int n = static_cast<int>(entries.size());
    // mVisibleRows is lowered here and not raised again. A box made for 5 rows of height 40 that
    // gets 3 entries becomes 3 * 40 + 24 = 144 high, and a later call with 10 entries keeps that
    // height and scrolls.
    if (n < mVisibleRows) {
        mVisibleRows = n;
        setContentSize(eng::Size(mListWidth + kPadWidth, n * mRowHeight + kPadHeight));
        mList->setContentSize(eng::Size(mListWidth, n * mRowHeight));
    }
    mList->removeAllItems();
    for (int k = 0; k < n; ++k) {
        const GMMenuSelectData& entry = entries[k];
        GMButtonFrame* row = GMButtonFrame::create(KeyItems, PathItems, KeyItems, PathItems);
        if (!row) continue;
        row->setScale9Enabled(true);
        row->setContentSize(eng::Size(mListWidth, mRowHeight));
        row->setOpacity(k % 2 == 0 ? 150 : 200);
        if (eng::Label* label = eng::Label::createWithTTF(entry.title, FontNameItems, FontSizeItems)) {
            label->setAnchorPoint(eng::Vec2(0, 0.5f));
            label->setPosition(18, mRowHeight / 2);
            label->setTextColor(FontColorItems);
            row->addChild(label);
        }
        mList->pushBackCustomItem(row);
        // The entry is captured by value, because the caller's vector may be gone by the time the
        // row is touched.
        row->addTouchEventListener([this, entry](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) onRowChosen(entry);
        });
    }
    // Runs after the rows are in place and reports the default even if it was already current. The
    // default is not looked up among the entries, so it has to come from setDataDefault.
    if (CallBackOnSelect && selectDefault) {
        DataCurrent = DataDefault;
        CallBackOnSelect(DataDefault);
    }
}

void GMMenuSelect::onRowChosen(const GMMenuSelectData& entry)
{
    // The owner may refill or remove the box from its call-back.
    eng::RefPtr<GMMenuSelect> keep(this);
    setVisible(false);
    // Choosing the current entry again just closes the box. Ids alone are compared, so entries
    // that share an id count as the same choice.
    if (entry.id == DataCurrent.id) return;
    // Stored before the call-back, so an owner that asks for getDataCurrent there gets the new
    // entry.
    DataCurrent = entry;
    if (CallBackOnSelect) CallBackOnSelect(entry);
}

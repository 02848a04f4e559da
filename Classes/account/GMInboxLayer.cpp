/*
 * Turns a list of records into an accordion. Each record yields a bar and a text item, and
 * mTitles, mContents and mOpen share the record's index, so the three must stay in step. Only bars
 * enter the list at first; a touch on a bar goes through onInboxTitleTouched, which folds the
 * others and lets setOpen insert or remove the text item. After an opening, a delayed scroll
 * brings the bar to the top.
 */
#include "Classes/account/GMInboxLayer.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/text/Label.h"

namespace {

constexpr float kWidth = 940;
constexpr int kTagScroll = 0x1B0C5;

}  // namespace

GMInboxLayer::~GMInboxLayer() = default;

GMInboxLayer* GMInboxLayer::create(const std::vector<GM_INBOX_DATA>& records)
{
    auto* list = new GMInboxLayer();
    return eng::autoreleaseIfInitialized(list, list->init(records));
}

bool GMInboxLayer::init(const std::vector<GM_INBOX_DATA>& records)
{
    if (!GMCulledListView::init()) return false;
    setDirection(Direction::VERTICAL);
    setBounceEnabled(true);
    setContentSize(eng::Size(kWidth, 492));
    setPosition(eng::Vec2(236, 53));
    mRecords = records;
    for (const GM_INBOX_DATA& record : mRecords) {
        pushBackCustomItem(createTitle(record.title));
        // The returned item isn't pushed into the list: it waits in mContents until its bar is
        // opened.
        createContent(record.content);
    }
    mOpen.assign(mRecords.size(), false);
    return true;
}

GMImageViewFrame* GMInboxLayer::createTitle(const std::string& text)
{
    GMImageViewFrame* bar = GMImageViewFrame::create(kKeySysDialog, "sys_item_big.png");
    const float middle = bar->getContentSize().height / 2;
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Medium, 28);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(40, middle);
    bar->addChild(label);
    GMImageViewFrame* icon = GMImageViewFrame::create(kKeySysDialog, "sys_icon_open.png");
    icon->setPosition(eng::Vec2(910, middle));
    bar->addChild(icon, 1, kTagIcon);
    bar->setTouchEnabled(true);
    bar->addTouchEventListener([this, bar](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) onInboxTitleTouched(bar);
    });
    mTitles.pushBack(bar);
    return bar;
}

// The label's width is set before its height is read, since wrapping decides the height. A text
// 100 high gives an item 140 high with the label centred at 70, which leaves 20 above and below;
// across, 40 + 860 leaves 40 on the right.
GMButtonFrame* GMInboxLayer::createContent(const std::string& text)
{
    GMButtonFrame* item = GMButtonFrame::create(kKeyChat, "chat_inbox_content.png", kKeyChat, "chat_inbox_content.png");
    item->setScale9Enabled(true);
    item->ignoreContentAdaptWithSize(false);
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Medium, 26);
    label->setWidth(kTextWidth);
    label->setAlignment(eng::TextHAlignment::LEFT);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    const float height = label->getContentSize().height + 40;
    item->setContentSize(eng::Size(kWidth, height));
    label->setPosition(40, height / 2);
    item->addChild(label);
    mContents.pushBack(item);
    return item;
}

// `index` counts records, while list positions shift with an unfolded text, so the bar's position
// is looked up anew. Call it with `open` true only for a folded entry, as the text item is
// inserted unconditionally.
void GMInboxLayer::setOpen(int index, bool open)
{
    GMImageViewFrame* bar = mTitles.at(index);
    mOpen[index] = open;
    bar->loadFrameTexture(kKeySysDialog, open ? "sys_item_big2.png" : "sys_item_big.png");
    if (auto* icon = dynamic_cast<GMImageViewFrame*>(bar->getChildByTag(kTagIcon)))
        icon->loadFrameTexture(kKeySysDialog, open ? "sys_icon_close.png" : "sys_icon_open.png");
    GMButtonFrame* content = mContents.at(index);
    if (open) {
        insertCustomItem(content, getIndex(bar) + 1);
    } else if (const long at = getIndex(content); at >= 0) {
        removeItem(at);
    }
}

void GMInboxLayer::onInboxTitleTouched(GMImageViewFrame* bar)
{
    const long found = mTitles.getIndex(bar);
    if (found < 0) return;
    const int index = static_cast<int>(found);
    // Folding the others first keeps one text open at a time. With entry 0 open, bar 2 sits at
    // position 3; once text 0 is removed it is at 2, and its own text goes in at 3.
    for (int i = 0; i < static_cast<int>(mTitles.size()); ++i)
        if (i != index && mOpen[i]) setOpen(i, false);
    if (!mOpen[index]) {
        setOpen(index, true);
        cbInsertSuccess(bar);
    } else {
        setOpen(index, false);
        requestDoLayout();
    }
}

void GMInboxLayer::cbInsertSuccess(GMImageViewFrame* bar)
{
    // A scroll still waiting from an earlier touch is dropped, so only the latest opened bar is
    // scrolled to.
    stopActionByTag(kTagScroll);
    eng::RefPtr<GMImageViewFrame> held(bar);
    eng::Action* scroll = eng::Sequence::create(eng::DelayTime::create(0.15f), eng::CallFunc::create([this, held] {
        // The position is looked up when the delay ends, as the list may have changed by then;
        // `held` keeps the bar alive until that moment.
        const long at = getIndex(held.get());
        if (at >= 0) scrollToItem(at, eng::Vec2(0, 1), eng::Vec2(0, 1), 0.5f);
    }));
    scroll->setTag(kTagScroll);
    runAction(scroll);
}

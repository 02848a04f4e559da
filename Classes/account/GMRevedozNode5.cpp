/*
 * Draws the order history as rows built from a list that setGMData replaces as a whole. Each row's
 * touch handler carries a copy of its record and branches on the status: 0 asks for confirmation
 * and then sends a cancel request, 1 opens the details, and other values do nothing. Sending the
 * request changes neither the records nor the rows here; they stay until setGMData is called
 * again.
 */
#include "Classes/account/GMRevedozNode5.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

namespace {

std::string cash(const std::string& key) { return GMCommon::getInstance()->getRevedozForKey(key); }

constexpr float kRowWidth = 1223;
constexpr float kRowHeight = 70;

// anchorX chooses which edge of the text sits at x: 0 the left edge, for texts, and 1 the right
// edge, so that amounts of different length end in one line. A width of 0 sets no line limit.
eng::Label* cell(eng::Node* row, const std::string& text, float x, float anchorX, float width = 0)
{
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Medium, 20);
    label->setAnchorPoint(eng::Vec2(anchorX, 0.5f));
    label->setPosition(x, kRowHeight / 2);
    if (width > 0) label->setMaxLineWidth(width);
    row->addChild(label);
    return label;
}

// x is the icon's centre. The callers put it about 30 to the right of where the amount ends, for
// example 775 after 744.85.
void moneyIcon(eng::Node* row, float x)
{
    eng::Sprite* icon = GMDialogParts::sprite(kKeyGameData, "data_money1.png");
    icon->setScale(0.65f);
    icon->setPosition(x, kRowHeight / 2);
    row->addChild(icon);
}

}  // namespace

// Text keys are numbered one above the status, so status 0 takes revedoz_status_1. Statuses 2 and
// 3 share an icon and differ in their text alone. An unknown status gives two nulls, which
// createItem turns into an empty text and no icon.
GMRevedozNode5::StatusLook GMRevedozNode5::statusLook(int status)
{
    switch (status) {
    case 0: return {"revedoz_status_1", "d_ls_status1.png"};
    case 1: return {"revedoz_status_2", "d_ls_status3.png"};
    case 2: return {"revedoz_status_3", "d_ls_status4.png"};
    case 3: return {"revedoz_status_4", "d_ls_status4.png"};
    default: return {nullptr, nullptr};
    }
}

GMRevedozNode5* GMRevedozNode5::create()
{
    auto* page = new GMRevedozNode5();
    return eng::autoreleaseIfInitialized(page, page->init());
}

bool GMRevedozNode5::init()
{
    if (!GMKkaklotBaseNode::init()) return false;
    // The children are placed relative to this offset: the list at (10, 10) lands at (43.81,
    // 38.77) in the parent.
    setPosition(eng::Vec2(33.81f, 28.77f));
    mRows = eng::ui::ListView::create();
    // setGMData uses mRows without a test, so init() has to fail here.
    if (!mRows) return false;
    mRows->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mRows->setContentSize(eng::Size(kRowWidth, 457));
    mRows->setPosition(eng::Vec2(10, 10));
    mRows->setBounceEnabled(true);
    addChild(mRows);

    GMImageViewFrame* strip = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png");
    if (!strip) return false;
    strip->setScale9Enabled(true);
    strip->ignoreContentAdaptWithSize(false);
    strip->setContentSize(eng::Size(kRowWidth, 58));
    strip->setAnchorPoint(eng::Vec2(0, 0.5f));
    strip->setPosition(eng::Vec2(10, 496));
    addChild(strip);
    const float xs[6] = {14.69f, 146.15f, 383.31f, 783.59f, 986.04f, 1199.69f};
    for (int i = 0; i < 6; ++i) {
        eng::Label* caption = GMDialogParts::label(cash("revedoz_title_" + std::to_string(i + 1)), kFontSystem3Medium, 20);
        caption->setTextColor(eng::Color4B(kColorTextPopupTitle.r, kColorTextPopupTitle.g, kColorTextPopupTitle.b, 255));
        // The first three captions start at their x like the texts below them. The last three end
        // at theirs, just past the icons centred at 775, 977.96 and 1195.77.
        caption->setAnchorPoint(eng::Vec2(i < 3 ? 0 : 1, 0.5f));
        caption->setPosition(xs[i], 29);
        strip->addChild(caption);
    }
    return true;
}

void GMRevedozNode5::setGMData(std::vector<RevedozValueInbox2> records)
{
    // An empty list clears the rows too: orders no longer listed must not stay cancellable.
    mItems = std::move(records);
    // Old rows go before new ones are added, and their touch handlers with the copied records go
    // with them.
    mRows->removeAllItems();
    // A row that cannot be made is skipped while its record stays in mItems, so row indexes need
    // not match record indexes.
    for (const RevedozValueInbox2& record : mItems)
        if (eng::ui::Widget* row = createItem(record)) mRows->pushBackCustomItem(row);
}

eng::ui::Widget* GMRevedozNode5::createItem(const RevedozValueInbox2& record)
{
    GMImageViewFrame* row = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    if (!row) return nullptr;
    row->setScale9Enabled(true);
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(eng::Size(kRowWidth, kRowHeight));
    eng::Sprite* line = GMDialogParts::sprite(kKeySysDialog, "sys_line5.png");
    line->setPosition(kRowWidth / 2, 0);
    // Stretches the line to 1223 by 2 whatever the image's size: a width of 100 gives a scale of
    // 12.23. The tests avoid a division by zero when the image has no size.
    if (line->getContentSize().width > 0) line->setScaleX(kRowWidth / line->getContentSize().width);
    if (line->getContentSize().height > 0) line->setScaleY(2 / line->getContentSize().height);
    line->setOpacity(100);
    row->addChild(line);

    cell(row, record.orderId, 14.69f, 0, 178.47f);
    cell(row, record.text2, 146.15f, 0, 221.36f);
    cell(row, record.text3, 383.31f, 0, 243.49f);
    cell(row, GMCommon::convertSmartMoney(record.amount1), 744.85f, 1);
    moneyIcon(row, 775.0f);
    cell(row, GMCommon::convertMoney(record.amount2), 945.92f, 1);
    moneyIcon(row, 977.96f);
    const StatusLook look = statusLook(record.status);
    cell(row, look.textKey ? cash(look.textKey) : "", 1162.33f, 1);
    if (look.icon) {
        eng::Sprite* icon = GMDialogParts::sprite(kKeyGameData, look.icon);
        icon->setName(kStatusIconName);
        icon->setPosition(1195.77f, kRowHeight / 2);
        row->addChild(icon);
    }
    row->setTouchEnabled(true);
    // The whole row is the button, and only the end of a touch counts. The copied record keeps the
    // handler independent of mItems, which setGMData replaces.
    row->addTouchEventListener([this, record](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) onOrderRowTouched(record);
    });
    return row;
}

void GMRevedozNode5::onOrderRowTouched(const RevedozValueInbox2& record)
{
    // Both dialogs are shown over the scene, so without one a touch does nothing.
    if (!mScene) return;
    if (record.status == 0) {
        // The amount is negated for the prompt: an amount1 of -50000 goes to addDot as 50000.
        const std::string text = cash("revedoz_item_001") + record.orderId + "\n" + cash("revedoz_item_002") +
                                 record.text3 + "\n" + cash("revedoz_item_003") + GMCommon::addDot(-record.amount1) +
                                 " Sao" + "\n" + cash("revedoz_item_004");
        // The prompt can outlast the page, so its handler holds a reference that keeps the page
        // alive until the answer.
        eng::RefPtr<GMRevedozNode5> self(this);
        if (GMDialogSystem* box =
                showConfirmation(text, "revedoz_item_005", [self, record] { self->onCancelOrderConfirmed(record); }))
            box->setName(kCancelName);
    } else if (record.status == 1) {
        GMDialogSystem* box = GMDialogSystem::create(mScene, record.details);
        // Tested before the setters below, which need a dialog.
        if (!box) return;
        box->setName(kDetailsName);
        box->setTitle(cash("revedoz_item_006"));
        box->disableCloseButton();
        mScene->addChild(box, kZoderShadowExtend + 2);
    }
}

// Works on the copy made when the row was built, so the id sent is the one the prompt showed even
// if the list was replaced in the meantime.
void GMRevedozNode5::onCancelOrderConfirmed(const RevedozValueInbox2& record)
{
    GMSendData::getInstance()->requestCancelRevedoz(record.orderId, record.kind);
}

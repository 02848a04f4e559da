/*
 * Builds a scrolling list with a single row whose height comes from its wrapped text. The row is
 * finished before it enters the list, and the list is laid out before it jumps to the top.
 */
#include "Classes/account/GMTextPage.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

eng::ui::ListView* GMTextPage::create(const eng::Vec2& position, const eng::Size& size, const std::string& text,
                                      float rowWidth, float wrapWidth, float margin)
{
    eng::ui::ListView* list = eng::ui::ListView::create();
    if (!list) return nullptr;
    list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setAnchorPoint(eng::Vec2::ZERO);
    list->setContentSize(size);
    list->setPosition(position);
    // If the row cannot be made, the caller still gets a list, only an empty one.
    if (GMImageViewFrame* row = createRow(text, rowWidth, wrapWidth, margin)) list->pushBackCustomItem(row);
    list->doLayout();
    list->jumpToTop();
    return list;
}

GMImageViewFrame* GMTextPage::createRow(const std::string& text, float rowWidth, float wrapWidth, float margin)
{
    GMImageViewFrame* row = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    if (!row) return nullptr;
    row->setScale9Enabled(true);
    // Without this the row would keep its picture's size instead of the one set below.
    row->ignoreContentAdaptWithSize(false);
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Medium, 20);
    label->setWidth(wrapWidth);
    // The wrap width must be set before this, as it decides the number of lines. A text 240 high
    // with a margin of 40 gives a row of 280 and a label centred at 140.
    const float height = label->getContentSize().height + margin;
    row->setContentSize(eng::Size(rowWidth, height));
    label->setPosition(rowWidth / 2, height / 2);
    row->addChild(label);
    return row;
}

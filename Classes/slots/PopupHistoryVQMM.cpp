/*
 * Turns history records into rows of known height and shows them in a list that recycles its
 * widgets. parse reads the reply, setDatas turns the records into five texts and a height per row
 * in mRows, and the list's callbacks then read mRows by index to size and fill the widgets.
 * loadFinish builds the list and the measuring labels, so it has to run before setDatas, which
 * otherwise does nothing. Measuring labels and visible cells both come from cellLabel, which keeps
 * measured and drawn heights the same.
 */
#include "Classes/slots/PopupHistoryVQMM.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMPanelFrame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

namespace {

// Equal to the sum of kColumnWidths: 122.3 + 428.05 + 183.45 + 183.45 + 305.75 = 1223. Change them
// together, or the columns no longer fill the row.
constexpr float kRowWidth = 1223;
constexpr float kMinRowHeight = 50;

// The width is fixed at the column less 10, so 112.3 for the first, and the height of 0 leaves it
// to the wrapped text. setDatas depends on that to measure.
eng::Label* cellLabel(size_t column)
{
    return eng::Label::createWithTTF("", kFontSystem3Medium, 20, eng::Size(PopupHistoryVQMM::kColumnWidths[column] - 10, 0),
                                     eng::TextHAlignment::CENTER);
}

}  // namespace

// The popup is returned autoreleased: whoever calls this must add it to a parent or retain it, or
// it goes away by itself.
PopupHistoryVQMM* PopupHistoryVQMM::make()
{
    auto* popup = new PopupHistoryVQMM();
    popup->autorelease();
    return popup;
}

// Fields are taken strictly in order, so the three unused ones must still be read: without them
// money and time would come from the wrong places.
std::vector<PopupHistoryVQMM::HistoryVQMMData> PopupHistoryVQMM::parse(const std::string& text)
{
    std::vector<HistoryVQMMData> rows;
    GMRowCap::read(text, "PopupHistoryVQMM", [&rows](std::string_view record) {
        GMJsonMessageData fields(record);
        HistoryVQMMData row;
        row.code = fields.readUTF();
        row.description = fields.readUTF();
        row.win = GMJsonMessageData::finite(fields.readDouble());
        row.unused = fields.readUTF();
        row.unused2 = fields.readDouble();
        row.unused3 = fields.readDouble();
        row.money = GMJsonMessageData::finite(fields.readDouble());
        row.time = fields.readUTF();
        rows.push_back(std::move(row));
        return true;
    });
    return rows;
}

std::string PopupHistoryVQMM::amountText(double amount)
{
    return moneyText(amount, 99999999999.0);
}

void PopupHistoryVQMM::loadFinish()
{
    addLayoutShadow();
    eng::ui::ImageView* dialog = GMPanelFrame::addDialogPicture(this, eng::Size(1313, 703), 1);
    eng::ui::ImageView* inner = GMPanelFrame::addInnerPicture(dialog, eng::Size(1243, 582), eng::Vec2(33.81f, 28.77f), true);

    mList = eng::ui::RecyclingListView::create();
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setGravity(eng::ui::RecyclingListView::Gravity::LEFT);
    // An index past the rows gets the least height instead of reading outside mRows.
    mList->setRowExtentOf([this](size_t index) { return index < mRows.size() ? mRows[index].height : kMinRowHeight; });
    mList->setRowMaker([this] { return createItem(); });
    // A widget made once may be bound to many rows in turn, so whatever depends on the row belongs
    // in fillItem and not in createItem.
    mList->setRowBinder([this](eng::ui::Widget* item, size_t index) { fillItem(item, index); });
    // An entry is added even when the label is null, so that index and column stay in step;
    // setDatas skips the empty ones. These labels never join the scene, and the RefPtr is what
    // keeps them alive.
    for (size_t c = 0; c < 5; ++c) mMeasures.emplace_back(cellLabel(c));
    mList->setBounceEnabled(true);
    mList->setContentSize(eng::Size(kRowWidth, 507));
    mList->setPosition(eng::Vec2(10, 10));
    inner->addChild(mList);

    if (GMImageViewFrame* header = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png")) {
        header->setScale9Enabled(true);
        header->setContentSize(eng::Size(kRowWidth, 58));
        header->setAnchorPoint(eng::Vec2(0, 0.5f));
        header->setPosition(eng::Vec2(10, 546));
        inner->addChild(header);
        const char* titles[] = {"Mã", "Mô tả", "Thắng", "Tiền", "Thời gian"};
        float x = 0;
        for (int i = 0; i < 5; ++i) {
            if (eng::Label* title = eng::Label::createWithTTF(titles[i], kFontSystem3Medium, 20)) {
                title->setTextColor(eng::Color4B(251, 233, 203, 255));
                // x is the left edge of the column, so the title sits at its middle: the second at
                // 122.3 + 428.05 / 2 = 336.325.
                title->setPosition(eng::Vec2(x + kColumnWidths[i] / 2, 25));
                header->addChild(title);
            }
            // Moved on outside the check, so a title that could not be made does not shift the
            // ones after it.
            x += kColumnWidths[i];
        }
    }
    GMPanelFrame::addTitlePlate(dialog, "LỊCH SỬ", eng::Vec2(dialog->getContentSize().width / 2, 680.45f), 32);
    if (GMButtonFrame* close = mClose = GMPanelFrame::createCloseButton(eng::Vec2(1284.4f, 682.09f), [this] { Close(); })) {
        close->setName("sys_close2.png");
        dialog->addChild(close, 100);
    }
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
}

// Builds an empty row at the least height; texts and final height come from fillItem. If the
// picture is missing a transparent frame takes its place, so the cells still have a parent.
eng::ui::Widget* PopupHistoryVQMM::createItem()
{
    const eng::Color4B light(255, 242, 161, 255), gold(255, 223, 5, 255);
    const eng::Color4B colours[] = {light, light, gold, gold, light};
    GMImageViewFrame* item = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    if (!item) item = GMImageViewFrame::createTransparent();
    item->setScale9Enabled(true);
    item->setContentSize(eng::Size(kRowWidth, kMinRowHeight));
    float x = 0;
    for (size_t i = 0; i < 5; ++i) {
        if (eng::Label* label = cellLabel(i)) {
            label->setTextColor(colours[i]);
            // The tag is the column number, and fillItem uses it to pick the text for the label.
            label->setTag(static_cast<int>(i));
            label->setPositionX(x + kColumnWidths[i] / 2);
            item->addChild(label);
        }
        x += kColumnWidths[i];
    }
    if (GMImageViewFrame* line = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png")) {
        line->setScale9Enabled(true);
        line->setContentSize(eng::Size(kRowWidth, 2));
        line->setPosition(eng::Vec2(kRowWidth / 2, 1));
        line->setOpacity(100);
        item->addChild(line);
    }
    return item;
}

// Writes one row into a recycled widget, replacing the height and the texts of the row it showed
// before.
void PopupHistoryVQMM::fillItem(eng::ui::Widget* item, size_t index)
{
    if (index >= mRows.size()) return;
    const Row& row = mRows[index];
    item->setContentSize(eng::Size(kRowWidth, row.height));
    // Cells are recognised by being labels with a tag from 0 to 4, which passes over the separator
    // line and also keeps the index into texts in range.
    for (eng::Node* child : item->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child); label && label->getTag() >= 0 && label->getTag() < 5) {
            label->setString(row.texts[label->getTag()]);
            label->setPositionY(row.height / 2);
        }
}

// Replaces the whole list with the given records; an empty vector leaves it with no rows.
void PopupHistoryVQMM::setDatas(const std::vector<HistoryVQMMData>& rows)
{
    if (!mList) return;
    mRows.clear();
    mRows.reserve(rows.size());
    for (const HistoryVQMMData& data : rows) {
        // The order of these texts is that of the column titles in loadFinish and of the colours
        // in createItem.
        Row row{{data.code, data.description, amountText(data.win), amountText(data.money), data.time}};
        // The tallest cell + 20, at least the row's least height.
        float tallest = 0;
        for (size_t c = 0; c < 5; ++c)
            if (eng::Label* measure = mMeasures[c].get()) {
                // Setting the string lays the text out at the column's width, so the height read
                // next includes its line breaks.
                measure->setString(row.texts[c]);
                tallest = std::max(tallest, measure->getContentSize().height);
            }
        // A tallest cell of 24 gives 44 and is raised to 50, while one of 72 gives 92.
        row.height = std::max(kMinRowHeight, tallest + 20);
        mRows.push_back(std::move(row));
    }
    // The list is told last, because its callbacks read the heights and texts from mRows.
    mList->setRowCount(mRows.size());
}

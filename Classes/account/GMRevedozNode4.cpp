/*
 * Lists the agents under a fixed header strip, one row per record of a static vector that every
 * page of the process shares. On entering, the page registers its reply handler first and then
 * asks the server only while that vector is empty; otherwise a page without rows fills them from
 * the kept records. A successful reply replaces the records and rebuilds the rows, so the two
 * change together. The row buttons hold their own copies of the data and stay valid when the
 * vector is refilled.
 */
#include "Classes/account/GMRevedozNode4.h"

#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

std::vector<GMRevedozNode4::DataValue4> GMRevedozNode4::mDataRevedozValue2;

namespace {

constexpr float kWidth = 1223;
constexpr float kRowHeight = 70;

// Places the text at half the row height, 35 of 70. A width of 0 leaves the label's width unset,
// as for the short row number.
void cell(eng::Node* row, const std::string& text, float x, float width)
{
    eng::Label* label = GMAccountPanelParts::addLeftLabel(row, text, 20, eng::Vec2(x, kRowHeight / 2));
    if (width > 0) label->setWidth(width);
}

}  // namespace

GMRevedozNode4* GMRevedozNode4::create()
{
    auto* page = new GMRevedozNode4();
    return eng::autoreleaseIfInitialized(page, page->init());
}

bool GMRevedozNode4::init()
{
    if (!GMKkaklotBaseNode::init()) return false;
    mListView = eng::ui::ListView::create();
    // onEnter and fillRows use mListView without a test, so a page without a list must not get
    // past init().
    if (!mListView) return false;
    mListView->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mListView->setBounceEnabled(true);
    mListView->setContentSize(eng::Size(kWidth, 457));
    mListView->setPosition(eng::Vec2(33.81f, 28.77f));
    addChild(mListView);

    eng::Scale9Sprite* header = eng::Scale9Sprite::createWithSpriteFrame(
        GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_line_title5.png"));
    // An empty sprite replaces a missing frame, so the captions below still have a parent.
    if (!header) header = eng::Scale9Sprite::create();
    header->setContentSize(eng::Size(kWidth, 58));
    header->setAnchorPoint(eng::Vec2(0, 0));
    header->setPosition(33.81f, 467);
    addChild(header);
    const float xs[] = {9.16f, 69.56f, 238.86f, 355.76f, 529.87f, 927.14f};
    // The keys follow the columns from left to right, not their numbers: key 3 stands above
    // column1 and key 2 above the account id. From the second column to the fifth, xs repeats the
    // x values of createItem.
    const char* keys[] = {"revedoz_title_dl_1", "revedoz_title_dl_3", "revedoz_title_dl_2",
                          "revedoz_title_dl_4", "revedoz_title_dl_5", "revedoz_title_dl_6"};
    for (int i = 0; i < 6; ++i)
        GMAccountPanelParts::addLeftLabel(header, GMAccountPanelParts::cash(keys[i]), 20, eng::Vec2(xs[i], 29));
    return true;
}

void GMRevedozNode4::onEnter()
{
    GMKkaklotBaseNode::onEnter();
    if (mScene)
        mScene->addGMEvent(CMD_EXCHANGE_AGENTS, [this](const GMJsonMessage& message) { onGMEventListBoss(message); });
    // A reply that kept no record leaves the vector empty, so the next entry asks again.
    if (mDataRevedozValue2.empty())
        GMSendData::getInstance()->requestRevedozBoss();
    else if (mListView->getItems().empty())
        fillRows();
}

void GMRevedozNode4::fillRows()
{
    // Removing the old rows first keeps a second call from doubling the list.
    mListView->removeAllItems();
    for (const DataValue4& record : mDataRevedozValue2)
        if (eng::ui::Widget* row = createItem(record)) mListView->pushBackCustomItem(row);
}

void GMRevedozNode4::onGMEventListBoss(const GMJsonMessage& message)
{
    // A failed reply leaves the earlier records and rows as they are.
    if (!message.getSuccess()) return;
    // Cleared before reading, because row numbers are counted from the vector's size.
    mDataRevedozValue2.clear();
    GMRowCap::read(message.readDataReceiver(), "GMRevedozNode4", [this](std::string_view part) {
        GMJsonMessageData fields(part);
        DataValue4 record;
        // Fields are read by position, so these six reads must keep the order of the record.
        record.accountId = fields.readDouble();
        record.name = fields.readUTF();
        record.column1 = fields.readUTF();
        record.column2 = fields.readUTF();
        record.column3 = fields.readUTF();
        record.link = fields.readUTF();
        if (record.name.empty()) return false;
        // Taken before the push: the first kept record sees size 0 and gets 1. If the third of
        // four records has no name, the fourth gets 3, so the shown numbers have no gap.
        record.row = static_cast<int>(mDataRevedozValue2.size()) + 1;
        mDataRevedozValue2.push_back(std::move(record));
        return true;
    });
    fillRows();
}

// Returns null when the background button cannot be made, and fillRows then leaves that record
// out. The line and the two buttons are optional: without them the row still shows its texts.
eng::ui::Widget* GMRevedozNode4::createItem(const DataValue4& record)
{
    GMButtonFrame* row = GMButtonFrame::create(kKeyChat, "chat_inbox_content.png", kKeyChat, "chat_inbox_content.png");
    if (!row) return nullptr;
    row->setScale9Enabled(true);
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(eng::Size(kWidth, kRowHeight));
    eng::Scale9Sprite* line = eng::Scale9Sprite::createWithSpriteFrame(
        GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_line5.png"));
    if (line) {
        line->setContentSize(eng::Size(kWidth, 2));
        line->setAnchorPoint(eng::Vec2(0, 0));
        line->setOpacity(100);
        row->addChild(line);
    }
    cell(row, std::to_string(record.row), 14.69f, 0);
    cell(row, record.column1, 69.56f, 207.52f);
    // The same conversion is used by the transfer page when it looks for an agent, so the text
    // shown here is the one that matches there.
    cell(row, GMCommon::doubleToStr(record.accountId), 238.86f, 138.35f);
    cell(row, record.column2, 355.76f, 193.69f);
    cell(row, record.column3, 529.87f, 401.21f);

    if (GMButtonFrame* link = GMButtonFrame::create(kKeyRes, "res_icon_facebook2.png", kKeyRes, "res_icon_facebook2.png")) {
        link->setName(kLinkButtonName);
        link->setPosition(eng::Vec2(979.34f, kRowHeight / 2));
        row->addChild(link);
        // The link comes from the server: Device::openURL opens nothing but http and https.
        GMDialogParts::onPress(link, link, 0.6f, 0.65f, [url = record.link] { eng::Device::openURL(url); });
    }
    if (GMButtonFrameWithLabel* transfer =
            GMButtonFrameWithLabel::create(kKeyRes, "res_btn_2.png", kKeyRes, "res_btn_2.png")) {
        transfer->setName(kTransferButtonName);
        transfer->setScale9Enabled(true);
        transfer->setContentSize(eng::Size(170, 50));
        transfer->setTitleFontName(kFontSystem3Bold);
        transfer->setTitleFontSize(24);
        transfer->setTitleText(GMAccountPanelParts::cash("revedoz_title_dl_chuyen"));
        transfer->setTitleOutline(eng::Color4B(54, 90, 48, 255), 2);
        transfer->setPosition(eng::Vec2(1133.71f, kRowHeight / 2));
        row->addChild(transfer);
        // The record is captured by value because the next reply clears the vector it came from.
        // The callback is looked up at the press, so it may be set after the rows are built; until
        // then a press does nothing.
        GMDialogParts::onPress(transfer, [this, record] {
            if (mCallBackChuyenTien) mCallBackChuyenTien(record);
        });
    }
    return row;
}

/*
 * Turns money-history replies into a scrolling list that reuses a few row widgets. A reply is
 * parsed into records, setGMData keeps them in mRows, and the list view then asks for widgets
 * through createItem and has them filled by index through fillItem. A row widget therefore stands
 * for no fixed record, and whatever needs the record behind it goes through the list's current
 * index into mRows. fillFromReply is the way in for replies: it takes the kind from the message
 * and hands the rows to the list at that place.
 */
#include "Classes/account/GMUserInfo_HisTab.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/RecyclingListView.h"

namespace {

constexpr float kWidth = 1223;
constexpr float kRowHeight = 65;
const eng::Vec2 kListPosition(43.81f, 38.77f);
constexpr float kListHeight = 457;
constexpr float kHeaderHeight = 58;

// The anchor follows the alignment: x is the left edge of a left-aligned text and the right edge
// of a right-aligned one, and y is the vertical middle. A width of 0 sets no width on the label.
eng::Label* cell(const std::string& text, float x, float y, eng::TextHAlignment align, float width = 0)
{
    eng::Label* label = GMDialogParts::label(text, kFontSystem3Medium, 20);
    label->setAnchorPoint(eng::Vec2(align == eng::TextHAlignment::RIGHT ? 1.0f : 0.0f, 0.5f));
    if (width > 0) label->setWidth(width);
    label->setAlignment(align);
    label->setPosition(x, y);
    return label;
}

eng::Sprite* coin(float x, float y)
{
    eng::Sprite* picture = GMDialogParts::sprite(kKeyGameData, "data_money1.png");
    picture->setScale(0.65f);
    picture->setPosition(x, y);
    return picture;
}

}  // namespace

GMUserInfo_HisTab::~GMUserInfo_HisTab() = default;

GMUserInfo_HisTab* GMUserInfo_HisTab::create()
{
    auto* list = new GMUserInfo_HisTab();
    return eng::autoreleaseIfInitialized(list, list->init());
}

bool GMUserInfo_HisTab::init()
{
    if (!eng::Node::init()) return false;
    mList = eng::ui::RecyclingListView::create();
    if (!mList) return false;
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setGravity(eng::ui::RecyclingListView::Gravity::LEFT);
    mList->setBounceEnabled(true);
    mList->setContentSize(eng::Size(kWidth, kListHeight));
    mList->setRowExtent(kRowHeight);
    mList->setRowMaker([this] {
        eng::ui::Widget* item = createItem();
        // A row shows one record after another: the press asks which it shows now.
        if (auto* touch = dynamic_cast<eng::ui::Widget*>(item->getChildByName(kDetail)))
            GMDialogParts::onPress(touch, touch, 1.0f, 1.02f, [this, item] {
                const long index = mList->getRowIndex(item);
                // A negative index, or one past the records, opens nothing, so a press on a row
                // without a record is harmless.
                if (index >= 0 && static_cast<size_t>(index) < mRows.size()) showDetail(mRows[size_t(index)].detail);
            });
        return item;
    });
    mList->setRowBinder([this](eng::ui::Widget* item, size_t index) {
        if (index < mRows.size()) fillItem(item, mRows[index]);
    });
    mList->setPosition(kListPosition);
    addChild(mList.get());

    GMImageViewFrame* header = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png");
    header->ignoreContentAdaptWithSize(false);
    header->setContentSize(eng::Size(kWidth, kHeaderHeight));
    header->setAnchorPoint(eng::Vec2(0, 0.5f));
    // The header's middle lies at 38.77 + 457 + 29 = 524.77, which puts its lower edge at 495.77,
    // exactly kListHeight above the list's position.
    header->setPosition(eng::Vec2(kListPosition.x, kListPosition.y + kListHeight + kHeaderHeight / 2));
    addChild(header);
    const GMColor4B& c = kColorTextPopupTitle;
    const struct
    {
        const char* text;
        float x;
        eng::TextHAlignment align;
    } titles[] = {{"Mã GD", 14.69f, eng::TextHAlignment::LEFT},     {"Thời gian", 146.15f, eng::TextHAlignment::LEFT},
                  {"Mô Tả", 383.31f, eng::TextHAlignment::LEFT},     {"Phát sinh", 783.59f, eng::TextHAlignment::RIGHT},
                  {"Số dư", 986.04f, eng::TextHAlignment::RIGHT},    {"", 1199.69f, eng::TextHAlignment::RIGHT}};
    for (const auto& t : titles) {
        eng::Label* label = cell(t.text, t.x, kHeaderHeight / 2, t.align);
        label->setTextColor(eng::Color4B(c.r, c.g, c.b, c.a));
        header->addChild(label);
    }
    return true;
}

void GMUserInfo_HisTab::setGMData(const std::vector<UserInfo_HisData>& rows)
{
    // The records are replaced before the row count is set, because the binder reads mRows while
    // the list fills its rows.
    mRows = rows;
    mList->setRowCount(mRows.size());
}

eng::ui::Widget* GMUserInfo_HisTab::createItem()
{
    // Builds a row without a record. Its texts get names, by which fillItem finds them later. The
    // amounts are right-aligned and end at 744.85 and 945.92, left of the coins at 775 and 977.96,
    // so a longer amount grows away from its coin.
    GMImageViewFrame* item = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    item->setScale9Enabled(true);
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(eng::Size(kWidth, kRowHeight));
    GMImageViewFrame* line = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png");
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(eng::Size(kWidth, 2));
    line->setOpacity(100);
    line->setPosition(eng::Vec2(kWidth / 2, 0));
    item->addChild(line);

    const float y = kRowHeight / 2;
    item->addChild(cell("", 14.69f, y, eng::TextHAlignment::LEFT, 178.47f), 0, "his_code");
    item->addChild(cell("", 146.15f, y, eng::TextHAlignment::LEFT, 221.36f), 0, "his_time");
    item->addChild(cell("", 383.31f, y, eng::TextHAlignment::LEFT, 243.49f), 0, "his_description");
    item->addChild(cell("", 744.85f, y, eng::TextHAlignment::RIGHT), 0, "his_change");
    item->addChild(coin(775, 30.43f));
    item->addChild(cell("", 945.92f, y, eng::TextHAlignment::RIGHT), 0, "his_balance");
    item->addChild(coin(977.96f, y));

    // The text takes touches through a transparent button of its size.
    eng::Label* detail = cell("Chi Tiết", 1162.33f, y, eng::TextHAlignment::RIGHT);
    detail->setTextColor(eng::Color4B(255, 255, 0, 255));
    GMImageViewFrame* touch = GMImageViewFrame::createTransparent();
    touch->ignoreContentAdaptWithSize(false);
    touch->setContentSize(detail->getContentSize());
    // Its right edge where the text is right-aligned.
    touch->setPosition(eng::Vec2(1162.33f - touch->getContentSize().width / 2, y));
    touch->setTouchEnabled(true);
    touch->addChild(detail);
    // The label was first placed in row coordinates; as a child of the button it needs the
    // button's own, so its right edge goes to the button's right edge at half height.
    detail->setPosition(touch->getContentSize().width, touch->getContentSize().height / 2);
    item->addChild(touch, 0, kDetail);
    return item;
}

void GMUserInfo_HisTab::fillItem(eng::ui::Widget* item, const UserInfo_HisData& row)
{
    // A reused widget still shows its last record, so all five texts are written on every call,
    // empty values included. A name that is not found is skipped.
    auto text = [item](const char* name, const std::string& value) {
        if (auto* label = dynamic_cast<eng::Label*>(item->getChildByName(name))) label->setString(value);
    };
    text("his_code", row.code);
    text("his_time", row.time);
    text("his_description", row.description);
    text("his_change", GMCommon::convertSmartMoney(row.change));
    text("his_balance", GMCommon::convertMoney(row.balance));
}

void GMUserInfo_HisTab::showDetail(const std::string& text)
{
    // The box needs a GMBaseScene as its parent; on any other running scene the call does nothing.
    auto* scene = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
    if (!scene) return;
    GMDialogSystem* box = GMDialogSystem::create(scene, text);
    if (!box) return;
    box->setTitle("CHI TIẾT");
    box->disableCloseButton();
    scene->addChild(box, kZoderShadowExtend + 2);
}

bool GMUserInfo_HisTab::readReply(const GMJsonMessage& message, int& kind, std::vector<UserInfo_HisData>& rows)
{
    if (!message.getSuccess()) return false;
    // The data must split into exactly two parts, the kind and the records. When false is
    // returned, rows is untouched, but kind may already hold an out-of-range number, so it may be
    // used only after true.
    const std::vector<std::string> parts = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    if (parts.size() != 2) return false;
    kind = GMJsonMessageData::parseInt(parts[0]);
    if (kind < 0 || kind >= kKinds) return false;
    rows.clear();
    GMRowCap::read(parts[1], "GMUserInfo_HisTab", [&rows](std::string_view record) {
        if (record.empty()) return false;
        GMJsonMessageData data(record);
        UserInfo_HisData row;
        // The reads follow the order of the fields in the record, where the long text comes before
        // the two amounts, unlike in the struct. Swapping two reads would shift values into the
        // wrong fields.
        row.code = data.readUTF();
        row.time = data.readUTF();
        row.description = data.readUTF();
        row.detail = data.readUTF();
        row.change = GMJsonMessageData::finite(data.readDouble());
        row.balance = GMJsonMessageData::finite(data.readDouble());
        rows.push_back(std::move(row));
        return true;
    });
    return true;
}

void GMUserInfo_HisTab::fillFromReply(const GMJsonMessage& message, const std::array<GMUserInfo_HisTab*, kKinds>& lists)
{
    int kind = 0;
    std::vector<UserInfo_HisData> rows;
    // The order of the conditions matters: kind is a valid index only once readReply has returned
    // true. A null entry means there is no list for that kind, and the reply is dropped.
    if (readReply(message, kind, rows) && lists[kind]) lists[kind]->setGMData(rows);
}

#include "Classes/account/GMEmailUI.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMScreenPanels.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "Classes/account/GMCulledListView.h"

#include <algorithm>

std::vector<GM_EMAIL_DATA> GMEmailUI::mVecData;
using Mailboxes = GMScreenPanels<GMEmailUI>;

namespace {

constexpr float kRowWidth = 1223;
constexpr float kTitleRowHeight = 100;
constexpr int kTagScroll = 0xE3A11;
constexpr int kTagUnlock = 0xE3A12;
const eng::Color4B kTitleColour(255, 248, 0, 255);

GMImageViewFrame* divider()
{
    GMImageViewFrame* line = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png");
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(eng::Size(kRowWidth, 2));
    line->setPosition(eng::Vec2(kRowWidth / 2, 0));
    line->setOpacity(100);
    return line;
}

eng::Label* leftLabel(const std::string& text, const char* font, float x, float y)
{
    eng::Label* label = GMDialogParts::label(text, font, 20);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(x, y);
    return label;
}

}  // namespace

GMEmailUI* GMEmailUI::create(GMBaseScene* scene, const eng::Vector<eng::Label*>& badges)
{
    auto* panel = new GMEmailUI();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene, badges));
}

void GMEmailUI::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        "GMEmailUI", [](GMBaseScene* scene, const GMRegistry::BadgeLabels& badges) -> eng::Node* {
            return GMEmailUI::create(scene, badges);
        });
}

bool GMEmailUI::init(GMBaseScene* scene, const eng::Vector<eng::Label*>& badges)
{
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = "HỘP THƯ";
    frame.innerPosition = eng::Vec2(33.81f, 28.77f);
    frame.innerSize = eng::Size(1243, 598);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;
    mBadges = badges;
    Mailboxes::join(this, mScene);

    mList = GMCulledListView::create();
    if (!mList) return false;
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setBounceEnabled(true);
    mList->setContentSize(eng::Size(kRowWidth, 578));
    mList->setPosition(eng::Vec2(10, 10));
    mInnerFrame->addChild(mList.get());
    return true;
}

GMEmailUI::~GMEmailUI() { Mailboxes::leave(this); }

void GMEmailUI::onEnter()
{
    GMLargePanel::onEnter();
    // The list and the texts are shared: one mailbox reads a reply and shows it in all of them.
    Mailboxes::listen(mScene, CMD_MAIL_LIST, [](const std::vector<GMEmailUI*>& boxes, const GMJsonMessage& m) {
        boxes.front()->onGMEventEmailList(m);
    });
    Mailboxes::listen(mScene, CMD_MAIL_READ, [](const std::vector<GMEmailUI*>& boxes, const GMJsonMessage& m) {
        boxes.front()->onGMEventEmailDetail(m);
    });
    if (mVecData.empty()) GMSendData::getInstance()->getEmails();
    else initEmailList();
}

bool GMEmailUI::isExpanded(int index) const
{
    return index >= 0 && index < static_cast<int>(mExpanded.size()) && mExpanded[index];
}

void GMEmailUI::initEmailList()
{
    stopActionByTag(kTagScroll);
    mList->removeAllItems();
    mTitleRows.clear();
    mContentRow = nullptr;
    mOpenIndex = -1;
    for (const GM_EMAIL_DATA& mail : mVecData) {
        GMImageViewFrame* row = createTitle(mail);
        mList->pushBackCustomItem(row);
        mTitleRows.pushBack(row);
    }
    mExpanded.assign(mTitleRows.size(), false);
    // New rows take touches even while an older list waited for a text.
    setRowsLocked(false);
    refreshUnreadInbox();
}

void GMEmailUI::refreshUnreadInbox()
{
    const auto unread = std::count_if(mVecData.begin(), mVecData.end(), [](const GM_EMAIL_DATA& m) { return !m.read; });
    for (eng::Label* label : mBadges) {
        label->setString(std::to_string(unread));
        if (eng::Node* badge = label->getParent()) badge->setVisible(unread > 0);
    }
}

GMImageViewFrame* GMEmailUI::createTitle(const GM_EMAIL_DATA& mail)
{
    GMImageViewFrame* row = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(eng::Size(kRowWidth, kTitleRowHeight));
    row->setTouchEnabled(true);

    eng::Label* title = leftLabel(mail.title, kFontSystem3Bold, 25, 70);
    title->setWidth(1103);
    title->setTextColor(kTitleColour);
    row->addChild(title);
    row->addChild(leftLabel(mail.time, kFontSystem3Medium, 25, 30));
    row->addChild(divider());

    eng::Sprite* unread = GMDialogParts::sprite(kKeySysDialog, "sys_icon_email.png");
    unread->setPosition(1103, 50);
    unread->setVisible(!mail.read);
    row->addChild(unread, 2, kUnreadMark);

    GMImageViewFrame* arrow = GMImageViewFrame::create(kKeySysDialog, "sys_icon_open.png");
    arrow->setPosition(eng::Vec2(1198 - arrow->getContentSize().width / 2, 50));
    row->addChild(arrow, 1, kArrow);

    row->addTouchEventListener([this, row](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) onTitleTouched(row);
    });
    return row;
}

GMImageViewFrame* GMEmailUI::createEmailContent(const std::string& text)
{
    GMImageViewFrame* row = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    row->setScale9Enabled(true);
    row->ignoreContentAdaptWithSize(false);
    eng::Label* label = leftLabel(text, kFontSystem3Medium, 100, 0);
    label->setWidth(1023);
    const float height = label->getContentSize().height + 40;
    row->setContentSize(eng::Size(kRowWidth, height));
    label->setPositionY(height / 2);
    row->addChild(label);
    row->addChild(divider());
    mContentRow = row;
    return row;
}

void GMEmailUI::onTitleTouched(GMImageViewFrame* row)
{
    const long found = mTitleRows.getIndex(row);
    const int index = found < 0 ? -1 : static_cast<int>(found);
    for (int i = 0; i < static_cast<int>(mTitleRows.size()); ++i)
        if (i != index && mExpanded[i]) collapse(i);
    mOpenIndex = index;
    if (index < 0) return;
    if (!mExpanded[index]) {
        mExpanded[index] = true;
        row->loadFrameTexture(kKeySysDialog, "sys_line_title5.png");
        if (auto* arrow = dynamic_cast<GMImageViewFrame*>(row->getChildByName(kArrow)))
            arrow->loadFrameTexture(kKeySysDialog, "sys_icon_close.png");
        cbInsert(index);
        if (eng::Node* mark = row->getChildByName(kUnreadMark)) mark->setVisible(false);
    } else {
        collapse(index);
        mList->requestDoLayout();
    }
}

void GMEmailUI::collapse(int index)
{
    GMImageViewFrame* row = mTitleRows.at(index);
    mExpanded[index] = false;
    row->loadFrameTexture(kKeyChat, "chat_inbox_content.png");
    if (auto* arrow = dynamic_cast<GMImageViewFrame*>(row->getChildByName(kArrow)))
        arrow->loadFrameTexture(kKeySysDialog, "sys_icon_open.png");
    removeContentRow();
}

void GMEmailUI::removeContentRow()
{
    if (!mContentRow) return;
    const long at = mList->getIndex(mContentRow.get());
    if (at >= 0) mList->removeItem(at);
    mContentRow = nullptr;
}

void GMEmailUI::cbInsert(int index)
{
    if (index < 0 || index >= static_cast<int>(mVecData.size())) return;
    const GM_EMAIL_DATA& mail = mVecData[index];
    if (!mail.content.empty()) {
        mList->insertCustomItem(createEmailContent(mail.content), index + 1);
        cbInsertSuccess(index);
        return;
    }
    setRowsLocked(true);
    // A reply that never comes must not leave the mailbox dead.
    eng::Action* unlock = eng::Sequence::create(eng::DelayTime::create(kDetailWaitSeconds),
                                                eng::CallFunc::create([this] { setRowsLocked(false); }));
    unlock->setTag(kTagUnlock);
    runAction(unlock);
    GMSendData::getInstance()->getEmailDetail(mail.id);
}

void GMEmailUI::cbInsertSuccess(int index)
{
    stopActionByTag(kTagScroll);
    eng::Action* scroll = eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFunc::create([this, index] {
        if (index < static_cast<int>(mList->getItems().size()))
            mList->scrollToItem(index, eng::Vec2(0, 1), eng::Vec2(0, 1), 0.25f);
    }));
    scroll->setTag(kTagScroll);
    runAction(scroll);
}

void GMEmailUI::setRowsLocked(bool locked)
{
    mLocked = locked;
    if (!locked) stopActionByTag(kTagUnlock);
    for (GMImageViewFrame* row : mTitleRows) row->setTouchEnabled(!locked);
}

void GMEmailUI::onGMEventEmailList(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) return;
    mVecData.clear();
    GMRowCap::read(message.readDataReceiver(), "GMEmailUI", [this](std::string_view record) {
        GMJsonMessageData data(record);
        GM_EMAIL_DATA mail;
        mail.id = data.readUTF();
        mail.title = data.readUTF();
        mail.read = data.readBool();
        mail.time = data.readUTF();
        if (mail.time.empty()) return false;
        mVecData.push_back(std::move(mail));
        return true;
    });
    for (GMEmailUI* box : Mailboxes::of(mScene)) box->initEmailList();
}

void GMEmailUI::onGMEventEmailDetail(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    const std::vector<GMEmailUI*> boxes = Mailboxes::of(mScene);
    for (GMEmailUI* box : boxes) box->setRowsLocked(false);
    if (!message.getSuccess()) {
        if (mScene) mScene->showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const std::string id = data.readUTF();
    const std::string content = data.readUTF();
    // The text belongs to the mail the reply names: the list may have changed, or another mail
    // been opened, since it was asked for.
    auto mail = std::find_if(mVecData.begin(), mVecData.end(), [&](const GM_EMAIL_DATA& m) { return m.id == id; });
    if (mail == mVecData.end()) return;
    mail->content = content;
    mail->read = true;
    const int index = static_cast<int>(mail - mVecData.begin());
    for (GMEmailUI* box : boxes) box->textArrived(index);
}

void GMEmailUI::textArrived(int index)
{
    if (index == mOpenIndex && isExpanded(index) && !mContentRow && !mVecData[index].content.empty()) {
        mList->insertCustomItem(createEmailContent(mVecData[index].content), index + 1);
        cbInsertSuccess(index);
    }
    refreshUnreadInbox();
}

/*
 * Shows the player's mails as title rows, one of which can open to a text row below it. The mail
 * data is one list shared by the mailboxes, while what is expanded, locked or scrolled belongs to
 * each panel. Touching a title shows the text already held or asks the server for it; the reply
 * stores the text and then tells the scene's mailboxes. Rows are recycled, so a row's look comes
 * from binding, and mailOfRow and rowOfMail translate between mail indexes and list rows. State
 * that these read must change before the list is told to update.
 */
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
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

// Outlives a single panel: a mailbox entered later shows this list without asking again. Its size
// can differ from a panel's mMailCount until that panel runs initEmailList.
std::vector<GM_EMAIL_DATA> GMEmailUI::mVecData;
using Mailboxes = GMScreenPanels<GMEmailUI>;

namespace {

constexpr float kRowWidth = 1223;
constexpr float kTextWidth = 1023;
// Tags let a pending scroll or unlock be stopped on its own without touching the other.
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

// A missing node or one that is not a label is passed over, so results of getChildByName can be
// handed in unchecked.
void showText(eng::Node* node, const std::string& text, bool shown)
{
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->setString(text);
        label->setVisible(shown);
    }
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
    // Joined after the frame succeeded; from here on replies for the scene can reach this panel,
    // until the destructor leaves.
    Mailboxes::join(this, mScene);

    mList = eng::ui::RecyclingListView::create();
    if (!mList) return false;
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setGravity(eng::ui::RecyclingListView::Gravity::LEFT);
    mList->setBounceEnabled(true);
    mList->setContentSize(eng::Size(kRowWidth, 578));
    mList->setPosition(eng::Vec2(10, 10));
    // Reads mContentMail and mContentHeight when the list asks, so both must be right before
    // setRowCount is called.
    mList->setRowExtentOf([this](size_t row) { return mailOfRow(row) < 0 ? mContentHeight : kTitleRowHeight; });
    mList->setRowMaker([this] { return makeRow(); });
    mList->setRowBinder([this](eng::ui::Widget* row, size_t index) { bindRow(row, index); });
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
    // An empty list, whether not yet loaded or really without mails, is asked for on entering;
    // otherwise the shared one is laid out at once.
    if (mVecData.empty()) GMSendData::getInstance()->getEmails();
    else initEmailList();
}

bool GMEmailUI::isExpanded(int index) const
{
    return index >= 0 && index < static_cast<int>(mExpanded.size()) && mExpanded[index];
}

// Starts this panel afresh on the shared list. The pending scroll is stopped because its index
// belongs to the old list, and mContentMail is cleared before the row count is set so that rows
// and mails match one to one.
void GMEmailUI::initEmailList()
{
    stopActionByTag(kTagScroll);
    mMailCount = mVecData.size();
    mContentMail = -1;
    mOpenIndex = -1;
    mExpanded.assign(mMailCount, false);
    mOpened.assign(mMailCount, false);
    // New rows take touches even while an older list waited for a text.
    setRowsLocked(false);
    mList->setRowCount(rowCount());
    refreshUnreadInbox();
}

void GMEmailUI::refreshUnreadInbox()
{
    const auto unread = std::count_if(mVecData.begin(), mVecData.end(), [](const GM_EMAIL_DATA& m) { return !m.read; });
    for (eng::Label* label : mBadges) {
        label->setString(std::to_string(unread));
        // The badge is the label's parent, so the picture disappears together with the count when
        // nothing is unread.
        if (eng::Node* badge = label->getParent()) badge->setVisible(unread > 0);
    }
}

// One widget serves both title and text rows, since the list may bind it to either. It therefore
// carries the parts of both, and bindRow shows the ones needed.
GMImageViewFrame* GMEmailUI::makeRow()
{
    GMImageViewFrame* row = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(eng::Size(kRowWidth, kTitleRowHeight));

    eng::Label* title = leftLabel("", kFontSystem3Bold, 25, 70);
    title->setWidth(1103);
    title->setTextColor(kTitleColour);
    row->addChild(title, 0, kTitleText);
    row->addChild(leftLabel("", kFontSystem3Medium, 25, 30), 0, kTimeText);
    eng::Label* content = leftLabel("", kFontSystem3Medium, 100, 0);
    content->setWidth(kTextWidth);
    row->addChild(content, 0, kContentText);
    row->addChild(divider());

    eng::Sprite* unread = GMDialogParts::sprite(kKeySysDialog, "sys_icon_email.png");
    unread->setPosition(1103, 50);
    row->addChild(unread, 2, kUnreadMark);

    GMImageViewFrame* arrow = GMImageViewFrame::create(kKeySysDialog, "sys_icon_open.png");
    arrow->setPosition(eng::Vec2(1198 - arrow->getContentSize().width / 2, 50));
    row->addChild(arrow, 1, kArrow);

    row->addTouchEventListener([this, row](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::ENDED) return;
        // The row is asked for its place at the moment of the touch, because a recycled widget
        // stands for different mails over time. A negative place means it stands for none.
        const long at = mList->getRowIndex(row);
        if (at >= 0) onTitleTouched(mailOfRow(static_cast<size_t>(at)));
    });
    return row;
}

// A recycled row still carries its last mail's state, so visibility, picture, size and touch are
// set for both kinds of row, not just switched on. If the shared list is shorter than this panel's
// rows, mail stays null and the texts are blank.
void GMEmailUI::bindRow(eng::ui::Widget* widget, size_t rowIndex)
{
    auto* row = static_cast<GMImageViewFrame*>(widget);
    const long index = mailOfRow(rowIndex);
    const bool text = index < 0;
    const GM_EMAIL_DATA* mail = nullptr;
    if (text && mContentMail < static_cast<int>(mVecData.size())) mail = &mVecData[mContentMail];
    else if (!text && static_cast<size_t>(index) < mVecData.size()) mail = &mVecData[index];
    const bool expanded = !text && isExpanded(static_cast<int>(index));

    row->setScale9Enabled(text);
    if (expanded) row->loadFrameTexture(kKeySysDialog, "sys_line_title5.png");
    else row->loadFrameTexture(kKeyChat, "chat_inbox_content.png");
    row->setContentSize(eng::Size(kRowWidth, text ? mContentHeight : kTitleRowHeight));
    row->setTouchEnabled(!text && !mLocked);

    const auto part = [row](const char* name) { return row->getChildByName(name); };
    showText(part(kTitleText), mail && !text ? mail->title : "", !text);
    showText(part(kTimeText), mail && !text ? mail->time : "", !text);
    showText(part(kContentText), mail && text ? mail->content : "", text);
    if (eng::Node* content = part(kContentText)) content->setPositionY(mContentHeight / 2);
    // mOpened hides the mark as soon as the title is touched, before the reply sets the shared
    // read flag.
    if (eng::Node* mark = part(kUnreadMark))
        mark->setVisible(!text && mail && !mail->read && !mOpened[static_cast<size_t>(index)]);
    if (auto* arrow = dynamic_cast<GMImageViewFrame*>(part(kArrow))) {
        arrow->setVisible(!text);
        arrow->loadFrameTexture(kKeySysDialog, expanded ? "sys_icon_close.png" : "sys_icon_open.png");
    }
}

// The text row pushes later mails down by one, and -1 stands for the text row itself. With
// mContentMail = 2, rows 0 to 2 are mails 0 to 2, row 3 gives -1 and row 4 is mail 3.
long GMEmailUI::mailOfRow(size_t rowIndex) const
{
    if (mContentMail < 0 || rowIndex <= static_cast<size_t>(mContentMail)) return static_cast<long>(rowIndex);
    if (rowIndex == static_cast<size_t>(mContentMail) + 1) return -1;
    return static_cast<long>(rowIndex) - 1;
}

// The reverse of mailOfRow: with mContentMail = 2, mail 2 stays in row 2 and mail 3 is in row 4.
size_t GMEmailUI::rowOfMail(size_t index) const
{
    return mContentMail >= 0 && index > static_cast<size_t>(mContentMail) ? index + 1 : index;
}

GMImageViewFrame* GMEmailUI::getTitleRow(size_t index) const
{
    if (index >= mMailCount) return nullptr;
    return static_cast<GMImageViewFrame*>(mList->getRowWidget(rowOfMail(index)));
}

GMImageViewFrame* GMEmailUI::getContentRow() const
{
    if (mContentMail < 0) return nullptr;
    return static_cast<GMImageViewFrame*>(mList->getRowWidget(static_cast<size_t>(mContentMail) + 1));
}

void GMEmailUI::showContentRow(int index)
{
    // The text row is as high as the text laid out at its width, known before the row is bound.
    eng::Label* measure = leftLabel(mVecData[index].content, kFontSystem3Medium, 0, 0);
    measure->setWidth(kTextWidth);
    // The extra 40 becomes 20 above and 20 below, because bindRow centres the text: a 120-high
    // text gives a row of 160 with its middle at 80. Height and mail are both set before the row
    // count, whose callbacks read them.
    mContentHeight = measure->getContentSize().height + 40;
    mContentMail = index;
    mList->setRowCount(rowCount());
}

// The other mails are closed first, so at most one text row exists, which the row arithmetic
// relies on. With mail 1 open, touching mail 3 closes 1 and opens 3; touching 3 again closes it.
// An index outside the list becomes -1, which closes what is open and opens nothing.
void GMEmailUI::onTitleTouched(long found)
{
    const int index = found < 0 || static_cast<size_t>(found) >= mMailCount ? -1 : static_cast<int>(found);
    for (int i = 0; i < static_cast<int>(mMailCount); ++i)
        if (i != index && mExpanded[i]) collapse(i);
    mOpenIndex = index;
    if (index < 0) return;
    if (!mExpanded[index]) {
        mExpanded[index] = true;
        mOpened[index] = true;
        mList->refreshRows();
        cbInsert(index);
    } else {
        collapse(index);
    }
}

void GMEmailUI::collapse(int index)
{
    // Cleared before the rows are updated, so binding draws the title with its closed look.
    mExpanded[index] = false;
    removeContentRow();
    mList->refreshRows();
}

void GMEmailUI::removeContentRow()
{
    if (mContentMail < 0) return;
    mContentMail = -1;
    mList->setRowCount(rowCount());
}

// A text already held is shown at once. Otherwise the rows are locked, which keeps touches from
// opening another mail while this request waits, and the text row is added later by textArrived.
void GMEmailUI::cbInsert(int index)
{
    if (index < 0 || index >= static_cast<int>(mVecData.size())) return;
    const GM_EMAIL_DATA& mail = mVecData[index];
    if (!mail.content.empty()) {
        showContentRow(index);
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
    // The mail is turned into a row when the delay ends, so a text row added or removed meanwhile
    // is counted. Stopping the earlier action first leaves one scroll pending at a time.
    eng::Action* scroll = eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFunc::create([this, index] {
        if (static_cast<size_t>(index) < mMailCount)
            mList->scrollToRow(rowOfMail(static_cast<size_t>(index)), eng::Vec2(0, 1), eng::Vec2(0, 1), 0.25f);
    }));
    scroll->setTag(kTagScroll);
    runAction(scroll);
}

void GMEmailUI::setRowsLocked(bool locked)
{
    mLocked = locked;
    // Stops the timer as well, so one left from an answered request cannot unlock the rows during
    // a later wait.
    if (!locked) stopActionByTag(kTagUnlock);
    // Rows bound later take the lock from the binder.
    for (size_t row : mList->getBoundRows())
        if (mailOfRow(row) >= 0) mList->getRowWidget(row)->setTouchEnabled(!locked);
}

void GMEmailUI::onGMEventEmailList(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) return;
    // Cleared after the success test, so a failed reply keeps the list already shown.
    mVecData.clear();
    GMRowCap::read(message.readDataReceiver(), "GMEmailUI", [this](std::string_view record) {
        GMJsonMessageData data(record);
        GM_EMAIL_DATA mail;
        mail.id = data.readUTF();
        mail.title = data.readUTF();
        mail.read = data.readBool();
        mail.time = data.readUTF();
        // A record without a time is not added. The mail's text is not part of this reply and
        // stays empty, which is what makes cbInsert ask for it.
        if (mail.time.empty()) return false;
        mVecData.push_back(std::move(mail));
        return true;
    });
    // One mailbox read the reply, but the shared list changed under the others too, so each of the
    // scene's mailboxes starts afresh.
    for (GMEmailUI* box : Mailboxes::of(mScene)) box->initEmailList();
}

void GMEmailUI::onGMEventEmailDetail(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    const std::vector<GMEmailUI*> boxes = Mailboxes::of(mScene);
    // Unlocked before the result is tested, so a refusal does not leave the rows dead until the
    // timer runs out.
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
    // The index holds for the scene's mailboxes because they show the same list in the same order.
    const int index = static_cast<int>(mail - mVecData.begin());
    for (GMEmailUI* box : boxes) box->textArrived(index);
}

// A panel adds the text row if this mail is still the one open in it and no text row stands yet;
// the last test keeps a repeated reply from adding it again. If one mailbox has mail 4 open and a
// second has nothing open, the first gains the row and the second just redraws its titles. An
// empty text adds no row.
void GMEmailUI::textArrived(int index)
{
    if (index == mOpenIndex && isExpanded(index) && mContentMail < 0 && !mVecData[index].content.empty()) {
        showContentRow(index);
        cbInsertSuccess(index);
    } else {
        // The read flag changed: a bound title row shows it.
        mList->refreshRows();
    }
    // Needed in both cases, since the mail now counts as read.
    refreshUnreadInbox();
}

// The player's mailbox: a large panel listing the mails the server keeps for the account, one
// open at a time under its title row, each mail's text fetched the first time it is opened. The
// list builds widgets only for the rows in view: a title row per mail, and the open mail's text
// row under it, as high as its text. It
// keeps the unread count on the badges of the screen that made it. Its inbox list is class-wide
// so that the badges of every screen count the same mails; a new login empties it, and the next
// mailbox to enter a screen asks the server again.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "Classes/account/GM_EMAIL_DATA.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/screens/GMSelectGamePanel.h"
#include "engine/base/Vector.h"

#include <vector>

class GMJsonMessage;
namespace eng {
class Label;
namespace ui {
class RecyclingListView;
class Widget;
}
}  // namespace eng

class GMEmailUI : public GMLargePanel, public GMHeaderBarPanel, public GMSelectGamePanel
{
public:
    // The inbox in the server's order.
    static std::vector<GM_EMAIL_DATA> mVecData;

    // How long the rows stay locked waiting for a mail's text before they take touches again.
    static constexpr float kDetailWaitSeconds = 25.0f;
    // Names of a title row's parts.
    static constexpr char kUnreadMark[] = "email_unread";
    static constexpr char kArrow[] = "email_arrow";
    static constexpr char kTitleText[] = "email_title";
    static constexpr char kTimeText[] = "email_time";
    static constexpr char kContentText[] = "email_content";
    static constexpr float kTitleRowHeight = 100;

    // `badges`: the count labels of the creator's mail badges (the creator owns them).
    static GMEmailUI* create(GMBaseScene* scene, const eng::Vector<eng::Label*>& badges);
    // Fills the registry's "GMEmailUI" panel slot.
    static void registerInRegistry();
    using GMLargePanel::init;
    bool init(GMBaseScene* scene, const eng::Vector<eng::Label*>& badges);

    void onEnter() override;
    void show() override { GMLargePanel::show(); }

    ~GMEmailUI() override;

    // The replies reach every mailbox of the screen (the header bar and game selection each keep
    // one on the same screen, and only one handler per code is registered).
    void onGMEventEmailList(const GMJsonMessage& message);
    void onGMEventEmailDetail(const GMJsonMessage& message);

    // Rebuilds the rows from the shared list, all collapsed.
    void initEmailList();
    void refreshUnreadInbox();

    eng::ui::RecyclingListView* getList() const { return mList.get(); }
    // The mails this box lists (the shared list's when it was last shown), in its order.
    size_t getMailCount() const { return mMailCount; }
    // The widget showing mail `index`'s title row, null while the row is out of view.
    GMImageViewFrame* getTitleRow(size_t index) const;
    // The list row of mail `index`'s title (one more past the open mail's text row).
    size_t rowOfMail(size_t index) const;
    // The text row shown under the open mail, null when none is shown or it is out of view.
    GMImageViewFrame* getContentRow() const;
    bool isContentShown() const { return mContentMail >= 0; }
    int getOpenIndex() const { return mOpenIndex; }
    bool isExpanded(int index) const;
    // True while a mail's text is awaited.
    bool isLocked() const { return mLocked; }

private:
    GMEmailUI() = default;

    // A row that shows either a mail's title or the open mail's text.
    GMImageViewFrame* makeRow();
    void bindRow(eng::ui::Widget* row, size_t rowIndex);
    // The mail a list row shows the title of, -1 for the text row.
    long mailOfRow(size_t rowIndex) const;
    size_t rowCount() const { return mMailCount + (mContentMail >= 0 ? 1 : 0); }
    void showContentRow(int index);
    void onTitleTouched(long index);
    void collapse(int index);
    void removeContentRow();
    // Opens the mail's text under its row, or asks the server for it.
    void cbInsert(int index);
    void cbInsertSuccess(int index);
    void setRowsLocked(bool locked);
    // A mail's text has been filed: shown when this box has that mail open.
    void textArrived(int index);

    eng::Vector<eng::Label*> mBadges;
    eng::RefPtr<eng::ui::RecyclingListView> mList;
    size_t mMailCount = 0;
    std::vector<bool> mExpanded;
    // Mails opened in this box since the list came: their unread mark goes at the tap, before
    // the text (and the read flag) arrives.
    std::vector<bool> mOpened;
    // The mail whose text row shows under it (-1: none), and that row's height.
    int mContentMail = -1;
    float mContentHeight = 0;
    int mOpenIndex = -1;
    bool mLocked = false;
};

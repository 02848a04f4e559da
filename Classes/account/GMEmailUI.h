// The player's mailbox: a large panel listing the mails the server keeps for the account, one
// open at a time under its title row, each mail's text fetched the first time it is opened. It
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
class ListView;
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

    eng::ui::ListView* getList() const { return mList.get(); }
    // One per mail, in the shared list's order.
    const eng::Vector<GMImageViewFrame*>& getTitleRows() const { return mTitleRows; }
    // The text row shown under the open mail, or null.
    GMImageViewFrame* getContentRow() const { return mContentRow.get(); }
    int getOpenIndex() const { return mOpenIndex; }
    bool isExpanded(int index) const;
    // True while a mail's text is awaited.
    bool isLocked() const { return mLocked; }

private:
    GMEmailUI() = default;

    GMImageViewFrame* createTitle(const GM_EMAIL_DATA& mail);
    GMImageViewFrame* createEmailContent(const std::string& text);
    void onTitleTouched(GMImageViewFrame* row);
    void collapse(int index);
    void removeContentRow();
    // Opens the mail's text under its row, or asks the server for it.
    void cbInsert(int index);
    void cbInsertSuccess(int index);
    void setRowsLocked(bool locked);
    // A mail's text has been filed: shown when this box has that mail open.
    void textArrived(int index);

    eng::Vector<eng::Label*> mBadges;
    eng::RefPtr<eng::ui::ListView> mList;
    eng::Vector<GMImageViewFrame*> mTitleRows;
    std::vector<bool> mExpanded;
    eng::RefPtr<GMImageViewFrame> mContentRow;
    int mOpenIndex = -1;
    bool mLocked = false;
};

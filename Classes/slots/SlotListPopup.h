// The slot scene's two paged lists, the player's own spin history ("2004") and the ranking of the
// game's winners ("1007"): the dimmed dialog, a table with a pager, and the reply handler, which
// lives on the scene while the list is open. Each opening is a new list; its close button
// removes it.
#pragma once

#include "Classes/slots/SlotPopupRules.h"
#include "engine/ui/Layout.h"

class GMBaseListView;
class GMBaseScene;
class GMButtonFrame;
class GMJsonMessage;

class SlotListPopup : public eng::ui::Layout
{
public:
    static SlotListPopup* create(GMBaseScene* scene, int game, SlotPopupRules::Kind kind);
    bool init(GMBaseScene* scene, int game, SlotPopupRules::Kind kind);

    void onEnter() override;
    void onExit() override;

    virtual int getGameIndex() const { return mGame; }
    // Asks for page `page` (from 0) of `rows` rows and shows the spinner.
    void callbackGetData(int page, int rows);
    void onGMEventReply(const GMJsonMessage& message);

    SlotPopupRules::Kind getKind() const { return mKind; }
    GMBaseListView* getListView() const { return mList; }
    GMButtonFrame* getCloseButton() const { return mClose; }
    // The command of the request and of its reply.
    const char* replyCommand() const;

protected:
    SlotListPopup() = default;

private:
    GMBaseListView* mList = nullptr;
    GMButtonFrame* mClose = nullptr;
    GMBaseScene* mScene = nullptr;  // not owned: the scene holds this list
    int mGame = 0;
    int mPage = 0;  // the page last asked for
    SlotPopupRules::Kind mKind = SlotPopupRules::Kind::History;
};

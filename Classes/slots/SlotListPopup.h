// The slots' paged lists: the full-screen slot's history of the player's own spins ("2004") and
// ranking of the game's winners ("1007"), and each floating slot's history ("222") and honours
// ("223"): the dimmed dialog, a table with a pager, and the reply handler, which lives on the
// screen while the list is open (a floating slot's replies come as the launcher's local events).
// Each opening is a new list; its close button removes it.
#pragma once

#include "Classes/slots/SlotPopupRules.h"
#include "engine/ui/Layout.h"

#include <string>

class GMBaseListView;
class GMBaseScene;
class GMButtonFrame;
class GMJsonMessage;

class SlotListPopup : public eng::ui::Layout
{
public:
    // The screen it is made for only says where it will show: the handler goes on the screen the
    // list is on when it enters, which for a floating slot may be a later one.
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
    // What the list's reply handler is registered under on the screen.
    std::string replyCommand() const;

protected:
    SlotListPopup() = default;

private:
    GMBaseListView* mList = nullptr;
    GMButtonFrame* mClose = nullptr;
    // The screen the reply handler went on when the list entered (that of its window for a
    // floating slot's list), where it is removed again on exit; not owned.
    GMBaseScene* mScene = nullptr;
    int mGame = 0;
    int mPage = 0;  // the page last asked for
    SlotPopupRules::Kind mKind = SlotPopupRules::Kind::History;
};

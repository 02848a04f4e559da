/*
 * Builds a paged table in a dialog and fills it one page at a time. Entering the scene puts a
 * reply handler on the current screen and asks for page 0; the pager uses the same request path,
 * and onGMEventReply parses each reply by kind and replaces the rows. Kind and game, fixed in
 * init, choose the columns, the request and the reply command, so a new kind has to be added to
 * all three. Leaving the scene takes the handler off again.
 */
#include "Classes/slots/SlotListPopup.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/slots/SlotDialogFrame.h"
#include "Classes/ui/GMBaseListView.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/ui/ImageView.h"

#include <utility>

namespace {

using Kind = SlotPopupRules::Kind;

// Ranking has no test of its own: it is what remains after the other three kinds and takes the
// last set.
std::vector<GMListViewData> columnsOf(Kind kind)
{
    const eng::Color4B white = eng::Color4B::WHITE;
    const eng::Color4B yellow(255, 255, 0, 255);
    if (kind == Kind::FloatingHistory)
        return {{"Thời Gian", 30, white, 20, white, 20},
                {"Phòng", 20, white, 20, white, 20},
                {"Cược", 20, white, 20, yellow, 20},
                {"Nhận", 20, white, 20, yellow, 20}};
    if (kind == Kind::FloatingHonours)
        return {{"Thời Gian", 20, white, 20, white, 20},
                {"Phòng", 20, white, 20, white, 20},
                {"Người Chơi", 20, white, 20, white, 20},
                {"Nhận", 20, white, 20, yellow, 20}};
    if (kind == Kind::History)
        return {{"Phiên", 20, white, 20, white, 20},
                {"Thời Gian", 30, white, 20, white, 20},
                {"Phòng", 20, white, 20, white, 20},
                {"Cược", 20, white, 20, yellow, 20},
                {"Nhận", 20, white, 20, yellow, 20}};
    return {{"STT", 20, white, 20, white, 20},
            {"Phòng", 20, white, 20, white, 20},
            {"Người Chơi", 40, white, 20, white, 20},
            {"Nhận", 20, white, 20, yellow, 20}};
}

}  // namespace

SlotListPopup* SlotListPopup::create(GMBaseScene* scene, int game, SlotPopupRules::Kind kind)
{
    auto* popup = new SlotListPopup();
    return eng::autoreleaseIfInitialized(popup, popup->init(scene, game, kind));
}

// Depends on mGame and mKind alone, which stay as init set them, so onEnter and onExit get the
// same name. For the floating kinds game 21 gives the ThanQuay names and any other game the
// NongTrai ones.
std::string SlotListPopup::replyCommand() const
{
    const std::string floatingGame = mGame == 21 ? "ThanQuay" : "NongTrai";
    switch (mKind) {
    case Kind::History: return CMD_SLOT_HISTORY;
    case Kind::Ranking: return CMD_SLOT_HALL_OF_FAME;
    case Kind::FloatingHistory: return floatingGame + "LichsudanhPopup";
    case Kind::FloatingHonours: return floatingGame + "VinhDanhPopup";
    }
    return CMD_SLOT_HISTORY;
}

bool SlotListPopup::init(GMBaseScene* scene, int game, SlotPopupRules::Kind kind)
{
    if (!eng::ui::Layout::init()) return false;
    mGame = game;
    mKind = kind;
    const SlotDialogFrame frame = SlotDialogFrame::build(this, eng::Size(1313, 703), eng::Size(1243, 578),
                                                         eng::Vec2(33.81f, 38.77f), 680.45f);
    setVisible(true);
    if (!frame.dialog || !frame.inner) return false;
    mClose = frame.addTitleAndClose(
        GMCommon::getInstance()->getStringforKey(
            kind == Kind::History || kind == Kind::FloatingHistory ? "slot_txt_lichsu" : "slot_txt_vinhdanh"),
        eng::Vec2(1284.4f, 682.09f), [this] { removeFromParent(); });
    mList = GMBaseListView::create(columnsOf(kind), eng::Size(1223, 508));
    if (!mList) return false;
    mList->setPosition(eng::Vec2(10, 10));
    frame.inner->addChild(mList);
    mList->addPageButtonGroup([this](int page, int rows) { callbackGetData(page, rows); },
                              SlotPopupRules::kRowsPerPage, -25, 50, 2);
    return true;
}

void SlotListPopup::onEnter()
{
    eng::ui::Layout::onEnter();
    mScene = BaseMiniGame::screenOf(this);
    // The handler goes on before the first request so that a reply delivered at once still finds
    // it. It captures this, hence the removal in onExit.
    if (mScene) mScene->addGMEvent(replyCommand(), [this](GMJsonMessage m) { onGMEventReply(m); });
    callbackGetData(0, SlotPopupRules::kRowsPerPage);
}

void SlotListPopup::onExit()
{
    if (mScene) mScene->removeGMEvent(replyCommand());
    mScene = nullptr;
    eng::ui::Layout::onExit();
}

// Pages count from 0 in the list and from 1 in the requests, so page 0 is asked for as 1. mPage
// keeps the list's own number for parsing the reply.
void SlotListPopup::callbackGetData(int page, int rows)
{
    mPage = page;
    switch (mKind) {
    case Kind::History: GMSendData::getInstance()->slot_requestHistories(mGame, page + 1, rows); break;
    case Kind::Ranking: GMSendData::getInstance()->slot_VinhDanh(mGame, page + 1, rows, false); break;
    case Kind::FloatingHistory: GMSendDataMiniGame::getInstance()->slot_History(mGame, page + 1, rows); break;
    case Kind::FloatingHonours: GMSendDataMiniGame::getInstance()->slot_VinhDanh(mGame, false, page + 1, rows); break;
    }
    if (mList) mList->showWaiting();
}

void SlotListPopup::onGMEventReply(const GMJsonMessage& message)
{
    if (!mList) return;
    mList->stopWaiting();
    // The spinner stops before this test, so a failed reply ends the wait too and leaves the old
    // rows in place. A successful reply that can't be parsed leaves the table empty, since the
    // rows are cleared first.
    if (!message.getSuccess()) return;
    mList->removeAllItems();
    SlotPopupRules::Page page;
    if (!SlotPopupRules::parsePage(message.readDataReceiver(), mKind, mPage, SlotPopupRules::kRowsPerPage, page)) return;
    // The count becomes the index of the last page: 5 pages give 4.
    if (page.hasPages) mList->refreshPageIndex(page.pages - 1);
    mList->setItems(std::move(page.rows));
}

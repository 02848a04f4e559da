/*
 * Shows leaderboards behind a row of tabs, with one board visible at a time. Opening a tab shows
 * the board with the same index and asks the server for its rows if it has none yet. The reply
 * names the board it belongs to, so it fills that board whichever tab is open by then. Tabs and
 * boards are therefore tied together by index and must be created in the same order.
 */
#include "Classes/account/GMRank3UI.h"

#include "Classes/account/GMRankLayer3.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"

GMRank3UI::~GMRank3UI() = default;

GMRank3UI* GMRank3UI::create(GMBaseScene* scene)
{
    auto* panel = new GMRank3UI();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMRank3UI::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        "GMRank3UI", [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* {
            return GMRank3UI::create(scene);
        });
}

bool GMRank3UI::init(GMBaseScene* scene)
{
    GMCommon* common = GMCommon::getInstance();
    Frame frame;
    frame.size = eng::Size(1134, 703);
    frame.title = common->getStringforKey("popup_rank_title");
    frame.innerPosition = eng::Vec2(31.32f, 28.27f);
    frame.innerSize = eng::Size(1070, 527);
    frame.closePosition = eng::Vec2(1117.32f, 683.38f);
    if (!initFrame(scene, frame)) return false;

    std::vector<std::vector<std::string>> titles = {{"popup_rank_tab1"}, {"popup_rank_tab2"}};
    // The offset is half of the tab count minus one, which centres the row on x = 567. Two tabs
    // stand at 454.5 and 679.5; three stand at 342, 567 and 792.
    float offset = 0.5f;
    if (common->getEnableChangeRevedoz()) {
        titles.push_back({"popup_rank_tab3_1", "popup_rank_tab3_2", "popup_rank_tab3_3"});
        offset = 1.0f;
    }
    for (size_t i = 0; i < titles.size(); ++i) {
        GMTabUser3Vostral* tab = GMTabUser3Vostral::create();
        if (!tab) return false;
        tab->setIndex(static_cast<int>(i));
        tab->setTitle(common->getStringforVecKey(titles[i]));
        tab->setPosition(eng::Vec2(567 + (static_cast<float>(i) - offset) * 225, 579.85f));
        tab->addTouchEventListener([this, tab](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) onClickTab(tab);
        });
        addChild(tab);
        mTabs.pushBack(tab);
    }
    // The number of boards is fixed and doesn't follow the number of tabs, so a board can exist
    // without a tab to open it.
    for (int i = 0; i < kBoards; ++i) {
        GMRankLayer3* board = GMRankLayer3::create();
        if (!board) return false;
        addChild(board);
        mBoards.pushBack(board);
    }
    // Must come after both loops: opening a tab goes through all the boards and may send the first
    // request.
    Open(mTabs.at(0));
    return true;
}

void GMRank3UI::onEnter()
{
    GMLargePanel::onEnter();
    if (mScene) mScene->addGMEvent(CMD_LEADERBOARD, [this](const GMJsonMessage& m) { onGMEventTopEXPests(m); });
}

void GMRank3UI::onClickTab(GMTabUser3Vostral* tab)
{
    // Touching the open tab again does nothing, so it doesn't repeat a request that is still
    // waiting for its reply.
    if (tab->IsOpen()) return;
    for (GMTabUser3Vostral* other : mTabs)
        if (other != tab) other->Close();
    Open(tab);
}

void GMRank3UI::Open(GMTabUser3Vostral* tab)
{
    tab->Open();
    const int index = tab->getIndex();
    // Visibility is set on every board, so the one shown before is hidden in the same pass.
    for (int k = 0; k < kBoards; ++k) mBoards.at(k)->setVisible(k == index);
    GMRankLayer3* board = getBoard(index);
    // A board that already has its rows is shown from memory; going back to its tab sends nothing.
    if (board && !board->isSetedRankData()) GMSendData::getInstance()->getLeaderBoard(index);
}

void GMRank3UI::onGMEventTopEXPests(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // On failure the data part of the message is the text to show, not rows.
        if (mScene) mScene->showGMToast(message.readDataReceiver());
        return;
    }
    const std::vector<std::string> parts = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    // The data has to split into exactly two parts, the board's index and its rows; anything else
    // is ignored without a toast.
    if (parts.size() != 2) return;
    const int index = GMJsonMessageData::parseInt(parts[0]);
    GMRankLayer3* board = getBoard(index);
    // The index comes from the server, so it is checked against the existing boards before use.
    if (!board) return;
    std::vector<GM_RANK_DATA> rows;
    // An empty list is no row (the board is asked again next time).
    GMRowCap::read(parts[1], "GMRank3UI", [&rows](std::string_view record) {
        GMJsonMessageData data(record);
        GM_RANK_DATA row;
        // The name comes before the value in each record, and the reads have to keep that order.
        row.name = data.readUTF();
        row.value = data.readDouble();
        rows.push_back(std::move(row));
        return true;
    });
    // Tabs and requests count from 0, but the board is given the number counted from 1: index 0 is
    // passed as 1.
    board->setRankData(rows, index + 1);
}

// The lobby of one table game: the zone's rooms and tables from the enter-zone reply as tiles,
// filtered by bet through a tab strip per currency, with play-now, create-table, the currency
// switch, the zone's pot-hour badge and the way into a table scene.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/screens/GMItemRoomData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

#include <optional>
#include <string>
#include <vector>

class GMClippingText;
class GMHeaderBarLayer;
class GMHukVang;
class GMItemTable;
class GMButtonFrame;
namespace eng {
class Label;
class Node;
namespace ui {
class ListView;
class RecyclingListView;
class Widget;
}  // namespace ui
}  // namespace eng

class GMLobbyScene : public GMBaseScene
{
public:
    // What one "110701" payload holds: its rooms in reply order and, when a room's last item has
    // a single field, the zone id it names.
    struct EnterZoneReply
    {
        std::vector<GMItemRoomData> rooms;
        std::optional<int> zone;
    };

    static GMLobbyScene* create();
    bool init() override;
    void onEnter() override;
    void registerGMEvent() override;
    void onBackButtonKey() override;
    void onChangeMoneySuccess() override;
    void onChangeMoneyRefused() override;
    void runServerMess_Slide() override;

    virtual bool getIsDisPlayFull() const { return mIsDisPlayFull; }
    virtual void setIsDisPlayFull(bool show) { mIsDisPlayFull = show; }

    void disPlaySystemMessage(const std::string& text);
    void doQuickPlay();
    void doCreateTable();
    void doRefreshRoom();
    void callBackEnterTable(GMItemTable* tile);
    // What a tap on a table's tile does: into the table, or a new table at the entry's bet.
    void enterTable(const GMItemTableData& table);
    void cbBtnKeyReal(int index);
    void cbBtnKeyFree(int index);
    void cbArrowLeft();
    void cbArrowRight();
    void refreshDisplay();
    void onReceiverListRoomInfo(const std::vector<GMItemRoomData>& rooms);
    void onReceiverListTableInfo(const std::vector<GMItemTableData>& tables);
    void initSelectTypeRoomReal();
    void initSelectTypeRoomFree();

    // Reads a "110701" field text; bad or short items read as empty fields, never throw.
    static EnterZoneReply parseEnterZone(const std::string& payload);
    // The rooms' tables as the lobby lists them: kept tables with the room's bet and type, one
    // new-table entry per room, the zone's seat count and multipliers filled in, sorted. The room
    // bets are appended to `roomBets` when it is given.
    static std::vector<GMItemTableData> tablesOfRooms(const std::vector<GMItemRoomData>& rooms, int zone,
                                                      std::vector<double>* roomBets);
    // Cheaper tables first; inside one bet, the smaller free-seat fraction first (the new-table
    // entry of a bet, all seats free, last).
    static bool tableOrder(const GMItemTableData& a, const GMItemTableData& b);

    // The lobby works in the first currency while the record's money-type flag is set.
    static bool isRealSide();
    static double currentBalance();

    // Every entry of the last reply, in the list's order (full tables too).
    const std::vector<GMItemTableData>& getTables() const { return mTables; }
    // The entries shown, two to a column: the full tables drop out while the switch hides them.
    std::vector<GMItemTableData> getShownTables() const;
    eng::ui::RecyclingListView* getTableList() const { return mTableList; }
    // The tile showing a shown entry, null while its column is out of view.
    GMItemTable* getTileOf(size_t shownIndex) const;
    // Scrolls the entry's column to the middle of the view at once; its tile (null for no entry).
    GMItemTable* showTile(size_t shownIndex);
    const std::vector<double>& getBets(bool real) const { return real ? mBetsReal : mBetsFree; }
    double getSelectedBet(bool real) const { return real ? mSelectedBetReal : mSelectedBetFree; }
    eng::ui::ListView* getTabStrip(bool real) const { return real ? mStripReal : mStripFree; }
    GMButtonFrame* getCurrencyButton(bool real) const { return real ? mButtonReal : mButtonFree; }
    GMHukVang* getHukVang() const { return mHukVang; }
    GMHeaderBarLayer* getHeaderBar() const { return mHeaderBar; }

protected:
    GMLobbyScene() = default;

private:
    void onGMEventEnterLobbyZone(const GMJsonMessage& message);
    void onGMEventUPDATE_TYPE_MONEY_HEADER(const GMJsonMessage& message);
    void onGMEventDisplayTableFull(const GMJsonMessage& message);
    void onGMEventHukVang_DETAIL(const GMJsonMessage& message);

    void buildLayout();
    eng::ui::Widget* makeColumn();
    void bindColumn(eng::ui::Widget* column, size_t index);
    void addZoneTitle(int zone);
    eng::Node* addButtonNode(eng::ui::Widget* button, float x, float y, int z);
    void selectBet(bool real, int index);
    void buildTabStrip(bool real);
    void changeMoneyType(bool toReal);
    void openPanel(const std::string& name, eng::RefPtr<eng::Node>& kept);
    // Builds the zone's table scene; null (with the coming-soon toast) when the zone has none.
    GMBaseScene* tableSceneOrToast();

    std::vector<GMItemTableData> mTables;
    std::vector<size_t> mShown;  // indexes into mTables
    bool mIsDisPlayFull = true;
    std::vector<double> mBetsReal;
    std::vector<double> mBetsFree;
    double mSelectedBetReal = 0;
    double mSelectedBetFree = 0;
    eng::ui::ListView* mStripReal = nullptr;  // children of their boxes
    eng::ui::ListView* mStripFree = nullptr;
    eng::Node* mBoxReal = nullptr;
    eng::Node* mBoxFree = nullptr;
    eng::Vector<eng::Label*> mLabelsReal;
    eng::Vector<eng::Label*> mLabelsFree;
    eng::ui::RecyclingListView* mTableList = nullptr;  // child
    GMButtonFrame* mButtonReal = nullptr;     // children of their nodes
    GMButtonFrame* mButtonFree = nullptr;
    GMHukVang* mHukVang = nullptr;
    eng::RefPtr<eng::Node> mHukVangHelp;
    eng::RefPtr<eng::Node> mHelp;
    eng::RefPtr<eng::Node> mRank;
    GMClippingText* mMarquee = nullptr;
    GMHeaderBarLayer* mHeaderBar = nullptr;  // child
};

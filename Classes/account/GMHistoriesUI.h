// The play-history panel: one tab per currency ("Ls " and the currency's name), each a
// four-column list of the player's moves at the current game, asked for on every entry; each
// reply replaces the rows of its tab.
#pragma once

#include "Classes/ui/GMDialogExtend.h"

#include <string>
#include <vector>

class GMJsonMessage;
class GMTabUser3;
namespace eng::ui {
class ListView;
class Widget;
}  // namespace eng::ui

// One row of a play history.
struct GM_HISTORIES_DATA
{
    double key = 0;  // a row whose key is 0 is dropped
    int value = 0;
    std::string description;  // second column
    double amount = 0;        // third column, signed
    double balance = 0;       // fourth column
    std::string time;         // first column, as the server writes it
};

// The four-column list of one history tab.
class GMHistoriesLayer : public eng::Node
{
public:
    static GMHistoriesLayer* create();
    bool init() override;

    bool isSetedRankData() const { return mSet; }
    // Shows exactly these rows, in order.
    void setRankData(const std::vector<GM_HISTORIES_DATA>& rows);
    static eng::ui::Widget* createItem5String(const std::vector<std::string>& texts, bool header);
    static eng::ui::Widget* createItem(const GM_HISTORIES_DATA& row);

    const std::vector<GM_HISTORIES_DATA>& getRows() const { return mRows; }
    eng::ui::ListView* getListView() const { return mListView; }

private:
    GMHistoriesLayer() = default;

    std::vector<GM_HISTORIES_DATA> mRows;
    eng::ui::ListView* mListView = nullptr;  // child
    bool mSet = false;
};

class GMHistoriesUI : public GMDialogExtend
{
public:
    static GMHistoriesUI* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    void onEnter() override;
    void forceCloseWithCallBack() override;

    void Open(int index);
    void onClickTab(GMTabUser3* tab);
    void onGMEventHistories(const GMJsonMessage& message);

    const std::vector<GMTabUser3*>& getTabs() const { return mTabs; }
    const std::vector<GMHistoriesLayer*>& getLayers() const { return mLayers; }

private:
    GMHistoriesUI() = default;

    std::vector<GMTabUser3*> mTabs;  // children, in tab order
    std::vector<GMHistoriesLayer*> mLayers;
};

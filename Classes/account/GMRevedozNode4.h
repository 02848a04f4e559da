// The agents page of the exchange panel: the accounts the server names as agents, each row with a
// link button and a transfer button that takes the player to the transfer page with the agent's
// account id filled in. The list is asked for once and kept for the process.
#pragma once

#include "Classes/account/GMKkaklotBaseNode.h"

#include <functional>
#include <string>
#include <vector>

class GMJsonMessage;
namespace eng::ui {
class ListView;
class Widget;
}  // namespace eng::ui

class GMRevedozNode4 : public GMKkaklotBaseNode
{
public:
    struct DataValue4
    {
        int row = 0;           // from 1, counting only the rows kept
        double accountId = 0;  // written "%.0f" wherever shown or compared
        std::string name;      // a record without a name is dropped; not shown
        std::string column1;
        std::string column2;
        std::string column3;
        std::string link;      // opened by the row's link button (http and https only)
    };
    using TransferCallback = std::function<void(DataValue4)>;

    // The agents of the last "130" reply, for every page of the process (and the transfer page's
    // receiver marks); never cleared otherwise.
    static std::vector<DataValue4> mDataRevedozValue2;

    static GMRevedozNode4* create();
    bool init() override;
    void onEnter() override;

    void onGMEventListBoss(const GMJsonMessage& message);
    eng::ui::Widget* createItem(const DataValue4& record);

    virtual TransferCallback getCallBackChuyenTien() const { return mCallBackChuyenTien; }
    virtual void setCallBackChuyenTien(TransferCallback callback) { mCallBackChuyenTien = std::move(callback); }

    eng::ui::ListView* getListView() const { return mListView; }
    // The names tests and the tour find a row's buttons by.
    static constexpr char kLinkButtonName[] = "agent_link";
    static constexpr char kTransferButtonName[] = "agent_transfer";

private:
    GMRevedozNode4() = default;
    void fillRows();

    eng::ui::ListView* mListView = nullptr;  // child
    TransferCallback mCallBackChuyenTien;
};

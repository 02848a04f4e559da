// One tile of a lobby's table list: the table's name or number, its bet, its seated players as
// small avatars around the table picture; tapping it calls the lobby back with the tile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/screens/GMItemTableData.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

class GMAvartarLobby;
namespace eng {
class Label;
}

class GMItemTable : public GMButtonFrame
{
public:
    using EnterCallback = std::function<void(GMItemTable*)>;

    static GMItemTable* create();
    using GMButtonFrame::init;
    bool init() override;

    virtual void enActiItem(bool active);
    virtual EnterCallback getCallBackEnterTable() const { return mCallBackEnterTable; }
    virtual void setCallBackEnterTable(EnterCallback callback) { mCallBackEnterTable = std::move(callback); }
    virtual GMItemTableData getTableData() const { return mData; }

    // Stores the record and shows it: name, bet, players, status and one avatar per seat.
    void refreshWithData(const GMItemTableData& data);
    void refreshName();
    void setMoney();
    void setNumberPlayer();
    void setStatusPlaying();
    bool isFullPlayer() const { return mData.playerCount >= mData.maxPlayers; }

    // Where the seats of a table of that many players sit on the tile (2, 4, or nine otherwise).
    static std::vector<eng::Vec2> seatPositions(int maxPlayers);

    eng::Label* getNameLabel() const { return mNameLabel; }
    eng::Label* getMoneyLabel() const { return mMoneyLabel; }
    eng::Label* getPlayerCountLabel() const { return mPlayerCountLabel; }
    eng::Label* getStatusLabel() const { return mStatusLabel; }
    const eng::Vector<GMAvartarLobby*>& getAvatars() const { return mAvatars; }

protected:
    GMItemTable() = default;

private:
    void rebuildAvatars();
    // The table picture and the bet's colour of the currency the lobby shows.
    void applySide(bool real);

    GMItemTableData mData;
    bool mRealSide = false;
    EnterCallback mCallBackEnterTable;
    eng::Label* mNameLabel = nullptr;  // children
    eng::Label* mMoneyLabel = nullptr;
    eng::Label* mPlayerCountLabel = nullptr;
    eng::Label* mStatusLabel = nullptr;
    eng::Vector<GMAvartarLobby*> mAvatars;
};

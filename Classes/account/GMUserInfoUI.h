// The player card a table opens from a seat: avatar, name, phone and one balance of a player, and
// for the table's host a kick button on other players' cards. One card per table, shown again
// with each player it is handed.
#pragma once

#include "Classes/account/GMUserInfoData.h"
#include "Classes/tables/GMTablePlayerCard.h"
#include "Classes/account/GMLargePanel.h"

class GMAvartarCircles;
namespace eng {
class Label;
}

class GMUserInfoUI : public GMLargePanel, public GMTablePlayerCard
{
public:
    static constexpr char kPanelName[] = "GMUserInfoUI";
    static constexpr char kNameKick[] = "card_kick";
    static constexpr char kNameUserId[] = "card_uid";
    static constexpr char kNameMoney[] = "card_money";

    static GMUserInfoUI* create(GMBaseScene* scene, const GMUserInfoData& player, bool mayKick, double tableId);
    bool init(GMBaseScene* scene, const GMUserInfoData& player, bool mayKick, double tableId);
    // Fills the registry slot the tables make the card from.
    static void registerInRegistry();

    void setPlayer(const GMUserInfoData& player, bool mayKick, double tableId) override;
    void show() override { GMLargePanel::show(); }
    void onKick();

    const GMUserInfoData& getPlayer() const { return mPlayer; }
    eng::Node* getContent() const { return mContent; }
    eng::Label* getLbName() const { return mLbName; }
    eng::Label* getLbPhone() const { return mLbPhone; }

private:
    GMUserInfoUI() = default;
    void buildContent();

    GMUserInfoData mPlayer;
    bool mMayKick = false;
    double mTableId = 0;
    eng::Node* mContent = nullptr;  // child, rebuilt for every player
    GMAvartarCircles* mAvatar = nullptr;
    eng::Label* mLbName = nullptr;
    eng::Label* mLbPhone = nullptr;
};

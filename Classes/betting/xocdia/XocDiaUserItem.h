// One entry of the Xoc Dia table's scrolling list of the other players: avatar, name and money;
// a tap opens the player's card.
#pragma once

#include "Classes/tables/GMUserData.h"
#include "Classes/ui/GMImageViewFrame.h"

class GMAvartarCircles;
namespace eng {
class Label;
}

namespace xocdia {

class XocDiaUserItem : public GMImageViewFrame
{
public:
    static constexpr float kWidth = 189;
    static constexpr float kHeight = 100;
    static constexpr int kNameLength = 9;

    static XocDiaUserItem* create();
    bool init() override;

    // Takes the record; the name shows cut to its first nine bytes (never inside a letter), the
    // money in the short form.
    void setGMData(const GMUserData& user);
    void setMoney(double money);
    // The player's card on the running screen, from the slot the tables use; without one, the
    // "coming soon" toast.
    void showInfo();

    GMUserData& getGMUserData() { return mUser; }
    eng::Label* getLbName() const { return mLbName; }
    eng::Label* getLbMoney() const { return mLbMoney; }
    GMAvartarCircles* getAvatar() const { return mAvatar; }

protected:
    XocDiaUserItem() = default;

private:
    GMUserData mUser;
    GMAvartarCircles* mAvatar = nullptr;
    eng::Label* mLbName = nullptr;
    eng::Label* mLbMoney = nullptr;
};

}  // namespace xocdia

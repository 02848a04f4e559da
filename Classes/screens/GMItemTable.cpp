/*
 * Shows one table record as a tile that can be tapped. refreshWithData stores the record first,
 * because the setters and rebuildAvatars take their values from the stored copy rather than from
 * arguments. The picture and the bet's colour follow the player's current money type and are
 * reloaded only when it differs from the side last applied. Avatars are matched to seats by index,
 * and a tap goes out through the enter call-back with the tile itself.
 */
#include "Classes/screens/GMItemTable.h"

#include <algorithm>
#include <cmath>

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/screens/GMAvartarLobby.h"
#include "engine/text/Label.h"

namespace {

const eng::Color4B kGold(233, 224, 60, 255);

bool realSide() { return GMCommon::getInstance()->mMe.mMoneyType != 0; }

}  // namespace

GMItemTable* GMItemTable::create()
{
    auto* tile = new GMItemTable();
    return eng::autoreleaseIfInitialized(tile, tile->init());
}

bool GMItemTable::init()
{
    if (!GMButtonFrame::init()) return false;
    setCascadeOpacityEnabled(true);
    // The lobby plays the click itself when it takes the tap.
    setEnableSound(false);

    mNameLabel = eng::Label::createWithTTF("", kFontSystem3Bold, 24);
    mMoneyLabel = eng::Label::createWithTTF("", kFontSystem3Bold, 24);
    mPlayerCountLabel = eng::Label::createWithTTF("", kFontSystem3Bold, 30);
    mStatusLabel = eng::Label::createWithTTF("", kFontSystem3Medium, 24);
    if (!mNameLabel || !mMoneyLabel || !mPlayerCountLabel || !mStatusLabel) return false;
    mNameLabel->setPosition(124.42f, 66.84f);
    mMoneyLabel->setPosition(124.42f, 43.94f);
    mPlayerCountLabel->setPosition(262.76f, 127.18f);
    mPlayerCountLabel->setTextColor(eng::Color4B(255, 248, 169, 255));
    mPlayerCountLabel->enableOutline(eng::Color4B(29, 50, 42, 255), 1);
    // This label and the status label start hidden, yet each refresh still updates their text.
    mPlayerCountLabel->setVisible(false);
    mStatusLabel->setPosition(1113.84f, 10.0f);
    mStatusLabel->setVisible(false);
    for (eng::Label* label : {mNameLabel, mMoneyLabel, mPlayerCountLabel, mStatusLabel}) addChild(label);
    // Colours the money label, so it has to come after the labels are made.
    applySide(realSide());

    addTouchEventListener([this](eng::Ref*, TouchEventType type) {
        if (type == TouchEventType::BEGAN) {
            setScale(1.05f);
            return;
        }
        // Any event after the press restores the size, but only ENDED counts as a tap. The
        // call-back is looked up at that moment, so it can be set or replaced after init.
        setScale(1.0f);
        if (type == TouchEventType::ENDED && mCallBackEnterTable) mCallBackEnterTable(this);
    });
    return true;
}

void GMItemTable::enActiItem(bool active)
{
    // Reaches only the avatars present now; ones made by a later rebuild are not covered by this
    // call.
    for (GMAvartarLobby* avatar : mAvatars) avatar->setVisible(active);
}

void GMItemTable::applySide(bool real)
{
    mRealSide = real;
    const char* picture = real ? "lb_table1.png" : "lb_table2.png";
    loadFrameTextureNormal(kKeyLobby, picture);
    loadFrameTexturePressed(kKeyLobby, picture);
    mMoneyLabel->setTextColor(real ? kGold : eng::Color4B::WHITE);
}

void GMItemTable::refreshWithData(const GMItemTableData& data)
{
    // The lobby reuses its tiles across replies, and a reply may follow a currency switch.
    if (realSide() != mRealSide) applySide(realSide());
    mData = data;
    refreshName();
    setMoney();
    setNumberPlayer();
    setStatusPlaying();
    rebuildAvatars();
}

void GMItemTable::refreshName()
{
    GMCommon* common = GMCommon::getInstance();
    // Numbers below 1 take a text of their own without a number; table 3 gets the room text, a
    // space and "3".
    if (mData.tableNumber < 1) mNameLabel->setString(common->getStringforKey("name_room_0"));
    else mNameLabel->setString(common->getStringforKey("name_room") + " " + std::to_string(mData.tableNumber));
}

// The fraction is cut off, not rounded: a bet of 1500.75 is formatted as 1500.
void GMItemTable::setMoney() { mMoneyLabel->setString(GMCommon::convertMoney(std::trunc(mData.bet)) + "$"); }

void GMItemTable::setNumberPlayer()
{
    // Keeps the shown count between 0 and the table's size: 7 players at a table for 4 read "4/4",
    // and -1 reads "0/4". isFullPlayer compares the raw count instead.
    const int shown = std::max(0, std::min(mData.playerCount, mData.maxPlayers));
    mPlayerCountLabel->setString(std::to_string(shown) + "/" + std::to_string(mData.maxPlayers));
}

void GMItemTable::setStatusPlaying()
{
    GMCommon* common = GMCommon::getInstance();
    mStatusLabel->setString(common->getStringforKey(mData.isPlaying ? "stt_playing" : "stt_not_playing"));
    mStatusLabel->setTextColor(mData.isPlaying ? eng::Color4B::WHITE : kGold);
}

std::vector<eng::Vec2> GMItemTable::seatPositions(int maxPlayers)
{
    if (maxPlayers == 2) return {{124.45f, -1.79f}, {124.45f, 113.44f}};
    if (maxPlayers == 4) return {{69.45f, -1.79f}, {177.42f, -1.79f}, {177.42f, 113.44f}, {69.45f, 113.44f}};
    // Any size other than 2 or 4 ends up here, so the length of the returned list, not maxPlayers,
    // decides how many avatars a tile has.
    return {{126.32f, -3.83f}, {194.25f, -3.39f}, {247.27f, 34.84f}, {227.92f, 99.44f}, {159.74f, 113.44f},
            {89.44f, 114.3f},  {21.31f, 101.31f}, {2.47f, 34.67f},   {58.59f, 0.74f}};
}

void GMItemTable::rebuildAvatars()
{
    const std::vector<eng::Vec2> seats = seatPositions(mData.maxPlayers);
    // A tile shown again for a table of the same size keeps its seats, emptied.
    if (mAvatars.size() != seats.size()) {
        for (GMAvartarLobby* avatar : mAvatars) avatar->removeFromParent();
        mAvatars.clear();
        for (size_t i = 0; i < seats.size(); ++i) {
            GMAvartarLobby* avatar = GMAvartarLobby::create();
            // A failed avatar is skipped, leaving fewer avatars than seats. The loops below
            // therefore check both sizes, and the next refresh sees the mismatch and builds the
            // set again.
            if (!avatar) continue;
            avatar->setCascadeOpacityEnabled(true);
            addChild(avatar);
            mAvatars.pushBack(avatar);
        }
    }
    for (size_t i = 0; i < mAvatars.size() && i < seats.size(); ++i) {
        mAvatars.at(i)->setPosition(seats[i]);
        mAvatars.at(i)->loadAvartar(0);
    }
    if (mData.players.empty()) return;
    const std::vector<std::string> entries = GMCommon::splitString(mData.players, "|");
    // The position in the list is the seat: "A,500|B|C,70" fills seats 0 and 2 and leaves seat 1
    // empty, because an entry without a money part is skipped and not closed up. Entries beyond
    // the last seat are dropped.
    for (size_t i = 0; i < entries.size() && i < mAvatars.size(); ++i) {
        const std::vector<std::string> parts = GMCommon::splitString(entries[i], ",");
        if (parts.size() < 2) continue;
        GMAvartarLobby* avatar = mAvatars.at(i);
        avatar->setNamePlayer(parts[0]);
        avatar->setMoneyPlayer(GMCommon::strTodouble(parts[1]));
        // Players in the list carry no avatar of their own: each gets a built-in one at random.
        avatar->loadAvartar(GMCommon::random(1, 20));
    }
}

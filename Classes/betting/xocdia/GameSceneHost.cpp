// The Xoc Dia host's part: registering and resigning, refusing a side, selling a door, and the
// other players buying the door for sale.
#include "Classes/betting/xocdia/GameScene.h"

#include "Classes/betting/xocdia/GameView.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"

namespace xocdia {

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

}  // namespace

// The limit is tested against mHostActions, which this method leaves alone. The count goes up in
// onGMEventRegisterHost, once the server confirms the player's own registration, and startBet sets
// it back to zero, so the allowance of two applies to one round.
void GameScene::handleRegisterHost()
{
    if (mHostActions >= kMaxHostActions) {
        notice("xocdia_no_more_action");
        return;
    }
    sendRegisterHostRequest();
}

void GameScene::handleResignHost() { sendResignHostRequest(); }

// Sends the request and changes nothing locally; the model and the view move only when the answer
// reaches onGMEventRefuseBet.
void GameScene::handleRefuseBet(int side) { sendRefuseBetRequest(side); }

void GameScene::handleBanBet(int door) { sendBanBetRequest(door); }

void GameScene::handleMuaBet(double amount)
{
    mBetThisRound = true;
    sendMuaBetRequest(amount);
}

// One message reports both registering and resigning, told apart by the id it carries. If player 7
// registers, the id is 7 and his name is announced; if he then resigns and the message carries -1,
// the first branch fails and the remembered 7 supplies the name for the resign notice.
void GameScene::onGMEventRegisterHost(const GMJsonMessage& message)
{
    GMJsonMessageData data(message.readDataReceiver());
    if (!message.getSuccess()) {
        mView->showSmallNotice(data.readUTF());
        return;
    }
    mNextHostId = data.readDouble();
    mView->prepareHost(mNextHostId);
    GameLogic* model = GameLogic::getInstance();
    if (mNextHostId > 0 && model->hasUser(mNextHostId)) {
        mView->showSmallNotice(model->getUserData(mNextHostId).name + " " + text("xocdia_register_host"));
        // Only the local player's own registration uses up an action; another player's does not,
        // nor does the resign branch.
        if (isMe(mNextHostId)) ++mHostActions;
    } else if (mPreviousNextHostId > 0 && model->hasUser(mPreviousNextHostId)) {
        mView->showSmallNotice(model->getUserData(mPreviousNextHostId).name + " " + text("xocdia_resign_host"));
    }
    // Stored last, because the resign branch above still needs the id from the previous message.
    mPreviousNextHostId = mNextHostId;
}

// The three amounts of each player run parallel to the three doors: amounts[i] is the stake on
// doors[i]. Nothing happens once the model already has a refusal, so a repeated message cannot
// return the stakes twice.
void GameScene::refuseSide(const std::array<int, 3>& doors, const std::map<double, std::array<double, 3>>& stakes,
                           bool showNotice, bool animate)
{
    GameLogic* model = GameLogic::getInstance();
    if (model->hasRefusedBet()) return;
    for (int i = 0; i < 3; ++i) {
        model->refuseBet(doors[i]);
        // Turns the per-player amounts into a per-door map. With player 7 holding {50, 0, 20}, the
        // first door gets 7:50, the second gets no entry for him and the third gets 7:20.
        std::map<double, double> onDoor;
        for (const auto& [id, amounts] : stakes)
            if (amounts[i] > 0) onDoor[id] = amounts[i];
        mView->refuseBetAndReturnMoney(doors[i], onDoor, animate);
    }
    mView->updateUserMoney(model->getAllUserMoneys());
    if (showNotice) notice("xocdia_host_refuse");
}

// The data has two parts: the three doors, then optional stake records. All three doors are read
// and checked before refuseSide runs, so a bad one leaves the model and the view untouched.
void GameScene::onGMEventRefuseBet(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    GMJsonMessageData head(parts[0]);
    std::array<int, 3> doors{};
    for (int& door : doors) {
        door = head.readInt();
        // Every refused door indexes the six doors; one outside them makes the message no refusal.
        if (!GameLogic::isDoor(door)) return;
    }
    std::map<double, std::array<double, 3>> stakes;
    if (parts.size() > 1) {
        for (const std::string& record : GMCommon::splitString(parts[1], SEPERATOR_ARRAY)) {
            if (record.empty()) break;
            GMJsonMessageData data(record);
            const double id = data.readDouble();
            // A second record for the same id overwrites the first one's amounts; they are not
            // added together.
            auto& amounts = stakes[id];
            for (double& amount : amounts) amount = data.readDouble();
        }
    }
    refuseSide(doors, stakes, true, true);
}

void GameScene::putUpForSale(double amount, int door, bool showNotice)
{
    GameLogic* model = GameLogic::getInstance();
    // A value of zero or more means a door is already up for sale, so the first sale stands and
    // later ones are ignored.
    if (model->getBoughtBet() >= 0) return;
    const double money = myMoney();
    if (!(money > 0)) return;
    model->banBet(door);
    // The amount offered to this player is limited by his own money: with 500 for sale and 300 in
    // hand, he is shown 300.
    mView->showMuaBet(door, std::min(amount, money));
    if (showNotice) notice("xocdia_host_ban");
}

void GameScene::onGMEventBanBet(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const double amount = data.readDouble();
    const int door = data.readInt();
    if (door != 0 && door != 1) return;  // only the even and the odd door are sold
    putUpForSale(amount, door, true);
}

void GameScene::onGMEventMuaBet(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const double amount = data.readDouble();
    const double buyer = data.readDouble();
    GameLogic* model = GameLogic::getInstance();
    if (!model->hasUser(buyer)) return;
    // An amount that is not positive means nothing was bought; the buyer alone is told, and the
    // model stays as it was.
    if (!(amount > 0)) {
        if (isMe(buyer)) notice("xocdia_mua_no_bet");
        return;
    }
    model->muaBet(buyer, amount);
    // The door must be a valid one here because getBoughtBet can be negative. The view gets the
    // buyer's running boughtMoney, read after muaBet, and not just the amount of this message.
    if (isMe(buyer) && GameLogic::isDoor(model->getBoughtBet())) {
        mView->setMyMuaMoney(model->getBoughtBet(), model->getUserData(buyer).boughtMoney);
        setMyRecordMoney(model->getUserMoney(buyer));
    }
    mView->updateUserMoney(buyer, model->getUserMoney(buyer));
    mView->showSmallNotice(model->getUserData(buyer).name + " " + text("xocdia_mua_bet") + " " + GMCommon::addDot(amount));
}

}  // namespace xocdia

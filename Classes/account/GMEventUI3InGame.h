// The reward panel of the card and betting tables: the rewards the player earns at a table, above
// all the online-time reward that pays after some seconds of play. The table counts the time; the
// panel tells it when to hold or resume its count and where the next step lies, turns a confirmed
// reward into a claimable one and sends the claim, and keeps the count of claimable rewards on
// the table's gift badge. A sprite made hidden by the table; a touch outside it hides it.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

#include <string>
#include <vector>

class GMBaseScene;
class GMButtonFrame;
class GMJsonMessage;
namespace eng {
class Label;
namespace ui {
class ListView;
}
}  // namespace eng

// One reward as the server lists it.
struct GM_Event3_DATA_InGame
{
    std::string id;
    std::string text;
    double money1 = 0;
    double money2 = 0;
    int progress = 0;
    int goal = 0;   // the online-time reward: the seconds of play of the next step
    int state = 1;  // 0 claimable, -1 the running online-time step, else not yet claimable
    int kind = 0;   // 0 the online-time reward
};

// One row of the panel: the reward's text and progress and its claim button, which sends one claim
// and then waits, disabled, until the claimed reward is removed or the claim was refused.
class GMEventUI3InGameItem : public eng::ui::ImageView
{
public:
    static constexpr float kWidth = 380;
    static constexpr float kHeight = 120;

    static GMEventUI3InGameItem* create(const GM_Event3_DATA_InGame& data);
    bool initWithDAta(const GM_Event3_DATA_InGame& data);
    void refreshWithData(const GM_Event3_DATA_InGame& data);
    void setEnableNhanTienReceiver();
    void onClaimRewardButton();
    // A refused claim: the button takes touches again.
    void claimRefused();

    const GM_Event3_DATA_InGame& getData() const { return mData; }
    GMButtonFrame* getButton() const { return mButton; }
    eng::Label* getTitle() const { return mTitle; }
    eng::Label* getProgress() const { return mProgress; }
    eng::Label* getCaption() const { return mCaption; }
    bool isClaiming() const { return mClaiming; }

private:
    GMEventUI3InGameItem() = default;
    void showProgress();

    GM_Event3_DATA_InGame mData;
    eng::Label* mTitle = nullptr;  // children
    eng::Label* mProgress = nullptr;
    GMButtonFrame* mButton = nullptr;
    eng::Label* mCaption = nullptr;
    bool mClaiming = false;
};

class GMEventUI3InGame : public eng::Sprite
{
public:
    // The scene-panel slot the table makes the window from.
    static constexpr char kPanelName[] = "GMEventUI3InGame";
    static constexpr char kEventNextStep[] = "onGMEventTimeInGameNextStep";
    // Id of the running online-time step, sent with every time confirmation of the table; emptied
    // whenever a panel is built.
    static inline std::string mCurrentIDTimeOnline;

    static GMEventUI3InGame* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene);
    // Fills the registry slot; the table hands its badge's count label as the first badge label.
    static void registerInRegistry();
    void onEnter() override;

    GMBaseScene* getGMSceneTarget() const { return mScene; }
    void setGMSceneTarget(GMBaseScene* scene) { mScene = scene; }
    eng::Label* getLbNewGit() const { return mLbNewGit.get(); }
    void setLbNewGit(eng::Label* label);

    // The events the table handles: hold (0) or resume (1) the count, and the next step.
    static void callEventStopTimeCount();
    static void callEventContinuesTimeCount();
    static void callEventTimeInGameNextStep(int seconds);
    void calculateNewGit();
    GMEventUI3InGameItem* findItemByID(const std::string& id) const;
    void doDeleteEvent(const std::string& id);
    GMEventUI3InGameItem* createItem(const GM_Event3_DATA_InGame& data);
    void initGifUI3List(const std::vector<GM_Event3_DATA_InGame>& rewards);
    // The records of a "105" or "109" payload with a non-empty id, in order.
    static std::vector<GM_Event3_DATA_InGame> readRewards(const std::string& payload);

    void onGMEventLIST_EVENT_INGAME(const GMJsonMessage& message);
    void onGMEventInsertEVENT(const GMJsonMessage& message);
    void onGMEventConfirmTimeInGame(const GMJsonMessage& message);
    void onGMEventRemove(const GMJsonMessage& message);

    const std::vector<GMEventUI3InGameItem*>& getItems() const { return mItems; }
    eng::ui::ListView* getListView() const { return mListView; }
    int getNewGitCount() const { return mNewGitCount; }

private:
    GMEventUI3InGame() = default;

    GMBaseScene* mScene = nullptr;  // the table: the panel's parent, outliving it
    eng::RefPtr<eng::Label> mLbNewGit;
    eng::ui::ListView* mListView = nullptr;  // child
    std::vector<GMEventUI3InGameItem*> mItems;  // rows of the list view, which holds them
    bool mRegistered = false;
    int mNewGitCount = 0;
};

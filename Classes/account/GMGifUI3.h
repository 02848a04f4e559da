// The gift list of the lobby screens: money the server holds for the player, each gift claimed
// with one press, after which its button waits until the claimed gift leaves the list (or the
// claim is refused). The creator's gift badges show the count of waiting gifts.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/screens/GMSelectGamePanel.h"
#include "engine/base/Vector.h"

#include <string>
#include <vector>

class GMButtonFrameWithLabel;
class GMJsonMessage;
namespace eng {
class Label;
namespace ui {
class ImageView;
class ListView;
}  // namespace ui
}  // namespace eng

struct GM_GIF3_DATA
{
    std::string id;  // also the name of its row
    std::string text;
    double money1 = 0;
    double money2 = 0;
    int value = 0;
};

class GMGifUI3 : public GMLargePanel, public GMHeaderBarPanel, public GMSelectGamePanel
{
public:
    static constexpr char kPanelName[] = "GMGifUI3";
    static constexpr char kClaimName[] = "gift_claim";

    static GMGifUI3* create(GMBaseScene* scene, const eng::Vector<eng::Label*>& badges);
    using GMLargePanel::init;
    bool init(GMBaseScene* scene, const eng::Vector<eng::Label*>& badges);
    static void registerInRegistry();

    void onEnter() override;
    void show() override { GMLargePanel::show(); }
    ~GMGifUI3() override;

    void onGMEventLIST_EVENT(const GMJsonMessage& message);
    void onGMEventRemove(const GMJsonMessage& message);
    void initGifUI3List();
    void doDeleteEvent(const std::string& id);
    void refreshUnreadInbox();
    eng::ui::ImageView* createItem(const GM_GIF3_DATA& gift);
    void onClaimRewardButton(GMButtonFrameWithLabel* button, const std::string& id);

    const std::vector<GM_GIF3_DATA>& getGifts() const { return mGifts; }
    const std::vector<eng::ui::ImageView*>& getRows() const { return mRows; }
    eng::ui::ListView* getListView() const { return mListView; }

private:
    GMGifUI3() = default;

    eng::Vector<eng::Label*> mBadges;
    std::vector<GM_GIF3_DATA> mGifts;
    eng::ui::ListView* mListView = nullptr;  // child, rebuilt with the rows
    std::vector<eng::ui::ImageView*> mRows;  // items of the list view
};

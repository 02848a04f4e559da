// A floating mini-game window for tests: it joins the manager when built, registers "2100" on its
// screen, writes what it is asked into a shared journal, and can refuse to be built. Named as Tai
// Xiu it hides only its panel on Close while "tx_ontop" is on, as the real window does.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/minigames/GMMiniSlotWindow.h"

#include <string>
#include <vector>

namespace testsupport {

class MiniWindowDouble : public BaseMiniGame, public GMMiniSlotWindow
{
public:
    static constexpr char kInfoCommand[] = "2100";

    // Autoreleased, not initialised: the launcher calls init with its screen.
    static MiniWindowDouble* make(bool buildable = true);
    // Every call of every double since the last clear, as "name:what".
    static std::vector<std::string>& journal();

    bool init(GMBaseScene* scene) override;
    void loadFinish() override;
    void registerGMEvent(GMBaseScene* scene) override;
    void removeAllGMEvent(GMBaseScene* scene) override;
    void Close() override;
    void subscribeRequest() override;
    void onGMEventSubscribe(const std::string& jackpots, double money) override;
    void onGMEventQuay(bool success, const std::string& fields) override;
    void onGMEventUpdateHu(const std::string& jackpots) override;

    bool panelHidden() const { return mPanelHidden; }

protected:
    void note(const std::string& what);

private:
    bool mBuildable = true;
    bool mPanelHidden = false;
};

}  // namespace testsupport

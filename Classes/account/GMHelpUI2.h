// The how-to of the game the player is in: one page with the help text of the current zone, read
// when the panel is built. The lobby and the table scenes open it from their help buttons.
#pragma once

#include "Classes/account/GMLargePanel.h"

namespace eng::ui {
class ListView;
}

class GMHelpUI2 : public GMLargePanel
{
public:
    static constexpr char kPanelName[] = "GMHelpUI2";

    static GMHelpUI2* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    static void registerInRegistry();

    // Shown and hidden at once, without the large panel's effects.
    void show() override;
    void forceCloseWithCallBack() override;

    eng::ui::ListView* getListView() const { return mList; }
    int getZone() const { return mZone; }

private:
    GMHelpUI2() = default;

    eng::ui::ListView* mList = nullptr;  // child
    int mZone = 0;
};

// The coin shop: the large panel around one store page, opened by the top-up buttons while the
// top-up panel is not open to the player. Its openers keep one per screen.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "Classes/screens/GMHeaderBarPanel.h"

class GMInAppNode;

class GMInAppUI : public GMLargePanel, public GMHeaderBarPanel
{
public:
    static GMInAppUI* create(GMBaseScene* scene);
    // Fills the registry's "GMInAppUI" panel slot.
    static void registerInRegistry();
    bool init(GMBaseScene* scene) override;

    void show() override { GMLargePanel::show(); }
    // Hidden at once, without the hide animation or a sound.
    void forceCloseWithCallBack() override;

    GMInAppNode* getStorePage() const { return mStore; }

private:
    GMInAppUI() = default;

    GMInAppNode* mStore = nullptr;  // a child
};

// The terms of play: one text of the help texts in a scrolling list, built afresh each time the
// panel enters a screen. The login screen and (without the cash features) the header bar open it.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "Classes/screens/GMHeaderBarPanel.h"

#include <string>

class GMImageViewFrame;
namespace eng::ui {
class ListView;
}

class GMPolicyUI : public GMLargePanel, public GMHeaderBarPanel
{
public:
    static constexpr char kPanelName[] = "GMPolicyUI";
    static constexpr char kTextKey[] = "dieukhoan_content";

    static GMPolicyUI* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    static void registerInRegistry();

    void show() override { GMLargePanel::show(); }
    void onEnter() override;
    // Builds the text list (replacing the one before).
    void testDAta() { initGifUI3List(); }
    void initGifUI3List();
    static GMImageViewFrame* createItem(const std::string& text);

    eng::ui::ListView* getListView() const { return mList; }

private:
    GMPolicyUI() = default;

    eng::ui::ListView* mList = nullptr;  // child
};

// The settings column of the header bar's popups: the hotline row (with the cash features, and
// only for a number that can be dialled), the feedback row and the account row, whose text says
// whether the account's phone is verified and whose button runs the screen's back-key action.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <string>

class GMBaseScene;

class GMSettingUI3 : public eng::Node
{
public:
    static constexpr char kPanelName[] = "GMSettingUI3";
    // The rows' node names.
    static constexpr char kRowHotline[] = "setting_row_1";
    static constexpr char kRowFeedback[] = "setting_row_2";
    static constexpr char kRowAccount[] = "setting_row_3";
    static constexpr char kButtonName[] = "setting_button";

    static GMSettingUI3* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene);
    static void registerInRegistry();

    GMBaseScene* getGMSceneTarget() const { return mScene; }
    void setGMSceneTarget(GMBaseScene* scene) { mScene = scene; }

    eng::Node* createItem(const std::string& title, const std::string& text, int tag, bool withButton);
    eng::Node* createItemMid();
    void cbItem(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // A hotline that may be handed to the dialler: 3 to 15 of the characters 0-9 + * #.
    static bool isDialable(const std::string& number);
    const std::string& getHotline() const { return mHotline; }

private:
    GMSettingUI3() = default;

    GMBaseScene* mScene = nullptr;
    std::string mHotline;  // the number the hotline button dials, read when built
};

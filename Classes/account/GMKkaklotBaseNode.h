// The base of the exchange panel's pages: a plain node that hears of the player's balances and
// knows the screen it toasts and opens message boxes on. Pages that show a balance override
// changeDisplayMoney; a tab whose page is not built yet holds a bare one.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

class GMBaseScene;
class GMDialogSystem;

class GMKkaklotBaseNode : public eng::Node
{
public:
    static GMKkaklotBaseNode* create();

    virtual void changeDisplayMoney(double money1, double money2) {}
    virtual GMBaseScene* getGMSceneTarget() const { return mScene; }
    virtual void setGMSceneTarget(GMBaseScene* scene) { mScene = scene; }

    // Whether money 1 covers the cash reserve plus `amount` (equality does); when it does not,
    // the screen toasts how much is needed.
    bool balanceCovers(double amount) const;
    // The pages' confirmation: a message box with the text and the cash-table title of
    // `titleKey`, confirm and close side by side, over the panel; null without a screen.
    GMDialogSystem* showConfirmation(const std::string& text, const std::string& titleKey,
                                     std::function<void()> onConfirm) const;

protected:
    GMKkaklotBaseNode() = default;

    GMBaseScene* mScene = nullptr;  // not owned: the screen holds the panel that holds the page
};

// The spinner shown while a mini game loads on the mini-game server; 20 s without its first
// message bring a toast and drop the mini-game connection. While that connection is down it also
// darkens and blocks the screen around it.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

class GMBaseScene;
namespace eng::ui {
class Layout;
}

class GMDialogWaitMiniGame : public eng::Sprite
{
public:
    ~GMDialogWaitMiniGame() override;
    static constexpr float kTimeOut = 20.0f;

    static GMDialogWaitMiniGame* create(GMBaseScene* scene);
    using eng::Sprite::init;
    bool init(GMBaseScene* scene);

    void show();
    void close();
    void ServerNotResponse();
    // Null when the mini-game connection was up at creation.
    eng::ui::Layout* getBackdrop() const;

protected:
    GMDialogWaitMiniGame();

private:
    GMBaseScene* mScene = nullptr;  // not owned: the screen is the parent
    eng::RefPtr<eng::ui::Layout> mBackdrop;
};

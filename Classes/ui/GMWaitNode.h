// The spinner a list embeds while it waits for its page: hidden until startWait, no time-out.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class GMWaitNode : public eng::Node
{
public:
    static GMWaitNode* create();
    bool init() override;

    void startWait();
    void stopWait();
    eng::Sprite* getSpinner() const { return mSpinner.get(); }

private:
    eng::RefPtr<eng::Sprite> mSpinner;
};

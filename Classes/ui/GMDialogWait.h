// The spinner shown over a dimmed screen while a request to the main server is answered; with a
// time-out, 25 s of silence drop the connection and reconnect.
#pragma once

#include "Classes/ui/GMBaseDialog.h"
#include "engine/base/RefPtr.h"

namespace eng {
class Sprite;
}

class GMDialogWait : public GMBaseDialog
{
public:
    ~GMDialogWait() override;
    static constexpr float kTimeOut = 25.0f;

    static GMDialogWait* create(GMBaseScene* scene, bool withTimeout);
    using GMBaseDialog::init;
    bool init(GMBaseScene* scene, bool withTimeout);

    // Enters the screen's dialog list (dim layer on) without pop-in or sound.
    void show() override;
    void ServerNotResponse();
    eng::Sprite* getSpinner() const { return mSpinner.get(); }

protected:
    GMDialogWait();

private:
    eng::RefPtr<eng::Sprite> mSpinner;
};

#include "Classes/account/GMLargePanel.h"

#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMPanelFrame.h"

bool GMLargePanel::initFrame(GMBaseScene* scene, const Frame& frame)
{
    if (!GMDialogExtend::init(scene)) return false;
    GMPanelFrame::framePanel(this, frame.size, frame.title, eng::Vec2(frame.size.width / 2, frame.titleY));
    setEnableConfirmButton(false);
    mInnerFrame = GMPanelFrame::addInnerBackground(this, frame.innerPosition, frame.innerSize);
    if (!mInnerFrame) return false;
    // The frame switched the message box's cancel button off, and the corner close button lives in
    // that member.
    if (GMButtonFrameWithLabel* close = getBtnClose()) {
        close->setVisible(true);
        close->setPosition(frame.closePosition);
    }
    return true;
}

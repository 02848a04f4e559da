/*
 * Shows a blocking message with a single retry button, built directly on an engine layout rather
 * than on the GMDialog classes. init builds the dark layer, the frame and its contents;
 * createPopupExManager then only swaps the two texts. The caller sets the confirm call-back after
 * creation, because init clears it, and calls Show for the sound and pop-in. A press runs the
 * call-back and then removes the box.
 */
#include "Classes/ui/GMDialogInternet.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

GMDialogInternet::GMDialogInternet() = default;
GMDialogInternet::~GMDialogInternet() = default;

GMDialogInternet* GMDialogInternet::create(GMBaseScene* scene, bool secondText)
{
    auto* box = new GMDialogInternet();
    return eng::autoreleaseIfInitialized(box, box->init(scene, secondText));
}

GMDialogInternet* GMDialogInternet::createPopupExManager(GMBaseScene* scene)
{
    GMDialogInternet* box = create(scene, false);
    // Runs after the full init, since it only replaces the strings of labels that already exist.
    if (box) box->initPopupExManager();
    return box;
}

bool GMDialogInternet::init(GMBaseScene* scene, bool secondText)
{
    if (!eng::ui::Layout::init()) return false;
    // Comes before the size is read below: nothing else in init gives this layer a size, and the
    // frame is centred by it.
    GMDialogParts::makeBackdrop(this, 100);
    cbConfirm = nullptr;
    mScene = scene;
    const eng::Size size = getContentSize();
    GMCommon* common = GMCommon::getInstance();

    mFrame = GMImageViewFrame::create();
    if (!mFrame) return false;
    mFrame->loadTexture("loading/load_sys_dialog2.png");
    mFrame->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    addChild(mFrame.get());
    GMCommon::autoScaleNode(mFrame.get());
    // Read after the texture is loaded, so the button, strip and text are centred on the picture's
    // own width.
    const float w = mFrame->getContentSize().width;

    mButton = eng::ui::Button::create("loading/load_sys_btn.png", "loading/load_sys_btn.png");
    if (mButton) {
        mButton->setPosition(eng::Vec2(w / 2, 54.17f));
        mFrame->addChild(mButton.get());
        GMDialogParts::onPress(mButton.get(), [this] {
            // Without a call-back there is nothing to retry, so the box stays.
            if (!cbConfirm) return;
            eng::RefPtr<GMDialogInternet> keep(this);
            // The call-back runs while the box is still on the screen, and it may itself drop the
            // box; the reference above keeps the removal that follows valid.
            cbConfirm();
            removeFromParent();
        });
    }

    eng::Sprite* strip = eng::Sprite::create("loading/load_title_com.png");
    // An empty sprite replaces a missing picture so that the title still has a parent to sit on.
    if (!strip) strip = eng::Sprite::create();
    strip->setPosition(w / 2, 482.44f);
    mFrame->addChild(strip);
    mLbTitle = eng::Label::createWithTTF(common->getStringforKey("not_connect_internet_title"), kFontSystem3Bold, 30);
    if (mLbTitle) {
        mLbTitle->setPosition(247.77f, 29.09f);
        strip->addChild(mLbTitle.get());
    }
    // Wraps at a width of 800; the height of 0 lets the text take as many lines as it needs.
    mLbContent = eng::Label::createWithTTF(
        common->getStringforKey(secondText ? "not_connect_internet_content2" : "not_connect_internet_content"),
        kFontSystem3Medium, 24, eng::Size(800, 0), eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    if (mLbContent) {
        mLbContent->setTextColor(eng::Color4B::WHITE);
        mLbContent->setPosition(w / 2, 265);
        mFrame->addChild(mLbContent.get());
    }
    return true;
}

void GMDialogInternet::initPopupExManager()
{
    GMCommon* common = GMCommon::getInstance();
    if (mLbTitle) mLbTitle->setString(common->getStringforKey("mani_fest_title"));
    if (mLbContent) mLbContent->setString(common->getStringforKey("mani_fest_content"));
}

void GMDialogInternet::Show()
{
    GMAudio::getInstance()->showPopUp();
    // Only the frame pops in; the dark layer around it does not take part in the animation.
    GMCommon::createActionShowPopup(mFrame.get(), kDialogTimeShow);
}

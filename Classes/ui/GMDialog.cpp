/*
 * Builds and drives the standard message window: a title strip, a wrapped content text and one or
 * two buttons. The title is either text or a picture; both sit at the same place on the strip, and
 * choosing one hides the other. The confirming button starts the base class's animated close and
 * then runs the confirm call-back, while the other button only closes. Most setters check that
 * their part exists, since a label or button may have failed to be created.
 */
#include "Classes/ui/GMDialog.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

constexpr float kTitleStripY = 482.44f;
const eng::Vec2 kTitleOnStrip(247.77f, 29.09f);
constexpr float kContentY = 265.0f;
constexpr float kContentWidth = 800.0f;
constexpr float kButtonOffset = 150.0f;

void setFontSize(eng::Label* label, float size)
{
    // Works on a copy of the label's whole font setup, so the font file and the other settings
    // survive the change of size.
    eng::TTFConfig config = label->getTTFConfig();
    config.fontSize = size;
    label->setTTFConfig(config);
}

}  // namespace

GMDialog::GMDialog() = default;
GMDialog::~GMDialog() = default;

GMDialog* GMDialog::create(GMBaseScene* scene)
{
    auto* dialog = new GMDialog();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene));
}

bool GMDialog::init(GMBaseScene* scene)
{
    if (!GMImageViewFrame::init()) return false;
    loadFrameTexture(kKeySysDialog, "sys_dialog2.png");
    // Must be off before the size is set, so that the dialog keeps 963 x 500 rather than taking
    // its picture's size.
    ignoreContentAdaptWithSize(false);
    setContentSize(eng::Size(963, 500));
    setGMSceneTarget(scene);
    // Comes after the size, because the strip, the text and the buttons are placed from the
    // content width.
    initContent();
    return true;
}

void GMDialog::initContent()
{
    const float w = getContentSize().width;
    mCallBackOnConfirm = nullptr;

    mBtnYes = GMButtonUtils::getInstance()->createConfirm2();
    if (mBtnYes) {
        addChild(mBtnYes.get());
        GMDialogParts::onPress(mBtnYes.get(), [this] { callBackYes(); });
    }
    mBtnNo = GMButtonUtils::getInstance()->createCancel2();
    if (mBtnNo) {
        addChild(mBtnNo.get());
        GMDialogParts::onPress(mBtnNo.get(), [this] { forceCloseWithCallBack(); });
    }

    mTitleStrip = GMDialogParts::sprite(kKeySysDialog, "sys_title_com.png");
    mTitleStrip->setPosition(w / 2, kTitleStripY);
    addChild(mTitleStrip.get(), 99);
    mLbTitle = eng::Label::createWithTTF(GMCommon::getInstance()->getStringforKey("setting_title"), kFontSystem3Bold, 30);
    if (mLbTitle) {
        // The position is in the strip's own coordinates, so the title moves along when the strip
        // is moved.
        mLbTitle->setPosition(kTitleOnStrip);
        mTitleStrip->addChild(mLbTitle.get());
    }
    // Starts without a picture; setPathTitle fills it in when a picture title is wanted.
    mSpTitle = eng::Sprite::create();
    mSpTitle->setPosition(kTitleOnStrip);
    mTitleStrip->addChild(mSpTitle.get());

    // A fixed width with height 0 makes long text wrap at 800 and grow in height as needed.
    mLbContent = eng::Label::createWithTTF("", kFontSystem3Medium, 24, eng::Size(kContentWidth, 0),
                                           eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    if (mLbContent) {
        mLbContent->setPosition(w / 2, kContentY);
        mLbContent->setTextColor(eng::Color4B::WHITE);
        addChild(mLbContent.get());
    }
    // The dialog starts with the confirm button alone in the middle; a caller that wants the
    // second button turns it on.
    setEnableCloseButton(false);
}

void GMDialog::setGMTitle(const std::string& text)
{
    if (mLbTitle) {
        mLbTitle->setString(text);
        mLbTitle->setVisible(true);
    }
    if (mSpTitle) mSpTitle->setVisible(false);
}

void GMDialog::setPathTitle(const std::string& sheetKey, const std::string& frameName)
{
    if (mLbTitle) mLbTitle->setVisible(false);
    if (!mSpTitle) return;
    mSpTitle->setVisible(true);
    // When the frame is not found, the sprite keeps its earlier picture, if it had one, although
    // the text title is already hidden.
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(sheetKey, frameName))
        mSpTitle->setSpriteFrame(frame);
}

void GMDialog::setGMContent(const std::string& text)
{
    if (mLbContent) mLbContent->setString(text);
}

void GMDialog::callBackYes()
{
    // A second tap during the pop-out must not confirm twice (a request sent twice).
    if (isClosing()) return;
    // The call-back may replace the screen; the dialog stays alive until this returns.
    eng::RefPtr<GMDialog> keep(this);
    // Starting the close first means isClosing is already true while the call-back runs, so a
    // press arriving from there is ignored too.
    forceCloseWithCallBack();
    if (mCallBackOnConfirm) mCallBackOnConfirm();
}

void GMDialog::setGMConfirm(const std::string& text)
{
    if (mBtnYes) mBtnYes->setTitleText(text);
}

void GMDialog::setEnableCloseButton(bool enable)
{
    const float w = getContentSize().width;
    if (mBtnNo) mBtnNo->setVisible(enable);
    if (enable) {
        setPositionBtnYes(eng::Vec2(w / 2 + kButtonOffset, kButtonY));
        setPositionBtnNo(eng::Vec2(w / 2 - kButtonOffset, kButtonY));
    } else {
        setPositionBtnYes(eng::Vec2(w / 2, kButtonY));
    }
}

// Changes only the visibility; the close button keeps its place and does not move to the middle.
void GMDialog::setEnableConfirmButton(bool enable)
{
    if (mBtnYes) mBtnYes->setVisible(enable);
}

void GMDialog::setPositionBtnYes(const eng::Vec2& position)
{
    if (mBtnYes) mBtnYes->setPosition(position);
}

void GMDialog::setPositionBtnNo(const eng::Vec2& position)
{
    if (mBtnNo) mBtnNo->setPosition(position);
}

void GMDialog::setLBTitle(const eng::Vec2& position, float fontSize)
{
    if (!mTitleStrip) return;
    // Moves the strip, not the label: the title text keeps its fixed place within the strip, so
    // the position given is the strip's.
    mTitleStrip->setPosition(position);
    // The strip's picture goes; its title text keeps its own opacity.
    mTitleStrip->setCascadeOpacityEnabled(false);
    mTitleStrip->setOpacity(0);
    if (mLbTitle) {
        setFontSize(mLbTitle.get(), fontSize);
        mLbTitle->setVisible(true);
    }
}

// Changes place and font size only. The wrap width from initContent is not touched, so a larger
// font gives more lines rather than a wider text.
void GMDialog::setPositionLBContent(const eng::Vec2& position, float fontSize)
{
    if (!mLbContent) return;
    mLbContent->setPosition(position);
    setFontSize(mLbContent.get(), fontSize);
}

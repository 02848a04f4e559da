/*
 * Builds one row of an SMS offer and turns a press on its button into a confirmed message. A new
 * row has empty labels until refreshWithValue gives it an offer, which it copies into mData for
 * onProcess to read later. The preview, the button's visibility and the message handed over all go
 * through smsText, so the player's id is filled in the same way each time.
 */
#include "Classes/account/DidiziItemSKS.h"

#include "Classes/account/GMActivationSms.h"
#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

namespace {

// The row's picture, drawn at this size whatever the art's own.
const eng::Size kPicture(250, 240);

eng::Label* rowLabel(eng::Node* parent, float x, float y, float anchorX)
{
    eng::Label* label = GMDialogParts::label("", kFontSystem3Medium, 22);
    label->setAnchorPoint(eng::Vec2(anchorX, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(eng::Color4B::WHITE);
    parent->addChild(label);
    return label;
}

}  // namespace

DidiziItemSKS* DidiziItemSKS::create(GMBaseScene* scene)
{
    auto* row = new DidiziItemSKS();
    return eng::autoreleaseIfInitialized(row, row->init(scene));
}

bool DidiziItemSKS::init(GMBaseScene* scene)
{
    if (!GMImageViewFrame::init()) return false;
    mScene = scene;
    loadFrameTexture(kKeyChat, "chat_inbox_content.png");
    // Turned off before the size is set, so the row keeps 300 by 240 instead of following its
    // texture.
    ignoreContentAdaptWithSize(false);
    const eng::Size size(kPicture.width + 50, kPicture.height);
    setContentSize(size);
    eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyRes, "res_inapp_decs.png");
    // A missing frame gives an empty sprite, so the layout below works without a null check.
    eng::Scale9Sprite* picture = frame ? eng::Scale9Sprite::createWithSpriteFrame(frame) : eng::Scale9Sprite::create();
    picture->setContentSize(kPicture);
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture);

    const float middle = size.width / 2;
    // The price ends at 158 and the value starts at 165, so the gap stays 7 however long either
    // text grows.
    mPrice = rowLabel(this, middle + 8, 205.14f, 1.0f);
    mValue = rowLabel(this, middle + 15, 205.14f, 0.0f);
    mValue->setTextColor(eng::Color4B::YELLOW);
    mText = rowLabel(this, middle, 165.52f, 0.5f);
    mNumber = rowLabel(this, middle, 127.04f, 0.5f);
    mSend = GMAccountPanelParts::addTitledButton(this, 2, GMCommon::getInstance()->getRevedozForKey("DIDIZI_btn_ok"),
                                                 eng::Vec2(middle, 50.74f), kSendButton, [this] { onProcess(); });
    return true;
}

std::string DidiziItemSKS::smsText(const DidiziSKSData& data)
{
    std::string text = data.syntax;
    // The id is read on each call, so the text follows the current login: "AB _UID_" becomes "AB
    // 1234" for player 1234.
    GMCommon::replaceString(text, "_UID_", GMCommon::doubleToStr(GMCommon::getInstance()->mMe.mUserID));
    return text;
}

void DidiziItemSKS::refreshWithValue(const DidiziSKSData& data)
{
    mData = data;
    mPrice->setString("SMS " + GMCommon::convertMoney(data.price) + " =");
    mValue->setString(GMCommon::convertMoney(data.value) + " Sao");
    mText->setString(smsText(data));
    mNumber->setString(data.number);
    // The number and the text come from the server and the message may cost money.
    if (mSend) mSend->setVisible(GMActivationSms::isSendable(data.number, smsText(data)));
}

void DidiziItemSKS::onProcess()
{
    const std::string text = smsText(mData);
    // Checked again because setDidiziSKSData can replace the offer without updating the button's
    // visibility.
    if (!mScene || !GMActivationSms::isSendable(mData.number, text)) return;
    GMCommon* common = GMCommon::getInstance();
    GMDialog* box = GMDialog::create(mScene);
    if (!box) return;
    std::string content = common->getRevedozForKey("didizi_sms_confirm");
    GMCommon::replaceString(content, "#1", text);
    GMCommon::replaceString(content, "#2", mData.number);
    GMCommon::replaceString(content, "#3", GMCommon::convertMoney(mData.price));
    box->setName(kConfirmName);
    box->setGMTitle(common->getRevedozForKey("didizi_sms_title"));
    box->setGMContent(content);
    box->setGMConfirm(common->getStringforKey("ok"));
    box->setEnableCloseButton(true);
    // Number and text are captured by value, because the box belongs to the screen and may outlive
    // this row or a change of mData.
    box->setCallBackOnConfirm([number = mData.number, text] { GMEngine::getInstance()->sendSKS(number, text); });
    box->setPosition(mScene->getVisibleSize().width / 2, mScene->getVisibleSize().height / 2);
    mScene->addChild(box, kZoderShadow + 1);
    box->show();
}

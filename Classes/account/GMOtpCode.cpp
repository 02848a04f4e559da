/*
 * Posts requests for a one-time code and turns the reply into a toast and, on success, a reaction
 * chosen by the caller. Both request overloads hand the reply to the same onReply, and
 * requestForAccount picks the endpoint and body before using one of them. countdown and
 * disableOnly just build reactions: the button doesn't change until the returned function runs. A
 * countdown then advances through tick, once directly and afterwards from the owner's schedule.
 */
#include "Classes/account/GMOtpCode.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/screens/GMAccountHttp.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

#include <cstdio>

namespace {

void onReply(const GMAccountHttp::Reply& reply, const GMOtpCode::Reaction& onSent)
{
    GMEngine* engine = GMEngine::getInstance();
    // Only the number 1 means sent; the text "1" is a refusal like any other.
    if (reply.hasInt("result") && reply.getInt("result") == 1) {
        // The reaction may be empty, for a caller that needs just the toast.
        if (onSent) onSent();
        engine->displayMessage(GMCommon::getInstance()->getRevedozForKey("khoat_getotp_ok"));
    } else {
        engine->displayMessage(reply.getText("msg"));
    }
}

void tick(eng::Node* owner, eng::Label* caption, eng::ui::Widget* button, const std::string& resting,
          const std::string& key, bool countAlone)
{
    // The caption's tag is the sole counter, so other code must not change it while a count is
    // running.
    const int left = caption->getTag() - 1;
    caption->setTag(left);
    // The last tick puts the resting text back, enables the button and removes its own schedule
    // entry, so the count doesn't run on below zero.
    if (left <= 0) {
        caption->setString(resting);
        button->setEnabled(true);
        owner->unschedule(key);
        return;
    }
    // Two digits with a leading zero, so 9 is shown as "(09)".
    char count[16];
    std::snprintf(count, sizeof count, "%02d", left);
    caption->setString((countAlone ? std::string() : resting + "\n") + "(" + count + ")");
}

}  // namespace

std::string GMOtpCode::accountBody(const std::string& phone)
{
    GMCommon* common = GMCommon::getInstance();
    GMEngine* device = GMEngine::getInstance();
    std::string body = "access_token=" + common->mMe.mAccessToken + "&user_id=" +
                       GMCommon::doubleToStr(common->mMe.mUserID) + "&device_id=" + device->getDeviceID() +
                       "&device_type=" + device->getDeviceType();
    // With no phone the field is left out altogether rather than sent empty.
    if (!phone.empty()) body += "&phone=" + phone;
    return body;
}

void GMOtpCode::requestForAccount(GMBaseScene* scene, eng::Ref* caller, const std::string& phone, Reaction onSent)
{
    // The endpoint depends on the same emptiness test that accountBody makes, so smsactiveaccount
    // goes out with a phone field and smsgetotp without one.
    request(scene, caller, phone.empty() ? kGetOtp : kActivate, accountBody(phone), std::move(onSent));
}

void GMOtpCode::request(GMBaseDialog* caller, const std::string& endpoint, const std::string& body, Reaction onSent)
{
    GMAccountHttp::postOtpCall(caller, endpoint, body,
                               [onSent = std::move(onSent)](const GMAccountHttp::Reply& reply) { onReply(reply, onSent); });
}

void GMOtpCode::request(GMBaseScene* scene, eng::Ref* caller, const std::string& endpoint, const std::string& body,
                        Reaction onSent)
{
    GMAccountHttp::postOtpCall(scene, caller, endpoint, body,
                               [onSent = std::move(onSent)](const GMAccountHttp::Reply& reply) { onReply(reply, onSent); });
}

GMOtpCode::Reaction GMOtpCode::countdown(eng::Node* owner, eng::Label* caption, eng::ui::Widget* button,
                                         std::string resting, std::string key, bool countAlone)
{
    // The reaction runs when the reply arrives, possibly after the page has been closed. The
    // counted references keep the three nodes alive until the reaction itself is destroyed.
    eng::RefPtr<eng::Node> heldOwner(owner);
    eng::RefPtr<eng::Label> heldCaption(caption);
    eng::RefPtr<eng::ui::Widget> heldButton(button);
    return [heldOwner, heldCaption, heldButton, resting = std::move(resting), key = std::move(key), countAlone] {
        if (!heldOwner || !heldCaption || !heldButton) return;
        eng::Node* node = heldOwner.get();
        eng::Label* label = heldCaption.get();
        eng::ui::Widget* widget = heldButton.get();
        // The tag starts at 60 and the direct tick below lowers it at once, so the first number
        // seen is 59. The scheduled ticks go on from there, and the 59th of them reaches 0 and
        // restores the button.
        label->setTag(kCountdownSeconds);
        widget->setEnabled(false);
        // Stops a count still running under this key before the new one begins, so that two ticks
        // don't lower the same tag.
        node->unschedule(key);
        tick(node, label, widget, resting, key, countAlone);
        // The owner keeps its children, so plain pointers are safe for as long as the tick runs.
        node->schedule(
            [node, label, widget, resting, key, countAlone](float) { tick(node, label, widget, resting, key, countAlone); },
            1.0f, key);
    };
}

GMOtpCode::Reaction GMOtpCode::disableOnly(eng::ui::Widget* button)
{
    // Held for the same reason as in countdown: the button has to outlast the wait for the reply.
    eng::RefPtr<eng::ui::Widget> held(button);
    return [held] {
        if (held) held->setEnabled(false);
    };
}

GMButtonFrameWithLabel* GMOtpCode::rowButton(eng::Node* parent, const std::string& title, float x, float y)
{
    GMButtonFrameWithLabel* button = GMButtonFrameWithLabel::create(kKeyRes, "res_btn_1.png", kKeyRes, "res_btn_1.png");
    // Without a button nothing is added to the parent, so callers have to check the result for
    // null.
    if (!button) return nullptr;
    button->setScale9Enabled(true);
    button->setContentSize(eng::Size(100, 41));
    button->setTitleFontName(kFontSystem3Bold);
    button->setTitleFontSize(22);
    button->setTitleText(title);
    button->setTitleOutline(eng::Color4B(120, 77, 61, 150), 1);
    button->setPosition(eng::Vec2(x, y));
    parent->addChild(button);
    return button;
}

// Asking the account server for a one-time code, the way every caller asks: the call itself goes
// through GMAccountHttp::postOtpCall (fixed key, "&apk=", the wait, the caller held until the
// reply); a reply whose "result" is the number 1 runs the caller's reaction and toasts
// "khoat_getotp_ok", any other JSON reply toasts its "msg". The two reactions callers choose from
// live here too: the 60-second countdown of the asking button, and switching the button off.
#pragma once

#include <functional>
#include <string>

class GMBaseDialog;
class GMBaseScene;
class GMButtonFrameWithLabel;
namespace eng {
class Label;
class Node;
class Ref;
namespace ui {
class Widget;
}
}  // namespace eng

class GMOtpCode
{
public:
    using Reaction = std::function<void()>;
    static constexpr int kCountdownSeconds = 60;
    static constexpr char kGetOtp[] = "smsgetotp";
    static constexpr char kActivate[] = "smsactiveaccount";

    // The logged-in player's form: access token, user id, device id and type, and for an
    // activation the typed phone number. Values go as they are: the account server reads this
    // form unescaped.
    static std::string accountBody(const std::string& phone = "");

    // A code for the phone bound to the account ("smsgetotp"), or for `phone` ("smsactiveaccount").
    static void requestForAccount(GMBaseScene* scene, eng::Ref* caller, const std::string& phone, Reaction onSent);
    // Any code call with its own body, from a dialog or from a node on a screen.
    static void request(GMBaseDialog* caller, const std::string& endpoint, const std::string& body, Reaction onSent);
    static void request(GMBaseScene* scene, eng::Ref* caller, const std::string& endpoint, const std::string& body,
                        Reaction onSent);

    // The countdown: the button off, the caption `resting` + "\n(59)" at once (only "(59)" with
    // `countAlone`), one step a second, then `resting` alone with the button on again, 60 ticks
    // after it started. The count lives in the caption's tag and the tick on `owner` under `key`;
    // a new start restarts it.
    static Reaction countdown(eng::Node* owner, eng::Label* caption, eng::ui::Widget* button, std::string resting,
                              std::string key, bool countAlone = false);
    // The button off for good (while its page lives).
    static Reaction disableOnly(eng::ui::Widget* button);

    // The small button of a code row ("res_btn_1.png", 100 x 41, bold 22 with a brown outline)
    // at (x, y) in `parent`: asking for the code by SMS, or opening the authenticator application.
    static GMButtonFrameWithLabel* rowButton(eng::Node* parent, const std::string& title, float x, float y);
};

// The way to the device and the host application: device id and type, dialling, SMS, links,
// pictures, clipboard, error codes, vibration and the push-notification user id. Host calls go to
// static methods of the host's support class (its name is a deployment setting).
#pragma once

#include "Classes/core/Singleton.h"

#include <string>

class GMEngine : public Singleton<GMEngine>
{
public:
    virtual std::string getIDOneSignal() const { return mIDOneSignal; }
    virtual void setIDOneSignal(const std::string& id) { mIDOneSignal = id; }

    // The host's support class; empty until the deployment settings name it, and then every host
    // call gives its neutral result.
    void setHostClassName(const std::string& name) { mHostClassName = name; }
    const std::string& getHostClassName() const { return mHostClassName; }

    std::string getDeviceID();
    void openNum(const std::string& phone);
    // Returns whether the host ran the call; only then is the sending logged.
    bool sendSKS(const std::string& phone, const std::string& message);
    bool openURL2(const std::string& link);
    void copyToClipboard(const std::string& text);
    void insertImageToLibrary(const std::string& path);
    void logError(int code);

    // The device type of the HTTP requests and token logins.
    std::string getDeviceType() const { return "1"; }
    // A toast over the running scene (z 999999 at (667, 140), 3.5 s) for code with no screen at
    // hand; it replaces nothing, so several overlap. Nothing without a running scene.
    static constexpr int kZoderToast = 999999;
    void displayMessage(const std::string& text);

    // Does not read the vibration setting: the callers check it.
    void vibrate(float seconds);

private:
    bool hasHostMethod(const std::string& method, const std::string& signature) const;

    std::string mIDOneSignal;
    std::string mHostClassName;
};

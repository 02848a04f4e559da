// One protocol message: a command (a decimal code or a local event word), a success flag, the fields
// written for sending and the field text of a received message. A plain value, passed by value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class GMJsonMessage
{
public:
    GMJsonMessage() = default;
    explicit GMJsonMessage(std::string command) : mCMD(std::move(command)) {}

    const std::string& getCMD() const { return mCMD; }
    void setCMD(const std::string& command) { mCMD = command; }
    bool getSuccess() const { return mSuccess; }
    void setSuccess(bool success) { mSuccess = success; }

    void writeUTF(const std::string& text);
    void writeInt(int value);
    void writeDouble(double value);  // "%.0f": ids and money travel as whole numbers
    void writeBool(bool value);      // "1" / "0"
    void writeBool2(bool value);     // "true" / "false"

    // Turns the written fields into received form so a local event reads like a server message.
    void pack();
    const std::string& readDataReceiver() const { return mDataReceiver; }
    void setDataReceiver(std::string text) { mDataReceiver = std::move(text); }

    // Fills this message from a received message text; the label ("base"/"mini") only reaches the log.
    void initWithData(std::string_view text, const std::string& label);
    // The message text to send: the command, then SEPERATOR_MID and the fields when there are any.
    std::string getMessageText() const;
    // The JSON envelope of this message for sending; logs it with the label.
    std::string getDataSender(const std::string& label) const;

private:
    std::string mCMD;
    bool mSuccess = false;
    std::vector<std::string> mFields;
    std::string mDataReceiver;
};

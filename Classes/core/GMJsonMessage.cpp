/*
 * Builds outgoing messages and takes received ones apart. The write methods append text to
 * mFields, and getMessageText joins it behind the command; getDataSender logs that text and wraps
 * it in the envelope. On receipt, initWithData cuts out command, status and field text and leaves
 * the fields joined in mDataReceiver. The two sides meet in pack, which joins mFields into
 * mDataReceiver.
 */
#include "Classes/core/GMJsonMessage.h"

#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMMessageLog.h"
#include "Classes/core/GMSeparators.h"

#include <cstdio>

namespace {

std::string joinFields(const std::vector<std::string>& fields)
{
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) joined += SEPERATOR_ELEMENT;
        joined += fields[i];
    }
    return joined;
}

}  // namespace

void GMJsonMessage::writeUTF(const std::string& text) { mFields.push_back(text); }

void GMJsonMessage::writeInt(int value) { mFields.push_back(std::to_string(value)); }

void GMJsonMessage::writeDouble(double value)
{
    // The largest double has 309 integer digits.
    char buffer[400];
    // NaN and infinities would travel as "nan" and "inf": written as the reader reads them.
    int n = std::snprintf(buffer, sizeof buffer, "%.0f", GMJsonMessageData::finite(value));
    // snprintf returns the full length: at most 309 digits and a sign, so n stays within the
    // buffer.
    mFields.emplace_back(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

void GMJsonMessage::writeBool(bool value) { mFields.emplace_back(value ? "1" : "0"); }

void GMJsonMessage::writeBool2(bool value) { mFields.emplace_back(value ? "true" : "false"); }

// Replaces the received text but keeps mFields, so packing twice gives the same result.
void GMJsonMessage::pack() { mDataReceiver = joinFields(mFields); }

void GMJsonMessage::initWithData(std::string_view text, const std::string& label)
{
    if (text.empty()) return;
    GMMessageLog::logReceive(label, text);

    const char mid = SEPERATOR_MID[0];
    size_t midPos = text.find(mid);
    if (midPos == std::string_view::npos) return;  // no header/fields split: stays empty, finds no handler

    std::string_view header = text.substr(0, midPos);
    std::string_view rest = text.substr(midPos + 1);
    // Anything after a second SEPERATOR_MID is not part of the message.
    size_t secondMid = rest.find(mid);
    if (secondMid != std::string_view::npos) rest = rest.substr(0, secondMid);

    size_t element = header.find(SEPERATOR_ELEMENT[0]);
    if (element == std::string_view::npos) {
        mCMD.assign(header);
    } else {
        mCMD.assign(header.substr(0, element));
        std::string_view status = header.substr(element + 1);
        size_t statusEnd = status.find(SEPERATOR_ELEMENT[0]);
        if (statusEnd != std::string_view::npos) status = status.substr(0, statusEnd);
        // Without a status element mSuccess keeps its value. A header of "1000", SEPERATOR_ELEMENT
        // and "1" gives command "1000" and success; "0", a negative or no number gives failure.
        mSuccess = GMJsonMessageData::parseInt(status) > 0;
    }
    mDataReceiver.assign(rest);
}

std::string GMJsonMessage::getMessageText() const
{
    std::string text = mCMD;
    std::string joined = joinFields(mFields);
    // One empty field also joins to an empty text and is sent as the bare command; two empty
    // fields leave one separator and keep SEPERATOR_MID.
    if (!joined.empty()) {
        text += SEPERATOR_MID;
        text += joined;
    }
    return text;
}

std::string GMJsonMessage::getDataSender(const std::string& label) const
{
    std::string text = getMessageText();
    GMMessageLog::logSend(label, text);
    return GMJsonEnvelope::wrap(text);
}

/*
 * Joins socket chunks into frames. Each call appends its bytes, lets GMResponse try the buffer
 * from a moving offset, hands each completed body to onBody at once and finally erases what was
 * used up.
 */
#include "Classes/core/GMReceiveBuffer.h"

#include "Classes/core/GMResponse.h"
#include "engine/base/Log.h"

GMReceiveBuffer::Status GMReceiveBuffer::receive(const uint8_t* data, size_t size,
                                                 const std::function<void(std::string_view)>& onBody)
{
    mBuffer.insert(mBuffer.end(), data, data + size);

    int frames = 0;
    size_t offset = 0;
    Status status = Status::Ok;
    GMResponse response;
    while (offset < mBuffer.size()) {
        GMResponse::Result result = response.writeData2(mBuffer.data() + offset, mBuffer.size() - offset);
        if (result == GMResponse::Result::Complete) {
            onBody(response.getBody());
            offset += response.getConsumed();
            ++frames;
            continue;
        }
        if (result == GMResponse::Result::Discard) {
            // Drops everything still buffered, but the status stays Ok.
            offset = mBuffer.size();
        } else if (result == GMResponse::Result::Malformed) {
            eng::log("++++++++++++++++++++++++++ %s +++ protocol error: %s", mLabel.c_str(),
                     response.getError().c_str());
            offset = mBuffer.size();
            // Bodies of frames ahead of the malformed one have already been handed on.
            status = Status::ProtocolError;
        }
        // Any other result leaves offset where it is, so an unfinished frame waits for the next
        // chunk: of two and a half frames, the half stays.
        break;
    }
    // One erase per chunk, however many frames it held.
    mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(offset));

    if (frames == 0 && status == Status::Ok) {
        eng::log("++++++++++++++++++++++++++ %s +++ receiver data lost", mLabel.c_str());
    } else if (frames > 1) {
        eng::log("++++++++++++++++++++++++++ %s +++ receiver data multi :: %d", mLabel.c_str(), frames);
    }
    return status;
}

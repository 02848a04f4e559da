/*
 * Owns one socket client at a time and turns its events into calls on the derived connection or
 * into messages for GMExtensionResponse. A connect goes through initServer, which replaces the
 * client and wires its listeners; updateEvent then delivers the queued events. Received bytes pass
 * from onReceiverGMData to pushBackResponse, where the receive buffer cuts them into message
 * bodies, while outgoing text is framed separately by sendGMMessage. Both directions do nothing
 * useful until a client exists, so connectToServer comes first.
 */
#include "Classes/core/SFSConnectionBase.h"

#include "Classes/core/GMExtensionResponse.h"
#include "engine/base/Log.h"
#include "engine/socket/ByteArray.h"

SFSConnectionBase::SFSConnectionBase(std::string className, std::string label)
    : mClassName(std::move(className)), mReceiveBuffer(std::move(label))
{
}

SFSConnectionBase::~SFSConnectionBase()
{
    // The listeners capture this and the client is shared, so it may outlive the connection;
    // without listeners it cannot call into a destroyed object.
    if (mClient) mClient->removeAllEventListeners();
}

void SFSConnectionBase::connectToServer(const std::string& host, int port)
{
    // Virtual, so a derived connection resets its own login state here before the new attempt
    // starts.
    initServer();
    eng::log("%s: connectToServer host %s port %d", mClassName.c_str(), host.c_str(), port);
    mClient->Connect(host, port);
}

void SFSConnectionBase::initServer()
{
    disconnectToServer();
    mDropping = false;
    mClient = eng::SocketClient::create();
    mClient->setThreadSafeMode(true);
    mClient->setDebug(false);
    // The flag lives in this class because each connect makes a new client; a flip after a failed
    // attempt reaches the next one here.
    mClient->setForceIPv6(mForceIPv6);
    mClient->addEventListener(eng::SocketClient::kConnection, [this](const eng::SocketEvent& event) {
        onConnection(event.getBool(eng::SocketClient::kParamSuccess, false));
    });
    mClient->addEventListener(eng::SocketClient::kConnectionLost,
                              [this](const eng::SocketEvent&) { onConnectionLost(); });
    mClient->addEventListener(eng::SocketClient::kSocketError,
                              [this](const eng::SocketEvent&) { onSocketDataError(); });
    mClient->addEventListener(eng::SocketClient::kDataReceived,
                              [this](const eng::SocketEvent& event) { onReceiverGMData(event); });
}

void SFSConnectionBase::disconnectToServer()
{
    if (!mClient) return;
    mClient->Disconnect();
    // updateEvent may still hold the client in its local copy, so dropping mClient alone would not
    // detach it from this object.
    mClient->removeAllEventListeners();
    mClient.reset();
    mReceiveBuffer.clear();
}

bool SFSConnectionBase::isConnected() const { return mClient && mClient->IsConnected(); }

void SFSConnectionBase::ForceIPv6(bool on)
{
    mForceIPv6 = on;
    if (mClient) mClient->setForceIPv6(on);
}

void SFSConnectionBase::updateEvent(float)
{
    // A local copy: a handler may disconnect or replace mClient while the events are delivered.
    if (std::shared_ptr<eng::SocketClient> client = mClient) client->ProcessEvents();
}

void SFSConnectionBase::sendGMMessage(const std::string& envelope)
{
    if (!mClient || !mClient->IsConnected()) return;
    // The text ends at its first NUL byte, as the transport's text writer reads it.
    std::string_view text(envelope.c_str());
    // Built first because the packet header carries its size.
    eng::ByteArray inner;
    if (!inner.writeUTF("json") || !inner.writeUTF(text)) return;  // refusal already logged
    eng::ByteArray packet;
    packet.writeByte(0x19);
    packet.writeInt(static_cast<int32_t>(inner.size()));
    packet.writeBytes(inner.bytes());
    mClient->sendGMData(packet.bytes());
}

void SFSConnectionBase::pushBackResponse(const uint8_t* data, size_t size)
{
    const std::string& label = mReceiveBuffer.getLabel();
    bool full = false;
    // Once one body is refused, the rest of this call's bodies are skipped, so no later message
    // overtakes a lost one.
    GMReceiveBuffer::Status status = mReceiveBuffer.receive(data, size, [&label, &full](std::string_view body) {
        if (!full) full = !GMExtensionResponse::getInstance()->onExtensionResponse(body, label);
    });
    // A stream that cannot be re-synchronised, or that the screens cannot keep up with: drop the
    // link; its loss starts the usual recovery.
    if (status == GMReceiveBuffer::Status::ProtocolError || full) {
        // Data events already queued may still be delivered after the kill; the flag makes
        // onReceiverGMData ignore them until initServer clears it.
        mDropping = true;
        if (mClient) mClient->KillConnection();
    }
}

void SFSConnectionBase::onSocketDataError()
{
    eng::log("%s::OnSocketDataError", mClassName.c_str());
}

void SFSConnectionBase::onReceiverGMData(const eng::SocketEvent& event)
{
    const std::vector<uint8_t>* data = event.getBytes(eng::SocketClient::kParamData);
    if (!data) {
        eng::log("%s::OnReceiverGMData::do not find data", mClassName.c_str());
        return;
    }
    if (mDropping) return;
    pushBackResponse(data->data(), data->size());
}

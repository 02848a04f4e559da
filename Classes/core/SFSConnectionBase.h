// What the main and the mini-game connections share: a socket client made anew by every connect,
// the force-IPv6 flag, the outgoing packet form and the receive path that cuts frames into messages.
#pragma once

#include "Classes/core/GMReceiveBuffer.h"
#include "engine/socket/SocketClient.h"

#include <memory>
#include <string>

class SFSConnectionBase
{
public:
    virtual ~SFSConnectionBase();

    void connectToServer(const std::string& host, int port);
    virtual void initServer();
    virtual void disconnectToServer();
    bool isConnected() const;
    bool ForceIPv6() const { return mForceIPv6; }
    void ForceIPv6(bool on);
    // Delivers the socket events queued since the last call; the running screen calls it every frame.
    void updateEvent(float dt = 0.f);
    // Sends one envelope text as a packet (0x19, int32 length, "json", the text) when connected;
    // otherwise the message is dropped.
    void sendGMMessage(const std::string& envelope);
    // Appends raw received bytes and queues the messages of every complete frame.
    void pushBackResponse(const uint8_t* data, size_t size);

    const std::string& getLabel() const { return mReceiveBuffer.getLabel(); }
    size_t getBufferedBytes() const { return mReceiveBuffer.size(); }

protected:
    SFSConnectionBase(std::string className, std::string label);

    virtual void onConnection(bool success) = 0;
    virtual void onConnectionLost() = 0;

    std::shared_ptr<eng::SocketClient> mClient;
    bool mForceIPv6 = false;

private:
    void onSocketDataError();
    void onReceiverGMData(const eng::SocketEvent& event);

    std::string mClassName;
    GMReceiveBuffer mReceiveBuffer;
    // After a protocol error the rest of the stream is unframed; ignore it until the next connect.
    bool mDropping = false;
};

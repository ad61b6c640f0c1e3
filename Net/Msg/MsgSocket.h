// The connection's writer over an asynchronous socket.
#pragma once

#include "Base/Os/Socket.h"
#include "Net/Msg/MsgConn.h"

class MsgSocketTransport final : public MsgTransport {
public:
    explicit MsgSocketTransport(IoSocket* sock) : m_sock(sock) {}
    void Write(const void* data, unsigned bytes) override { IoSocketSend(m_sock, data, bytes); }
    void SetNagle(bool enable) override { IoSocketSetNagle(m_sock, enable); }
    IoSocket* Socket() const { return m_sock; }

private:
    // A bare pointer with no destructor to release it: the socket must outlive this object, and
    // whoever opened it still has to close it.
    IoSocket* m_sock;
};

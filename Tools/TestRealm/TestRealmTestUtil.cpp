// Loopback connections in the realm's tests.
#include "Tools/TestRealm/TestRealmTestUtil.h"

#include "Base/Os/Posix/Exe/Nt/NtSocketTestUtil.h"

// Swapping under the lock hands over everything received so far and leaves an empty inbox, so
// bytes a worker adds later wait for the next call.
std::vector<uint8_t> TestRealmEnd::Take() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<uint8_t> out;
    out.swap(inbox);
    return out;
}

IoSocket* TestRealmEnd::Socket() {
    std::lock_guard<std::mutex> lock(mutex);
    return sock;
}

// A failed connect counts as ended too, so a test waiting for the end doesn't sit out its timeout.
bool TestRealmEnd::Ended() {
    std::lock_guard<std::mutex> lock(mutex);
    return ended || failed;
}

// Runs on I/O workers, so each change is made under the mutex. Returns 0 once the connect has
// failed or the connection has ended, otherwise 1. The socket isn't deleted here and sock stays
// set after the end, which leaves the deletion to the test.
int TestRealmEnd::Notify(IoSocket* socket, unsigned code, void* record) {
    std::lock_guard<std::mutex> lock(mutex);
    switch (code) {
        case IO_SOCKET_CONNECT_FAILED:
            failed = true;
            return 0;
        case IO_SOCKET_ACCEPTED: {
            auto* accept = static_cast<IoSocketAcceptRecord*>(record);
            sock = socket;
            // Bytes that came with the accept go in first, ahead of later receives, so the inbox
            // keeps stream order.
            inbox.insert(inbox.end(), accept->data, accept->data + accept->bytes);
            accept->bytesConsumed = accept->bytes;
            return 1;
        }
        case IO_SOCKET_CONNECTED:
            sock = socket;
            return 1;
        case IO_SOCKET_RECEIVED: {
            auto* read = static_cast<IoSocketReceiveRecord*>(record);
            inbox.insert(inbox.end(), read->buffer, read->buffer + read->bytes);
            read->bytesConsumed = read->bytes;
            return 1;
        }
        case IO_SOCKET_ENDED:
            ended = true;
            return 0;
        default:
            return 1;
    }
}

namespace {

// The end travels as the connect's user value and then as the socket's
// user word.
int ConnectNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    // Only these two notifications carry the connect record. Its user value is stored in the
    // socket's user word because later ones have nothing else to find the end by. The word may be
    // null here, so the end is taken from the record.
    if (code == IO_SOCKET_CONNECT_FAILED || code == IO_SOCKET_CONNECTED) {
        auto* connect = static_cast<IoSocketConnectRecord*>(record);
        if (userWord)
            *userWord = connect->userValue;
        return reinterpret_cast<TestRealmEnd*>(connect->userValue)->Notify(sock, code, record);
    }
    return reinterpret_cast<TestRealmEnd*>(*userWord)->Notify(sock, code, record);
}

}  // namespace

// The end is passed as a raw pointer and must outlive the socket's notifications. The protocol
// byte is kept in it because the connect completes later, when a local would be gone.
void TestRealmConnect(TestRealmEnd* end, unsigned port, uint8_t protocol) {
    const ExeAddr remote = LoopbackAddr(uint16_t(port));
    end->header[0] = protocol;
    uint32_t cancelId;
    IoSocketConnect(&cancelId, &remote, ConnectNotify, 0, reinterpret_cast<uintptr_t>(end), end->header, 1, 0,
                    0, 0, 0);
}

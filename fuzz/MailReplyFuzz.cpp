// libFuzzer target for the crash mail's reading of relay replies: the input
// is everything a relay says, sent at once to the mail conversation over a
// loopback connection; whatever it says, the conversation ends within its
// time limit and turn bound without reading or writing out of bounds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/Os/Posix/Exe/ErrDump/EdMail.h"

namespace {

// A relay on loopback that answers each connection with the bytes it was
// given for it, then reads until the client goes.
class FuzzRelay {
public:
    FuzzRelay() {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) ||
            listen(m_listen, 4))
            abort();
        socklen_t length = sizeof(address);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }
    void Say(const uint8_t* data, size_t size) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reply.assign(data, data + size);
    }
    std::string Text() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    void Serve() {
        for (;;) {
            const int sock = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (sock < 0)
                continue;
            std::vector<uint8_t> reply;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                reply = m_reply;
            }
            size_t sent = 0;
            while (sent < reply.size()) {
                const ssize_t n = send(sock, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            shutdown(sock, SHUT_WR);
            char drain[4096];
            while (recv(sock, drain, sizeof(drain), 0) > 0) {
            }
            close(sock);
        }
    }
    int m_listen = -1;
    uint16_t m_port = 0;
    std::mutex m_lock;
    std::vector<uint8_t> m_reply;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzRelay* s_relay = new FuzzRelay;
    s_relay->Say(data, size);
    ErrMailRequest request;
    const std::string relay = s_relay->Text();
    ErrMailFill(&request, "Hm", relay.c_str(), "Assertion", "Fuzz.cpp", 1, "notes", "report\n.\n", true, ".",
                "null@example.test");
    ErrMailSettings settings{relay, "a@example.test; b@example.test", "null@example.test", "example.test", 500};
    const int result = ErrMailSend(request, settings);
    if (result != 0 && result != 1)
        abort();
    return 0;
}

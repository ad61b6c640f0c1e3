// Loopback echo through the socket layer (a listening socket whose notify
// procedure sends back what it receives, on the I/O workers) beside a minimal
// epoll echo server on one thread. The same blocking client drives both:
// round trips of 64 bytes, and 16 KB and 256 KB blocks for throughput.
#include "Base/Os/Socket.h"

#include "bench/BenchRatio.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Serves the connections made to the listening socket, one event per call. Received bytes are sent
// back from the layer's own buffer within the call, and the full count is then reported as
// consumed. After the end event the socket is deleted and not touched again.
int LayerEcho(IoSocket* sock, unsigned code, void* record, uintptr_t*) {
    switch (code) {
        case IO_SOCKET_ACCEPTED:
            IoSocketSetNagle(sock, false);
            return 1;
        case IO_SOCKET_RECEIVED: {
            auto* read = static_cast<IoSocketReceiveRecord*>(record);
            IoSocketSend(sock, read->buffer, read->bytes);
            read->bytesConsumed = read->bytes;
            return 1;
        }
        case IO_SOCKET_ENDED:
            IoSocketDelete(sock);
            return 0;
        default:
            return 1;
    }
}

// The peer: one thread, epoll, non-blocking sockets, read then write back.
class EpollEcho {
public:
    EpollEcho() {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        // The port is left 0, so the system picks a free one; getsockname below reads it back for
        // the clients.
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        socklen_t length = sizeof(local);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&local), &length);
        port = ntohs(local.sin_port);
        listen(m_listen, 16);
        m_epoll = epoll_create1(0);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = m_listen;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listen, &event);
        // Started last, because Run uses both descriptors at once.
        m_thread = std::thread([this] { Run(); });
    }
    // Run sees the flag after at most one 50 ms wait, once it has finished its current events. The
    // join comes before the closes so that the thread never uses a closed descriptor.
    ~EpollEcho() {
        m_stop = true;
        m_thread.join();
        close(m_epoll);
        close(m_listen);
    }
    uint16_t port = 0;

private:
    void Run() {
        epoll_event events[16];
        char buffer[65536];
        while (!m_stop) {
            // Level-triggered: a socket with unread bytes is reported again. A 256 KB block
            // therefore passes through the 64 KB buffer in four or more reads. The timeout lets
            // the loop look at m_stop when no traffic comes.
            int count = epoll_wait(m_epoll, events, 16, 50);
            for (int i = 0; i < count; ++i) {
                int fd = events[i].data.fd;
                if (fd == m_listen) {
                    int client = accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK);
                    if (client >= 0) {
                        int one = 1;
                        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                        epoll_event event{};
                        event.events = EPOLLIN;
                        event.data.fd = client;
                        epoll_ctl(m_epoll, EPOLL_CTL_ADD, client, &event);
                    }
                    continue;
                }
                ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
                if (n <= 0) {
                    // Closing the descriptor also takes it out of the epoll set, since it has no
                    // duplicate.
                    close(fd);
                    continue;
                }
                ssize_t done = 0;
                // One send may take only part of the bytes, so the rest is offered again from
                // where it stopped.
                while (done < n) {
                    ssize_t sent = send(fd, buffer + done, size_t(n - done), MSG_NOSIGNAL);
                    if (sent <= 0)
                        break;
                    done += sent;
                }
            }
        }
    }
    int m_listen = -1;
    int m_epoll = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

// The first call opens the listener on a free port; later calls return the same port.
uint16_t LayerPort() {
    static IoListen* listen = IoSocketListen(0, LayerEcho, 0, 0, INADDR_LOOPBACK);
    return uint16_t(IoSocketGetListenPort(listen));
}

uint16_t PeerPort() {
    // Never deleted, so the server thread runs until the process ends.
    static EpollEcho* echo = new EpollEcho;
    return echo->port;
}

int Connect(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote));
    int one = 1;
    // Nagle is off on both ends, so a 64-byte message is not held back waiting for an
    // acknowledgement.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return fd;
}

// Sends a block and reads all of it back; returns false when the echo broke.
bool Echo(int fd, const std::string& block, std::string* back) {
    if (send(fd, block.data(), block.size(), MSG_NOSIGNAL) != ssize_t(block.size()))
        return false;
    size_t got = 0;
    while (got < block.size()) {
        // TCP keeps no block boundaries, so a reply may come in pieces. Asking only for what is
        // left keeps the read inside back, which must be at least as long as the block.
        ssize_t n = recv(fd, back->data() + got, block.size() - got, 0);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

// One connection serves the whole run, so connecting is outside the timed loop.
void Run(benchmark::State& state, uint16_t port) {
    const size_t bytes = size_t(state.range(0));
    std::string block(bytes, 'e'), back(bytes, 0);
    int fd = Connect(port);
    for (auto _ : state) {
        if (!Echo(fd, block, &back)) {
            state.SkipWithError("echo broke");
            break;
        }
    }
    close(fd);
    // Counts each block once, though it travels both ways: a 64-byte round trip adds 64.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_LayerEcho(benchmark::State& state) {
    Run(state, LayerPort());
}
void BM_EpollEcho(benchmark::State& state) {
    Run(state, PeerPort());
}

// The servers work on other threads, which the client's CPU time would miss, so wall time is
// measured. It also adds /real_time to the names, as in BM_LayerEcho/64/real_time, which main
// relies on.
BENCHMARK(BM_LayerEcho)->Arg(64)->Arg(16384)->Arg(262144)->UseRealTime();
BENCHMARK(BM_EpollEcho)->Arg(64)->Arg(16384)->Arg(262144)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Opens both servers before any benchmark runs, so their start-up is not timed.
    LayerPort();
    PeerPort();
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A loaded machine moves single runs a lot: with --benchmark_repetitions=N
    // --benchmark_enable_random_interleaving=true the medians' ratios follow.
    for (const char* suffix : {"real_time", "real_time_median"}) {
        for (const char* bytes : {"64/", "16384/", "262144/"})
            reporter.PrintSpeedRatio("BM_LayerEcho", "BM_EpollEcho", std::string(bytes) + suffix);
    }
    benchmark::Shutdown();
    return 0;
}

/*
 * Relays bytes and file descriptors between clients and a real server over unix sockets, holding
 * each piece back for a set delay, and can break the relay on purpose. One thread does the
 * relaying: each round applies a failure asked for, polls the sockets, accepts a client, then
 * moves data through two queues for each connection, one for each direction. Other threads set
 * atomic flags, and a byte in a pipe wakes the poll so that they are seen. Waiting descriptors
 * belong to the queued pieces, so dropping a connection closes them too.
 */
#include "desktop/display_proxy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <list>
#include <stdexcept>
#include <vector>

namespace desktop {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Address {
    sockaddr_un a{};
    socklen_t length = sizeof a;
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&a); }
};

// An abstract name has its '@' replaced by the zero byte that marks such names, and its length
// must be exact, since trailing zeros would count as part of the name. "@/tmp/.X11-unix/X5400" has
// 21 characters, so 21 bytes of sun_path count; a path ends at its zero byte and goes with the
// full size.
Address addressOf(const fs::path& path) {
    Address address;
    address.a.sun_family = AF_UNIX;
    const std::string name = path.string();
    name.copy(address.a.sun_path, sizeof address.a.sun_path - 1);
    if (name.starts_with('@')) {
        address.a.sun_path[0] = '\0';
        address.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    }
    return address;
}

void nonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// As many descriptors as one message may carry.
constexpr std::size_t mostFds = 253;

struct Chunk {
    Clock::time_point due;
    std::vector<char> bytes;
    std::vector<int> fds;  // go with the chunk's first byte
    std::size_t sent = 0;

    Chunk(Clock::time_point d, std::vector<char> b, std::vector<int> f) : due(d), bytes(std::move(b)), fds(std::move(f)) {}
    Chunk(Chunk&&) = default;
    Chunk& operator=(Chunk&&) = default;
    ~Chunk() {
        for (const int fd : fds) close(fd);
    }
};

// Reads what `fd` sent, with the descriptors sent beside it.
ssize_t receive(int fd, std::vector<char>& buffer, std::vector<int>& fds) {
    iovec data{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * mostFds)];
    msghdr m{};
    m.msg_iov = &data;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(fd, &m, MSG_CMSG_CLOEXEC);
    if (n <= 0) return n;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // The length counts the header too: with a header of 16 bytes, a length of 24 leaves 8,
        // which is two descriptors of 4 bytes.
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        const std::size_t first = fds.size();
        fds.resize(first + count);
        std::memcpy(fds.data() + first, CMSG_DATA(c), count * sizeof(int));
    }
    return n;
}

// Sends the rest of `chunk`, its descriptors with the first byte.
ssize_t send(int fd, Chunk& chunk) {
    iovec data{chunk.bytes.data() + chunk.sent, chunk.bytes.size() - chunk.sent};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * mostFds)];
    msghdr m{};
    m.msg_iov = &data;
    m.msg_iovlen = 1;
    if (!chunk.fds.empty()) {
        m.msg_control = control;
        m.msg_controllen = CMSG_SPACE(sizeof(int) * chunk.fds.size());
        cmsghdr* c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int) * chunk.fds.size());
        std::memcpy(CMSG_DATA(c), chunk.fds.data(), sizeof(int) * chunk.fds.size());
    }
    const ssize_t n = sendmsg(fd, &m, MSG_NOSIGNAL);
    // sendmsg gives the receiver descriptors of its own, so these copies are closed. Clearing them
    // after even a partial write keeps the next call from passing them twice.
    if (n > 0) {
        for (const int passed : chunk.fds) close(passed);
        chunk.fds.clear();
    }
    return n;
}

// One direction of one connection: what was read from `from` and waits to go to `to`.
struct Flow {
    int from, to;
    std::deque<Chunk> queue;
    bool open = true;
};

struct Connection {
    int client, server;
    Flow up{client, server, {}}, down{server, client, {}};
    std::size_t fromClient = 0;  // bytes the client sent
    bool hungUp = false, dropped = false;
    Connection(int c, int s) : client(c), server(s) {}
    ~Connection() {
        close(client);
        close(server);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

}  // namespace

DisplayProxy::DisplayProxy(fs::path listenOn, fs::path server, std::chrono::milliseconds oneWay, std::size_t failAfter,
                           Failure how)
    : listenOn_(std::move(listenOn)), server_(std::move(server)), oneWay_(oneWay), failAfter_(failAfter), how_(how) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const Address a = addressOf(listenOn_);
    if (listener_ < 0 || bind(listener_, a.get(), a.length) != 0 ||
        listen(listener_, 16) != 0 || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot listen on " + listenOn_.string());
    nonBlocking(listener_);
    thread_ = std::thread([this] { run(); });
}

DisplayProxy::~DisplayProxy() {
    // The flag is set before the wake-up byte, so the thread sees it when poll returns; the
    // descriptors are closed only after the join, as the thread uses them until then.
    ending_ = true;
    [[maybe_unused]] const ssize_t woken = write(wake_[1], "x", 1);
    thread_.join();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
    fs::remove(listenOn_);
}

void DisplayProxy::fail(Failure how) {
    // The exchange lets the first call through and no later one, whether it comes from a test or
    // from run() at the byte limit.
    if (failed_.exchange(true)) return;
    failedAt_ = Clock::now();
    (how == Failure::stall ? stalled_ : how == Failure::hangUp ? hangUpNow_ : closeNow_) = true;
    [[maybe_unused]] const ssize_t woken = write(wake_[1], "x", 1);
}

void DisplayProxy::run() {
    std::list<Connection> connections;
    std::vector<char> buffer(1 << 16);
    struct Watched {
        Flow* flow;
        bool writes;
    };
    while (!ending_) {
        // Shutting the client's socket for reading makes the client's next write fail, while the
        // server's data still flows down. What was already read from the client still goes to the
        // server.
        if (hangUpNow_.exchange(false))
            for (Connection& c : connections) {
                shutdown(c.client, SHUT_RD);
                c.hungUp = true;
                c.up.open = false;
            }
        if (closeNow_.exchange(false)) connections.clear();
        const auto now = Clock::now();
        auto next = now + std::chrono::seconds(1);
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        std::vector<Watched> watched;  // what each entry past the first two is for
        for (Connection& c : connections) {
            if (stalled_) break;
            for (Flow* f : {&c.up, &c.down}) {
                if (f->open) {
                    fds.push_back({f->from, POLLIN, 0});
                    watched.push_back({f, false});
                }
                if (f->queue.empty()) continue;
                // The front chunk is due first, since all are delayed alike. One not yet due
                // shortens the poll; watching for writing already would make poll return at once.
                if (f->queue.front().due > now) {
                    next = std::min(next, f->queue.front().due);
                    continue;
                }
                fds.push_back({f->to, POLLOUT, 0});
                watched.push_back({f, true});
            }
        }
        // The cast drops fractions, and the added millisecond keeps poll from returning too early:
        // 2.4 ms to go become 2, then 3.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        if (poll(fds.data(), fds.size(), static_cast<int>(wait)) < 0) continue;
        for (char drained[16]; read(wake_[0], drained, sizeof drained) > 0;) {
        }
        if (fds[1].revents & POLLIN) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            const int server = client < 0 ? -1 : socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const Address a = addressOf(server_);
            if (server >= 0 && connect(server, a.get(), a.length) == 0) {
                nonBlocking(server);
                connections.emplace_back(client, server);
            } else {
                if (client >= 0) close(client);
                if (server >= 0) close(server);
            }
        }
        // stalled_ is tested again for each entry, since fail() can set it within this loop: the
        // chunk that reaches the limit is then queued but goes no further.
        for (std::size_t k = 0; k < watched.size() && !stalled_; ++k) {
            Flow& f = *watched[k].flow;
            const short revents = fds[k + 2].revents;
            if (!watched[k].writes && (revents & (POLLIN | POLLHUP | POLLERR))) {
                std::vector<int> passed;
                const ssize_t n = receive(f.from, buffer, passed);
                if (n > 0) {
                    f.queue.emplace_back(Clock::now() + oneWay_, std::vector<char>(buffer.begin(), buffer.begin() + n),
                                         std::move(passed));
                    // Only upward flows match, so bytes from the server do not count. With a limit
                    // of 100, a client that sends 60 and then 50 reaches it on the second read, at
                    // 110.
                    const auto sender = std::find_if(connections.begin(), connections.end(),
                                                     [&](const Connection& c) { return &c.up == &f; });
                    if (sender != connections.end() && (sender->fromClient += static_cast<std::size_t>(n)) >= failAfter_) {
                        if (how_ != Failure::close) {
                            fail(how_);
                        } else {
                            // Each client dropped as it gets so far, whichever of them is first.
                            if (!failed_.exchange(true)) failedAt_ = Clock::now();
                            // Only marked here and removed after the loop, as later entries of
                            // watched may point into this connection.
                            sender->dropped = true;
                        }
                    }
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    f.open = false;
                }
            } else if (watched[k].writes && !f.queue.empty() && (revents & (POLLOUT | POLLHUP | POLLERR))) {
                Chunk& chunk = f.queue.front();
                const ssize_t n = send(f.to, chunk);
                // A partial write keeps the chunk at the front: of 65536 bytes with 40000 taken,
                // the next send offers the other 25536.
                if (n > 0 && (chunk.sent += static_cast<std::size_t>(n)) == chunk.bytes.size()) f.queue.pop_front();
                // Nothing more can reach this side; emptying the queue lets the connection end
                // once the sender has closed.
                if (n < 0 && errno != EAGAIN && errno != EINTR) f.queue.clear();
            }
        }
        // A connection ends once either side has closed and all it sent has passed; one hung
        // up stays open towards its client.
        connections.remove_if([](const Connection& c) {
            // hungUp spares a connection from the second test alone: it still goes when the server
            // has closed and its last data has passed.
            return c.dropped || (!c.up.open && c.up.queue.empty() && !c.hungUp) || (!c.down.open && c.down.queue.empty());
        });
    }
}

}  // namespace desktop

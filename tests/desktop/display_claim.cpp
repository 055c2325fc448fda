#include "desktop/display_claim.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <stdexcept>

namespace desktop {
namespace {

// Above the numbers X servers pick for themselves, so that a claim rarely waits for one.
constexpr int firstNumber = 5400;
constexpr int lastNumber = 5999;

std::string socketPath(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

}  // namespace

ClaimedDisplay::ClaimedDisplay(Connections connections) {
    for (number_ = firstNumber; number_ <= lastNumber; ++number_) {
        // A server that listens on the path alone holds the number too.
        if (std::filesystem::exists(socketPath(number_))) continue;
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("cannot make a socket");
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = socketPath(number_);
        name.copy(address.sun_path + 1, sizeof address.sun_path - 2);  // sun_path[0] = 0: abstract
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            if (connections == Connections::Unanswered && listen(fd_, 8) != 0)
                throw std::runtime_error("cannot listen on display " + name);
            return;
        }
        const int error = errno;
        close(fd_);
        fd_ = -1;
        if (error != EADDRINUSE) throw std::runtime_error("cannot bind the socket of a display");
    }
    throw std::runtime_error("every display from :" + std::to_string(firstNumber) + " to :" +
                             std::to_string(lastNumber) + " is taken");
}

ClaimedDisplay::~ClaimedDisplay() { close(fd_); }

// A proxy listens where clients look for a path socket, in the directory every X server
// on the machine shares; where none has made it yet, it is made as an X server makes it.
std::filesystem::path xSocket(const std::string& display) {
    const std::filesystem::path path = socketPath(std::stoi(display.substr(1)));
    if (mkdir(path.parent_path().c_str(), 01777) == 0) chmod(path.parent_path().c_str(), 01777);  // past the umask
    return path;
}
std::filesystem::path xAbstractSocket(const std::string& display) {
    return "@" + socketPath(std::stoi(display.substr(1)));
}

}  // namespace desktop

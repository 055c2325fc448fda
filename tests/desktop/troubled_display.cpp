#include "desktop/troubled_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace desktop {

namespace fs = std::filesystem;

Scratch::Scratch() : dir_(fs::temp_directory_path() / ("display-trouble-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
}

Scratch::~Scratch() { fs::remove_all(dir_); }

SilentListener::SilentListener(const fs::path& path) : path_(path), fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 64) != 0)
        throw std::runtime_error("cannot listen on " + path.string());
}

SilentListener::~SilentListener() {
    close(fd_);
    fs::remove(path_);
}

StoppedServer::StoppedServer(pid_t server) : pid_(server) {
    if (kill(pid_, SIGSTOP) != 0) throw std::runtime_error("cannot stop the server");
}

const char* required(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value) throw std::runtime_error(std::string(variable) + " is not set");
    return value;
}

std::unique_ptr<ChildProcess> launch(const std::string& program, std::vector<std::string> env,
                                     const fs::path& stderrFile) {
    const std::string platform = "QT_QPA_PLATFORM=";
    if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(platform, 0) == 0; }))
        env.push_back(platform + "xcb");
    return std::make_unique<ChildProcess>(std::vector<std::string>{program}, env, -1, stderrFile.string());
}

std::string waitStatusText(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace desktop

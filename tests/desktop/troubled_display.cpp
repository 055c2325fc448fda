/*
 * Sets up what a failing display test needs: sockets that accept and stay mute, a server halted by
 * a signal, a server guarded by a cookie, and the program run against them. The helper objects
 * undo their work in their destructors, so a test that throws still leaves no listening socket and
 * no halted server. CookieServer writes its cookie file before Xvfb starts, as the server is given
 * that file on its command line, and its constructor returns once the display number is known.
 */
#include "desktop/troubled_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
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
    // One byte is held back, so the zeroed address keeps its terminator even when a path fills
    // sun_path; a longer path is cut there.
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

void writeCookie(const fs::path& file) {
    // One entry: any family (0xffff), address and display, and a random MIT-MAGIC-COOKIE-1.
    auto field = [](std::string& out, const std::string& bytes) {
        // A field is its length in two bytes, high byte first, then its bytes: the 18-byte
        // protocol name starts with 0x00 0x12, and an empty field is just two zero bytes.
        out += static_cast<char>(bytes.size() >> 8);
        out += static_cast<char>(bytes.size() & 0xff);
        out += bytes;
    };
    std::string cookie;
    std::random_device random;
    for (int k = 0; k < 16; ++k) cookie += static_cast<char>(random() & 0xff);
    std::string entry = "\xff\xff";
    field(entry, "");
    field(entry, "");
    field(entry, "MIT-MAGIC-COOKIE-1");
    field(entry, cookie);
    std::ofstream(file, std::ios::binary) << entry;
}

CookieServer::CookieServer(const fs::path& cookieFile) {
    writeCookie(cookieFile);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-auth", cookieFile.string(), "-nolisten",
                                 "tcp", "-noreset"},
        std::vector<std::string>{}, fds[1]);
    // With this copy of the write end closed, an Xvfb that dies early gives end of file here, and
    // the loop stops at once instead of sitting out the poll.
    close(fds[1]);
    std::string number;
    char c = 0;
    for (pollfd p{fds[0], POLLIN, 0}; poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
    close(fds[0]);
    if (c != '\n') throw std::runtime_error("Xvfb named no display within 20 s");
    display_ = ":" + number;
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

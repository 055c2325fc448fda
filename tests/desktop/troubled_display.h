#pragma once
// What the tests of a display that lets the program down share: sockets that take a
// connection and never answer, a server stopped for a while, and the program started with
// its standard error kept in a file.

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/child_process.h"

namespace desktop {

// A private directory for the standard error files, removed with the test.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
};

// A unix socket that takes connections into its backlog and never reads a byte: what a
// client meets at a wedged server.
class SilentListener {
public:
    explicit SilentListener(const std::filesystem::path& path);
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

private:
    std::filesystem::path path_;
    int fd_;
};

// A server stopped, as a wedged server stands, until this ends.
class StoppedServer {
public:
    explicit StoppedServer(pid_t server);
    ~StoppedServer() { kill(pid_, SIGCONT); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;

private:
    pid_t pid_;
};

// An X server that lets in only clients with its cookie, which it writes to `cookieFile`
// in the form of an XAUTHORITY file.
class CookieServer {
public:
    explicit CookieServer(const std::filesystem::path& cookieFile);
    const std::string& display() const { return display_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

// Writes an XAUTHORITY file with a cookie of its own, for any display.
void writeCookie(const std::filesystem::path& file);

// The value of an environment variable the test program needs.
const char* required(const char* variable);

// The program with `env`, on X11 unless `env` names another platform; its standard error
// in `stderrFile`.
std::unique_ptr<ChildProcess> launch(const std::string& program, std::vector<std::string> env,
                                     const std::filesystem::path& stderrFile);

std::string waitStatusText(int status);  // "status 1", "killed by signal 11"

}  // namespace desktop

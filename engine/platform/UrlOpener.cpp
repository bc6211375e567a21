#include "engine/platform/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/BrowserTab.h"
#include "engine/core/LogEscape.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {
namespace {

struct Running {
    pid_t pid;
    std::uint64_t serial;  // of its request, which may have been cleared meanwhile
    std::string url;
    std::string program;
};

struct State {
    UrlOpener::Mode mode = UrlOpener::Mode::Auto;
    std::string program = "xdg-open";
    std::vector<UrlOpener::Request> requests;
    std::vector<std::uint64_t> serials;  // parallel to requests
    std::uint64_t nextSerial = 1;
    std::vector<Running> running;
};

State& S() {
    static State state;
    return state;
}

// Collects finished openers every frame, so none is left a zombie until the next open.
class OpenerReaper final : public Subsystem {
  public:
    void EndFrame() override { UrlOpener::ReapFinished(); }
};

bool SchemeChar(unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

// Launches the opener with argv = {program, url}; returns the pid or -1 with errno's text in error.
int Spawn(const std::string& program, const std::string& url, std::string& error) {
#ifdef __EMSCRIPTEN__
    error = "a page starts no programs";
    return -1;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::strerror(rc);
        return -1;
    }
    return pid;
#endif
}

void Record(UrlOpener::Request r) {
    S().serials.push_back(S().nextSerial++);
    S().requests.push_back(std::move(r));
    if (S().requests.size() > UrlOpener::MAX_KEPT_REQUESTS) {
        // A dropped request's opener stays in the running list and is still collected.
        S().requests.erase(S().requests.begin());
        S().serials.erase(S().serials.begin());
    }
}

void Finished(const Running& run, int status) {
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    for (std::size_t i = 0; i < S().requests.size(); ++i)
        if (S().serials[i] == run.serial) {
            S().requests[i].pid = -1;
            S().requests[i].exitStatus = code;
        }
    if (code != 0)
        Log::Warning("OpenURL: " + run.program + " exited with status " + std::to_string(code) + " for " +
                     run.url);
}

}  // namespace

bool UrlOpener::IsAcceptableUrl(std::string_view url, std::string* reason) {
    auto no = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    if (url.empty()) return no("empty URL");
    if (url.size() > MAX_URL_LENGTH) return no("URL too long");
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return no("control character in URL");
    // Requiring a scheme also keeps a leading '-' from being read as an option by the opener.
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return no("URL has no scheme");
    for (std::size_t i = 1; i < colon; ++i)
        if (!SchemeChar(static_cast<unsigned char>(url[i]))) return no("URL has no scheme");
    if (colon + 1 == url.size()) return no("URL has nothing after its scheme");
    return true;
}

bool UrlOpener::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page
#endif
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool UrlOpener::Open(std::string_view url) {
    ReapFinished();
    Request r;
    r.url = std::string(url);
    r.outcome = Outcome::Refused;
    std::string reason;
    if (!IsAcceptableUrl(url, &reason)) {
        r.detail = reason;
        Log::Error("OpenURL refused (" + reason + "): " + LogEscape::Text(url, 200));
        Record(std::move(r));
        return false;
    }
    const bool launch = S().mode == Mode::Launch || (S().mode == Mode::Auto && DisplayAvailable());
    if (!launch) {
        r.outcome = Outcome::Recorded;
        Log::Info("OpenURL (recorded, not opened): " + r.url);
        Record(std::move(r));
        return true;
    }
#ifdef __EMSCRIPTEN__
    // In the browser a link opens in a new tab; there is no process to start or collect.
    BrowserTab::Open(r.url, r.detail);
    r.outcome = Outcome::Launched;
    Log::Info("OpenURL: " + r.url + " (" + r.detail + ")");
    Record(std::move(r));
    return true;
#endif
    std::string error;
    r.pid = Spawn(S().program, r.url, error);
    if (r.pid < 0) {
        r.outcome = Outcome::Failed;
        r.detail = error;
        Log::Error("OpenURL: could not start " + S().program + " (" + error + ") for " + r.url);
        Record(std::move(r));
        return false;
    }
    r.outcome = Outcome::Launched;
    Log::Info("OpenURL: " + r.url);
    S().running.push_back({r.pid, S().nextSerial, r.url, S().program});
    Record(std::move(r));
    if (World* world = World::TryCurrent()) world->Get<OpenerReaper>();
    return true;
}

void UrlOpener::ReapFinished() {
    auto& running = S().running;
    for (std::size_t i = 0; i < running.size();) {
        int status = 0;
        const pid_t done = waitpid(running[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        const Running run = running[i];
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        if (done == run.pid) Finished(run, status);
    }
}

bool UrlOpener::WaitForLaunched(double timeoutSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        ReapFinished();
        if (S().running.empty()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void UrlOpener::SetMode(Mode mode) {
    S().mode = mode;
}

UrlOpener::Mode UrlOpener::mode() {
    return S().mode;
}

void UrlOpener::SetProgram(std::string program) {
    S().program = program.empty() ? "xdg-open" : std::move(program);
}

const std::string& UrlOpener::program() {
    return S().program;
}

const std::vector<UrlOpener::Request>& UrlOpener::Requests() {
    return S().requests;
}

void UrlOpener::ClearRequests() {
    // Openers still running stay tracked so they are collected later.
    S().requests.clear();
    S().serials.clear();
}

}  // namespace engine

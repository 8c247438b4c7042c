#pragma once

// A machine on the far side of a pseudo-terminal for the serial tests: a thread reads the bytes
// the program sends, splits them into commands at each carriage return and answers each command
// with the character its script gives (or stays silent). Every byte received is kept, so a test
// can check the exact wire.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SerialMachine {
public:
    // The answer to one command (without its carriage return); none for silence.
    using Script = std::function<std::optional<char>(const std::string& command)>;

    explicit SerialMachine(Script script = [](const std::string&) { return '0'; })
        : script_(std::move(script)) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        if (const char* name = ::ptsname(master_))
            path_ = name;
        // Keep the terminal alive while the program under test has it closed between commands.
        keeper_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        thread_ = std::thread([this] { Run(); });
    }
    ~SerialMachine() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (keeper_ >= 0)
            ::close(keeper_);
        if (master_ >= 0)
            ::close(master_);
    }
    SerialMachine(const SerialMachine&) = delete;
    SerialMachine& operator=(const SerialMachine&) = delete;

    // The terminal's device path; empty when none could be made.
    const std::string& Path() const { return path_; }
    void SetScript(Script script) {
        std::lock_guard<std::mutex> lock(mutex_);
        script_ = std::move(script);
    }
    std::vector<std::string> Commands() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }
    std::string Wire() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return wire_;
    }
    // Sends bytes to the program outside any script.
    void Send(const std::string& bytes) const {
        if (!hungUp_)
            static_cast<void>(::write(master_, bytes.data(), bytes.size()));
    }
    // Pulls the cable: the machine's side of the terminal is closed (soon after the script that
    // calls this returns), and the program's side sees the line hang up.
    void HangUp() { hangUp_ = true; }
    // Waits up to 2 seconds for at least n commands.
    bool WaitForCommands(size_t n) const {
        for (int i = 0; i < 200; ++i) {
            if (Commands().size() >= n)
                return true;
            ::usleep(10000);
        }
        return false;
    }

private:
    void Run() {
        std::string pending;
        while (!stop_) {
            if (hangUp_) {
                hungUp_ = true;
                ::close(master_);
                master_ = -1;
                return;
            }
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            char bytes[256];
            const ssize_t n = ::read(master_, bytes, sizeof bytes);
            if (n <= 0)
                continue;
            for (ssize_t i = 0; i < n; ++i) {
                std::optional<char> answer;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    wire_ += bytes[i];
                    if (bytes[i] != '\r') {
                        pending += bytes[i];
                        continue;
                    }
                    commands_.push_back(pending);
                    answer = script_(pending);
                    pending.clear();
                }
                if (answer)
                    static_cast<void>(::write(master_, &*answer, 1));
            }
        }
    }

    Script script_;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::string wire_, path_;
    int master_ = -1, keeper_ = -1;
    std::atomic<bool> stop_{false}, hangUp_{false}, hungUp_{false};
    std::thread thread_;
};

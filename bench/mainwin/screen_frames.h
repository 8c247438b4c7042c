#pragma once

// The first frame of a program's window, seen from outside the program: a private X server
// (Xvfb) whose screen lies in a file this process maps, and a watcher on that server told of every
// drawing into the top-level windows (the X damage extension). The watcher reads the window's
// pixels from the screen file after each drawing, without asking the server, so that watching
// slows neither the server nor the program. A window's first frame ends when its pixels first
// equal what they settle to: the picture that no further drawing changes before the window has
// been left alone for a while.

#include "child_start.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace screen_frames {

using bench_start::Now;

// A private X server of one 1280 x 1024 screen at 24 bits, whose pixels lie in a file of its
// folder (Xvfb's -fbdir: the file is the screen's memory, in XWD layout); ended with the object.
class PrivateXServer {
public:
    PrivateXServer() {
        char folder[] = "/tmp/ptl_bench_x_XXXXXX";
        if (!mkdtemp(folder))
            return;
        folder_ = folder;
        const std::string displays = folder_ + "/display";
        std::string command = "exec Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 "
                              "-fbdir '" +
                              folder_ + "' 3>'" + displays + "' 2>/dev/null";
        char shell[] = "/bin/sh", dashC[] = "-c";
        char* argv[] = {shell, dashC, command.data(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            return;
        }
        for (int i = 0; i < 100 && display_.empty(); ++i) {
            usleep(100000);
            // The server writes its display number and a line end once it listens.
            std::ifstream file(displays);
            std::string number;
            if (std::getline(file, number) && !file.eof() && !number.empty())
                display_ = ":" + number;
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code error;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, error);
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    const std::string& Display() const { return display_; }
    std::string ScreenFile() const { return folder_ + "/Xvfb_screen0"; }

private:
    pid_t pid_ = 0;
    std::string folder_;
    std::string display_;
};

// The screen's pixels, read from the server's screen file.
class ScreenPixels {
public:
    explicit ScreenPixels(const std::string& file) {
        const int fd = open(file.c_str(), O_RDONLY);
        struct stat status {};
        if (fd < 0 || fstat(fd, &status) != 0) {
            if (fd >= 0)
                close(fd);
            return;
        }
        size_ = static_cast<size_t>(status.st_size);
        void* data = mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        if (data == MAP_FAILED)
            return;
        data_ = static_cast<const uint8_t*>(data);
        // The XWD header: big-endian 32-bit fields; the pixels follow it and the colour map
        // (12 bytes an entry).
        const uint32_t header = Field(0), bitsPerPixel = Field(11), colours = Field(19);
        width_ = static_cast<int>(Field(4));
        height_ = static_cast<int>(Field(5));
        stride_ = Field(12);
        offset_ = size_t{header} + size_t{colours} * 12;
        if (bitsPerPixel != 32 || offset_ + size_t{stride_} * height_ > size_)
            width_ = height_ = 0;
    }
    ~ScreenPixels() {
        if (data_)
            munmap(const_cast<uint8_t*>(data_), size_);
    }
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;
    bool Valid() const { return width_ > 0 && height_ > 0; }

    // A hash of the pixels of the rectangle (in screen coordinates, cut to the screen).
    uint64_t Hash(int x, int y, int width, int height) const {
        const int left = std::clamp(x, 0, width_), right = std::clamp(x + width, 0, width_);
        const int top = std::clamp(y, 0, height_), bottom = std::clamp(y + height, 0, height_);
        uint64_t hash = 1469598103934665603ull;
        for (int row = top; row < bottom; ++row) {
            const auto* line =
                reinterpret_cast<const char*>(data_ + offset_ + size_t{stride_} * row);
            hash = (hash ^ std::hash<std::string_view>{}(std::string_view(
                               line + size_t{4} * left, size_t{4} * (right - left)))) *
                   1099511628211ull;
        }
        return hash;
    }

private:
    uint32_t Field(int index) const {
        const uint8_t* p = data_ + 4 * index;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0, offset_ = 0;
    uint32_t stride_ = 0;
    int width_ = 0, height_ = 0;
};

// Times of a window's start, in nanoseconds from its program's start; 0 for none.
struct WindowFrames {
    int64_t mapped = 0;     // the window was mapped
    int64_t firstDrawn = 0; // its first drawing was seen
    int64_t settled = 0;    // its pixels were first seen as they settled
    int drawings = 0;       // the drawings seen (a drawing may be several requests)
};

// Watches the top-level windows of the display for the window a child maps first.
class FrameWatcher {
public:
    FrameWatcher(const std::string& display, const std::string& screenFile) : pixels_(screenFile) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) || !pixels_.Valid())
            return;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            return;
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        RoundTrip();
        ready_ = true;
    }
    ~FrameWatcher() { xcb_disconnect(connection_); }
    FrameWatcher(const FrameWatcher&) = delete;
    FrameWatcher& operator=(const FrameWatcher&) = delete;
    bool Ready() const { return ready_; }

    // Starts a child by start (answering its process id, 0 on failure) and watches the first
    // top-level window it maps until the window has gone without drawing for quietNs, or
    // timeoutNs have passed, or the child has ended; then ends the child. The times of an
    // unsettled window are 0 but for those seen.
    WindowFrames Watch(const std::function<pid_t()>& start, int64_t quietNs, int64_t timeoutNs) {
        WindowFrames frames;
        if (!ready_)
            return frames;
        Drain();
        windows_.clear();
        shown_ = 0;
        startedAt_ = Now();
        const pid_t child = start();
        if (child <= 0)
            return frames;
        std::vector<std::pair<int64_t, uint64_t>> seen; // each drawing's pixels and when seen
        int64_t lastDrawing = 0;
        bool ended = false;
        const int fd = xcb_get_file_descriptor(connection_);
        while (!ended) {
            const int64_t now = Now();
            if (now - startedAt_ > timeoutNs || (lastDrawing && now - lastDrawing > quietNs))
                break;
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 5);
            ended = waitpid(child, nullptr, WNOHANG) == child;
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                if (Take(*event, frames)) {
                    lastDrawing = Now();
                    if (!frames.firstDrawn)
                        frames.firstDrawn = lastDrawing - startedAt_;
                    seen.emplace_back(lastDrawing, ShownPixels());
                }
                free(event);
            }
            if (xcb_connection_has_error(connection_))
                break;
        }
        if (!ended) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
        frames.drawings = static_cast<int>(seen.size());
        if (ended || seen.empty() || Now() - lastDrawing <= quietNs)
            return frames; // not settled
        // The first drawing from which on the pixels were those they settled to.
        size_t first = seen.size() - 1;
        while (first > 0 && seen[first - 1].second == seen.back().second)
            --first;
        frames.settled = seen[first].first - startedAt_;
        return frames;
    }

private:
    struct Window {
        int x = 0, y = 0, width = 0, height = 0;
        xcb_damage_damage_t damage = 0;
    };

    // Notes a window's creation, mapping, move and drawing; answers whether the shown window was
    // drawn into (its damage taken back, so that the next drawing is told again).
    bool Take(const xcb_generic_event_t& event, WindowFrames& frames) {
        const int type = event.response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            if (created.parent != root_ || created.override_redirect)
                return false; // menus and tips are not the window
            Window& window = windows_[created.window];
            window = {created.x, created.y, created.width, created.height, 0};
            window.damage = xcb_generate_id(connection_);
            xcb_damage_create(connection_, window.damage, created.window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection_);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto& moved = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (auto found = windows_.find(moved.window); found != windows_.end())
                found->second = {moved.x, moved.y, moved.width, moved.height, found->second.damage};
        } else if (type == XCB_MAP_NOTIFY) {
            const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            if (!shown_ && windows_.count(mapped.window)) {
                shown_ = mapped.window;
                frames.mapped = Now() - startedAt_;
            }
        } else if (type == damageEvent_) {
            const auto& drawn = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
            auto found = windows_.find(drawn.drawable);
            if (found == windows_.end())
                return false;
            // Taken back and confirmed before the pixels are read: whatever is drawn later is
            // told again.
            xcb_damage_subtract(connection_, found->second.damage, XCB_NONE, XCB_NONE);
            RoundTrip();
            return drawn.drawable == shown_;
        }
        return false;
    }

    uint64_t ShownPixels() const {
        const Window& window = windows_.at(shown_);
        return pixels_.Hash(window.x, window.y, window.width, window.height);
    }

    void RoundTrip() {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    // Drops the events of earlier children's windows.
    void Drain() {
        RoundTrip();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            free(event);
    }

    ScreenPixels pixels_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int damageEvent_ = -1;
    bool ready_ = false;
    std::map<xcb_window_t, Window> windows_;
    xcb_window_t shown_ = 0;
    int64_t startedAt_ = 0;
};

} // namespace screen_frames

/*
 * Drives a program on a private X display by running command-line tools and reading what they
 * print. Run starts a tool with the display's environment, and the other calls go through it, most
 * by way of xdotool. Windows are known by the id text that a search prints, and that text is
 * handed back to later calls. The waits repeat a query until it holds or time runs out, keeping
 * nothing between calls. Keys and text are sent only after Focus has succeeded.
 */
#include "desktop_user.h"

#include <QProcess>

#include <regex>
#include <sstream>

std::optional<std::string> DesktopUser::Run(const QString& program, const QStringList& arguments,
                                            int timeoutMs) const {
    return ProgramSandbox::RunTool(
        program, arguments, display_.On(QProcessEnvironment::systemEnvironment()), timeoutMs);
}

bool DesktopUser::Xdotool(const QStringList& arguments) const {
    return Run("xdotool", arguments).has_value();
}

namespace {

// A failed run and a search without a match both come out as an empty list, so callers need only
// one test.
std::vector<std::string> Lines(const std::optional<std::string>& text) {
    std::vector<std::string> lines;
    if (!text)
        return lines; // xdotool fails when nothing matches
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

} // namespace

std::vector<std::string> DesktopUser::Windows(const std::string& captionPattern) const {
    return Lines(Run(
        "xdotool", {"search", "--onlyvisible", "--name", QString::fromStdString(captionPattern)}));
}

std::vector<std::string> DesktopUser::WindowsOfClass(const std::string& className) const {
    // The anchors make the whole name match, so "abc" does not find "abcd". The name goes in
    // unescaped and is read as a regular expression.
    return Lines(Run("xdotool", {"search", "--onlyvisible", "--classname",
                                 QString::fromStdString("^" + className + "$")}));
}

bool DesktopUser::Press(const QStringList& keys) const {
    return Xdotool(QStringList{"key", "--clearmodifiers", "--delay", "30"} + keys);
}

std::string DesktopUser::WaitForWindow(const std::string& captionPattern, int timeoutMs) const {
    std::string window;
    // The id is kept from the poll that found it, so no second search is needed after the wait. On
    // a timeout it is still empty.
    ProgramSandbox::WaitFor(
        [&] {
            const std::vector<std::string> windows = Windows(captionPattern);
            if (!windows.empty())
                window = windows.front();
            return !window.empty();
        },
        timeoutMs);
    return window;
}

// The first empty search ends the wait, so a call made before the window has appeared returns true
// at once.
bool DesktopUser::WaitForNoWindow(const std::string& captionPattern, int timeoutMs) const {
    return ProgramSandbox::WaitFor([&] { return Windows(captionPattern).empty(); }, timeoutMs);
}

std::string DesktopUser::Caption(const std::string& window) const {
    std::string name =
        Run("xdotool", {"getwindowname", QString::fromStdString(window)}).value_or(std::string());
    // The tool ends the name with a newline, which would spoil an exact comparison.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name;
}

bool DesktopUser::WaitForCaption(const std::string& window, const std::string& part,
                                 int timeoutMs) const {
    // The part is searched for as plain text, so a bracket as in "[Keys" needs no escaping here,
    // unlike in a caption pattern.
    return ProgramSandbox::WaitFor([&] { return Caption(window).find(part) != std::string::npos; },
                                   timeoutMs);
}

bool DesktopUser::Focus(const std::string& window) const {
    const QString id = QString::fromStdString(window);
    if (!Xdotool({"windowfocus", "--sync", id}))
        return false;
    return ProgramSandbox::WaitFor([&] {
        const auto focused = Run("xdotool", {"getwindowfocus", "-f"});
        // The printed id is followed by a newline, so it is compared at the start of the output:
        // "4194311\n" passes for "4194311".
        return focused && focused->rfind(window, 0) == 0;
    });
}

bool DesktopUser::Keys(const std::string& window, const QStringList& keys) const {
    // If the focus fails no key is sent, as it would land in whichever window has the keyboard.
    return Focus(window) && Press(keys);
}

bool DesktopUser::Type(const std::string& window, const std::string& text) const {
    if (!Focus(window))
        return false;
    return Xdotool({"type", "--clearmodifiers", "--delay", "30", QString::fromStdString(text)});
}

bool DesktopUser::Click(const std::string& window, int x, int y, int button) const {
    // One command: the move is done before the click (a waiting move hangs when the pointer is
    // already there).
    return Xdotool({"mousemove", "--window", QString::fromStdString(window), QString::number(x),
                    QString::number(y), "click", QString::number(button)});
}

std::optional<std::pair<int, int>> DesktopUser::Size(const std::string& window) const {
    const auto geometry =
        Run("xdotool", {"getwindowgeometry", "--shell", QString::fromStdString(window)});
    if (!geometry)
        return std::nullopt;
    std::smatch width, height;
    // Output with "WIDTH=640" and "HEIGHT=480" gives the pair 640, 480. The matches point into the
    // geometry text, which must outlive them.
    if (!std::regex_search(*geometry, width, std::regex("WIDTH=(\\d+)")) ||
        !std::regex_search(*geometry, height, std::regex("HEIGHT=(\\d+)")))
        return std::nullopt;
    return std::make_pair(std::stoi(width[1].str()), std::stoi(height[1].str()));
}

std::optional<DesktopUser::Place> DesktopUser::PlaceOf(const std::string& window) const {
    const auto info = Run("xwininfo", {"-id", QString::fromStdString(window)});
    if (!info)
        return std::nullopt;
    Place place{};
    // Each pattern is paired with the field it fills. Positions may be negative, for a window
    // partly off the screen, but sizes may not. One missing label gives up the whole result, so no
    // half-filled place is returned.
    for (auto [field, label] :
         {std::pair{&place.x, "Absolute upper-left X: +(-?\\d+)"},
          std::pair{&place.y, "Absolute upper-left Y: +(-?\\d+)"},
          std::pair{&place.width, "Width: +(\\d+)"}, std::pair{&place.height, "Height: +(\\d+)"}}) {
        std::smatch match;
        if (!std::regex_search(*info, match, std::regex(label)))
            return std::nullopt;
        *field = std::stoi(match[1].str());
    }
    return place;
}

bool DesktopUser::DragWithAlt(const std::string& window, int dx, int dy) const {
    const std::optional<Place> place = PlaceOf(window);
    if (!place)
        return false;
    // Screen coordinates, as the moves below name no window: a left edge of 100 and a width of 401
    // give 300.
    const int x = place->x + place->width / 2;
    const int y = place->y + place->height / 2;
    // Alt goes down before the button and up after it, so the whole drag happens with Alt held.
    // The pointer stops halfway: from 300 with a dx of 50 it goes to 325, then 350. The pauses
    // give the desktop time to take in one step before the next.
    return Xdotool({"mousemove",
                    QString::number(x),
                    QString::number(y),
                    "keydown",
                    "alt",
                    "sleep",
                    "0.2",
                    "mousedown",
                    "1",
                    "sleep",
                    "0.2",
                    "mousemove",
                    QString::number(x + dx / 2),
                    QString::number(y + dy / 2),
                    "sleep",
                    "0.2",
                    "mousemove",
                    QString::number(x + dx),
                    QString::number(y + dy),
                    "sleep",
                    "0.2",
                    "mouseup",
                    "1",
                    "sleep",
                    "0.2",
                    "keyup",
                    "alt"});
}

std::string DesktopUser::Tree() const {
    return Run("xwininfo", {"-root", "-tree"}).value_or("(no window tree)");
}

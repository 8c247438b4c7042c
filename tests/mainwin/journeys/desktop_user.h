#pragma once

// A user at a private X server: finds windows by their captions, waits for them with bounded
// polls, and types, presses keys and clicks through the server's input (xdotool sends them as
// the keyboard and mouse would), so that the program sees what a person's input gives it.

#include "x_display.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class DesktopUser {
public:
    explicit DesktopUser(const XDisplay& display) : display_(display) {}

    // Runs a tool on the display (bounded); its standard output, or nothing when it failed.
    std::optional<std::string> Run(const QString& program, const QStringList& arguments,
                                   int timeoutMs = 10000) const;

    // The shown windows whose caption matches the extended regular expression (case-blind).
    std::vector<std::string> Windows(const std::string& captionPattern) const;
    // The first shown window of the pattern once there is one; empty after timeoutMs.
    std::string WaitForWindow(const std::string& captionPattern, int timeoutMs = 30000) const;
    // Whether no shown window matches the pattern within timeoutMs.
    bool WaitForNoWindow(const std::string& captionPattern, int timeoutMs = 30000) const;
    // The shown windows of a program by its window class (its menus and pop-ups among them).
    std::vector<std::string> WindowsOfClass(const std::string& className) const;
    std::string Caption(const std::string& window) const;
    // Waits until the window's caption holds the text.
    bool WaitForCaption(const std::string& window, const std::string& part,
                        int timeoutMs = 30000) const;

    // Gives the window the keyboard and waits until the server reports it has it.
    bool Focus(const std::string& window) const;
    // Presses keys in the window, one chord a string ("alt+f", "Return", "ctrl+s").
    bool Keys(const std::string& window, const QStringList& keys) const;
    // Presses keys where the keyboard is now (a menu that holds it, say).
    bool Press(const QStringList& keys) const;
    // Types the text into the window, a key press a character.
    bool Type(const std::string& window, const std::string& text) const;
    // Clicks at the point given in the window's own coordinates.
    bool Click(const std::string& window, int x, int y, int button = 1) const;
    // The window's size, or nothing.
    std::optional<std::pair<int, int>> Size(const std::string& window) const;
    // Where the window is on the screen and its size, or nothing.
    struct Place {
        int x, y, width, height;
    };
    std::optional<Place> PlaceOf(const std::string& window) const;
    // Moves the window as the desktop lets a user move any window: Alt held, a drag from its
    // middle by the distance given.
    bool DragWithAlt(const std::string& window, int dx, int dy) const;

    // The server's window tree as xwininfo prints it (for the message of a failed wait).
    std::string Tree() const;

private:
    bool Xdotool(const QStringList& arguments) const;

    const XDisplay& display_;
};

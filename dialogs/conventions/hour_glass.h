#pragma once

// The hour-glass of a command: shown while the guard lives, so every way out of the command
// (return, early return, exception) restores the cursor it replaced. Guards nest.

class TDHourGlass {
public:
    TDHourGlass();
    ~TDHourGlass();
    TDHourGlass(const TDHourGlass&) = delete;
    TDHourGlass& operator=(const TDHourGlass&) = delete;
};

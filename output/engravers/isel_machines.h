#pragma once

// The engraving machines: the EP-1090 and the CPM tables (2018, 3020, 4030), each with its
// commands, constants and reply table.

#include "output/engravers/engraver_driver.h"

class TDIselEP1090 : public TDEngraverDriver {
public:
    // Pitch 4000 µm, port "COM2:" at 9600 baud, speeds 30000 and 3000 µm/s, lift, depth and zero
    // height 1000 µm.
    TDIselEP1090();

    // "@07", then "@0R7" (SendEachAndClose).
    bool Initialize() override;
    // z written unsigned, closed by "0, 21".
    bool MoveTo(int32_t x, int32_t speedX, int32_t y, int32_t speedY, int32_t z,
                int32_t speedZ) override;
    bool Engrave(const TDEngravePath& path) override;
    const char* GetModelName() const override { return "ISEL_EP_1090"; }
    int32_t GetStepSize(int index) const override;
    int32_t GetMaxSpeed() const override { return 30000; }
    int32_t GetTravelX() const override { return 195; }
    int32_t GetTravelY() const override { return 193; }
    uint8_t MapReply(char reply) const override;
};

// The CPM tables: the tool output switched by "@0B2,1" and "@0B2,0", z written negated.
class TDIselCPM : public TDEngraverDriver {
public:
    // Pitch 10000 µm, port "COM2:" at 19200 baud, speeds 20000 and 2000 µm/s, lift and depth
    // 1000 µm, zero height 60000 µm.
    TDIselCPM();

    // "@07", "@0R7" and "@0B2,0" (SendEachAndClose).
    bool Initialize() override;
    bool MoveTo(int32_t x, int32_t speedX, int32_t y, int32_t speedY, int32_t z,
                int32_t speedZ) override;
    bool Engrave(const TDEngravePath& path) override;
    int32_t GetStepSize(int index) const override;
    uint8_t MapReply(char reply) const override;
};

class TDIselCPM2018 : public TDIselCPM {
public:
    const char* GetModelName() const override { return "ISEL_CPM_2018"; }
    int32_t GetMaxSpeed() const override { return 90000; }
    int32_t GetTravelX() const override { return 200; }
    int32_t GetTravelY() const override { return 175; }
};

class TDIselCPM3020 : public TDIselCPM {
public:
    const char* GetModelName() const override { return "ISEL_CPM_3020"; }
    int32_t GetMaxSpeed() const override { return 130000; }
    int32_t GetTravelX() const override { return 295; }
    int32_t GetTravelY() const override { return 200; }
};

class TDIselCPM4030 : public TDIselCPM {
public:
    const char* GetModelName() const override { return "ISEL_CPM_4030"; }
    int32_t GetMaxSpeed() const override { return 140000; }
    int32_t GetTravelX() const override { return 400; }
    int32_t GetTravelY() const override { return 300; }
};

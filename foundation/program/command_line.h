#pragma once

// The command-line parser: splits an 8-bit command line into tokens (blanks and tabs separate
// them; double or single quotes group, the other quote kind inside is an ordinary character)
// and turns them into option rows against a table of switches: -x, -x-, -x+, -x=value, grouped
// letters -xyz, --name, --name=value, --noname / --no-name, "--" for arguments only until
// "-+", and plain arguments. Row 0 is the first token, the program path.

#include <string>
#include <vector>

class TDCommandLineOption {
public:
    TDCommandLineOption(int id, const char* value, bool on, bool takesValue);

    int GetId() const { return id_; }
    // The value, or null when the row has none.
    const char* GetValue() const { return hasValue_ ? value_.c_str() : nullptr; }
    bool IsOn() const { return on_; }
    bool TakesValue() const { return takesValue_; }
    void SetValue(const char* value);

private:
    int id_; // 0 plain argument, -1 unknown switch, else the switch's id
    std::string value_;
    bool hasValue_;
    bool on_;
    bool takesValue_; // copied from the definition; false for plain arguments and unknowns
};

// The row's id, -1 for a null row; its value, null for a null row.
int GetId(const TDCommandLineOption* option);
const char* GetValue(const TDCommandLineOption* option);

class TDCommandLine {
public:
    struct TDSwitchDefinition {
        int id;      // greater than 0
        char letter; // 0 for none
        std::string longName;
        bool takesValue;
    };

    // False for an id of 0 or less.
    bool AddSwitch(int id, char letter, const char* longName, bool takesValue);
    // Discards the rows of an earlier parse and parses the text (null: no rows).
    void Parse(const char* commandLine);

    // The row at index, null past the end.
    const TDCommandLineOption* GetOption(size_t index) const;
    size_t GetOptionCount() const { return options_.size(); }

    // Index of the definition with exactly this long name (case-sensitive), -1 if none.
    int FindSwitchByName(const char* name) const;
    // Index of the definition with this letter, -1 if none.
    int FindSwitchByLetter(char letter) const;

    // Appends a row for a definition; an index out of range gives the id index + 1 (-1: plain
    // argument, -2: unknown switch). Returns the definition's takes-value flag.
    bool AddOption(int definitionIndex, const char* value, bool on);
    void SetLastOptionValue(const char* value);

private:
    void HandleToken(const std::string& token);
    void HandleLongSwitch(const std::string& token);
    void HandleLetters(const std::string& token);

    std::vector<TDSwitchDefinition> switches_;
    std::vector<TDCommandLineOption> options_;
    bool valuePending_ = false;  // the last row's switch waits for the next token as value
    bool argumentsOnly_ = false; // after "--", until "-+"
};

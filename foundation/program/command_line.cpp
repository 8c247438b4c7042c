/*
 * Parse cuts the text into tokens, HandleToken sorts each by its leading dashes, and the two
 * switch handlers look names and letters up in the switch table and append rows through AddOption.
 * Two flags carry state from one token to the next: valuePending_ sends the next token to the last
 * row as its value, and argumentsOnly_ turns dashed tokens into plain arguments. Switches must be
 * added before Parse, because the lookups run while tokens are read. Parse clears the rows and
 * flags but keeps the switches, so one table serves several parses.
 */
#include "foundation/program/command_line.h"

#include <cstring>

// hasValue_ keeps a null value apart from an empty one, which value_ alone could not tell.
TDCommandLineOption::TDCommandLineOption(int id, const char* value, bool on, bool takesValue)
    : id_(id), value_(value ? value : ""), hasValue_(value != nullptr), on_(on),
      takesValue_(takesValue) {}

void TDCommandLineOption::SetValue(const char* value) {
    hasValue_ = value != nullptr;
    value_ = value ? value : "";
}

int GetId(const TDCommandLineOption* option) {
    return option ? option->GetId() : -1;
}

const char* GetValue(const TDCommandLineOption* option) {
    return option ? option->GetValue() : nullptr;
}

bool TDCommandLine::AddSwitch(int id, char letter, const char* longName, bool takesValue) {
    if (id <= 0)
        return false;
    switches_.push_back({id, letter, longName ? longName : "", takesValue});
    return true;
}

// The pointer points into the row vector, so the next Parse or AddOption can invalidate it.
const TDCommandLineOption* TDCommandLine::GetOption(size_t index) const {
    return index < options_.size() ? &options_[index] : nullptr;
}

int TDCommandLine::FindSwitchByName(const char* name) const {
    if (!name)
        return -1;
    // The first match wins when names repeat. Definitions without a long name are passed over, or
    // the empty name of "--=x" would match them.
    for (size_t i = 0; i < switches_.size(); ++i)
        if (!switches_[i].longName.empty() && switches_[i].longName == name)
            return int(i);
    return -1;
}

int TDCommandLine::FindSwitchByLetter(char letter) const {
    if (!letter)
        return -1;
    for (size_t i = 0; i < switches_.size(); ++i)
        if (switches_[i].letter == letter)
            return int(i);
    return -1;
}

bool TDCommandLine::AddOption(int definitionIndex, const char* value, bool on) {
    if (definitionIndex < 0 || size_t(definitionIndex) >= switches_.size()) {
        // -1 makes a plain argument (id 0), -2 an unknown switch (id -1).
        options_.emplace_back(definitionIndex + 1, value, on, false);
        return false;
    }
    const TDSwitchDefinition& definition = switches_[size_t(definitionIndex)];
    options_.emplace_back(definition.id, value, on, definition.takesValue);
    return definition.takesValue;
}

void TDCommandLine::SetLastOptionValue(const char* value) {
    if (!options_.empty())
        options_.back().SetValue(value);
}

void TDCommandLine::Parse(const char* commandLine) {
    options_.clear();
    valuePending_ = false;
    argumentsOnly_ = false;
    if (!commandLine)
        return;
    // Tokens grow as needed, so a long path is never cut or overrun.
    std::string token;
    // Holds the open quote character, 0 outside quotes. Quotes are dropped and do not end a token:
    // a"b c"d becomes ab cd. An unclosed quote runs to the end of the text.
    char quote = 0;
    for (const char* p = commandLine;; ++p) {
        char c = *p;
        if (c == 0) {
            if (!token.empty())
                HandleToken(token);
            return;
        }
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                token += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ' ' || c == '\t') {
            if (!token.empty())
                HandleToken(token);
            token.clear();
        } else {
            token += c;
        }
    }
}

void TDCommandLine::HandleToken(const std::string& token) {
    // This comes before the dash tests so that a value may start with a dash: when x takes a
    // value, "-x -5" gives it "-5".
    if (valuePending_) {
        valuePending_ = false;
        SetLastOptionValue(token.c_str());
        return;
    }
    // Parse passes no empty token, so token[0] exists. A lone "-" is a plain argument, and below
    // this test token[1] exists too.
    if (token[0] != '-' || token.size() == 1) {
        AddOption(-1, token.c_str(), true);
        return;
    }
    if (argumentsOnly_) {
        if (token == "-+")
            argumentsOnly_ = false;
        else
            AddOption(-1, token.c_str(), true);
        return;
    }
    if (token == "--") {
        argumentsOnly_ = true;
        return;
    }
    // Without this test HandleLetters would look "+" up as a switch letter.
    if (token == "-+") {
        AddOption(-1, token.c_str(), true);
        return;
    }
    if (token[1] == '-')
        HandleLongSwitch(token);
    else
        HandleLetters(token);
}

void TDCommandLine::HandleLongSwitch(const std::string& token) {
    std::string body = token.substr(2);
    // Only the first "=" splits: "--a=b=c" has the name "a" and the value "b=c".
    size_t equals = body.find('=');
    bool hasValue = equals != std::string::npos;
    std::string name = body.substr(0, equals);
    std::string value = hasValue ? body.substr(equals + 1) : std::string();

    int index = FindSwitchByName(name.c_str());
    if (index >= 0) {
        bool takesValue = AddOption(index, hasValue ? value.c_str() : nullptr, true);
        // "--name=" carries an empty value, not a null one, so it does not claim the next token.
        valuePending_ = takesValue && !hasValue;
        return;
    }
    // The full name was tried first, so a switch whose own name starts with "no" wins over a
    // negation. A negated switch never waits for a value.
    if (name.starts_with("no")) {
        std::string rest = name.substr(2);
        index = FindSwitchByName(rest.c_str());
        if (index < 0 && rest.starts_with("-"))
            index = FindSwitchByName(rest.substr(1).c_str());
        if (index >= 0) {
            AddOption(index, hasValue ? value.c_str() : nullptr, false);
            return;
        }
    }
    // The row keeps the dashes and drops the value: for "--foo=1" equals is 3, so the first 5
    // characters, "--foo", remain.
    std::string unknown = token.substr(0, hasValue ? 2 + equals : std::string::npos);
    AddOption(-2, unknown.c_str(), true);
}

void TDCommandLine::HandleLetters(const std::string& token) {
    // A dash and one letter, alone or with "-", "+" or "=value".
    bool single = token.size() == 2 ||
                  (token.size() == 3 && (token[2] == '-' || token[2] == '+')) || token[2] == '=';
    if (single) {
        int index = FindSwitchByLetter(token[1]);
        if (index < 0) {
            AddOption(-2, token.c_str(), true);
        } else if (token.size() == 2) {
            valuePending_ = AddOption(index, nullptr, true);
        } else if (token[2] == '=') {
            AddOption(index, token.c_str() + 3, true);
        } else {
            AddOption(index, nullptr, token[2] == '+');
        }
        return;
    }
    // Grouped letters.
    for (size_t i = 1; i < token.size(); ++i) {
        char letter = token[i];
        int index = FindSwitchByLetter(letter);
        if (index < 0) {
            char unknown[3] = {'-', letter, 0};
            AddOption(-2, unknown, true);
            continue;
        }
        // 0 at the end of the token, which tells the last letter from one with a character after
        // it.
        char next = i + 1 < token.size() ? token[i + 1] : 0;
        if (next == '-' || next == '+') {
            AddOption(index, nullptr, next == '+');
            ++i;
            continue;
        }
        bool takesValue = AddOption(index, nullptr, true);
        // Inside a group a value is one character: when x takes a value, "-xab" gives x the value
        // "a" and goes on with b as a switch.
        if (takesValue && next) {
            char value[2] = {next, 0};
            SetLastOptionValue(value);
            ++i;
        } else if (takesValue) {
            valuePending_ = true; // the last letter takes the next token
        }
    }
}

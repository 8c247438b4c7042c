/*
 * Runs a state machine over single characters and keeps all progress in members, so a piece may
 * end anywhere, even inside "<!-" or the name, and the next Feed goes on from there. Each skipped
 * construct returns to Text, where the next "<" is tried afresh. Only a name or an empty one leads
 * to Done, which ends the loop and fixes the result.
 */
#include "foundation/documents/xml_root_scan.h"

namespace {

bool EndsName(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

} // namespace

XmlRootScanner::Result XmlRootScanner::Feed(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size && state_ != State::Done; ++i) {
        const char c = data[i];
        switch (state_) {
        case State::Text:
            if (c == '<')
                state_ = State::Open;
            break;
        case State::Open:
            if (c == '?') {
                state_ = State::Instruction;
                question_ = false;
            } else if (c == '!') {
                state_ = State::Bang;
            } else if (EndsName(c)) {
                state_ = State::Done;
                result_ = Result::EmptyName;
            } else {
                state_ = State::Name;
                name_.assign(1, c);
            }
            break;
        case State::Bang:
            if (c == '-') {
                state_ = State::BangDash;
            } else {
                state_ = State::Declaration;
                quote_ = 0;
                brackets_ = 0;
                // When i is 0 the unsigned index wraps and the loop's ++i brings it back to 0, so
                // the same character is read again as Declaration; "<!>" thus closes at once.
                --i; // the character belongs to the declaration
            }
            break;
        case State::BangDash:
            if (c == '-') {
                state_ = State::Comment;
                dashes_ = 0;
            } else {
                state_ = State::Declaration;
                quote_ = 0;
                brackets_ = 0;
                --i;
            }
            break;
        case State::Comment:
            // Tested before the count is updated; the opening dashes do not count, so "<!-->"
            // stays open while "--->" closes.
            if (c == '>' && dashes_ >= 2)
                state_ = State::Text;
            dashes_ = c == '-' ? dashes_ + 1 : 0;
            break;
        case State::Instruction:
            if (c == '>' && question_)
                state_ = State::Text;
            question_ = c == '?';
            break;
        case State::Declaration:
            if (quote_) {
                if (c == quote_)
                    quote_ = 0;
            } else if (c == '"' || c == '\'') {
                quote_ = c;
            } else if (c == '[') {
                ++brackets_;
            } else if (c == ']' && brackets_ > 0) {
                --brackets_;
            } else if (c == '>' && brackets_ == 0) {
                // In "<!DOCTYPE a [<!ELEMENT a ANY>]>" the first ">" comes at depth 1 and is
                // passed over; the last, at depth 0, gets here.
                state_ = State::Text;
            }
            break;
        case State::Name:
            if (EndsName(c)) {
                state_ = State::Done;
                result_ = Result::Found;
            } else if (name_.size() < kMaxNameLength) {
                name_ += c;
            } else {
                // The 64th character lands here: Name() keeps the first 63, and a name of exactly
                // 63 is not too long.
                tooLong_ = true;
                state_ = State::Done;
                result_ = Result::Found;
            }
            break;
        case State::Done:
            break;
        }
    }
    return result_;
}

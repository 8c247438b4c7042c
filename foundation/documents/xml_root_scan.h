#pragma once

// Finds the name of an XML document's root element from its first bytes, fed in pieces of any
// size: the declaration, processing instructions, comments and a document type declaration
// before it are skipped, and the name runs up to a blank, "/" or ">". Nothing else of the file
// is parsed, so the file's size does not matter and only the bytes up to the name are read.

#include <cstddef>
#include <string>

class XmlRootScanner {
public:
    static constexpr std::size_t kMaxNameLength = 63; // longer names are no class's element name

    enum class Result {
        NeedMore,  // feed the next bytes
        Found,     // Name() is the root's name; TooLong() when it had kMaxNameLength or more
        EmptyName, // a "<" followed by a blank, "/" or ">"
    };

    // Scans the next bytes; once the answer is other than NeedMore it stays.
    Result Feed(const char* data, std::size_t size);
    const std::string& Name() const { return name_; }
    bool TooLong() const { return tooLong_; }

private:
    enum class State {
        Text,        // outside markup
        Open,        // after "<"
        Bang,        // after "<!"
        BangDash,    // after "<!-"
        Comment,     // inside "<!--": waits for "-->"
        Instruction, // inside "<?": waits for "?>"
        Declaration, // inside "<!DOCTYPE": waits for ">" outside quotes and "[...]"
        Name,        // inside the root's name
        Done,
    };

    State state_ = State::Text;
    Result result_ = Result::NeedMore;
    int dashes_ = 0;        // comment: the dashes just seen
    bool question_ = false; // instruction: a "?" just seen
    char quote_ = 0;        // declaration: the open quote, 0 for none
    int brackets_ = 0;      // declaration: open "[" of the internal subset
    std::string name_;
    bool tooLong_ = false;
};

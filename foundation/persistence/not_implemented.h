#pragma once

#include <exception>

// Thrown where a persistent class has no form for an operation (an XML reader or writer of a
// class that exists only in binary form).
class TDNotImplementedException : public std::exception {
public:
    const char* what() const noexcept override;
};

[[noreturn]] void ThrowNotImplemented();

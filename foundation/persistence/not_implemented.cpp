/*
 * Supplies the exception's fixed message and the function that throws it.
 */
#include "foundation/persistence/not_implemented.h"

const char* TDNotImplementedException::what() const noexcept {
    return "not implemented";
}

void ThrowNotImplemented() {
    throw TDNotImplementedException();
}

// Clipboard blocks under the content format, as another program may have put them there: read
// back as a clipped document through the program's factory.

#include "foundation/persistence/object_factory.h"
#include "marking/classes/marking_classes.h"
#include "marking/contents/clipped_content.h"
#include "view/object_clipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!RegisterMarkingClasses())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int result = -1;
    const std::unique_ptr<TDAbstractReadable> object = ReadObjectFromClipboardBlock(
        TDPtlObjectFactory::GetInstance(), TDClippedContent::kClassTag, data, size, &result);
    if ((object != nullptr) != (result == kClipboardReadOk))
        __builtin_trap(); // an object is handed out only with success
    return 0;
}

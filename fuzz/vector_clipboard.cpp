// Clipboard blocks under the vector-object format, as another program may have put them there:
// read back as vector clip data through the program's factory and pasted into a drawing.

#include "vector_run.h"

#include "foundation/persistence/object_factory.h"
#include "view/object_clipboard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallDrawingFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int result = -1;
    std::unique_ptr<TDAbstractReadable> object = ReadObjectFromClipboardBlock(
        TDPtlObjectFactory::GetInstance(), TDVecClipData::kClassTag, data, size, &result);
    if ((object != nullptr) != (result == kClipboardReadOk))
        __builtin_trap(); // an object is handed out only with success
    if (auto* pasted = dynamic_cast<TDVecClipData*>(object.get()))
        PasteIntoDrawing(*pasted);
    object.reset();
    ForgetDrawingFonts();
    return 0;
}

#include "view/content_clipboard.h"

#include "foundation/persistence/object_factory.h"
#include "marking/contents/clipped_content.h"
#include "marking/contents/content.h"
#include "platform/process/clipboard.h"
#include "view/clipboard_formats.h"
#include "view/object_clipboard.h"

bool PutClippedContentOnClipboard(const TDClippedContent* clipped) {
    if (!clipped || !platform::OpenClipboard())
        return false;
    const bool copied =
        platform::EmptyClipboard() && CopyObjectToClipboard(clipped, kClipboardKindContent);
    return platform::CloseClipboard() && copied;
}

TDClippedContent* ReadClippedContentFromClipboard(int* result) {
    if (result)
        *result = kClipboardReadNoData;
    if (!platform::OpenClipboard())
        return nullptr;
    TDAbstractReadable* object =
        ReadObjectFromClipboard(TDPtlObjectFactory::GetInstance(), TDClippedContent::kClassTag,
                                kClipboardKindContent, result);
    platform::CloseClipboard();
    auto* clipped = dynamic_cast<TDClippedContent*>(object);
    if (object && !clipped) {
        delete object;
        if (result)
            *result = kClipboardReadDamaged;
    }
    return clipped;
}

void AssignClippedContents(const TDClippedContent* clipped, TDContent* const* targets, int count) {
    const int n = clipped ? clipped->GetContentCount() : 0;
    if (n == 0 || !targets)
        return;
    int next = 0;
    for (int i = 0; i < count; ++i)
        if (targets[i]) {
            targets[i]->Assign(clipped->GetContent(next));
            next = (next + 1) % n;
        }
}

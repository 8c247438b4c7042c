/*
 * Carries a clipped document to and from the clipboard and deals its contents out to targets. Both
 * clipboard functions hold the clipboard open around the object helpers, which rely on that.
 */
#include "view/content_clipboard.h"

#include "foundation/persistence/object_factory.h"
#include "marking/contents/clipped_content.h"
#include "marking/contents/content.h"
#include "platform/process/clipboard.h"
#include "view/clipboard_formats.h"
#include "view/object_clipboard.h"

#include <memory>

bool PutClippedContentOnClipboard(const TDClippedContent* clipped) {
    if (!clipped || !platform::OpenClipboard())
        return false;
    const bool copied =
        platform::EmptyClipboard() && CopyObjectToClipboard(clipped, kClipboardKindContent);
    // The close comes first in the condition so that it runs even when copying failed.
    return platform::CloseClipboard() && copied;
}

std::unique_ptr<TDClippedContent> ReadClippedContentFromClipboard(int* result) {
    if (result)
        *result = kClipboardReadNoData;
    if (!platform::OpenClipboard())
        return nullptr;
    std::unique_ptr<TDAbstractReadable> object =
        ReadObjectFromClipboard(TDPtlObjectFactory::GetInstance(), TDClippedContent::kClassTag,
                                kClipboardKindContent, result);
    platform::CloseClipboard();
    // An object of another class is destroyed on return, and the success the reader reported is
    // overwritten.
    if (object && !dynamic_cast<TDClippedContent*>(object.get())) {
        if (result)
            *result = kClipboardReadDamaged;
        return nullptr;
    }
    return std::unique_ptr<TDClippedContent>(dynamic_cast<TDClippedContent*>(object.release()));
}

void AssignClippedContents(const TDClippedContent* clipped, TDContent* const* targets, int count) {
    const int n = clipped ? clipped->GetContentCount() : 0;
    if (n == 0 || !targets)
        return;
    int next = 0;
    for (int i = 0; i < count; ++i)
        if (targets[i]) {
            // Only a target that is filled uses up a content: with two contents and the targets A,
            // null, B, C, A gets 0, B gets 1 and C gets 0.
            targets[i]->Assign(clipped->GetContent(next));
            next = (next + 1) % n;
        }
}

/*
 * Loads a content collection from a file and pours it into one document. The collection decides
 * where it goes: into a file it names, opened through collectionTargets_, or else into the active
 * target. The target receives the pouring step as a callback and runs it on its own document. The
 * changed notification follows only after that has succeeded; failures return false before it.
 */
#include "mainwin/window/frm_main.h"

#include "foundation/ui/file_error_message.h"
#include "foundation/ui/message_box.h"
#include "marking/collections/content_collection.h"
#include "marking/collections/content_collection_apply.h"
#include "marking/text/base_document.h"
#include "platform/input/system_beep.h"
#include "platform/text/code_page.h"

#include <memory>

namespace {

bool IsMarkingOrStripKind(uint32_t tag) {
    constexpr uint32_t kKinds[] = {MakeClassTag("insc"), MakeClassTag("mark"), MakeClassTag("stcx"),
                                   MakeClassTag("stlx"), MakeClassTag("strx")};
    for (uint32_t kind : kKinds)
        if (tag == kind)
            return true;
    return false;
}

} // namespace

bool TfrmMain::ApplyContentCollectionFile(const std::string& path) {
    int code = 0;
    const std::unique_ptr<TDContentCollection> collection =
        LoadContentCollection(path.c_str(), &code, GetReadingDefaults());
    if (!collection) {
        platform::MessageBeep(0);
        ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
        return false;
    }
    auto cannotOpen = [&path] {
        platform::MessageBeep(0);
        ShowUiMessage("IDS_IMPORT_CantOpenFile", MB_OK | MB_ICONERROR, platform::Utf8ToWide(path));
        return false;
    };
    // Stays empty when the collection names no target and there is no active hook or active
    // target; the test before pouring turns that into the cannot-open message.
    TDCollectionTarget target;
    std::string targetPath;
    switch (ResolveCollectionTarget(collection.get(), &targetPath)) {
    case kCollectionTargetRefused:
        return cannotOpen();
    case kCollectionTargetFound: {
        const DocumentKind kind = DetectCollectionTargetKind(collection.get());
        // Tested before opening, so a target that is neither a marking nor a strip kind is refused
        // without a window being opened for it.
        if (!IsMarkingOrStripKind(kind.tag) || !collectionTargets_.open)
            return cannotOpen();
        target = collectionTargets_.open(targetPath, kind);
        if (!target)
            return false; // the window reported why it could not open the file
        break;
    }
    case kCollectionNoTarget:
        if (collectionTargets_.active)
            target = collectionTargets_.active();
        break;
    }
    // One action of the target's editor: one undo step, the document marked modified.
    const auto pour = [&collection](TDBaseDocument& document) {
        return ApplyContentCollection(collection.get(), &document);
    };
    // The empty test has to come first, since an empty target cannot be called.
    if (!target || !target(pour))
        return cannotOpen();
    if (collectionTargets_.changed)
        collectionTargets_.changed();
    return true;
}

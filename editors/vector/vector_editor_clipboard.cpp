// The vector editor's clipboard: the selected objects copied in the program's vector-object
// format, and pasted through the insert tool.

#include "editors/vector/vector_editor.h"

#include "foundation/persistence/object_factory.h"
#include "platform/process/clipboard.h"
#include "vector/model/vec_clip_data.h"
#include "vector/model/vec_obj_list.h"
#include "view/clipboard_formats.h"
#include "view/object_clipboard.h"
#include "view/operations/operation_manager.h"
#include "view/operations/tool_ids.h"
#include "view/tools/insert_objects.h"

// The kinds are bits in one mask, so the test also holds when other formats lie on the clipboard
// beside the vector objects.
bool TDPtlVectorEditor::CanPaste() const {
    return (GetClipboardKinds() & kClipboardKindVectorObjects) != 0;
}

// With no model or nothing selected it returns before the clipboard is opened, so what lay there
// stays.
bool TDPtlVectorEditor::Copy() {
    const TDVecModel* model = GetModel();
    if (!model || model->GetSelectedCount() == 0)
        return false;
    if (!platform::OpenClipboard())
        return false;
    if (!platform::EmptyClipboard()) {
        // The clipboard is shared by the whole desktop, so this early exit has to close it too.
        platform::CloseClipboard();
        return false;
    }
    TDVecClipData clip;
    if (model->CopySelected(clip.GetObjects()) && clip.GetObjects().GetCount() > 0)
        CopyObjectToClipboard(&clip, kClipboardKindVectorObjects);
    platform::CloseClipboard();
    return true;
}

bool TDPtlVectorEditor::Cut() {
    if (!Copy())
        return false;
    DeleteSelection();
    return true;
}

bool TDPtlVectorEditor::Paste() {
    if (!Manager)
        return false;
    // Placing the objects is the change: the insert tool's step, which begins as it starts.
    if (!CanPaste())
        return true;
    std::unique_ptr<TDVecClipData> clip;
    if (platform::OpenClipboard()) {
        std::unique_ptr<TDAbstractReadable> read =
            ReadObjectFromClipboard(TDPtlObjectFactory::GetInstance(), TDVecClipData::kClassTag,
                                    kClipboardKindVectorObjects);
        platform::CloseClipboard();
        // The type is tested while read still owns the object: on a mismatch read frees it,
        // whereas releasing first would leak it.
        if (dynamic_cast<TDVecClipData*>(read.get()))
            clip.reset(dynamic_cast<TDVecClipData*>(read.release()));
    }
    if (!clip)
        return false;
    // The tool must be set before its variables are fetched, since the manager hands out those of
    // the current operation.
    SetOperation(kToolInsertObjects);
    auto* insert = dynamic_cast<TDVOMInsertObjectsExtVar*>(
        Manager ? Manager->GetCurrentOperationVariables() : nullptr);
    if (insert) {
        TDVecObjList& objects = clip->GetObjects();
        // Each object is detached before the tool gets it, because the clip is destroyed when
        // Paste returns. Empty places are skipped.
        for (int i = 0; i < objects.GetCount(); ++i)
            if (TDVecObject* object = objects.Detach(i))
                insert->AddObject(object);
        insert->Apply();
    }
    Host.RepaintView();
    return true;
}

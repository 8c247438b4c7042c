#pragma once

// What the vector editor does with a drawing it has read or with objects it has pasted: copy the
// objects as its clipboard and undo snapshots do, take them into a drawing, and write both forms
// again. A drawing that says it has an XML form must write it without an exception.

#include "fontconfig_leaks.h"

#include "foundation/documents/document_file.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/not_implemented.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/model/vec_clip_data.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/model/vec_obj_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// The program's default font, as start-up installs it.
inline void InstallDrawingFonts() {
    if (!LoadBuiltInVectorFont())
        std::abort();
}

// Writes the drawing in both forms as a save does.
inline void WriteDrawing(const TDVecDocument& drawing) {
    TDBinaryBufferWriter binary(kCurrentFormatVersion);
    binary.WriteObject(&drawing);
    TDXmlWriter xml;
    const bool hasXml = drawing.CanWriteXml();
    try {
        xml.WriteObject(&drawing);
    } catch (const TDNotImplementedException&) {
        if (hasXml)
            __builtin_trap(); // claimed an XML form it does not have
        return;
    }
    if (!hasXml)
        __builtin_trap(); // wrote an XML form it says it lacks
}

inline void UseDrawing(TDVecDocument& drawing) {
    TDVecModel* model = drawing.GetModel();
    model->SelectAll();
    TDVecClipData copy;
    model->CopySelected(copy.GetObjects());
    TDBinaryBufferWriter clip(kCurrentFormatVersion);
    clip.WriteObject(&copy);
    model->AddObjects(copy.GetObjects());
    WriteDrawing(drawing);
}

// Pasted objects go into a new drawing, as the editor's paste puts them into its own.
inline void PasteIntoDrawing(TDVecClipData& pasted) {
    TDVecDocument drawing(TDMatPoint(0, 0), TDMatPoint(210000, 297000));
    drawing.GetModel()->AddObjects(pasted.GetObjects());
    UseDrawing(drawing);
}

// Fonts the input's texts converted go with the input, so that a run does not pile them up.
inline void ForgetDrawingFonts() {
    if (TDFontManager::GetInstance()->GetFontCount() == 0)
        return;
    TDFontManager::DeleteInstance();
    InstallDrawingFonts();
}

// One input as a drawing document file read by the reader of its form (ReadBinaryDocument or
// ReadXmlDocument), then used.
inline void RunDrawingDocument(TDAbstractReadable* (*read)(uint32_t, const void*, uint32_t, int*),
                               const uint8_t* data, size_t size) {
    int code = -1;
    std::unique_ptr<TDAbstractReadable> document(
        read(TDVecDocument::kClassTag, data, uint32_t(size), &code));
    if (document && code != kDocumentOk)
        __builtin_trap(); // a document is handed out only with code 0
    if (auto* drawing = dynamic_cast<TDVecDocument*>(document.get()))
        UseDrawing(*drawing);
    document.reset();
    ForgetDrawingFonts();
}

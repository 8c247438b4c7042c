/*
 * Gives the abstract editor bases just enough behaviour to be created in a test. Saving reports
 * failure, painting does nothing, and two of the notifications are counted so that a test can see
 * that the base sent them. The marking editor starts without a document and gets one, with its
 * text tables, from a separate call.
 */
#pragma once

// Editors over the bases for the tests: a plain editor of the editor base, and a marking-editor
// base over a document of a chosen extent whose current content a test names.

#include "editor_fakes.h"

#include "../marking/text_layout_support.h"
#include "editors/contents/base_marking_editor.h"

namespace editors_test {

// Zoom is fixed at 1000 whatever is set, and the edit mode stays 0, so a test of the base sees no
// state from this class except the scroll bar counter.
class PlainEditor : public TDPtlBaseEditor {
public:
    using TDPtlBaseEditor::TDPtlBaseEditor;
    bool SaveBinary(const char*, const char*) override { return false; }
    bool SaveXml(const char*, const char*) override { return false; }
    void SetMetaInfo(const TDMetaRecord&) override {}
    bool HasDescription() const override { return false; }
    uint8_t GetEditMode() const override { return 0; }
    void SetEditMode(uint8_t) override {}
    int32_t GetZoom() const override { return 1000; }
    int32_t SetZoom(int32_t, const POINT*) override { return 1000; }
    TDRect GetCurrentObjectRect() const override { return {}; }
    void Resize() override {}
    void Paint() override {}
    void UpdateScrollBars() override { ++scrollBarUpdates; }
    int scrollBarUpdates = 0;
};

class ExtentEditor : public TDPtlBaseMarkingEditor {
public:
    explicit ExtentEditor(FakeForm& form, int32_t width = 1000000, int32_t height = 500000)
        : TDPtlBaseMarkingEditor(&form), extent(0, 0, width, height) {}
    // The tables were made from the document, which is a member here and is destroyed before the
    // base destructor runs. They are therefore dropped while it still exists.
    ~ExtentEditor() override { DropTextTables(); }

    // Until this is called GetDocument returns null. The document has to be created first because
    // the tables are built from it.
    void Attach() {
        document = std::make_unique<test_support::LayoutDocument>();
        MakeTextTables(document.get());
    }
    TDBaseDocument* GetDocument() const override { return document.get(); }
    TDRect GetDocumentExtent() const override { return extent; }
    void RefreshCurrent() override { ++currentRefreshes; }
    bool SaveBinary(const char*, const char*) override { return false; }
    bool SaveXml(const char*, const char*) override { return false; }
    void SetMetaInfo(const TDMetaRecord&) override {}
    bool HasDescription() const override { return false; }
    uint8_t GetEditMode() const override { return mode; }
    void SetEditMode(uint8_t value) override { mode = value; }
    TDRect GetCurrentObjectRect() const override { return {}; }
    void Paint() override {}

    std::unique_ptr<test_support::LayoutDocument> document;
    // GetDocumentExtent answers from this field and not from the document, so a test can choose
    // any size, even before Attach.
    TDRect extent;
    uint8_t mode = 0;
    int currentRefreshes = 0;
};

} // namespace editors_test

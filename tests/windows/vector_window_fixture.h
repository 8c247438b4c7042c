#pragma once

// The vector window as a main window hosts it, in an MDI area, with a main window that records
// its notifications and scripted drawing dialogs; the drawings the window tests open.

#include "windows/drawings/frm_edit_vector.h"

#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/tool_ids.h"
#include "view/ui/vector_view_widget.h"

#include "window_test_support.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace windows_test {

// Records the state notifications too.
class VecMain : public FakeMain {
public:
    void ModifiedChanged() override { calls.push_back("ModifiedChanged"); }
    void ViewStateChanged() override { calls.push_back("ViewStateChanged"); }
    int Count(const std::string& call) const {
        return int(std::count(calls.begin(), calls.end(), call));
    }
};

// A drawing of 100 by 80 mm with two lines, none selected.
inline TDVecDocument* TwoLines() {
    auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    for (int i = 0; i < 2; ++i) {
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(5000, 5000 + i * 20000), TDMatPoint(60000, 10000 + i * 20000));
        document->GetModel()->AddObject(line);
    }
    return document;
}

// A drawing with one selected line from (x1, y1) to (x2, y2).
inline TDVecDocument* OneLine(double x1, double y1, double x2, double y2) {
    auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    auto* line = new TDVecLine();
    line->SetPoints(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
    line->SetSelected(true);
    document->GetModel()->AddObject(line);
    return document;
}

// The two drawing dialogs answered by scripts (Cancel when none), recording what they were shown.
class VecDialogs : public ScriptedDialogs {
public:
    bool EditDrawingSize(QWidget*, DrawingSizeData& size) override {
        sizes.push_back(size);
        return drawingSize && drawingSize(size);
    }
    bool EditObjectPlacement(QWidget*, ObjectPlacementData& placement) override {
        placements.push_back(placement);
        return objectPlacement && objectPlacement(placement);
    }
    std::function<bool(DrawingSizeData&)> drawingSize;
    std::function<bool(ObjectPlacementData&)> objectPlacement;
    std::vector<DrawingSizeData> sizes;
    std::vector<ObjectPlacementData> placements;
};

class VectorWindow : public ::testing::Test, private WithApplication {
protected:
    VectorWindow() {
        LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
        area.resize(800, 600);
        area.show();
        window = new TfrmVecEdit(nullptr, &main, &dialogs);
        QMdiSubWindow* sub = area.addSubWindow(window);
        sub->resize(620, 440);
        sub->show();
        area.setActiveSubWindow(sub);
        QCoreApplication::processEvents();
    }
    ~VectorWindow() override {
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FreeLanguageTable();
    }
    // The main window's opening of a drawing: the drawing, then the chosen tool.
    void Open(TDVecDocument* document) {
        window->SetDocument(std::unique_ptr<TDVecDocument>(document));
        window->GetEditor()->SetSelectedToolId(kToolSelectMoveNodeObject);
        window->GetEditor()->SetOperation(kToolSelectMoveNodeObject);
        main.calls.clear();
    }
    int ObjectCount() const { return window->GetDocument()->GetModel()->GetObjectCount(); }
    // The drawing arranged for the test through the editor's writable path, one action.
    void Arrange(const std::function<void(TDVecModel&)>& change) {
        window->GetEditor()->Edit([&change](TDVecDocument& drawing) {
            change(*drawing.GetModel());
            return true;
        });
    }
    // A drag with the left button across the view, in client pixels.
    void Drag(QPoint from, QPoint to) {
        QWidget* viewport = window->GetView()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }

    VecMain main;
    VecDialogs dialogs;
    ScriptedMessages messages;
    QMdiArea area;
    QPointer<TfrmVecEdit> window;
};

} // namespace windows_test

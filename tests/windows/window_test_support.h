#pragma once

// What the editor-window tests share: a main window that records the notifications and save
// requests it gets, dialogs answered by scripts, the message boxes answered in place of the
// user (as the dialog tests answer them), and a window shown in a multiple-document area under the
// offscreen platform.

#include "dialogs/forms/dlg_file_properties.h"
#include "foundation/program/language_table.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/message_box.h"
#include "platform/files/program_folder.h"
#include "view/ui/graphic_edit.h"
#include "windows/common/editor_window.h"
#include "windows/common/window_dialogs.h"

#include "../dialogs/dialog_test_support.h"
#include "qt_app.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace windows_test {

class FakeMain : public TDPtlMainInterface {
public:
    int32_t GetUndoDepth() override { return 20; }
    void GetDefaultTextAttributes(TDFontSelection&) override {}
    void GetDefaultStripTextAttributes(TDFontSelection&) override {}
    void EditModeChanged() override { calls.push_back("EditModeChanged"); }
    void ZoomChanged() override { calls.push_back("ZoomChanged"); }
    void DocumentChanged() override { calls.push_back("DocumentChanged"); }
    bool SaveDocumentForm(QObject* form) override {
        saved.push_back(form);
        return saveSucceeds;
    }
    bool IsInternalMode() const override { return internalMode; }
    int32_t GetVectorFontLineWidth() override { return lineWidth; }
    void SetVectorFontLineWidth(int32_t width) override { Set("LineWidth", lineWidth, width); }
    int32_t GetDistance() override { return distance; }
    void SetDistance(int32_t value) override { Set("Distance", distance, value); }
    int32_t GetCorrection() override { return correction; }
    void SetCorrection(int32_t value) override { Set("Correction", correction, value); }

    std::vector<std::string> calls;
    std::vector<QObject*> saved;
    bool saveSucceeds = false;
    bool internalMode = false;
    int32_t lineWidth = 200, distance = 0, correction = 1000;

private:
    void Set(const char* name, int32_t& field, int32_t value) {
        calls.push_back(std::string("Set") + name);
        field = value;
    }
};

// Each dialog answers with its script (Cancel when none) and records the record it was shown.
class ScriptedDialogs : public TDWindowDialogs {
public:
    using SizeScript = std::function<bool(TDSize&)>;
    using RectScript = std::function<bool(TDRect&)>;

    bool EditFrameSize(QWidget*, const UnitContext*, TDSize& size) override {
        frameSizes.push_back(size);
        return frameSize && frameSize(size);
    }
    bool EditStencilSize(QWidget*, const UnitContext*, TDSize& size) override {
        stencilSizes.push_back(size);
        return stencilSize && stencilSize(size);
    }
    bool EditSpaceRect(QWidget*, const UnitContext*, TDRect& rect) override {
        spaceRects.push_back(rect);
        return spaceRect && spaceRect(rect);
    }

    bool EditMeasuringPoint(QWidget*, const UnitContext*, TDPoint& point) override {
        measuringPoints.push_back(point);
        if (!measuringPoint)
            return false;
        point = *measuringPoint;
        return true;
    }
    bool EditQuickInfo(QWidget*, TDDlgQuickInfoData& data) override {
        quickInfos.push_back(data);
        if (!description)
            return false;
        data.Description = *description;
        return true;
    }

    SizeScript frameSize, stencilSize;
    RectScript spaceRect;
    std::vector<TDSize> frameSizes, stencilSizes;
    std::vector<TDRect> spaceRects;
    std::optional<std::u16string> description; // the text typed, or Cancel
    std::vector<TDDlgQuickInfoData> quickInfos;
    std::optional<TDPoint> measuringPoint; // the position typed, or Cancel
    std::vector<TDPoint> measuringPoints;
};

// The application, made before any widget of a fixture.
struct WithApplication {
    WithApplication() { EnsureQApplication(); }
};

// The English table, and an area that shows the windows it is given.
class WindowTest : public ::testing::Test, private WithApplication {
protected:
    WindowTest() {
        LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
        area.resize(800, 600);
        area.show();
    }
    ~WindowTest() override {
        area.closeAllSubWindows();
        FreeLanguageTable();
    }

    // The window in a sub-window of the area, shown at the client size and active.
    QMdiSubWindow* Show(TDEditorWindow* window, int width = 600, int height = 400) {
        window->setWindowTitle("Doc1");
        QMdiSubWindow* sub = area.addSubWindow(window);
        sub->show();
        QCoreApplication::processEvents();
        for (int i = 0; i < 3 && Viewport(window)->size() != QSize(width, height); ++i) {
            sub->resize(sub->size() + QSize(width, height) - Viewport(window)->size());
            QCoreApplication::processEvents();
        }
        area.setActiveSubWindow(sub);
        window->GetSurface()->setFocus();
        QCoreApplication::processEvents();
        return sub;
    }
    static void DeletePending() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QWidget* Viewport(TDEditorWindow* window) { return window->GetSurface()->viewport(); }
    // The client point of a screen point of the window's surface.
    static QPoint ClientOf(TDEditorWindow* window, int x, int y) {
        return Viewport(window)->mapFromGlobal(QPoint(x, y));
    }

    FakeMain main;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    QMdiArea area;
};

} // namespace windows_test

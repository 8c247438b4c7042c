#pragma once

// The ground of every editor window: a widget for a multiple-document child window that owns a
// drawing surface over its whole area and one document editor, and answers the editor's form
// interface. It hands out the surface with its device context, keeps the document's file path,
// saves through the editor, zooms about the centre of the surface, and asks before a modified
// document is closed (saving through the main window). Tab, Backtab, Enter and Escape stay with
// the surface: they reach its key handler instead of moving the focus.
//
// A window whose editor draws into a canvas of its own (the drawing window's vector view) has
// that canvas in the surface's place: it fills the window and has the keys, the editor answers
// its events itself, and the navigation keys are left to the toolkit.
//
// A window is deleted when it closes. It sets the alive bit of its form tag as the last step of
// its construction and clears it first in its destruction.

#include "editors/core/editor_form_interface.h"
#include "marking/text/text_measuring_device.h"
#include "platform/input/input_codes.h"
#include "platform/surface/text_device.h"
#include "windows/common/menu_keys.h"
#include "windows/common/window_dialogs.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

// The menu key's virtual-key code, and the modifier bits of the editors' input state.
constexpr int kMenuKey = 0x5D;
constexpr int kModifierMask = platform::kStateShift | platform::kStateCtrl | platform::kStateAlt;

class TDDataMainInterface;
class TDGraphicEdit;
class TDPtlBaseEditor;
class TDSurfaceScrollArea;
class TDWindowServices;
struct UnitContext;

// What the keys the frame and stencil windows share do on the surface: Tab forward, Shift+Tab
// back (Tab with other modifiers nothing), Enter, Escape, Delete and the menu key.
struct TDSurfaceKeyActions {
    std::function<void()> Next, Previous, Enter, Escape, Delete, Menu;
};

class TDEditorWindow : public QWidget, public TDPtlEditorFormInterface {
public:
    ~TDEditorWindow() override;
    TDEditorWindow(const TDEditorWindow&) = delete;
    TDEditorWindow& operator=(const TDEditorWindow&) = delete;

    QWidget* GetForm() { return this; }
    // The menu captions from the language table; the window caption stays.
    virtual void UpdateLanguage() = 0;
    virtual void SetUnitContext(UnitContext* context);
    // The editor as every window has it; null only when it could not be made.
    virtual TDPtlBaseEditor* GetBaseEditor() const = 0;

    TDPtlMainInterface* GetMainInterface() override { return main_; }
    // What the documents the window reads take their default text attributes from.
    TDDataMainInterface* ReadingDefaults() const;
    TDEditorDrawHandle GetDrawHandle() override;
    POINT ClientToScreen(const POINT& client) override;
    platform::WindowHandle GetFormHandle() const;
    // Null in a window with a canvas of its own.
    TDGraphicEdit* GetSurface() const { return surface_; }
    // The widget the document shows in: the surface or the window's own canvas.
    TDSurfaceScrollArea* GetCanvas() const { return canvas_; }

    // The file name without its extension names the document; on success the window keeps the
    // path and refreshes its state. False keeps the old path.
    virtual bool SaveBinaryAs(const std::string& path);
    virtual bool SaveXmlAs(const std::string& path);
    // Undo snapshots paused around a change of many editor calls; windows without undo ignore
    // them.
    virtual void SuspendUndo() {}
    virtual void ResumeUndo() {}
    bool HasDescription() const;
    std::string GetFileNameText() override { return path_; }
    std::string GetFileName() const { return path_; }
    void UpdatePages() override {}
    // Zoom per mille about the centre of the surface (integer halves of its client size); each
    // change refreshes the window's state.
    virtual void SetZoom(int32_t zoom);
    virtual void SetEditMode(uint8_t mode);
    // True when the mask shares a bit with the editor's command state.
    bool IsCommandEnabled(uint32_t mask) const;

    void SetDialogs(TDWindowDialogs* dialogs);
    // The program's services the window was made with.
    TDWindowServices& Services() const { return *services_; }

protected:
    // The surface and its device context are made here, before the derived window makes its
    // editor on them; dialogs null takes the standard ones with the services' help, services
    // null none.
    TDEditorWindow(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                   TDWindowServices* services);
    // The window takes the canvas as its child in the surface's place.
    TDEditorWindow(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                   TDWindowServices* services, TDSurfaceScrollArea* canvas);
    // The last step of the derived constructor: captions, then the alive bit.
    void FinishConstruction();
    // The first step of the derived destructor, before it deletes its editor: the surface
    // drops its handlers.
    void BeginDestruction();

    virtual uint32_t GetCommandState() const = 0;
    // The editor's cursor for the point under the mouse.
    virtual void UpdateCursor() = 0;
    // The surface's key-down handler of the window, which the kept navigation keys reach too.
    virtual void SurfaceKeyDown(int key, int state) = 0;

    // The document-properties dialog of a document kind with its description alone (at most
    // 99 characters): true after OK on a document that is not read-only, with the description
    // changed in place.
    bool EditDescription(uint8_t kind, std::string& description);
    // Runs the action of a shared key; false for any other key.
    static bool RunSurfaceKey(int key, int state, const TDSurfaceKeyActions& actions);

    void SetFilePath(const std::string& path) { path_ = path; }
    TDWindowDialogs& Dialogs() const { return *dialogs_; }
    UnitContext* Units() const;

    // The pop-up menu's edit items take the keys every editor window shares (Ctrl+X, Ctrl+C,
    // Ctrl+V, Ctrl+A), working while the menu is closed; before a key runs one of them,
    // RefreshEditItems gives the items the state they would show at that moment.
    void ShareEditKeys(const TDEditMenuItems& items);
    virtual void RefreshEditItems() {}

    // The close question: may the window close?
    bool MayClose();
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SaveAs(const std::string& path, bool binary);

    TDPtlMainInterface* main_;
    TDWindowDialogs standardDialogs_;
    TDWindowDialogs* dialogs_;
    TDWindowServices* services_;
    TDGraphicEdit* surface_;
    TDSurfaceScrollArea* canvas_;
    platform::TextDevice text_;
    TDTextDeviceMeasurer measurer_{text_};
    std::string path_;
    TDEditMenuItems editItems_;
};

#pragma once

// The editor window of a marking frame: the frame editor on the drawing surface, the spaces
// chosen with the mouse and the keys, a pop-up menu of space commands, and the frame and space
// property dialogs. A frame has no pages, no text, no zoom of its own and no undo, so most of
// the form interface's state operations do nothing here.

#include "editors/frames/frame_editor.h"
#include "windows/common/editor_window.h"

#include <memory>

class QAction;
class QMenu;

class TfrmUniEdit : public TDEditorWindow {
public:
    // Dialogs null take the standard ones, services null none.
    TfrmUniEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs = nullptr,
                TDWindowServices* services = nullptr);
    ~TfrmUniEdit() override;

    // A new frame of 420 × 282 mm with its two spaces.
    bool NewDocument();
    // False, with the reader's result code, when the file cannot be read; on success the
    // window keeps the path.
    bool OpenFile(const DocumentKind& kind, const std::string& path, int* result);
    // The document properties; true when the description was written back.
    bool ShowQuickInfo();
    void DeleteSpace();
    void AddSpace();
    void ShowSpaceProperties();
    void ShowFrameProperties();
    void RotateFrame();
    // The pop-up menu at the hit's screen point; without a hit at the selected space's centre,
    // else at the frame's origin.
    void ShowPopupAt(const TDHitInfo* hit);

    TDPtlFrameEditor* GetEditor() const { return editor_.get(); }
    TDPtlBaseEditor* GetBaseEditor() const override { return editor_.get(); }
    void UpdateLanguage() override;
    void UpdateState() override {}
    QMenu* PopupMenu() const { return pop; }

    QMenu* pop;
    QAction* popSpaceDelete;
    QAction* popSpaceAdd;
    QAction* popFrameRot;
    QAction* popSpaceProp;
    QAction* popFrameProp;

protected:
    uint32_t GetCommandState() const override;
    void UpdateCursor() override { editor_->UpdateCursor(); }
    void SurfaceKeyDown(int key, int state) override;

private:
    void ConnectSurface();
    void BuildMenu();
    void EnableMenu();
    void DoubleClicked();

    std::unique_ptr<TDPtlFrameEditor> editor_;
};

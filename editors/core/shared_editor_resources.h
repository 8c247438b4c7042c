#pragma once

// A use-counted set of drawing resources shared by all editors of one kind. The first use takes
// a use of the shared editor pens and brushes, the last release gives it back; the editors'
// cursors and scratch regions are the drawing window's and each paint's own here.

class TDSharedEditorResources {
public:
    // Counts one more use; always true.
    bool Acquire();
    // Counts one use less; nothing when there is none.
    void Release();
    bool IsAcquired() const { return Users > 0; }
    int GetUsers() const { return Users; }

private:
    int Users = 0;
};

// The set of the frame editors (each acquires it for its life) and that of the stencil editors
// (acquired by the main window at start; a stencil editor works only while it is).
TDSharedEditorResources& FrameEditorResources();
TDSharedEditorResources& StencilEditorResources();
// The set of the strip editors, whose cursors (the arrow, and the zoom cursor of zoom mode) are
// shown by their drawing windows; acquired by the main window at start.
TDSharedEditorResources& StripEditorResources();

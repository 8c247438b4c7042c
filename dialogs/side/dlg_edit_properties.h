#pragma once

// The property side window: a dock widget of the main window's right dock area showing the
// properties of the selection in the active editor window. It holds one page a kind of window,
// none with a tab: the strip frame for a continuous strip, the marking frame for a marking, an
// information page when no frame applies, and the label frame for a label strip. The main window
// creates it once, docks it, and calls ShowForForm at every refresh of its command states, so the
// frames follow the selection without listening to the editors. A frame off the active page
// keeps the window it was last bound to. The strip and marking frames are built when first asked
// for, by their page being shown or by their accessor.

#include "dialogs/conventions/caption_binder.h"

#include <QDockWidget>

class QFrame;
class QLabel;
class QScrollArea;
class QStackedWidget;
class TfraLabelProperties;
class TfraMarkingProperties;
class TfraStripProperties;
struct UnitContext;

class TdlgEditProperties : public QDockWidget {
public:
    // Builds the window and its frames; the label page is active until the first ShowForForm.
    explicit TdlgEditProperties(QWidget* owner);

    // Shows the page that fits the active child window (null when none is open) and binds its
    // frame: a strip window by its strip's kind, a marking window, otherwise the information.
    void ShowForForm(QWidget* child);
    // Hands the context to the strip, marking and label frames, in that order.
    void SetUnitContext(const UnitContext* context);
    // The caption, then the texts of the strip, marking and label frames.
    void UpdateLanguage();

    // The strip and marking frames, built on the first call.
    TfraStripProperties* StripFrame();
    TfraMarkingProperties* MarkingFrame();

    QStackedWidget* Page;
    QWidget* tabStripProperties;
    QWidget* tabMarkingProperties;
    QWidget* tabInfo;
    QFrame* pnlInfoImage;
    QLabel* imgInfo;
    QLabel* lblInfo;
    QWidget* tabLableProperties;
    TfraLabelProperties* fraLabelProperties;

private:
    // The information label sized to its whole text.
    void FitInfoText();
    // Puts the frame just built into its page, where the window's tab order had it before the
    // page, and hands it the unit context.
    template <typename Frame> Frame* Build(QWidget* page);

    TfraStripProperties* fraStripProperties_ = nullptr;
    TfraMarkingProperties* fraMarkingProperties_ = nullptr;
    const UnitContext* unitContext_ = nullptr;

    TDCaptionBinder captions_;
};

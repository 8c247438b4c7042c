#pragma once

// The character map: a dockable tool window offering the marking symbols of the program's
// built-in vector font (private-use codes). Clicking a symbol appends it to the text field;
// Apply hands the whole text to the active editor through the main window, which replaces its
// selection's text with it. The window is not modal; it is alive (its form tag's alive bit set)
// from the end of its construction to the start of its destruction, and closing it frees it.

#include "dialogs/conventions/caption_binder.h"
#include "foundation/program/ptl_tool_form_interface.h"

#include <QDockWidget>
#include <QIcon>

#include <array>
#include <vector>

class QLineEdit;
class QListWidget;
class QToolButton;
class TDPtlMainInterface;

// The symbols offered, in list order: U+E000-U+E01F, U+E021-U+E027, U+E029-U+E044,
// U+E048-U+E069 and U+E06F.
constexpr int kCharMapSymbolCount = 102;
const std::array<char16_t, kCharMapSymbolCount>& CharMapSymbols();

class TdlgCharMap : public QDockWidget, public TDPtlToolFormInterface {
public:
    // Fills the list with one item a symbol, each with the symbol's picture.
    TdlgCharMap(QWidget* owner, TDPtlMainInterface* mainInterface);
    ~TdlgCharMap() override;

    // TDPtlToolFormInterface
    QWidget* GetForm() override { return this; }
    void UpdateLanguage() override;
    void SetUnitContext(const UnitContext&) override {}

    QLineEdit* edt;
    QToolButton* cmdApplay;
    QListWidget* lst;
    // One picture a symbol, in the order of the table, drawn from the default vector font when
    // first shown (empty pictures when no font is installed).
    std::vector<QIcon> iml;

protected:
    // Undocks the window, then frees it.
    void closeEvent(QCloseEvent* event) override;

private:
    void lstClick();
    void cmdApplayClick();

    TDPtlMainInterface* mainInterface_;
    TDCaptionBinder captions_;
};

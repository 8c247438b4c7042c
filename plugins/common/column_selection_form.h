#pragma once

// The column-selection form both filters' dialogs are built on: a grid over the source's cells,
// ">>" appending the selected cells to an ordered list, "<<" removing list entries, the two list
// settings as check boxes, OK and Cancel. Each filter adds the controls that choose what the grid
// shows (a separator, the sheets' tabs) and reads the source into it.

#include "plugin_api/module_interface.h"
#include "plugins/common/cell_grid_model.h"
#include "plugins/common/plugin_settings.h"

#include <QDialog>
#include <QSize>

#include <string>
#include <vector>

class QCheckBox;
class QLayout;
class QListWidget;
class QPushButton;
class QTableView;

namespace plugin {

// What the run hands the dialog and takes back from it.
struct SelectionRecord {
    const char* displayName = "";
    ListSettings settings;
    const ImportSource* source = nullptr;
};

class ColumnSelectionForm : public QDialog {
public:
    // Fills the controls from the record and reads the source; cmdOKClick writes the list
    // settings back.
    void SetData(SelectionRecord* record);
    // The texts of lstSelected in list order.
    std::vector<std::u16string> Entries() const;

    QTableView* Data = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdRemove = nullptr;
    QListWidget* lstSelected = nullptr;
    QCheckBox* chkIgnoreEmpty = nullptr;
    QCheckBox* chkColAfterRows = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdCopyClick();
    void cmdRemoveClick();
    void cmdOKClick();

protected:
    // The form "dlgConfig" of that fixed size, or larger where its captions need more room, owned
    // by the host's window.
    ColumnSelectionForm(QWidget* owner, QSize size);

    // Makes the shared controls and lays out the form: the filter's own controls (above) along
    // the top, the grid below them with ">>" and "<<" between it and the list, the list settings
    // and OK and Cancel under the grid. A filter calls it after making the controls that come
    // before them in the form's order.
    void CreateSelectionControls(QLayout* above);
    // Reads the record's source into what the grid shows (called by SetData).
    virtual void LoadSource() = 0;
    // The cells ">>" takes from; null when there are none.
    virtual const CellGrid* ActiveCells() const = 0;
    // Shows the cells in the grid (null: nothing); they must outlive the form or the next call.
    void ShowCells(const CellGrid* cells);
    const SelectionRecord* Record() const { return record_; }

    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QSize designed_;
    SelectionRecord* record_ = nullptr;
    CellGridModel model_;
};

} // namespace plugin

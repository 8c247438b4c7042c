#pragma once

// The text filter's dialog: the user picks a separator, sees the file as a grid, and copies the
// selected cells into an ordered list whose entries become the records.

#include "plugin_api/module_interface.h"
#include "plugins/common/cell_grid.h"
#include "plugins/common/cell_grid_model.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace textfilter {

// What Run hands the dialog and takes back from it.
struct ConfigRecord {
    char displayName[256];
    uint8_t ignoreEmpty;
    uint8_t columnAfterRows;
    uint8_t separator; // a Windows-1252 character code
    const ImportSource* source;
};

// The shown form of a separator: "TAB", "SPACE", or the character itself.
QString SeparatorText(uint8_t separator);
// The separator a text names: ',' for an empty text, tab for "TAB" and blank for "SPACE" (in any
// letter case), otherwise the Windows-1252 code of its first character.
uint8_t SeparatorFromText(const QString& text);

class TdlgConfig : public QDialog {
public:
    explicit TdlgConfig(QWidget* owner);

    // Fills the controls from the record and parses the source; the record is written back by
    // cmdApplayClick and cmdOKClick.
    void SetData(ConfigRecord* record);
    // The texts of lstSelected in list order.
    std::vector<std::u16string> Entries() const;

    QLabel* lblSeparator;
    QComboBox* cboSeparator;
    QPushButton* cmdApplay;
    QTableView* Data;
    QPushButton* cmdCopy;
    QPushButton* cmdRemove;
    QListWidget* lstSelected;
    QCheckBox* chkIgnoreEmpty;
    QCheckBox* chkColAfterRows;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    void cmdApplayClick();
    void cmdCopyClick();
    void cmdRemoveClick();
    void cmdOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void Parse();

    ConfigRecord* record_ = nullptr;
    plugin::CellGrid grid_;
    plugin::CellGridModel model_;
};

} // namespace textfilter

#pragma once

// The new name of a marking page: shown beside the old one, stored trimmed at both ends on
// every change; OK is enabled only while the trimmed name is not empty.

#include "dialogs/conventions/modal_form.h"

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;

struct TDDlgPageNameData {
    std::u16string Name;
    int32_t MaxLength;
};

class TdlgPageName : public TDModalForm {
public:
    explicit TdlgPageName(QWidget* owner);
    void SetData(const TDDlgPageNameData* data);
    void GetData(TDDlgPageNameData* data) const;

    QLabel* lblOld;
    QLabel* lblOldName;
    QLabel* lblNew;
    QLineEdit* edtNewName;

protected:
    void cmdOKClick() override;

private:
    void edtNewNameChange();

    TDDlgPageNameData data_{u"", 0};
};

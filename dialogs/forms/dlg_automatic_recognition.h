#pragma once

// Confirms what the label printer's automatic recognition proposes for a new marking: a template
// for the printer's page size and a stencil for each of its four fixture places. SetData matches
// the printer's replies against the recognition table (column 1 a key, compared exactly,
// column 2 a file name below the library root) and fills the five editable lists; OK writes the
// chosen names, joined to the library root, into the record's out paths.

#include "dialogs/conventions/modal_form.h"

#include <array>

class QComboBox;
class QLabel;

constexpr int kRecognitionPlaces = 4;
constexpr int kRecognitionPathSize = 260;

// Narrow zero-terminated texts; paths are file-system text.
struct TDDlgAutoRecognitionData {
    char FirmwareReply[256];
    char FixtureReply[256]; // up to ten decimal codes separated by blanks
    char LibraryRoot[kRecognitionPathSize];
    char TablePath[kRecognitionPathSize];
    // Out.
    char TemplatePath[kRecognitionPathSize];
    char StencilPaths[kRecognitionPlaces][kRecognitionPathSize];
};

class TdlgAutomaticRecognition : public TDModalForm {
public:
    explicit TdlgAutomaticRecognition(QWidget* owner);

    // Keeps the record, whose out paths OK writes, and fills the lists.
    void SetData(TDDlgAutoRecognitionData* data);

    QLabel* lblType;
    QComboBox* cboType;
    QLabel* lblMyType;
    std::array<QLabel*, kRecognitionPlaces> lblPlace;
    std::array<QComboBox*, kRecognitionPlaces> cboPlace;
    QLabel* lblMyStancil;

protected:
    void cmdOKClick() override;

private:
    TDDlgAutoRecognitionData* data_ = nullptr;
};

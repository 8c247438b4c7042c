#pragma once

// The paste format dialog of the marking and strip windows: clipboard contents offered both as
// a bitmap and as an enhanced metafile are pasted as a picture (bitmap) or as a graphic
// (metafile). OK stores the choice; Cancel leaves it as it was, so that nothing is pasted.

#include <QDialog>

#include <cstdint>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TdlgPasteData : public QDialog {
public:
    // The clipboard kind bits the dialog chooses between.
    static constexpr uint32_t kBitmap = 0x2;
    static constexpr uint32_t kMetafile = 0x4;
    static constexpr int kHelpContext = 4008;

    // The available kinds and the chosen one (kBitmap or kMetafile; 0 while none is chosen).
    struct Formats {
        uint32_t Available = 0;
        uint32_t Chosen = 0;
    };

    explicit TdlgPasteData(QWidget* parent = nullptr);

    // The available kinds enable their choices; the metafile is checked when it is available,
    // else the bitmap.
    void SetFormats(const Formats& formats);
    Formats GetFormats() const { return Stored; }

    // Called with the help context by the help button.
    std::function<void(int context)> OnHelp;

    QGroupBox* grpFormat;
    QRadioButton *rdoBmp, *rdoWmf;
    QPushButton *cmdOK, *cmdCancel, *cmdHelp;

private:
    void Accept();

    Formats Stored;
};

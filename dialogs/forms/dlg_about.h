#pragma once

// The information window of the help menu: the product picture, name and version, the maker's
// lines and the notice, and an OK button that ends it with 1.

#include "dialogs/conventions/modal_form.h"

class QFrame;
class QLabel;

// The program's version: four numbers separated by points.
QString ProgramVersionText();

class TdlgAboutBox : public TDModalForm {
public:
    explicit TdlgAboutBox(QWidget* owner);

    QFrame* pnlLogo;
    QLabel* imgInfo;
    QLabel* lblProduct;
    QLabel* lblVersion;
    QLabel* lblVELK;
    QLabel* lblCopyright;
};

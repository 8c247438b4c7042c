#pragma once

// The texts a window shows cut: a label's, button's, check box's, radio button's or group box's
// title text wider than the part of the control that shows it after layout, on every page of
// its tab widgets.

#include <QString>

#include <string>
#include <vector>

class QWidget;

struct CutText {
    std::string control; // class and object name
    QString text;
    int needed = 0; // pixels the text takes with the style's margins, indicator and icon
    int shown = 0;  // pixels the control shows it in
};

std::vector<CutText> CutTextsOf(QWidget* window);

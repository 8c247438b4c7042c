#pragma once

// The program's look: the Fusion style with a light palette of grey frames around white editing
// areas and a blue selection, as office programs show them.

class QApplication;

void ApplyOfficeStyle(QApplication& application);

#pragma once
// The short notice every screen shows over one of its controls.

#include <QString>

class QWidget;

class TClassHelperProcedure {
public:
    TClassHelperProcedure() = delete;

    // A hint panel of 300 x 70 centred over the control for 1500 ms, through
    // Ui(); icon flags as for message boxes (16, 48, 64).
    static void ShowHintText(QWidget* AControl, const QString& AText, int AIconFlag);
};

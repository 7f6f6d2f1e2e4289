#pragma once
// What the user types into a box that offers a list is kept as typed; the
// list may offer, never replace. Qt's editable combo box completes the text
// inline into the first item it begins ("7" shows as "72", a "1" becomes
// "10"), and on Enter or leaving the box it switches to an item equal to the
// text ignoring case ("rent" turns into "Rent"). One application-wide event
// filter takes the completer off every editable combo box before its first
// key, focus or input method event: the box then matches its items exactly,
// case included, and its drop-down still offers them to the mouse and the
// arrow keys. A completer on any other line edit offers its matches in a
// pop-up instead of writing them into the text. A date or time box takes a
// value typed as it is written, separators included ("2025-03-04", "8:30"),
// also when its whole text is selected.

#include <QObject>

class TTypedTextKept : public QObject {
public:
    // Installs the filter on the application once (the widgets library does
    // it when the application object is made); later calls do nothing.
    static void Install();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

#pragma once
// Pasting an empty clipboard into a multi-line text box (Ctrl+V, Shift+Insert,
// the middle button on X11) crashes Qt 6.4's text control: an X11 clipboard
// nobody owns answers with mime data that has no formats, and inserting it
// dereferences nothing. The guard, one application-wide event filter, drops
// such a paste before the text box sees it; a paste with something in the
// clipboard goes through as usual.

#include <QObject>

class TPasteGuard : public QObject {
public:
    // Installs the guard on the application once; later calls do nothing.
    static void Install();
    // True when a paste from the clipboard (or, with ASelection, the X11
    // selection) would insert data without any format.
    static bool IsEmptyPaste(bool ASelection);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

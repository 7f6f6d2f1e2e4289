#pragma once
// Pasting an empty clipboard into a multi-line text box (Ctrl+V, Shift+Insert,
// the middle button on X11) crashes Qt 6.4's text control: an X11 clipboard
// nobody owns answers with mime data that has no formats, and inserting it
// dereferences nothing. The guard, one application-wide event filter, drops
// such a paste before the text box sees it; a paste with something in the
// clipboard goes through as usual. A button that pastes calls Paste(), which
// asks the same question, since its paste() never passes the filter.

#include <QObject>

#include <functional>

class QWidget;

class TPasteGuard : public QObject {
public:
    // Installs the guard on the application once; later calls do nothing.
    static void Install();
    // True when a paste from the clipboard (or, with ASelection, the X11
    // selection) would insert data without any format.
    static bool IsEmptyPaste(bool ASelection);
    // Pastes the clipboard into a text box (line edit, plain or rich text)
    // the way Ctrl+V would; false, with the box untouched, when the
    // clipboard is empty or ABox is no text box. ABeforePaste runs only
    // when the paste goes ahead (to clear the box first, say).
    static bool Paste(QWidget* ABox, const std::function<void()>& ABeforePaste = {});

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

#pragma once

#include <QString>

class QWidget;

// Which page of a page control was active, in [PageControls.ActivePageIndex]
// under "<Form class without T>.<control name>.ActivePageIndex" (the control
// name alone when no form owns it). Each call reads or writes the file at once.
class TOptionsUtils_PageControlActivePageIndex {
public:
    TOptionsUtils_PageControlActivePageIndex() = delete;

    static QString GetKeyName(const QWidget* APageControl);
    // 0 when nothing is stored.
    static int ReadActivePageIndex(const QWidget* APageControl);
    // Page 0 deletes the key.
    static void SaveActivePageIndex(
        const QWidget* APageControl, int AActivePageIndex); // unchecked: a window's place
};

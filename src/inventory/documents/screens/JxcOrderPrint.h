#pragma once
// Printing a document through its report template: the order print form
// (stock and reports screens, above this library) installs the opener at
// start-up; the document dialogs and lists call Show with the document's
// kind and key. Unset, the user is told the function is not installed.

#include "utils/text/BLL_Type.h"

#include <functional>

class QWidget;

class TJxcOrderPrint {
public:
    TJxcOrderPrint() = delete;
    using TOpener = std::function<void(QWidget* AOwner, TJxcReportOrderKind AKind, int AID)>;
    static void SetOpener(TOpener AOpener);
    static bool HasOpener();
    // False (after telling the user) when no opener is installed or the key is not above 0.
    static bool Show(QWidget* AOwner, TJxcReportOrderKind AKind, int AID);
};

#pragma once
// The progress window of the template import (TBillTemplateImport).

#include <QString>

class QWidget;

class TDlgImportingBillTemplates_UI {
public:
    TDlgImportingBillTemplates_UI() = delete;
    // Imports with a modal progress window over AOwner; true on success. A
    // failure is shown with its reason before it returns.
    static bool Show_(QWidget* AOwner, const QString& ADatabaseFilePath);
};

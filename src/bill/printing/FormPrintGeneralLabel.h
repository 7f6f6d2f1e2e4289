// The general-label window: a modal window that prints a label of bill kind
// 5001 (goods material label) pre-filled with field values.
#pragma once

#include "bill/printing/FormPrintLabel.h"

#include <QStringList>

class TFrameBillForGeneralLabel;

class TFormPrintGeneralLabel : public TFormPrintLabel {
    Q_OBJECT
public:
    explicit TFormPrintGeneralLabel(QWidget* AOwner = nullptr);

    TFrameBillForGeneralLabel* frmBill = nullptr;

    // False for an unknown kind; the caption names the kind; false for any
    // kind but 5001. Otherwise the frame with the template (0: the last or
    // first; none: true without template or menu tree) and each "name=value"
    // line with both parts written into that field.
    bool Init_ByBillID(int ABillID, int ATemplateID, const QStringList& AValues);
};

class TFormPrintGeneralLabel_UI {
public:
    TFormPrintGeneralLabel_UI() = delete;
    // Shows the window modally when the kind has a template and
    // Init_ByBillID accepts it; whether it was shown.
    static bool Show_ByBillID(QWidget* AOwner, int ABillID, int ATemplateID, const QStringList& AValues);
    static bool Show_5001_GoodsMaterialLabel(QWidget* AOwner, int ATemplateID, const QStringList& AValues);

    // The "商品物料标签" entry of the home buttons and menus.
    static void RegisterOpener();
};

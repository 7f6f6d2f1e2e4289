// The general-label window: a modal window that prints a label of bill kind
// 5001 (goods material label) pre-filled with field values.
#pragma once

#include "bill/printing/BillPrintFormParts.h"
#include "ui/BaseFormSizable.h"

#include <QStringList>

class QMenu;
class QToolButton;
class TFrameBillForGeneralLabel;
class TFrameGeneralMenuTree;

class TFormPrintGeneralLabel : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TFormPrintGeneralLabel(QWidget* AOwner = nullptr);

    TFrameBillForGeneralLabel* frmBill = nullptr;
    TFrameGeneralMenuTree* frmLeftTree = nullptr;
    TBillPrintFormParts Parts;
    QFrame* StatusBar1 = nullptr;
    QMenu* PopupMenu_Left = nullptr;
    QToolButton* btnBestTemplates = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnClose = nullptr;
    QToolButton* btnDesign = nullptr;

    // False for an unknown kind; the caption names the kind; false for any
    // kind but 5001. Otherwise the frame with the template (0: the last or
    // first; none: true without template or menu tree) and each "name=value"
    // line with both parts written into that field.
    bool Init_ByBillID(int ABillID, int ATemplateID, const QStringList& AValues);

protected:
    void FormShow() override;
    void FormClose() override;
    // A changed design is asked about before the window goes.
    void done(int AResult) override;
    void closeEvent(QCloseEvent* AEvent) override;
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

// What the two modal label windows (general label, shipping label) share:
// the layout with its status bar and left menu tree, the template, print,
// design and close buttons, a changed design asked about before the window
// goes, and the frame's layout and values saved when it closes.
#pragma once

#include "bill/printing/BillPrintFormParts.h"
#include "ui/BaseFormSizable.h"

class QMenu;
class QToolButton;
class TFrameBillForBusiness;
class TFrameGeneralMenuTree;

class TFormPrintLabel : public TBaseFormSizable {
    Q_OBJECT
public:
    TFormPrintLabel(QWidget* AOwner, const QString& AObjectName);

    TFrameGeneralMenuTree* frmLeftTree = nullptr;
    TBillPrintFormParts Parts;
    QFrame* StatusBar1 = nullptr;
    QMenu* PopupMenu_Left = nullptr;
    QToolButton* btnBestTemplates = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnClose = nullptr;
    QToolButton* btnDesign = nullptr;

protected:
    // "常用模板", first on the toolbar.
    void AddTemplatesButton();
    // "打印", "模板设计" and, on the right, "关闭返回".
    void AddPrintDesignClose();
    // The label frame into the client area; the menu tree beside it. The
    // buttons work on it from then on (before, they do nothing).
    void PlaceLabelFrame(TFrameBillForBusiness* AFrame);
    void AddMenuTree();

    // The menu tree is built when the window first shows.
    void FormShow() override;
    void FormClose() override;
    void done(int AResult) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    TFrameBillForBusiness* m_frame = nullptr;
};

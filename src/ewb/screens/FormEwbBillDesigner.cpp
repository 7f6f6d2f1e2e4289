/*
 * Opens a modal window in which one courier label template is edited on a live bill frame. Show
 * builds the form, has Init_ load the template and its contents, and enters the dialog loop only
 * when that load succeeded. Most toolbar buttons pass straight to the bill frame, the left tree is
 * filled at the first showing, and done stores the layout of the blocks on the way out.
 */
#include "ewb/screens/FormEwbBillDesigner.h"

#include "app/Procedure.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/FrameBillForEwb.h"
#include "ewb/model/EwbActions.h"
#include "ewb/model/EwbPrintRoad.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

TFormEwbBillDesigner::TFormEwbBillDesigner(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    setObjectName(QStringLiteral("FormEwbBillDesigner"));
    Parts.Build(this, 150);
    frmBill = new TFrameBillForEwb(Parts.layoutClient);
    Parts.PlaceFrame(frmBill);
    TFrameBillForEwb* f = frmBill;
    Parts.AddButton(QStringLiteral("btnSelectSender"), QStringLiteral("选择发件人"),
        [f](QToolButton*) { f->Sub_SelectSender(); });
    Parts.AddButton(QStringLiteral("btnSelectReceiver"), QStringLiteral("选择收件人"),
        [f](QToolButton*) { f->Sub_SelectReceiver(); });
    Parts.AddButton(QStringLiteral("btnInputAddress"), QStringLiteral("填写面单"),
        [f](QToolButton*) { f->Sub_InputAddress(); });
    Parts.AddButton(QStringLiteral("btnPrintTest"), QStringLiteral("打印测试"),
        [f](QToolButton*) { f->PrintDocument_Manual(); });
    // A starter label is changed on a copy of the shop's own.
    Parts.AddButton(QStringLiteral("btnSaveAs"), QStringLiteral("另存为..."), [this, f](QToolButton*) {
        // An ID of zero or less ends the handler here, so FTemplateID and the title go on naming
        // the template that was already open.
        const int id = f->Sub_SaveAsTemplate();
        if (id <= 0)
            return;
        FTemplateID = id;
        setWindowTitle(
            QStringLiteral("模板设计 - %1").arg(TEwbTemplateValues::GetTemplateName_ByTemplateID(id)));
    });
    Parts.AddButton(
        QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { close(); }, true);
    PopupMenu_Left = new QMenu(this);
    PopupMenu_Left->setObjectName(QStringLiteral("PopupMenu_Left"));
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    // The factory may give no tree, which FormShow tests for as well. The bill frame has to exist
    // by now, because its design menu is handed to the tree.
    if (frmLeftTree)
        frmLeftTree->FMenu2 = frmBill->PopupMenu_DesignLeft;

    // Work-area height less 100, halfway down the free height.
    QRect area(0, 0, 1280, 800);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // On the 1280 by 800 fallback this gives 1200 by 700, placed at 40, 50. The height stays at
    // 400 or more: a work area 450 high gets 400, not 350.
    resize(qMin(1200, area.width()), qMax(400, area.height() - 100));
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

bool TFormEwbBillDesigner::Init_(int ATemplateID, const TEwbContentRecord& AContentRecord)
{
    FTemplateID = ATemplateID;
    const TBillTemplateList* templates = BillTemplateList();
    const int billID = templates ? templates->GetBillID_ByTemplateID(ATemplateID) : 0;
    frmBill->SetBillID(billID > 0 ? billID : 1002);
    frmBill->SetTemplateID(ATemplateID);
    // Reading the ID back is how a template that did not load is noticed. Show then returns false
    // without entering exec.
    if (frmBill->TemplateID() != ATemplateID || !frmBill->CurrentTemplate())
        return false;
    setWindowTitle(
        QStringLiteral("模板设计 - %1").arg(TEwbTemplateValues::GetTemplateName_ByTemplateID(ATemplateID)));
    frmBill->SetEwbContentRecord(AContentRecord);
    frmBill->Set_EwbNo(QStringLiteral("00000000000"));
    return true;
}

void TFormEwbBillDesigner::FormShow()
{
    TBaseFormSizable::FormShow();
    // The tree is built at the first showing only; later showings find the flag cleared.
    if (IsFirstActive && frmLeftTree)
        frmLeftTree->BuildTree();
    IsFirstActive = false;
}

void TFormEwbBillDesigner::done(int AResult)
{
    (void)frmBill->SaveBlocksConfig(); // told inside
    TBaseFormSizable::done(AResult);
}

bool TFormEwbBillDesignerUI::Show(QWidget* AOwner, int ATemplateID, const TEwbContentRecord& AContentRecord)
{
    TFormEwbBillDesigner form(AOwner);
    if (!form.Init_(ATemplateID, AContentRecord))
        return false;
    form.exec();
    return true;
}

#include "bill/printing/FormPrintGeneralLabel.h"

#include "bill/model/BillNames.h"
#include "bill/printing/FrameBillForGeneralLabel.h"
#include "bill/screens/BillPanel.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QToolButton>

TFormPrintGeneralLabel::TFormPrintGeneralLabel(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    setObjectName(QStringLiteral("FormPrintGeneralLabel"));
    resize(1000, 640);
    StatusBar1 = new QFrame(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->resize(StatusBar1->width(), 22);
    TControlHelper::SetAlign(StatusBar1, alBottom);
    Parts.Build(this, 120);
    PopupMenu_Left = new QMenu(this);
    PopupMenu_Left->setObjectName(QStringLiteral("PopupMenu_Left"));
    // The buttons reach the frame made later by Init_ByBillID.
    btnBestTemplates = Parts.AddButton(
        QStringLiteral("btnBestTemplates"), QStringLiteral("常用模板"), [this](QToolButton* b) {
            if (frmBill)
                frmBill->Sub_PopupMenu_BestTemplates(b);
        });
    btnPrint = Parts.AddButton(QStringLiteral("btnPrint"), QStringLiteral("打印"), [this](QToolButton*) {
        if (frmBill)
            frmBill->PrintDocument_Manual();
    });
    btnDesign
        = Parts.AddButton(QStringLiteral("btnDesign"), QStringLiteral("模板设计"), [this](QToolButton* b) {
              if (frmBill)
                  frmBill->Sub_PopupMenu_Design(b);
          });
    btnClose = Parts.AddButton(
        QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { close(); }, true);
    TLayoutUtils::SetFormStyle_Left_Client(this);
}

bool TFormPrintGeneralLabel::Init_ByBillID(int ABillID, int ATemplateID, const QStringList& AValues)
{
    const TBill* bill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!bill)
        return false;
    setWindowTitle(QStringLiteral("岚杉打印 - %1").arg(bill->BillName));
    if (ABillID != 5001)
        return false;
    frmBill = new TFrameBillForGeneralLabel(Parts.layoutClient);
    Parts.PlaceFrame(frmBill);
    frmBill->SetBillID(ABillID);
    int templateID = ATemplateID;
    if (templateID == 0)
        templateID = BillNames()->GetLastTemplateIDOrFirst_ByBillID(ABillID);
    if (templateID == 0)
        return true;
    frmBill->SetTemplateID(templateID);
    for (const QString& line : AValues) {
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at < 0)
            continue;
        const QString name = line.left(at);
        const QString value = line.mid(at + 1);
        if (!name.isEmpty() && !value.isEmpty())
            frmBill->SetFieldValue(name, value);
    }
    frmBill->BillPanel1->Sheet().RepaintAllBlocks_Force();
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    if (frmLeftTree)
        frmLeftTree->FMenu2 = frmBill->PopupMenu_DesignLeft;
    return true;
}

void TFormPrintGeneralLabel::FormShow()
{
    TBaseFormSizable::FormShow();
    // No template at all leaves the window without a tree.
    if (IsFirstActive && frmLeftTree)
        frmLeftTree->BuildTree();
    IsFirstActive = false;
}

void TFormPrintGeneralLabel::done(int AResult)
{
    if (frmBill && !frmBill->Sub_QuerySaveDesign())
        return;
    TBaseFormSizable::done(AResult);
}

void TFormPrintGeneralLabel::closeEvent(QCloseEvent* AEvent)
{
    if (frmBill && !frmBill->Sub_QuerySaveDesign()) {
        AEvent->ignore();
        return;
    }
    TBaseFormSizable::closeEvent(AEvent);
}

void TFormPrintGeneralLabel::FormClose()
{
    if (frmBill && frmBill->TemplateID() > 0) {
        frmBill->SetActiveBlock(nullptr);
        frmBill->SaveBlocksConfig();
        frmBill->SaveLastFieldValues();
    }
    TBaseFormSizable::FormClose();
}

bool TFormPrintGeneralLabel_UI::Show_ByBillID(
    QWidget* AOwner, int ABillID, int ATemplateID, const QStringList& AValues)
{
    // Without a template the window opens empty (no download here).
    auto* form = new TFormPrintGeneralLabel(AOwner);
    const bool ok = form->Init_ByBillID(ABillID, ATemplateID, AValues);
    if (ok)
        form->exec();
    delete form;
    return ok;
}

bool TFormPrintGeneralLabel_UI::Show_5001_GoodsMaterialLabel(
    QWidget* AOwner, int ATemplateID, const QStringList& AValues)
{
    return Show_ByBillID(AOwner, 5001, ATemplateID, AValues);
}

void TFormPrintGeneralLabel_UI::RegisterOpener()
{
    TBusinessModules::RegisterOpener(QStringLiteral("Show_SlipPrinter_5001_GoodsMaterialLabel"),
        [] { Show_ByBillID(nullptr, 5001, 0, {}); });
}

#include "bill/printing/FormPrintExpress.h"

#include "bill/engine/BillNames.h"
#include "bill/engine/BillPanel.h"
#include "bill/printing/FrameBillForExpress.h"
#include "ui/ModuleTable.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TFormPrintExpress::TFormPrintExpress(QWidget* AOwner)
    : TBaseChildForm(AOwner)
{
    setObjectName(QStringLiteral("FormPrintExpress"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlToolbar = new QWidget(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    pnlToolbar->setFixedHeight(39);
    auto* bar = new QHBoxLayout(pnlToolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    frmExpress = new TFrameBillForExpress(this);
    frmExpress->SetBillID(1001);
    auto button
        = [this, bar](const char* AName, const QString& ACaption, std::function<void(QToolButton*)> AClick) {
              auto* b = new QToolButton(pnlToolbar);
              b->setObjectName(QString::fromLatin1(AName));
              b->setText(ACaption);
              b->setAutoRaise(true);
              bar->addWidget(b);
              connect(b, &QToolButton::clicked, this, [b, AClick] { AClick(b); });
              return b;
          };
    TFrameBillForExpress* f = frmExpress;
    btnBestTemplates = button("btnBestTemplates", QStringLiteral("常用快递模板"),
        [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    btnSelectSender = button(
        "btnSelectSender", QStringLiteral("选择发件人"), [f](QToolButton*) { f->Sub_SelectSender(); });
    btnSelectReceiver = button(
        "btnSelectReceiver", QStringLiteral("选择收件人"), [f](QToolButton*) { f->Sub_SelectReceiver(); });
    btnPasteReceiver = button(
        "btnPasteReceiver", QStringLiteral("粘贴识别地址"), [f](QToolButton*) { f->Sub_PasteReceiver(); });
    btnPrint
        = button("btnPrint", QStringLiteral("打印快递单"), [f](QToolButton*) { f->PrintDocument_Manual(); });
    btnDesign = button(
        "btnDesign", QStringLiteral("模板设计"), [f](QToolButton* b) { f->Sub_PopupMenu_Design(b); });
    bar->addStretch(1);
    layout->addWidget(pnlToolbar);
    layout->addWidget(frmExpress, 1);
}

int TFormPrintExpress::BillID() const
{
    return frmExpress->BillPanel1->Sheet().BillID;
}

void TFormPrintExpress::SetBillID(int ABillID)
{
    frmExpress->BillPanel1->Sheet().BillID = ABillID;
}

void TFormPrintExpress::FormActivate()
{
    TBaseChildForm::FormActivate();
    if (!frmExpress->CurrentBill() || !BillNames())
        return;
    const int id = BillNames()->GetLastTemplateIDOrFirst_ByBillID(frmExpress->BillID());
    if (id > 0 && id != frmExpress->TemplateID())
        frmExpress->SetTemplateID(id);
    else if (!IsFirstActive)
        frmExpress->ReloadBlocksConfig();
    IsFirstActive = false;
}

void TFormPrintExpress::changeEvent(QEvent* AEvent)
{
    TBaseChildForm::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && frmExpress->TemplateID() > 0)
        SaveFrame();
}

void TFormPrintExpress::FormClose()
{
    if (isActiveWindow() && frmExpress->TemplateID() > 0)
        SaveFrame();
    TBaseChildForm::FormClose();
}

void TFormPrintExpress::SaveFrame()
{
    frmExpress->SetActiveBlock(nullptr);
    frmExpress->SaveBlocksConfig();
    frmExpress->SaveLastFieldValues();
}

void TFormPrintExpress::RegisterModule()
{
    TModuleFormRegistry::Register<TFormPrintExpress>(TTabModuleID::tmExpress);
}

/*
 * Hosts the paper waybill frame under a toolbar whose buttons call the frame's actions. The
 * constructor fixes the bill kind, picks a starting template and wires the buttons; Preset then
 * puts the order's data into the frame. Both ways of leaving, done() and the close event, first
 * ask the frame whether its design may be left, and a refusal keeps the window open.
 */
#include "inventory/waybills/JxcDlgPrintExpress.h"

#include "address/AddressRecord.h"
#include "bill/model/BillNames.h"
#include "bill/printing/BillPrintFormParts.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/screens/BillPanel.h"
#include "utils/widgets/ControlHelper.h"

#include <QCloseEvent>
#include <QFrame>
#include <QToolButton>

TJxcDlgPrintExpress::TJxcDlgPrintExpress(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgPrintExpress"));
    setWindowTitle(QStringLiteral("打印快递单"));
    resize(1100, 700);

    pnlToolbar = new QFrame(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    pnlToolbar->resize(pnlToolbar->width(), 39);
    TControlHelper::SetAlign(pnlToolbar, alTop);

    frmExpress = new TFrameBillForExpress(this);
    frmExpress->setObjectName(QStringLiteral("frmExpress"));
    TControlHelper::SetAlign(frmExpress, alClient);
    // The bill kind is set before the template, and the template is looked up for the same kind
    // 1001. Change both numbers together, or the frame would get a template belonging to another
    // kind.
    frmExpress->SetBillID(1001);
    // Without a names object no template is chosen here and the frame keeps the state it was
    // created with.
    if (BillNames())
        frmExpress->SetTemplateID(BillNames()->GetLastTemplateIDOrFirst_ByBillID(1001));

    // The handlers hold a copy of the frame pointer, not a reference to this local, so they
    // outlive the constructor. Handlers that open a popup menu also pass on the clicked button;
    // the direct actions ignore it.
    TFrameBillForExpress* f = frmExpress;
    btnBestTemplates = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnBestTemplates"),
        QStringLiteral("常用快递模板"), [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    btnDesign = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnDesign"),
        QStringLiteral("模板设计"), [f](QToolButton* b) { f->Sub_PopupMenu_Design(b); });
    btnInputAddress = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnInputAddress"),
        QStringLiteral("填写面单"), [f](QToolButton*) { f->Sub_InputAddress(); });
    btnInputAddressMore = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnInputAddressMore"),
        QStringLiteral("▼"), [f](QToolButton* b) { f->Sub_PopupMenu_InputAddressMore(b); });
    btnPasteReceiver = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnPasteReceiver"),
        QStringLiteral("粘贴识别收件人"), [f](QToolButton*) { f->Sub_PasteReceiver(); });
    btnSelectSender = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnSelectSender"),
        QStringLiteral("选择发件人"), [f](QToolButton*) { f->Sub_SelectSender(); });
    btnSelectReceiver = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnSelectReceiver"),
        QStringLiteral("选择收件人"), [f](QToolButton*) { f->Sub_SelectReceiver(); });
    btnSelectReceiverMore
        = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnSelectReceiverMore"),
            QStringLiteral("▼"), [f](QToolButton* b) { f->Sub_PopupMenu_SelectReceiver(b); });
    btnPrint = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnPrint"),
        QStringLiteral("打印快递单"), [f](QToolButton*) { f->PrintDocument_Manual(); });
    btnPrintThenClose = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnPrintThenClose"),
        QStringLiteral("快速打印并关闭"), [f](QToolButton* b) { f->Sub_PopupMenu_PrintQuicklyThenClose(b); });
    // This handler goes through close(), so the button meets the same design check in closeEvent
    // as the window's own close box.
    btnClose = TBillPrintFormParts::AddBarButton(
        pnlToolbar, QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { close(); },
        true);
    btnInputExpressNo = TBillPrintFormParts::AddBarButton(
        pnlToolbar, QStringLiteral("btnInputExpressNo"), QStringLiteral("补填单号"), nullptr);
    btnInputExpressNo->hide();
    UnifyStyles_Normal();
}

TJxcDlgPrintExpress::~TJxcDlgPrintExpress() = default;

// The receiver is always replaced. A null goods text or count leaves that part of the waybill
// untouched, whereas an empty string is still written, so pass null and not "" to mean "not
// given".
void TJxcDlgPrintExpress::Preset(
    const TAddressRecord& AReceiver, const QString* AGoodsText, const QString* APCS)
{
    frmExpress->SetReceiverAddressRecord(AReceiver);
    if (AGoodsText)
        frmExpress->Set_GoodsContent(*AGoodsText);
    if (APCS)
        frmExpress->Set_GoodsPackageCount(*APCS);
}

// Returning before the base call means the dialog does not finish: exec() in ShowWith keeps
// running and the user stays in the window. AResult is dropped in that case, and the next attempt
// brings its own.
void TJxcDlgPrintExpress::done(int AResult)
{
    if (!frmExpress->Sub_SaveDesign_WhenLeave())
        return;
    TBaseFormSizable::done(AResult);
}

void TJxcDlgPrintExpress::closeEvent(QCloseEvent* AEvent)
{
    // A close event is accepted by default, so merely returning would still let the window go; it
    // has to be ignored explicitly.
    if (!frmExpress->Sub_SaveDesign_WhenLeave()) {
        AEvent->ignore();
        return;
    }
    TBaseFormSizable::closeEvent(AEvent);
}

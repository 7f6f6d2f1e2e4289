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

namespace jxcdlgprintexpress_detail {

QToolButton* Button(QFrame* ABar, const char* AName, const QString& ACaption,
    std::function<void(QToolButton*)> AClick, bool ARight = false)
{
    return TBillPrintFormParts::AddBarButton(ABar, QLatin1String(AName), ACaption, std::move(AClick), ARight);
}

bool ShowWith(
    QWidget* AOwner, const TAddressRecord* AReceiver, const QString* AGoodsText, const QString* APCS)
{
    TJxcDlgPrintExpress dlg(AOwner);
    if (AReceiver)
        dlg.Preset(*AReceiver, AGoodsText, APCS);
    dlg.exec();
    return true;
}

} // namespace jxcdlgprintexpress_detail

TJxcDlgPrintExpress::TJxcDlgPrintExpress(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    using jxcdlgprintexpress_detail::Button;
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
    frmExpress->SetBillID(1001);
    if (BillNames())
        frmExpress->SetTemplateID(BillNames()->GetLastTemplateIDOrFirst_ByBillID(1001));

    TFrameBillForExpress* f = frmExpress;
    btnBestTemplates = Button(pnlToolbar, "btnBestTemplates", QStringLiteral("常用快递模板"),
        [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    btnDesign = Button(pnlToolbar, "btnDesign", QStringLiteral("模板设计"),
        [f](QToolButton* b) { f->Sub_PopupMenu_Design(b); });
    btnInputAddress = Button(pnlToolbar, "btnInputAddress", QStringLiteral("填写面单"),
        [f](QToolButton*) { f->Sub_InputAddress(); });
    btnInputAddressMore = Button(pnlToolbar, "btnInputAddressMore", QStringLiteral("▼"),
        [f](QToolButton* b) { f->Sub_PopupMenu_InputAddressMore(b); });
    btnPasteReceiver = Button(pnlToolbar, "btnPasteReceiver", QStringLiteral("粘贴识别收件人"),
        [f](QToolButton*) { f->Sub_PasteReceiver(); });
    btnSelectSender = Button(pnlToolbar, "btnSelectSender", QStringLiteral("选择发件人"),
        [f](QToolButton*) { f->Sub_SelectSender(); });
    btnSelectReceiver = Button(pnlToolbar, "btnSelectReceiver", QStringLiteral("选择收件人"),
        [f](QToolButton*) { f->Sub_SelectReceiver(); });
    btnSelectReceiverMore = Button(pnlToolbar, "btnSelectReceiverMore", QStringLiteral("▼"),
        [f](QToolButton* b) { f->Sub_PopupMenu_SelectReceiver(b); });
    btnPrint = Button(pnlToolbar, "btnPrint", QStringLiteral("打印快递单"),
        [f](QToolButton*) { f->PrintDocument_Manual(); });
    btnPrintThenClose = Button(pnlToolbar, "btnPrintThenClose", QStringLiteral("快速打印并关闭"),
        [f](QToolButton* b) { f->Sub_PopupMenu_PrintQuicklyThenClose(b); });
    btnClose = Button(
        pnlToolbar, "btnClose", QStringLiteral("关闭返回"), [this](QToolButton*) { close(); }, true);
    btnInputExpressNo = Button(pnlToolbar, "btnInputExpressNo", QStringLiteral("补填单号"), nullptr);
    btnInputExpressNo->hide();
    UnifyStyles_Normal();
}

TJxcDlgPrintExpress::~TJxcDlgPrintExpress() = default;

void TJxcDlgPrintExpress::Preset(
    const TAddressRecord& AReceiver, const QString* AGoodsText, const QString* APCS)
{
    frmExpress->SetReceiverAddressRecord(AReceiver);
    if (AGoodsText)
        frmExpress->Set_GoodsContent(*AGoodsText);
    if (APCS)
        frmExpress->Set_GoodsPackageCount(*APCS);
}

void TJxcDlgPrintExpress::done(int AResult)
{
    if (!frmExpress->Sub_QuerySaveDesign())
        return;
    TBaseFormSizable::done(AResult);
}

void TJxcDlgPrintExpress::closeEvent(QCloseEvent* AEvent)
{
    if (!frmExpress->Sub_QuerySaveDesign()) {
        AEvent->ignore();
        return;
    }
    TBaseFormSizable::closeEvent(AEvent);
}

bool TJxcDlgPrintExpress_UI::Show(QWidget* AOwner)
{
    return jxcdlgprintexpress_detail::ShowWith(AOwner, nullptr, nullptr, nullptr);
}

bool TJxcDlgPrintExpress_UI::Show_ByAddressRecord(QWidget* AOwner, const TAddressRecord& AAddressRecord)
{
    return jxcdlgprintexpress_detail::ShowWith(AOwner, &AAddressRecord, nullptr, nullptr);
}

bool TJxcDlgPrintExpress_UI::Show_ByAddressRecord_GoodsText(
    QWidget* AOwner, const TAddressRecord& AAddressRecord, const QString& AGoodsText)
{
    return jxcdlgprintexpress_detail::ShowWith(AOwner, &AAddressRecord, &AGoodsText, nullptr);
}

bool TJxcDlgPrintExpress_UI::Show_ByAddressRecord_GoodsText_PCS(
    QWidget* AOwner, const TAddressRecord& AAddressRecord, const QString& AGoodsText, const QString& APCS)
{
    return jxcdlgprintexpress_detail::ShowWith(AOwner, &AAddressRecord, &AGoodsText, &APCS);
}

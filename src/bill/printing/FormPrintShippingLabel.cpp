#include "bill/printing/FormPrintShippingLabel.h"

#include "app/Procedure.h"
#include "bill/model/BillNames.h"
#include "bill/printing/FrameBillForShippingLabel.h"
#include "bill/screens/BillPanel.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QToolButton>

#include <optional>

namespace formprintshippinglabel_detail {

struct Prefill {
    std::optional<TAddressRecord> Sender;
    std::optional<TAddressRecord> Receiver;
    // Written only when not empty, unless the caller sets both outright.
    QString GoodsContent;
    QString GoodsPackageCount;
    bool GoodsOutright = false;
};

bool ShowWith(QWidget* AOwner, const Prefill& AValues)
{
    // Without a template of the kind the window still opens: the user picks
    // or makes one there, and printing says so. Nothing is downloaded here.
    auto* form = new TFormPrintShippingLabel(AOwner);
    form->Init_ByLastTemplate();
    TFrameBillForShippingLabel* f = form->frmBill;
    if (AValues.Sender)
        f->SetSenderAddressRecord(*AValues.Sender);
    if (AValues.Receiver)
        f->SetReceiverAddressRecord(*AValues.Receiver);
    if (AValues.GoodsOutright || !AValues.GoodsContent.isEmpty())
        f->SetFieldValue(QStringLiteral("货物内容"), AValues.GoodsContent);
    if (AValues.GoodsOutright || !AValues.GoodsPackageCount.isEmpty())
        f->SetFieldValue(QStringLiteral("件数"), AValues.GoodsPackageCount);
    f->BillPanel1->Sheet().RepaintAllBlocks_WhenInnerChanged();
    form->exec();
    delete form;
    return true;
}

} // namespace formprintshippinglabel_detail

TFormPrintShippingLabel::TFormPrintShippingLabel(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    setObjectName(QStringLiteral("FormPrintShippingLabel"));
    setWindowTitle(QStringLiteral("岚杉打印 - 发货标签"));
    resize(1000, 640);
    StatusBar1 = new QFrame(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->resize(StatusBar1->width(), 22);
    TControlHelper::SetAlign(StatusBar1, alBottom);
    Parts.Build(this, 120);

    frmBill = new TFrameBillForShippingLabel(Parts.layoutClient);
    Parts.PlaceFrame(frmBill);
    frmBill->SetBillID(1006);
    PopupMenu_Left = new QMenu(this);
    PopupMenu_Left->setObjectName(QStringLiteral("PopupMenu_Left"));

    TFrameBillForShippingLabel* f = frmBill;
    btnBestTemplates = Parts.AddButton(QStringLiteral("btnBestTemplates"), QStringLiteral("常用模板"),
        [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    btnSelectSender = Parts.AddButton(QStringLiteral("btnSelectSender"), QStringLiteral("选择发件人"),
        [f](QToolButton*) { f->Sub_SelectSender(); });
    btnSelectReceiver = Parts.AddButton(QStringLiteral("btnSelectReceiver"), QStringLiteral("选择收件人"),
        [f](QToolButton*) { f->Sub_SelectReceiver(); });
    btnPasteReceiver = Parts.AddButton(QStringLiteral("btnPasteReceiver"), QStringLiteral("粘贴识别地址"),
        [f](QToolButton*) { f->Sub_PasteReceiver(); });
    btnPasteReceiver->hide();
    // The address layer's input dialog takes this button; until then it says so.
    btnInputAddress = Parts.AddButton(
        QStringLiteral("btnInputAddress"), QStringLiteral("填写面单"), [this](QToolButton*) {
            TProcedure::MsgBox(this, TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
        });
    btnPrintQuickly = Parts.AddButton(QStringLiteral("btnPrintQuickly"), QStringLiteral("快速打印"),
        [f](QToolButton* b) { f->Sub_PopupMenu_PrintQuicklyThenHold(b); });
    btnPrint = Parts.AddButton(
        QStringLiteral("btnPrint"), QStringLiteral("打印"), [f](QToolButton*) { f->PrintDocument_Manual(); });
    btnDesign = Parts.AddButton(QStringLiteral("btnDesign"), QStringLiteral("模板设计"),
        [f](QToolButton* b) { f->Sub_PopupMenu_Design(b); });
    btnClose = Parts.AddButton(
        QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { close(); }, true);

    TLayoutUtils::SetFormStyle_Left_Client(this);
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    if (frmLeftTree)
        frmLeftTree->FMenu2 = frmBill->PopupMenu_DesignLeft;
}

bool TFormPrintShippingLabel::Init_ByLastTemplate()
{
    return Init_ByTemplate(BillNames() ? BillNames()->GetLastTemplateIDOrFirst_ByBillID(1006) : 0);
}

bool TFormPrintShippingLabel::Init_ByTemplate(int ATemplateID)
{
    frmBill->SetTemplateID(ATemplateID);
    return true;
}

void TFormPrintShippingLabel::FormShow()
{
    TBaseFormSizable::FormShow();
    if (IsFirstActive && frmLeftTree)
        frmLeftTree->BuildTree();
    IsFirstActive = false;
}

void TFormPrintShippingLabel::done(int AResult)
{
    if (!frmBill->Sub_QuerySaveDesign())
        return;
    TBaseFormSizable::done(AResult);
}

void TFormPrintShippingLabel::closeEvent(QCloseEvent* AEvent)
{
    if (!frmBill->Sub_QuerySaveDesign()) {
        AEvent->ignore();
        return;
    }
    TBaseFormSizable::closeEvent(AEvent);
}

void TFormPrintShippingLabel::FormClose()
{
    if (frmBill->TemplateID() > 0) {
        frmBill->SetActiveBlock(nullptr);
        frmBill->SaveBlocksConfig();
        frmBill->SaveLastFieldValues();
    }
    TBaseFormSizable::FormClose();
}

bool TFormPrintShippingLabel_UI::Show(QWidget* AOwner)
{
    return formprintshippinglabel_detail::ShowWith(AOwner, {});
}

bool TFormPrintShippingLabel_UI::Show1(QWidget* AOwner, const TAddressRecord& AReceiver)
{
    formprintshippinglabel_detail::Prefill p;
    p.Receiver = AReceiver;
    return formprintshippinglabel_detail::ShowWith(AOwner, p);
}

bool TFormPrintShippingLabel_UI::Show2(
    QWidget* AOwner, const TAddressRecord& ASender, const TAddressRecord& AReceiver)
{
    formprintshippinglabel_detail::Prefill p;
    p.Sender = ASender;
    p.Receiver = AReceiver;
    return formprintshippinglabel_detail::ShowWith(AOwner, p);
}

bool TFormPrintShippingLabel_UI::Show3(QWidget* AOwner, const TAddressRecord& ASender,
    const QString& AGoodsContent, const QString& AGoodsPackageCount, const TAddressRecord& AReceiver)
{
    formprintshippinglabel_detail::Prefill p;
    p.Sender = ASender;
    p.Receiver = AReceiver;
    p.GoodsContent = AGoodsContent;
    p.GoodsPackageCount = AGoodsPackageCount;
    return formprintshippinglabel_detail::ShowWith(AOwner, p);
}

bool TFormPrintShippingLabel_UI::Show_By_Receiver_GoodsText_PCS(
    QWidget* AOwner, const TAddressRecord& AReceiver, const QString& AGoodsText, const QString& APCS)
{
    formprintshippinglabel_detail::Prefill p;
    p.Receiver = AReceiver;
    p.GoodsContent = AGoodsText;
    p.GoodsPackageCount = APCS;
    p.GoodsOutright = true;
    return formprintshippinglabel_detail::ShowWith(AOwner, p);
}

void TFormPrintShippingLabel_UI::RegisterOpener()
{
    TBusinessModules::RegisterOpener(
        QStringLiteral("Show_SlipPrinter_1006_ShippingLabel"), [] { Show(nullptr); });
}

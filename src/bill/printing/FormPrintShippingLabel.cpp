/*
 * Opens the shipping label, kind 1006, as a modal window that can start with a sender, a receiver
 * and goods. The Show variants differ only in what they put into a Prefill; ShowWith does the work
 * for each of them. It creates the form, loads the last template, writes the values, repaints once
 * and deletes the form after the window closes.
 */
#include "bill/printing/FormPrintShippingLabel.h"

#include "bill/model/BillNames.h"
#include "bill/printing/FrameBillForShippingLabel.h"
#include "bill/screens/BillPanel.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"

#include <QToolButton>

#include <optional>

namespace formprintshippinglabel_detail {

// An address left unset is not written at all, which differs from an address record that is set
// but blank: that one is handed to the frame.
struct Prefill {
    std::optional<TAddressRecord> Sender;
    std::optional<TAddressRecord> Receiver;
    // Each part written only when not empty, unless the caller sets both outright.
    TGoodsRecord_Simple Goods;
    bool GoodsOutright = false;
};

// Returns true whatever the user did in the window, so the result does not tell whether a label
// was printed.
bool ShowWith(QWidget* AOwner, const Prefill& AValues)
{
    // Without a template of the kind the window still opens: the user picks
    // or makes one there, and printing says so. Nothing is downloaded here.
    auto* form = new TFormPrintShippingLabel(AOwner);
    // The template comes first and the caller's values are written afterwards, so that they apply
    // to the template in use.
    form->Init_ByLastTemplate();
    TFrameBillForShippingLabel* f = form->frmBill;
    if (AValues.Sender)
        f->SetSenderAddressRecord(*AValues.Sender);
    if (AValues.Receiver)
        f->SetReceiverAddressRecord(*AValues.Receiver);
    // With goods text "A" and an empty count, this branch passes the empty count to its field as
    // well, while the other one leaves the count alone.
    if (AValues.GoodsOutright) {
        f->SetFieldValue(QStringLiteral("货物内容"), AValues.Goods.GoodsContent);
        f->SetFieldValue(QStringLiteral("件数"), AValues.Goods.GoodsPackageCount);
    } else {
        f->SetGoodsRecord_Simple(AValues.Goods);
    }
    // One repaint after the last value serves all the writes above.
    f->BillPanel1->Sheet().RepaintAllBlocks_WhenInnerChanged();
    form->exec();
    delete form;
    return true;
}

} // namespace formprintshippinglabel_detail

// Unlike the general label, the frame is made before the buttons, because the address, input and
// quick-print handlers capture its pointer directly.
TFormPrintShippingLabel::TFormPrintShippingLabel(QWidget* AOwner)
    : TFormPrintLabel(AOwner, QStringLiteral("FormPrintShippingLabel"))
{
    setWindowTitle(QStringLiteral("岚杉打印 - 发货标签"));
    frmBill = new TFrameBillForShippingLabel(Parts.layoutClient);
    PlaceLabelFrame(frmBill);
    frmBill->SetBillID(1006);

    TFrameBillForShippingLabel* f = frmBill;
    AddTemplatesButton();
    Parts.AddAddressButtons(f, btnSelectSender, btnSelectReceiver, btnPasteReceiver);
    // AddAddressButtons makes its three buttons together; this window does not show the paste
    // button.
    btnPasteReceiver->hide();
    btnInputAddress = Parts.AddButton(QStringLiteral("btnInputAddress"), QStringLiteral("填写面单"),
        [f](QToolButton*) { f->Sub_InputAddress(); });
    btnPrintQuickly = Parts.AddButton(QStringLiteral("btnPrintQuickly"), QStringLiteral("快速打印"),
        [f](QToolButton* b) { f->Sub_PopupMenu_PrintQuicklyThenHold(b); });
    AddPrintDesignClose();

    TLayoutUtils::SetFormStyle_Left_Client(this);
    AddMenuTree();
}

// Passes 0 on when there is no list of kinds or no template; the window then still opens. The kind
// number must match the one set in the constructor.
bool TFormPrintShippingLabel::Init_ByLastTemplate()
{
    return Init_ByTemplate(BillNames() ? BillNames()->GetLastTemplateIDOrFirst_ByBillID(1006) : 0);
}

bool TFormPrintShippingLabel::Init_ByTemplate(int ATemplateID)
{
    frmBill->SetTemplateID(ATemplateID);
    return true;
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

// Goods go in without GoodsOutright, so an empty content or count from the waybill is not written.
bool TFormPrintShippingLabel_UI::Show3(QWidget* AOwner, const TAddressRecord& ASender,
    const TGoodsRecord_Simple& AGoodsRecord, const TAddressRecord& AReceiver)
{
    formprintshippinglabel_detail::Prefill p;
    p.Sender = ASender;
    p.Receiver = AReceiver;
    p.Goods = AGoodsRecord;
    return formprintshippinglabel_detail::ShowWith(AOwner, p);
}

bool TFormPrintShippingLabel_UI::Show_By_Receiver_GoodsText_PCS(
    QWidget* AOwner, const TAddressRecord& AReceiver, const QString& AGoodsText, const QString& APCS)
{
    formprintshippinglabel_detail::Prefill p;
    p.Receiver = AReceiver;
    // The braces fill the record by position, so this relies on the goods text coming before the
    // package count in TGoodsRecord_Simple.
    p.Goods = {AGoodsText, APCS};
    p.GoodsOutright = true;
    return formprintshippinglabel_detail::ShowWith(AOwner, p);
}

// Opened this way, the window has no owner and gets no addresses or goods from a caller.
void TFormPrintShippingLabel_UI::RegisterOpener()
{
    TBusinessModules::RegisterOpener(
        QStringLiteral("Show_SlipPrinter_1006_ShippingLabel"), [] { Show(nullptr); });
}

/*
 * Builds one popup menu for waybills and labels and opens the dialog behind the chosen item.
 * PopupBelowSender reaches TryPopupMenu through Instance; it remembers the button, its window and
 * both data sets, shows the items that suit the rows and pops the menu up. A chosen item then runs
 * its Print method. All but the material label go on to Open, which makes a preset from the
 * remembered rows and hands it to the dialog of the target. Since the instance is shared, each
 * successful popup replaces what the previous one remembered.
 */
#include "inventory/waybills/DmJxcPrintExpressPopupMenu.h"

#include "app/Procedure.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "data/DataSet.h"
#include "inventory/waybills/JxcDlgPrintEwb.h"
#include "inventory/waybills/JxcDlgPrintExpress.h"
#include "inventory/waybills/JxcFormPrintSalesGoodsMaterialLabelEntrance.h"
#include "inventory/waybills/model/JxcWaybillPresets.h"
#include "utils/widgets/PopupMenuHelper.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <memory>

namespace dmjxcprintexpresspopupmenu_detail {

// Returned by reference so that Instance can fill the slot and the quit handler can empty it.
std::unique_ptr<TDmJxcPrintExpressPopupMenu>& Slot()
{
    static std::unique_ptr<TDmJxcPrintExpressPopupMenu> instance;
    return instance;
}

} // namespace dmjxcprintexpresspopupmenu_detail

TDmJxcPrintExpressPopupMenu::TDmJxcPrintExpressPopupMenu()
{
    setObjectName(QStringLiteral("DmJxcPrintExpressPopupMenu"));
    // Has no parent, because this class is not a widget and cannot be one for a QMenu; the
    // destructor deletes it.
    PopupMenu_PrintExpress = new QMenu;
    PopupMenu_PrintExpress->setObjectName(QStringLiteral("PopupMenu_PrintExpress"));
    auto item
        = [this](const char* AName, const QString& ACaption, void (TDmJxcPrintExpressPopupMenu::*AOp)()) {
              QAction* a = PopupMenu_PrintExpress->addAction(ACaption);
              a->setObjectName(QLatin1String(AName));
              // With this as the context object, the connection ends when the instance is
              // destroyed, so the captured pointer is not used after that.
              connect(a, &QAction::triggered, this, [this, AOp] { (this->*AOp)(); });
              return a;
          };
    using M = TDmJxcPrintExpressPopupMenu;
    popPrintExpress1 = item("popPrintExpress1", QStringLiteral("打印快递单（默认）"), &M::PrintExpress1);
    popPrintExpress2 = item("popPrintExpress2", QStringLiteral("打印快递单（货物内容）"), &M::PrintExpress2);
    popPrintExpress3
        = item("popPrintExpress3", QStringLiteral("打印快递单（货物内容、总件数）"), &M::PrintExpress3);
    PopupMenu_PrintExpress->addSeparator();
    popPrintEwb1 = item("popPrintEwb1", QStringLiteral("打印电子面单（默认）"), &M::PrintEwb1);
    popPrintEwb2 = item("popPrintEwb2", QStringLiteral("打印电子面单（货物内容）"), &M::PrintEwb2);
    popPrintEwb3 = item("popPrintEwb3", QStringLiteral("打印电子面单（货物内容、总件数）"), &M::PrintEwb3);
    // Kept in a member, unlike the separator above, because TryPopupMenu has to hide it along with
    // the item below it.
    m_sepShippingLabel = PopupMenu_PrintExpress->addSeparator();
    popPrintShippingLabe
        = item("popPrintShippingLabe", QStringLiteral("打印发货标签"), &M::PrintShippingLabel);
    m_sepMaterialLabel = PopupMenu_PrintExpress->addSeparator();
    mniPrintGoodsMaterialLabe
        = item("mniPrintGoodsMaterialLabe", QStringLiteral("打印商品物料标签"), &M::PrintGoodsMaterialLabel);
}

TDmJxcPrintExpressPopupMenu::~TDmJxcPrintExpressPopupMenu()
{
    // A widget may not outlive the application; once it is gone the
    // process is ending anyway.
    if (QCoreApplication::instance())
        delete PopupMenu_PrintExpress;
}

TDmJxcPrintExpressPopupMenu* TDmJxcPrintExpressPopupMenu::Instance()
{
    auto& slot = dmjxcprintexpresspopupmenu_detail::Slot();
    if (!slot) {
        slot = std::make_unique<TDmJxcPrintExpressPopupMenu>();
        // The menu is a widget: it goes before the application does.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit,
                [] { dmjxcprintexpresspopupmenu_detail::Slot().reset(); });
    }
    return slot.get();
}

bool TDmJxcPrintExpressPopupMenu::HasRows() const
{
    // The button is tested first on purpose: its QPointer turns null when the button is destroyed,
    // and the plain data set pointer is then not followed. Keep this order.
    return FSpeedButton && FMasterDataSet && FMasterDataSet->Active() && !FMasterDataSet->IsEmpty();
}

bool TDmJxcPrintExpressPopupMenu::TryPopupMenu(
    QWidget* ASender, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    // Checked before anything is stored, so a refused popup leaves the earlier button and rows in
    // place.
    if (!ASender || !AMasterDataSet || !AMasterDataSet->Active() || AMasterDataSet->IsEmpty())
        return false;
    FSpeedButton = ASender;
    FCaller = ASender->window();
    FMasterDataSet = AMasterDataSet;
    FDetailDataSet = ADetailDataSet;
    // For rows that are not sales only popPrintExpress1 and popPrintEwb1 remain. Visibility is set
    // in both directions on every popup, since a purchase list may have hidden items that the next
    // sales list needs.
    const bool sales = TJxcWaybillPresets::IsSalesRows(*AMasterDataSet);
    for (QAction* a : {popPrintExpress2, popPrintExpress3, popPrintEwb2, popPrintEwb3, popPrintShippingLabe,
             mniPrintGoodsMaterialLabe})
        a->setVisible(sales);
    // The separators before the sales-only items go with them.
    for (QAction* a : {m_sepShippingLabel, m_sepMaterialLabel})
        a->setVisible(sales);
    // Comes last, because the items read the stored button and data sets as soon as one is chosen.
    TPopupMenuHelper::PopupUnderSender(PopupMenu_PrintExpress, ASender);
    return true;
}

int TDmJxcPrintExpressPopupMenu::CurrentSalesID() const
{
    // Returns 0 when the button is gone or the rows are closed or empty, which
    // PrintGoodsMaterialLabel takes as nothing to print.
    return HasRows() ? TJxcWaybillPresets::CurrentSalesID(*FMasterDataSet) : 0;
}

bool TDmJxcPrintExpressPopupMenu::Open(TJxcWaybillTarget ATarget, bool AWithGoods, bool AWithCount)
{
    // Tested again although TryPopupMenu did so, as the rows may have been closed or emptied
    // since, and the Print methods are public.
    if (!HasRows())
        return false;
    // Hiding the menu items does not stop a direct call to PrintExpress2, for example, so goods
    // text is refused here too for rows that are not sales.
    if (AWithGoods && !TJxcWaybillPresets::IsSalesRows(*FMasterDataSet))
        return false;
    TJxcWaybillPreset p;
    QWidget* owner = FCaller;
    if (!TJxcWaybillPresets::Make(*FMasterDataSet, FDetailDataSet, ATarget, AWithGoods, AWithCount, p)) {
        // Rows are there, so only the goods lines can have failed.
        TProcedure::MsgBox(
            owner, QStringLiteral("读取销售单的商品明细失败，请稍后再试。"), QStringLiteral("提示"), 48);
        return false;
    }
    switch (ATarget) {
    case TJxcWaybillTarget::Express:
        // The count is tested before the goods, because PrintExpress3 and PrintEwb3 set both
        // flags; in the other order their package count would be lost.
        if (AWithCount)
            return TJxcDlgPrintExpress_UI::Show_ByAddressRecord_GoodsText_PCS(
                owner, p.Receiver, p.GoodsText, p.PackageCount);
        if (AWithGoods)
            return TJxcDlgPrintExpress_UI::Show_ByAddressRecord_GoodsText(owner, p.Receiver, p.GoodsText);
        return TJxcDlgPrintExpress_UI::Show_ByAddressRecord(owner, p.Receiver);
    case TJxcWaybillTarget::Ewb:
        if (AWithCount)
            return TJxcDlgPrintEwb_UI::Show_ByAddressRecord_GoodsText_PCS(
                owner, p.Receiver, p.GoodsText, p.PackageCount);
        if (AWithGoods)
            return TJxcDlgPrintEwb_UI::Show_ByAddressRecord_GoodsText(owner, p.Receiver, p.GoodsText);
        return TJxcDlgPrintEwb_UI::Show_ByAddressRecord(owner, p.Receiver);
    case TJxcWaybillTarget::ShippingLabel:
        // The flags are not looked at here: this dialog takes goods text and count together, so
        // PrintShippingLabel asks for both.
        return TFormPrintShippingLabel_UI::Show_By_Receiver_GoodsText_PCS(
            owner, p.Receiver, p.GoodsText, p.PackageCount);
    }
    // Reached only by a target value outside the three cases above.
    return false;
}

void TDmJxcPrintExpressPopupMenu::PrintExpress1()
{
    // Neither flag set: only the receiver is passed on, so this also works for rows that are not
    // sales.
    Open(TJxcWaybillTarget::Express, false, false);
}

void TDmJxcPrintExpressPopupMenu::PrintExpress2()
{
    Open(TJxcWaybillTarget::Express, true, false);
}

void TDmJxcPrintExpressPopupMenu::PrintExpress3()
{
    Open(TJxcWaybillTarget::Express, true, true);
}

void TDmJxcPrintExpressPopupMenu::PrintEwb1()
{
    Open(TJxcWaybillTarget::Ewb, false, false);
}

void TDmJxcPrintExpressPopupMenu::PrintEwb2()
{
    Open(TJxcWaybillTarget::Ewb, true, false);
}

void TDmJxcPrintExpressPopupMenu::PrintEwb3()
{
    Open(TJxcWaybillTarget::Ewb, true, true);
}

void TDmJxcPrintExpressPopupMenu::PrintShippingLabel()
{
    Open(TJxcWaybillTarget::ShippingLabel, true, true);
}

void TDmJxcPrintExpressPopupMenu::PrintGoodsMaterialLabel()
{
    // Needs no preset, just the ID of the current sales order; the window is opened without an
    // owner.
    if (const int id = CurrentSalesID(); id > 0)
        TJxcFormPrintSalesGoodsMaterialLabelEntrance_UI::Show(nullptr, id);
}

bool TDmJxcPrintExpressPopupMenu_UI::PopupBelowSender(
    QWidget* ASender, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    return TDmJxcPrintExpressPopupMenu::Instance()->TryPopupMenu(ASender, AMasterDataSet, ADetailDataSet);
}

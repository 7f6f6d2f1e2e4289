/*
 * Fills the shared label window with a frame for kind 5001 and shows it modally with given field
 * values. The buttons are made in the constructor, while the frame follows in Init_ByBillID, which
 * must succeed before exec. The static openers create the form, run both steps and delete it.
 */
#include "bill/printing/FormPrintGeneralLabel.h"

#include "bill/model/BillNames.h"
#include "bill/printing/FrameBillForGeneralLabel.h"
#include "bill/screens/BillPanel.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"

TFormPrintGeneralLabel::TFormPrintGeneralLabel(QWidget* AOwner)
    : TFormPrintLabel(AOwner, QStringLiteral("FormPrintGeneralLabel"))
{
    // The buttons reach the frame made later by Init_ByBillID.
    AddTemplatesButton();
    AddPrintDesignClose();
    TLayoutUtils::SetFormStyle_Left_Client(this);
}

bool TFormPrintGeneralLabel::Init_ByBillID(int ABillID, int ATemplateID, const QStringList& AValues)
{
    const TBill* bill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!bill)
        return false;
    setWindowTitle(QStringLiteral("岚杉打印 - %1").arg(bill->BillName));
    // The kind may be known and still be refused here; no frame has been made by then.
    if (ABillID != 5001)
        return false;
    frmBill = new TFrameBillForGeneralLabel(Parts.layoutClient);
    PlaceLabelFrame(frmBill);
    frmBill->SetBillID(ABillID);
    int templateID = ATemplateID;
    // BillNames() needs no new test, because the lookup above succeeded only with a list present.
    if (templateID == 0)
        templateID = BillNames()->GetLastTemplateIDOrFirst_ByBillID(ABillID);
    // The frame is already placed, so the window opens with working buttons but without values or
    // tree.
    if (templateID == 0)
        return true;
    frmBill->SetTemplateID(templateID);
    for (const QString& line : AValues) {
        // Only the first equals sign splits: "a=b=c" writes "b=c" into field "a", while "a=" and
        // "=b" are skipped.
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at < 0)
            continue;
        const QString name = line.left(at);
        const QString value = line.mid(at + 1);
        if (!name.isEmpty() && !value.isEmpty())
            frmBill->SetFieldValue(name, value);
    }
    frmBill->BillPanel1->Sheet().RepaintAllBlocks_Force();
    AddMenuTree();
    return true;
}

bool TFormPrintGeneralLabel_UI::Show_ByBillID(
    QWidget* AOwner, int ABillID, int ATemplateID, const QStringList& AValues)
{
    // Without a template the window opens empty (no download here).
    auto* form = new TFormPrintGeneralLabel(AOwner);
    const bool ok = form->Init_ByBillID(ABillID, ATemplateID, AValues);
    if (ok)
        form->exec();
    // Reached after a refusal too, so the form is freed on both paths.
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

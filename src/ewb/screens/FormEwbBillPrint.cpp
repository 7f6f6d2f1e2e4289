/*
 * Turns one label job into a printed sheet and reports how far it got. PrintLabel takes a new form
 * through Fill, the record writer, the printer setup and the silent print, and a failure in
 * filling, recording or printing ends the run with its own outcome. Install hands PrintLabel to
 * the label printer as its host, so it has to run before labels are printed that way.
 */
#include "ewb/screens/FormEwbBillPrint.h"

#include "bill/model/BillSheet.h"
#include "bill/printing/FrameBillForEwb.h"
#include "bill/screens/BillPanel.h"
#include "ewb/model/EwbActions.h"

#include <QVBoxLayout>

#include <memory>

TFormEwbBillPrint::TFormEwbBillPrint(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    setObjectName(QStringLiteral("FormEwbBillPrint"));
    setWindowTitle(QStringLiteral("打印电子面单"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frmEwbBill = new TFrameBillForEwb(this);
    layout->addWidget(frmEwbBill);
    frmEwbBill->SetBillID(1002);
    resize(900, 640);
    setVisible(false);
}

// Named values are addressed by their FieldName; the other kinds each have a setter of their own
// and ignore that name. There is no default branch, so a kind added to the enum needs a case here
// or its value is silently left out.
void TFormEwbBillPrint::WriteValue(TFrameBillWithAddress& F, const TEwbLabelValue& V)
{
    const QString& v = V.Value;
    switch (V.Field) {
    case TEwbLabelField::Named:
        F.SetFieldValueAndRepaint(V.FieldName, v);
        break;
    case TEwbLabelField::EwbNo:
        F.Set_EwbNo(v);
        break;
    case TEwbLabelField::MasterNo:
        F.Set_MasterNo(v);
        break;
    case TEwbLabelField::ServiceName:
        F.Set_ServiceName(v);
        break;
    case TEwbLabelField::PaymentName:
        F.Set_PaymentName(v);
        break;
    case TEwbLabelField::GoodsPackageNo:
        F.Set_GoodsPackageNo(v);
        break;
    case TEwbLabelField::GoodsWeight:
        F.Set_GoodsWeight(v);
        break;
    case TEwbLabelField::EwbOriginSiteName:
        F.Set_EwbOriginSiteName(v);
        break;
    case TEwbLabelField::EwbDestSiteName:
        F.Set_EwbDestSiteName(v);
        break;
    case TEwbLabelField::EwbDestSiteCode:
        F.Set_EwbDestSiteCode(v);
        break;
    case TEwbLabelField::EwbDestAreaCode:
        F.Set_EwbDestAreaCode(v);
        break;
    case TEwbLabelField::EwbFlightInfo:
        F.Set_EwbFlightInfo(v);
        break;
    case TEwbLabelField::EwbAllocateName:
        F.Set_EwbAllocateName(v);
        break;
    case TEwbLabelField::EwbAllocateCode:
        F.Set_EwbAllocateCode(v);
        break;
    case TEwbLabelField::EwbPrintMarker:
        F.Set_EwbPrintMarker(v);
        break;
    case TEwbLabelField::SenderCode:
        F.Set_SenderCode(v);
        break;
    case TEwbLabelField::Freight:
        F.Set_Freight(v);
        break;
    }
}

bool TFormEwbBillPrint::Fill(const TEwbLabelJob& AJob)
{
    TFrameBillForEwb& f = *frmEwbBill;
    f.SetBillID(1002);
    f.SetTemplateID(AJob.TemplateID);
    // The ID is read back because SetTemplateID itself gives no result that is looked at; a
    // mismatch stops the job before any value is written.
    if (f.TemplateID() != AJob.TemplateID || !f.CurrentTemplate())
        return false;
    TBillSheet& sheet = f.BillPanel1->Sheet();
    // The template remembers the courier values of its last label: none of
    // them may reach this one.
    for (const QString& name : TEwbLabelJob::CourierFieldNames())
        f.SetFieldValue(name, QString());
    if (!AJob.RestoreValuesText.isEmpty())
        sheet.SetBlocksValues(AJob.RestoreValuesText);
    if (AJob.WriteContent)
        f.SetEwbContentRecord(AJob.Content);
    // These go last, so a courier value wins over the restored blocks and the contents wherever
    // they fill the same field.
    for (const TEwbLabelValue& v : AJob.Values)
        WriteValue(f, v);
    sheet.RepaintAllBlocks_Force();
    return true;
}

TEwbLabelOutcome TFormEwbBillPrint::PrintLabel(
    const TEwbLabelJob& AJob, const TEwbLabelPrinter::TRecordWriter& AWriter)
{
    // The parent is the caller's top-level window, or none when the job names no caller. The
    // pointer destroys the form at each return below.
    auto form = std::make_unique<TFormEwbBillPrint>(AJob.Caller ? AJob.Caller->window() : nullptr);
    form->setWindowFlag(Qt::Window);
    form->setVisible(false);
    if (!form->Fill(AJob))
        return TEwbLabelOutcome::NoHost;
    TFrameBillForEwb& f = *form->frmEwbBill;
    // The writer is given the filled sheet, so it can run only after Fill. With a writer, an ID of
    // zero or less stops the label before printing; without one the ID is 0 and printing goes
    // ahead.
    f.EwbTrackID = AWriter ? AWriter(f.BillPanel1->Sheet()) : 0;
    if (AWriter && f.EwbTrackID <= 0)
        return TEwbLabelOutcome::NotRecorded;
    const int trackID = f.EwbTrackID;
    // The callback holds its own copy of the ID and so does not depend on the form. It must be in
    // place before the silent print starts.
    f.NoteHandOut = [trackID](bool AHandedOut) { return TEwbUtils::SetHandedOut(trackID, AHandedOut); };
    f.Sub_SetPrinterParams();
    // Printed: the job took the note out with the printed state.
    if (!f.PrintDocument_Silent())
        return TEwbLabelOutcome::NotPrinted;
    return TEwbLabelOutcome::Printed;
}

void TDirectCourierSetup::Install()
{
    TEwbDirectCouriers::RegisterActions();
    TEwbLabelPrinter::Install(&TFormEwbBillPrint::PrintLabel);
}

/*
 * Prints waybills for the rows of an address sheet, one at a time or as a batch. Init ties the
 * window to the grid's data set; RefreshExpress copies the current row into the boxes of the
 * waybill frame, and printing goes through that frame. FShownRecNo remembers which row was copied
 * last, so a row change made elsewhere is noticed before a single print. The frame's own texts and
 * parcel values are set aside at the start and put back by the destructor. The batch loop itself
 * is TEwbBatchRun, which reaches the rows through TDataSetRows.
 */
#include "ewb/screens/FormPrintEwbForP2.h"

#include "address/screens/FrameAddressRecord.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "bill/model/BillNames.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FrameExpressP2.h"
#include "bill/printing/model/ExpressBatch.h"
#include "bill/printing/model/ExpressBatchDone.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "ewb/screens/EwbOldRecordDialogs.h"
#include "ewb/screens/FrameEwb.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace formprintewbforp2 {

// The rows of the address table as the batch loop sees them.
class TDataSetRows final : public IEwbBatchRows {
public:
    // The data set is held by reference and must outlive this object. The skipped rows are copied,
    // so later changes to the caller's set have no effect here.
    TDataSetRows(TDataSet& ADataSet, const QSet<int>& ASkipped, const std::function<void()>& ARefresh)
        : D(ADataSet)
        , Skipped(ASkipped)
        , Refresh(ARefresh)
    {
    }
    bool Eof() const override { return D.Eof(); }
    // A sheet without the column counts as not printed.
    bool IsPrinted() const override
    {
        const TField* f = D.FindField(QStringLiteral("IsPrinted"));
        return f && f->AsBoolean();
    }
    // RecNo counts from 1 and the set from 0: record 5 is looked up as 4.
    bool IsSkipped() const override { return Skipped.contains(D.RecNo() - 1); }
    // The refresh follows each step so that the boxes and the position label show the row the loop
    // now stands on.
    void Next() override
    {
        D.Next();
        Refresh();
    }
    // Columns the sheet lacks are passed over. True means that the row was posted and the file
    // saved; when Post fails, the save is not tried.
    [[nodiscard]] bool WritePrinted(const QString& AExpressName, const QString& AExpressNo) override
    {
        D.Edit();
        if (TField* f = D.FindField(QStringLiteral("ExpressName")))
            f->SetAsString(AExpressName);
        if (TField* f = D.FindField(QStringLiteral("ExpressNo")))
            f->SetAsString(AExpressNo);
        if (TField* f = D.FindField(QStringLiteral("IsPrinted")))
            f->SetAsBoolean(true);
        // The table's file follows each row: a crash must not forget a paid number's row.
        return D.Post() && TExpressP2SheetState::SaveNow(D);
    }

private:
    TDataSet& D;
    QSet<int> Skipped; // 0-based rows of the view
    std::function<void()> Refresh;
};

// The frame's box of each shown data column (the grid's visible columns;
// before the grid built any, the visible fields), by field name.
QList<QPair<QString, QWidget*>> ShownColumnControls(
    const TBaseFrameExpressP2Grid* AGrid, TDataSet* ADataSet, TFrameEwb* AFrame)
{
    QList<QPair<QString, QWidget*>> r;
    // Without a grid or data set the list is empty, and callers then copy, save and restore
    // nothing.
    if (!AGrid || !AGrid->Grid || !ADataSet)
        return r;
    TFrameAddressRecord1* s = AFrame->frmSender;
    TFrameAddressRecord1* v = AFrame->frmReceiver;
    // The keys are in lower case because the lookup below lowers the column name first. A column
    // that feeds another box needs an entry here, or its values never reach the frame.
    const QMap<QString, QWidget*> controls {{QStringLiteral("sendername"), s->EditName},
        {QStringLiteral("senderdetailedaddress"), s->EditDetailedAddress},
        {QStringLiteral("sendercompanyname"), s->EditCompanyName},
        {QStringLiteral("senderphonemobileno"), s->EditPhoneMobileNo},
        {QStringLiteral("senderpostcode"), s->EditPostCode}, {QStringLiteral("receivername"), v->EditName},
        {QStringLiteral("receiverdetailedaddress"), v->EditDetailedAddress},
        {QStringLiteral("receivercompanyname"), v->EditCompanyName},
        {QStringLiteral("receiverphonemobileno"), v->EditPhoneMobileNo},
        {QStringLiteral("receiverpostcode"), v->EditPostCode},
        {QStringLiteral("goodscontent"), AFrame->cboGoodsName},
        {QStringLiteral("goodsqty"), AFrame->cboGoodsQty},
        {QStringLiteral("goodsweight"), AFrame->cboGoodsWeight},
        {QStringLiteral("remark1"), AFrame->cboRemark}, {QStringLiteral("codmoney"), AFrame->EditCodMoney}};
    QStringList shown;
    for (int i = 0; i < AGrid->Grid->ColumnCount(); ++i) {
        const TColumnEh* c = AGrid->Grid->Column(i);
        const TField* f = ADataSet->FindField(c->FieldName());
        // The column and its field must both be visible. A hidden column therefore leaves its box
        // with the frame's own text.
        if (c->Visible() && f && f->Visible())
            shown << c->FieldName();
    }
    if (AGrid->Grid->ColumnCount() == 0)
        for (int i = 0; i < ADataSet->FieldCount(); ++i)
            if (ADataSet->Fields(i)->Visible())
                shown << ADataSet->Fields(i)->FieldName();
    for (const QString& name : shown) {
        const TExpressP2Field* field = ExpressP2Fields().Find_ByFieldName(name);
        QWidget* control = controls.value(name.toLower());
        // Four things have to hold: the sheet knows the name, it is a data field, the data set has
        // it, and a box is mapped to it. RefreshExpress can use FieldByName without a check
        // because of the third.
        if (field && field->IsDataField && ADataSet->FindField(name) && control)
            r << qMakePair(name, control);
    }
    return r;
}

// Whether the rows' 件数 reaches the frame (else its own box is used).
bool IsCountShown(const TBaseFrameExpressP2Grid* AGrid, TDataSet* ADataSet, TFrameEwb* AFrame)
{
    // Compares the box, not the column name, so it follows whatever the mapping ties to
    // cboGoodsQty.
    for (const auto& shown : ShownColumnControls(AGrid, ADataSet, AFrame))
        if (shown.second == AFrame->cboGoodsQty)
            return true;
    return false;
}

// Handles line edits and combo boxes; another kind of widget, or null, gives an empty text.
QString TextOf(const QWidget* AControl)
{
    if (auto* e = qobject_cast<const QLineEdit*>(AControl))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(AControl))
        return c->currentText();
    return QString();
}

// The counterpart of TextOf for the same two kinds of widget. A combo box has to be editable,
// since setEditText does nothing otherwise.
void SetText(QWidget* AControl, const QString& AText)
{
    if (auto* e = qobject_cast<QLineEdit*>(AControl))
        e->setText(AText);
    else if (auto* c = qobject_cast<QComboBox*>(AControl))
        c->setEditText(AText);
}

// The pointer becomes null by itself when the window is destroyed, so no one has to reset it.
QPointer<TFormPrintEwbForP2>& Current()
{
    static QPointer<TFormPrintEwbForP2> current;
    return current;
}

} // namespace formprintewbforp2

namespace fpe = formprintewbforp2;

TFormPrintEwbForP2::TFormPrintEwbForP2(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("FormPrintEwbForP2"));
    setWindowTitle(QStringLiteral("批量打印电子面单"));
    resize(1200, 720);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Makes a named button, appends it to the bar and connects its click. The order of the calls
    // is the order on screen, which is why the position label is added between the two pairs of
    // arrows.
    const auto button
        = [this, bar](const QString& AName, const QString& ACaption, std::function<void()> AClick) {
              auto* b = new QPushButton(ACaption);
              b->setObjectName(AName);
              bar->addWidget(b);
              connect(b, &QPushButton::clicked, this, [AClick] { AClick(); });
              return b;
          };
    btnPrintCurrent = button(QStringLiteral("btnPrintCurrent"), QStringLiteral("打印当前电子面单"),
        [this] { Sub_PrintCurrent(); });
    btnPrintBatch = button(QStringLiteral("btnPrintBatch"), QStringLiteral("按顺序批量打印电子面单"),
        [this] { Sub_PrintEwb_Batch(); });
    // Created with an empty handler and connected afterwards, because the popup needs the button
    // itself, which does not exist until the helper returns. The toolbox button below is done the
    // same way.
    QPushButton* btnTemplates
        = button(QStringLiteral("btnBestTemplates"), QStringLiteral("常用电子面单模板"), [] {});
    connect(btnTemplates, &QPushButton::clicked, this,
        [this, btnTemplates] { frmEwb->Sub_PopupMenu_BestTemplates(btnTemplates); });
    button(QStringLiteral("btnSelectSender"), QStringLiteral("选择发件人"),
        [this] { frmEwb->Sub_SelectSender(); });
    QPushButton* btnTools = button(QStringLiteral("btnToolsBox"), QStringLiteral("工具箱"), [] {});
    connect(btnTools, &QPushButton::clicked, this,
        [this, btnTools] { frmEwb->Sub_PopupMenu_ToolsBox(btnTools); });
    btnPrintNext = button(
        QStringLiteral("btnPrintNext"), QStringLiteral("打印下一个电子面单"), [this] { Sub_PrintNext(); });
    btnFirst = button(QStringLiteral("btnFirst"), QStringLiteral("|<"), [this] { Move(&TDataSet::First); });
    btnPrior = button(QStringLiteral("btnPrior"), QStringLiteral("<"), [this] { Move(&TDataSet::Prior); });
    lblPosition = new QLabel;
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    bar->addWidget(lblPosition);
    btnNext = button(QStringLiteral("btnNext"), QStringLiteral(">"), [this] { Move(&TDataSet::Next); });
    btnLast = button(QStringLiteral("btnLast"), QStringLiteral(">|"), [this] { Move(&TDataSet::Last); });
    bar->addStretch();
    button(QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this] { reject(); });
    layout->addLayout(bar);
    frmEwb = TFrameEwbFactory::CreateFrame(this, QStringLiteral("TFrameEwbBill"));
    layout->addWidget(frmEwb, 1);
    frmEwb->SetUp_ForHostForm();
    // A weight, count, remark or payment the tab typed for its own parcel
    // would go on every row: a row sends and prints its sheet's values only.
    FTabValues = frmEwb->ContentRecord();
    TEwbContentRecord rows = FTabValues;
    rows.ClearParcelValues();
    frmEwb->SetParcelValues(rows);
    // The sender is a setting every later label prints; the first keys go to
    // the receiver, which comes from the rows.
    TKeyboardHelper::SetOpeningField(frmEwb->frmReceiver->EditName);
    // A child of the window outside the layout, so it can lie over the frame. The batch positions
    // and shows it.
    pnlPrinting = new QLabel(QStringLiteral("正在打印 ..."), this);
    pnlPrinting->setObjectName(QStringLiteral("pnlPrinting"));
    pnlPrinting->setAlignment(Qt::AlignCenter);
    pnlPrinting->setFrameShape(QFrame::Panel);
    pnlPrinting->setAutoFillBackground(true);
    pnlPrinting->resize(360, 60);
    pnlPrinting->hide();
}

// Runs while the frame still exists, since Qt deletes child widgets only after this body. The
// texts and parcel values go back first and SaveLastValue_Terminate comes last, so that what it
// finds in the frame is the tab's own input and not the last row's.
TFormPrintEwbForP2::~TFormPrintEwbForP2()
{
    // A row's goods or sender would come back on the next waybill.
    for (const auto& [control, value] : FOwnValues)
        fpe::SetText(control, value);
    frmEwb->SetParcelValues(FTabValues);
    frmEwb->SaveLastValue_Terminate();
}

void TFormPrintEwbForP2::Init(TBaseFrameExpressP2Grid* AFrameGrid, TBaseFrameExpressP2TreeView* AFrameTree)
{
    FGrid = AFrameGrid;
    FTree = AFrameTree;
    FDataSet = AFrameGrid ? AFrameGrid->FDataSet : nullptr;
    // Restoring comes before saving: on a second Init the boxes hold a row's text, which would
    // otherwise be kept as the frame's own. Saving in turn has to precede RefreshExpress, which
    // overwrites the boxes.
    for (const auto& [control, value] : std::as_const(FOwnValues))
        fpe::SetText(control, value);
    FOwnValues.clear();
    for (QWidget* control : RowControls())
        FOwnValues << qMakePair(control, fpe::TextOf(control));
    RefreshExpress();
    RefreshNavBar();
}

// The boxes that a row overwrites, which are just the ones Init has to save.
QList<QWidget*> TFormPrintEwbForP2::RowControls() const
{
    QList<QWidget*> r;
    for (const auto& [name, control] : fpe::ShownColumnControls(FGrid, FDataSet, frmEwb))
        r << control;
    return r;
}

void TFormPrintEwbForP2::RefreshExpress()
{
    // With no rows the boxes and FShownRecNo stay as they were.
    if (!FDataSet || !FGrid || !FGrid->Grid || FDataSet->IsEmpty())
        return;
    for (const auto& [name, control] : fpe::ShownColumnControls(FGrid, FDataSet, frmEwb))
        fpe::SetText(control, FDataSet->FieldByName(name).AsString());
    FShownRecNo = FDataSet->RecNo();
}
void TFormPrintEwbForP2::RefreshNavBar()
{
    // On record 1 of 3 the two backward buttons are off and the two forward ones on. Without a
    // data set both numbers are 0 and all four are off.
    const int no = FDataSet ? FDataSet->RecNo() : 0;
    const int count = FDataSet ? FDataSet->RecordCount() : 0;
    setWindowTitle(QStringLiteral("批量打印电子面单 [%1/%2]").arg(no).arg(count));
    lblPosition->setText(QStringLiteral("第%1/%2个地址").arg(no).arg(count));
    btnFirst->setEnabled(no > 1);
    btnPrior->setEnabled(no > 1);
    btnNext->setEnabled(no < count);
    btnLast->setEnabled(no < count);
}

// Takes the step as a member pointer, so the four arrow buttons share one path. Its result is not
// used; the refreshes show where the data set ended up.
void TFormPrintEwbForP2::Move(bool (TDataSet::*AStep)())
{
    if (!FDataSet)
        return;
    (FDataSet->*AStep)();
    RefreshExpress();
    RefreshNavBar();
}

// Returns false when the user declines or only has the row marked; otherwise it returns the result
// of the frame's print. An empty or missing sheet skips the questions and prints what the frame
// holds.
bool TFormPrintEwbForP2::Sub_PrintCurrent()
{
    if (FDataSet && !FDataSet->IsEmpty()) {
        // The page is the row the window names, whatever moved the row.
        if (FShownRecNo != FDataSet->RecNo()) {
            RefreshExpress();
            RefreshNavBar();
        }
        // A row with its number is a parcel already paid for: asked before a second.
        const TField* printed = FDataSet->FindField(QStringLiteral("IsPrinted"));
        const TField* no = FDataSet->FindField(QStringLiteral("ExpressNo"));
        if (printed && printed->AsBoolean()) {
            // No is the default button here, so pressing Enter without reading does not print the
            // row again.
            if (TProcedure::MsgBox(this, TEwbBatchRun::PrintedRowQuestion(no ? no->AsString() : QString()),
                    QStringLiteral("重复打印"), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
                != MsgFlags::ResultYes)
                return false;
        } else {
            // Its receiver printed today (the row not marked): asked as the batch asks.
            const int row = FDataSet->RecNo() - 1;
            const QList<TExpressBatchDone> done = TExpressBatchDoneCheck::Find(frmEwb->TemplateID(),
                {qMakePair(row, frmEwb->frmReceiver->AddressRecord())}, TExpressBatchDoneCheck::Today());
            // A single row was passed in, so the first entry is the one that matters.
            if (!done.isEmpty() && done.first().Printed) {
                const int answer = TProcedure::MsgBox(this, TExpressBatchDoneCheck::QuestionText(done),
                    QStringLiteral("重复打印"), MsgFlags::IconWarning | MsgFlags::YesNoCancel);
                // Yes marks the row as printed and stops, No goes on to print it, and Cancel stops
                // without marking. The test for No below therefore catches both ways of stopping.
                if (answer == MsgFlags::ResultYes) {
                    TExpressP2SheetState::MarkPrinted(*FDataSet, done, frmEwb->CurrentCompanyName());
                    RefreshNavBar();
                }
                if (answer != MsgFlags::ResultNo)
                    return false;
            }
        }
    }
    return frmEwb->Sub_PrintEwb(FDataSet, false, mmMasterMaster);
}

bool TFormPrintEwbForP2::Sub_PrintNext()
{
    if (!FDataSet)
        return false;
    const auto printed = [this] {
        const TField* f = FDataSet->FindField(QStringLiteral("IsPrinted"));
        return f && f->AsBoolean();
    };
    // Starts at the current row, so an unprinted one is printed without moving. With rows 1 and 2
    // of 3 printed it stops on 3. The RecNo test keeps it from stepping past the last row, so the
    // check after the loop still reads a real record.
    while (!FDataSet->Eof() && printed() && FDataSet->RecNo() < FDataSet->RecordCount())
        FDataSet->Next();
    RefreshExpress();
    RefreshNavBar();
    // Lets the window draw the new row before printing holds up the event loop.
    QCoreApplication::processEvents();
    if (printed()) {
        TProcedure::MsgBox(this, QStringLiteral("已经是最后一条记录了！"), QString(), 16);
        return false;
    }
    return Sub_PrintCurrent();
}

// Each question, dialog and check before the loop can end the batch with false. Once the loop has
// run the result is true, even if nothing was printed or the loop stopped early.
bool TFormPrintEwbForP2::Sub_PrintEwb_Batch()
{
    if (!FDataSet)
        return false;
    // The bill may be missing. The batch then goes on without skipping printed rows and with a
    // count of 0 for Batch_PrintCountOnce.
    TBill* bill = BillNames() ? BillNames()->Find_EwbBill_1002() : nullptr;
    if (bill)
        if (const TOptions* options = Options()) {
            bill->LastPrinterName = options->EwbPrinters.GetPrinterName_ByTemplateID(frmEwb->TemplateID());
            bill->SaveToIni();
        }
    if (!frmEwb->CheckForBatch())
        return false;
    const bool skipPrinted = bill && bill->Batch_IngorePrinted;
    // The row is passed counting from 0, so a batch begun on record 5 hands over 4.
    const QList<QPair<int, TAddressRecord>> toPrint
        = TExpressP2SheetState::RowsToPrint(*FDataSet, FDataSet->RecNo() - 1, skipPrinted);
    // Once for the whole batch: each row then reuses a number left for its
    // receiver, and one recorded as printed there is asked about before a
    // second is bought.
    QList<TAddressRecord> receivers;
    receivers.reserve(toPrint.size());
    for (const auto& row : toPrint)
        receivers << row.second;
    if (!TDlgPendingEwb_UI::Show(this, frmEwb->TemplateID(), receivers))
        return false;
    // Receivers printed today (a batch cut off before its rows were marked).
    const QList<TExpressBatchDone> done
        = TExpressBatchDoneCheck::Find(frmEwb->TemplateID(), toPrint, TExpressBatchDoneCheck::Today());
    // 是 skips the rows found printed: the skip box cannot print them again.
    QSet<int> skipped;
    if (!done.isEmpty()) {
        const int answer = TProcedure::MsgBox(this, TExpressBatchDoneCheck::QuestionText(done),
            QStringLiteral("重复打印"), MsgFlags::IconWarning | MsgFlags::YesNoCancel);
        if (answer == MsgFlags::ResultYes) {
            TExpressP2SheetState::MarkPrinted(*FDataSet, done, frmEwb->CurrentCompanyName());
            // Only entries found printed are skipped; the others in the list stay in the batch.
            // After a No the set remains empty, and the rows found are not held back.
            for (const TExpressBatchDone& d : done)
                if (d.Printed)
                    skipped << d.Row;
            RefreshExpress();
            RefreshNavBar();
        } else if (answer != MsgFlags::ResultNo) {
            return false;
        }
    }
    if (!TDlgSelectBatchPrinter_UI::Show_ByTemplateID(this, frmEwb->TemplateID()))
        return false;
    // The rows that will print, as the skip box now says: a count that is
    // none stops the batch before any number is bought.
    QList<int> printing;
    // The rows are worked out again because the printer dialog may have changed the skip flag
    // since toPrint was made. Those just found printed are taken out by hand.
    for (const auto& row : TExpressP2SheetState::RowsToPrint(
             *FDataSet, FDataSet->RecNo() - 1, bill && bill->Batch_IngorePrinted))
        if (!skipped.contains(row.first))
            printing << row.first;
    // The sheet's counts matter only when their column feeds the frame. Otherwise the frame's own
    // box is used for each row, and the sheet's column is not checked.
    if (fpe::IsCountShown(FGrid, FDataSet, frmEwb))
        if (const QStringList faults = TExpressP2SheetState::CountFaults(*FDataSet, printing);
            !faults.isEmpty()) {
            TProcedure::MsgBox(this, TExpressP2SheetState::CountFaultsText(faults),
                QStringLiteral("件数不正确"), MsgFlags::IconStop);
            return false;
        }
    // Centred across and two fifths down the free height: at 1200 by 720 the 360 by 60 panel lands
    // at 420, 264.
    pnlPrinting->move((width() - pnlPrinting->width()) / 2, int((height() - pnlPrinting->height()) * 0.4));
    pnlPrinting->show();
    pnlPrinting->raise();
    fpe::TDataSetRows rows(*FDataSet, skipped, [this] {
        RefreshExpress();
        RefreshNavBar();
    });
    const TEwbBatchResult result = TEwbBatchRun::Run(
        rows, bill && bill->Batch_IngorePrinted, bill ? bill->Batch_PrintCountOnce : 0,
        frmEwb->CurrentCompanyName(),
        [this](TEwbMasterAction_OutputRecord& AOutput) {
            // The row has to be in the boxes before the frame is asked for a number, because the
            // frame knows the parcel only through them. Processing events then lets the boxes and
            // the panel repaint while the loop is running.
            RefreshExpress();
            RefreshNavBar();
            QCoreApplication::processEvents();
            return frmEwb->Sub_GetMasterEwb_ThenPrint({1, mmMasterMaster, 1}, AOutput);
        },
        [this](int AFrom, int ATo) { return TDlgPrintExpressPause_UI::Show(this, AFrom, ATo); },
        [this](const QString& AText) {
            // The panel shows only the texts that begin with this prefix, while the log receives
            // each text the loop reports.
            if (AText.startsWith(QStringLiteral("正在打印")))
                pnlPrinting->setText(AText);
            TBasicTextFileLogUtils::WriteToFile_Auto(AText, 0);
        });
    pnlPrinting->hide();
    QString told = QStringLiteral("已经将 %1 个打印任务下发给打印机！").arg(result.Printed);
    if (result.CheckedPrinted > 0)
        told += QStringLiteral("\n另有 %1 个可能已打印的单号已核对为已打印，没有再打印。")
                    .arg(result.CheckedPrinted);
    // The parcel has its number but the sheet does not, so the user is told to note it down. The
    // result is still true, since labels were printed.
    if (!result.UnwrittenEwbNo.isEmpty()) {
        told += QStringLiteral("\n\n单号%1已经打印，但没有写入表格，批量打印已停止。请记下这个单号，"
                               "不要再为这一行打印。")
                    .arg(result.UnwrittenEwbNo);
        TProcedure::MsgBox(this, told, QString(), MsgFlags::IconStop);
        return true;
    }
    TProcedure::MsgBox(this, told, QString(), 64);
    return true;
}

// Runs the window modally and deletes it when exec returns. Rejecting a leftover window only ends
// its dialog loop; its own Show call frees it later. The new window is registered before Init, so
// it can already be found while the rows load.
void TFormPrintEwbForP2_UI::Show(
    QWidget* AOwner, TBaseFrameExpressP2Grid* AFrameGrid, TBaseFrameExpressP2TreeView* AFrameTree)
{
    if (fpe::Current()) {
        // A window left over is closed first; it frees itself when its showing ends.
        TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("TFormPrintEwbForP2已经存在，先释放"), 0);
        fpe::Current()->reject();
    }
    auto form = std::make_unique<TFormPrintEwbForP2>(AOwner);
    fpe::Current() = form.get();
    form->Init(AFrameGrid, AFrameTree);
    form->exec();
}

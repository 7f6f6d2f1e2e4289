/*
 * Prints express waybills in batches from two kinds of address lists: a fixed five-column import
 * held as plain rows, and a free-format import held in a data set. Each list opens a modal batch
 * window. Both windows share a base that does the paging, the checks before a run and the print
 * loop, and that reaches the rows through methods the derived windows supply. Data goes from the
 * import dialog into the list, and from the current row into the waybill frame, which prints it.
 * Pause size and skipping of printed rows are kept in a bill object, not returned by the printer
 * dialog. A final step registers the screens so that they can be created by class name.
 */
#include "bill/printing/FormExpressBatch.h"

#include "address/ExpressAddressImport.h"
#include "address/screens/DlgExpressAddress.h"
#include "address/screens/DlgPasteAddress.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/ExpressImportHooks.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameExpressP2.h"
#include "bill/printing/model/BillPartyFields.h"
#include "bill/printing/model/ExpressBatchDone.h"
#include "bill/screens/BillPanel.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "ui/DmBusinessModules.h"
#include "ui/HomeWebForms.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"
#include "utils/system/xEnglishEncrypt.h"
#include "utils/system/xWin.h"
#include "utils/text/TypedNumber.h"
#include "utils/text/xExpressNo.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/TypedEdit.h"
#include "utils/widgets/xPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace formexpressbatch_detail {

constexpr int ExpressBillID = 1001;
constexpr int DefaultTemplateID = 4;
// The index in this array is also the index of the radio button in TDlgSelectBatchPrinter.
// OneCount and SetOneCount translate between the two by position.
const int OneCounts[] = {1, 5, 10, 50, 100, 500, 9999};

// Left-docked controls keep the order they were added in: each starts
// beyond the last one.
void DockLeft(QWidget* AControl, int AWidth)
{
    QWidget* parent = AControl->parentWidget();
    // A property not yet set reads as 0, so the first control starts at x 0. If that control is
    // 110 wide, the next one starts at 0 + 110 + 4 = 114. The running value is kept on the parent,
    // so each toolbar counts for itself.
    const int x = parent->property("ppNextLeft").toInt();
    AControl->setGeometry(x, 4, AWidth, 33);
    parent->setProperty("ppNextLeft", x + AWidth + 4);
    TControlHelper::SetAlignWithMargins(AControl, true);
    TControlHelper::SetAlign(AControl, alLeft);
}

QToolButton* ToolButton(QWidget* AParent, const QString& AName, const QString& AText)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(AText);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // The width is measured from the caption at this moment, so the text has to be set before the
    // button is docked. The 24 extra pixels leave room around the text.
    DockLeft(b, b->fontMetrics().horizontalAdvance(AText) + 24);
    return b;
}

// Null when there is no list of bill kinds, so callers test the result before they use it.
TBill* ExpressBill()
{
    return BillNames() ? BillNames()->Find_ByBillID(ExpressBillID) : nullptr;
}

// The last template of the express kind; else template 4, or the kind's
// first template where 4 is not installed.
int StartTemplateID()
{
    TBill* bill = ExpressBill();
    if (!bill)
        return DefaultTemplateID;
    // A value of 0 or less counts as no template chosen yet and leads on to the fallback below.
    if (bill->LastTemplateID > 0)
        return bill->LastTemplateID;
    const TBillTemplateList* templates = BillTemplateList();
    return templates && templates->IsExistTemplateID(DefaultTemplateID) ? DefaultTemplateID
                                                                        : bill->LastTemplateID_OrFirst();
}

void SaveBillOptions(TBill* ABill) // unchecked: a bill's last print choices, chosen again
{
    if (ABill)
        ABill->SaveToIni();
}

// The open-file dialog of the batch imports, at the last file; "" when cancelled.
QString ChooseSheetFile(TBill* ABill, const QString& ATitle)
{
    // ABill is used without a test here, so callers have to return beforehand when there is no
    // bill.
    const QString path = TxWin::ShowDialog_OpenFile(ABill->Batch_LastImportExcelFilePath, ATitle,
        QStringLiteral("Excel文件(*.xls,*.xlsx)"), QStringLiteral("*.xls;*.xlsx;*.csv"), true);
    if (!path.isEmpty()) {
        // Stored before the file is read, so a file that then fails to import is still the one the
        // dialog starts from next time. A cancelled dialog leaves the remembered path as it was.
        ABill->Batch_LastImportExcelFilePath = path;
        SaveBillOptions(ABill);
    }
    return path;
}

// Supplies the courier name that is written to a free-format row when it is marked as printed.
// Without a company list the name is empty and the row is still marked.
QString CompanyNameOfTemplate(int ATemplateID)
{
    const TBillCompanyList* companies = BillCompanyList();
    return companies ? companies->GetCompanyName_ByTemplateID(ATemplateID) : QString();
}

// The last four digits are dropped and the rest is compared with three ranges, both ends included.
// 81001234 gives 8100 and matches; 82000000 gives 8200, which lies between the ranges, and does
// not.
bool IsCainiaoTemplateID(int ATemplateID)
{
    const int head = ATemplateID / 10000;
    return (head >= 8100 && head <= 8199) || (head >= 8800 && head <= 8899) || (head >= 9100 && head <= 9199);
}

} // namespace formexpressbatch_detail

namespace feb = formexpressbatch_detail;

// ---------------------------------------------------------------- TDlgSelectBatchPrinter

TDlgSelectBatchPrinter::TDlgSelectBatchPrinter(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgSelectBatchPrinter"));
    setWindowTitle(QStringLiteral("批量打印"));
    resize(470, 400);
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(new QLabel(QStringLiteral("打印机名称："), body));
    cboPrinter = new QComboBox(body);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setMaxVisibleItems(20);
    layout->addWidget(cboPrinter);
    auto* group = new QGroupBox(QStringLiteral("分批次打印："), body);
    auto* gl = new QVBoxLayout(group);
    // Adds one button per entry, in the array's order. The list rdoOneCount must keep that order,
    // because a button's value is found by its index alone.
    for (int n : feb::OneCounts) {
        auto* r = new QRadioButton(QStringLiteral("打印%1份之后暂停，校对确认之后继续打印").arg(n), group);
        gl->addWidget(r);
        rdoOneCount << r;
    }
    layout->addWidget(group);
    chkIngorePrinted = new QCheckBox(QStringLiteral("自动跳过“已打印”的记录，避免重复打印"), body);
    chkIngorePrinted->setObjectName(QStringLiteral("chkIngorePrinted"));
    // Only a starting value: Init_ replaces it with the choice stored in the bill.
    chkIngorePrinted->setChecked(true);
    layout->addWidget(chkIngorePrinted);
}

// Finds the bill that holds the print choices of FTemplateID, which therefore has to be set first.
// Templates in the special number ranges go straight to one bill; the others are looked up in the
// template list, where 0 means not found. Init_ and CheckAndSave both ask here, so the choices are
// read from and written to the same bill.
TBill* TDlgSelectBatchPrinter::BillOfTemplate() const
{
    if (!BillNames())
        return nullptr;
    if (feb::IsCainiaoTemplateID(FTemplateID))
        return BillNames()->Find_EwbBill_1002();
    const int billID = BillTemplateList() ? BillTemplateList()->GetBillID_ByTemplateID(FTemplateID) : 0;
    return billID > 0 ? BillNames()->Find_ByBillID(billID) : nullptr;
}

// Returns false when the template leads to no bill. The dialog is then not shown, since there
// would be nowhere to read the choices from or store them.
bool TDlgSelectBatchPrinter::Init_(int ATemplateID)
{
    FTemplateID = ATemplateID;
    TBill* bill = BillOfTemplate();
    if (!bill)
        return false;
    // For this kind of bill a printer remembered for the single template goes before the bill's
    // last printer. It is copied into the bill here so that the selection further down picks it
    // up.
    if (bill->IsEwb1002() && Options()) {
        const QString printer = Options()->EwbPrinters.GetPrinterName_ByTemplateID(ATemplateID);
        if (!printer.isEmpty()) {
            bill->LastPrinterName = printer;
            feb::SaveBillOptions(bill);
        }
    }
    TxPrinter::FillCbo(cboPrinter);
    if (cboPrinter->count() > 0)
        cboPrinter->setCurrentIndex(0);
    // The order makes a chain of fallbacks: first entry, then the current printer, then the bill's
    // last printer. SetPrinterName ignores a name that is not in the list, so a last printer that
    // has since been removed leaves the current one selected.
    SetPrinterName(TxPrinter::GetCurrentPrintName());
    SetPrinterName(bill->LastPrinterName);
    SetOneCount(bill->Batch_PrintCountOnce);
    chkIngorePrinted->setChecked(bill->Batch_IngorePrinted);
    return true;
}

QString TDlgSelectBatchPrinter::PrinterName() const
{
    return cboPrinter->currentText();
}

// Looks for the whole name, upper and lower case counting. An empty or unknown name leaves the
// selection unchanged, and Init_ relies on that.
void TDlgSelectBatchPrinter::SetPrinterName(const QString& AName)
{
    const int i = cboPrinter->findText(AName);
    if (i >= 0)
        cboPrinter->setCurrentIndex(i);
}

// Gives 0 when no button is checked. After Init_ one is checked, because SetOneCount falls back to
// a default entry.
int TDlgSelectBatchPrinter::OneCount() const
{
    for (int i = 0; i < rdoOneCount.size(); ++i)
        if (rdoOneCount[i]->isChecked())
            return feb::OneCounts[i];
    return 0;
}

void TDlgSelectBatchPrinter::SetOneCount(int AValue)
{
    // The default is index 1, which is 5 copies. A stored 10 is found at index 2 and checks that
    // button; a stored 7 matches nothing and ends as 5.
    int chosen = 1;
    for (int i = 0; i < rdoOneCount.size(); ++i)
        if (feb::OneCounts[i] == AValue)
            chosen = i;
    rdoOneCount[chosen]->setChecked(true);
}

bool TDlgSelectBatchPrinter::CheckAndSave()
{
    TBill* bill = BillOfTemplate();
    if (!bill)
        return false;
    // This kind also keeps the printer under its template number, the place where Init_ looks
    // first the next time. The bill's own last printer is updated below in either case.
    if (bill->IsEwb1002() && Options()) {
        Options()->EwbPrinters.AddPrinterName(FTemplateID, PrinterName());
        Options()->SaveToIniOrReport();
    }
    bill->LastPrinterName = PrinterName();
    bill->Batch_PrintCountOnce = OneCount();
    bill->Batch_IngorePrinted = chkIngorePrinted->isChecked();
    feb::SaveBillOptions(bill);
    return true;
}

// False stands both for a template without a bill and for a cancelled dialog. The caller stops the
// batch in either case.
bool TDlgSelectBatchPrinter_UI::Show_ByTemplateID(QWidget* AOwner, int ATemplateID)
{
    TDlgSelectBatchPrinter dlg(AOwner);
    if (!dlg.Init_(ATemplateID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

// Asks between two portions of a run whether to go on. PrintRows passes the answer back to the
// running batch, and false is the user's wish to stop.
bool TDlgPrintExpressPause_UI::Show(QWidget* AOwner, int AStart, int AEnd)
{
    TBaseDlgOKCancel dlg(AOwner);
    dlg.setObjectName(QStringLiteral("DlgPrintExpressPause"));
    dlg.setWindowTitle(QStringLiteral("暂停打印"));
    dlg.resize(460, 180);
    auto* label = new QLabel(TExpressBatchPrint::PauseText(AStart, AEnd), &dlg);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    TControlHelper::SetAlign(label, alClient);
    dlg.btnOK->setText(QStringLiteral("继续打印"));
    dlg.btnCancel->setText(QStringLiteral("取消，停止打印"));
    return dlg.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------- TBaseFormPrintExpressBatch

TBaseFormPrintExpressBatch::TBaseFormPrintExpressBatch(QWidget* AOwner, int AWidth)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    // No row is shown from this constructor, because the row methods belong to the derived
    // windows, which do not exist yet at this point. Each of them moves to its starting row and
    // refreshes the navigation bar itself, one in its constructor and the other in Init.
    setWindowTitle(QStringLiteral("批量打印"));
    resize(AWidth, 680);
    frmExpress = new TFrameBillForExpress(this);
    frmExpress->setObjectName(QStringLiteral("frmExpress"));
    TControlHelper::SetAlign(frmExpress, alClient);
    frmExpress->SetBillID(feb::ExpressBillID);
    frmExpress->SetTemplateID(feb::StartTemplateID());

    TFrameBillForExpress* f = frmExpress;
    // The button is looked up by name when it is clicked, since the lambda is created before
    // AddToolButton has returned the button. The object name must therefore match the one given
    // here.
    AddToolButton(QStringLiteral("btnBestTemplates"), QStringLiteral("常用快递模板"), [f, this] {
        f->Sub_PopupMenu_BestTemplates(findChild<QToolButton*>(QStringLiteral("btnBestTemplates")));
    });
    btnPrint = AddToolButton(
        QStringLiteral("btnPrint"), QStringLiteral("打印当前快递单"), [this] { btnPrintClick(); });
    btnFirst = AddToolButton(QStringLiteral("btnFirst"), QStringLiteral("|<"), [this] { Navigate(0); });
    btnPrior = AddToolButton(
        QStringLiteral("btnPrior"), QStringLiteral("<"), [this] { Navigate(CurrentRow() - 1); });
    lblPosition = new QLabel(pnlToolbar);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    lblPosition->setAlignment(Qt::AlignCenter);
    // Docked between the creation of the "<" and ">" buttons, because the place on the toolbar
    // follows the order of creation.
    feb::DockLeft(lblPosition, 110);
    btnNext = AddToolButton(
        QStringLiteral("btnNext"), QStringLiteral(">"), [this] { Navigate(CurrentRow() + 1); });
    btnLast = AddToolButton(
        QStringLiteral("btnLast"), QStringLiteral(">|"), [this] { Navigate(RowCount() - 1); });
    AddToolButton(
        QStringLiteral("btnInputAddress"), QStringLiteral("修改面单"), [f] { f->Sub_InputAddress(); });
    AddToolButton(QStringLiteral("btnDesign"), QStringLiteral("模板设计"),
        [f, this] { f->Sub_PopupMenu_Design(findChild<QToolButton*>(QStringLiteral("btnDesign"))); });
    AddToolButton(
        QStringLiteral("btnSelectSender"), QStringLiteral("选择发件人"), [f] { f->Sub_SelectSender(); });
    btnPrintMore = AddToolButton(
        QStringLiteral("btnPrintMore"), QStringLiteral("批量打印快递单"), [this] { btnPrintMoreClick(); });

    // A label with no alignment of its own, so that it can lie over the waybill. ShowPrintingPanel
    // positions it each time it is shown, as the window can be resized in between.
    pnlPrinting = new QLabel(QStringLiteral("正在打印 ..."), this);
    pnlPrinting->setObjectName(QStringLiteral("pnlPrinting"));
    pnlPrinting->setAlignment(Qt::AlignCenter);
    pnlPrinting->setFrameShape(QFrame::Box);
    pnlPrinting->setStyleSheet(QStringLiteral("background:#fff8dc; font-size:16px;"));
    pnlPrinting->resize(320, 70);
    pnlPrinting->hide();
}

TBaseFormPrintExpressBatch::~TBaseFormPrintExpressBatch()
{
    // The active block is released before the layout and the field values are stored. Navigate
    // keeps the same order before it fills in another row.
    frmExpress->SetActiveBlock(nullptr);
    (void)frmExpress->SaveBlocksConfig(); // told inside
    frmExpress->SaveLastFieldValues();
}

QToolButton* TBaseFormPrintExpressBatch::AddToolButton(
    const QString& AName, const QString& ACaption, std::function<void()> AClick)
{
    QToolButton* b = feb::ToolButton(pnlToolbar, AName, ACaption);
    // The window is the context of the connection, so the connection ends together with the window
    // whose pointers the click action holds.
    connect(b, &QToolButton::clicked, this, [AClick] { AClick(); });
    return b;
}

// Rows count from 0 and the display from 1. On row 0 of 3 the text shows 1/3 and the two backward
// buttons are off. With no rows the current row is -1 and the count 0, which shows 0/0 and turns
// off all four buttons.
void TBaseFormPrintExpressBatch::RefreshNavBar()
{
    const int row = CurrentRow(), count = RowCount();
    lblPosition->setText(QStringLiteral("第%1/%2个地址").arg(row + 1).arg(count));
    setWindowTitle(QStringLiteral("批量打印快递单 [%1/%2]").arg(row + 1).arg(count));
    btnFirst->setEnabled(row > 0);
    btnPrior->setEnabled(row > 0);
    btnNext->setEnabled(row < count - 1);
    btnLast->setEnabled(row < count - 1);
}

// A row out of range is ignored, so callers may pass the current row plus or minus one without
// checking the ends. The active block is released before GoToRow changes the fields, and the bar
// is refreshed afterwards because it reads the new current row.
void TBaseFormPrintExpressBatch::Navigate(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        return;
    frmExpress->SetActiveBlock(nullptr);
    GoToRow(ARow);
    RefreshNavBar();
}

void TBaseFormPrintExpressBatch::btnPrintClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    // A row already printed needs a Yes, and No is the default button, so pressing Enter by habit
    // does not print a second waybill.
    if (IsRowPrinted(row)
        && TProcedure::MsgBox(this, QStringLiteral("本快递单已经打印过，您是想重新打印一份吗？"),
               QStringLiteral("重复打印"), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
            != MsgFlags::ResultYes)
        return;
    // A wrong piece count stops this print before anything goes to the printer, and the row stays
    // unmarked.
    if (const QStringList faults = CountFaults({row}); !faults.isEmpty()) {
        TProcedure::MsgBox(this, TExpressP2SheetState::CountFaultsText(faults), QStringLiteral("件数不正确"),
            MsgFlags::IconStop);
        return;
    }
    // The row is marked only when the frame reports that it printed. After a cancelled or failed
    // print it still counts as open.
    if (frmExpress->PrintDocument_Manual())
        MarkRowPrinted(row);
}

void TBaseFormPrintExpressBatch::btnPrintMoreClick()
{
    // The steps run from cheap to costly: is there anything to print, was it printed earlier
    // today, which printer, are the piece counts right, is every page readable, and then the run.
    // Each step can end the batch before the first page. The checks cover the current row and
    // those after it; rows above it are left out.
    TBill* bill = BillNames() ? BillNames()->Find_ByBillID(frmExpress->BillID()) : nullptr;
    if (!bill || CurrentRow() < 0)
        return;
    // Every row left already printed and skipped: no printer to choose.
    const auto nothingToPrint = [this, bill] {
        if (TExpressBatchPrint::CountToPrint(CurrentRow(), bill->Batch_IngorePrinted, RowSteps()) > 0)
            return false;
        TProcedure::MsgBox(this, TExpressBatchPrint::NothingToPrintText(), QStringLiteral("批量打印"),
            MsgFlags::IconInformation);
        return true;
    };
    if (nothingToPrint())
        return;
    // Answers given for an earlier run must not hide rows in this one. CheckRowsPrintedToday fills
    // the set again.
    FAnsweredSkip.clear();
    if (!CheckRowsPrintedToday(CurrentRow(), bill->Batch_IngorePrinted))
        return;
    if (!TDlgSelectBatchPrinter_UI::Show_ByTemplateID(this, frmExpress->TemplateID()))
        return;
    if (nothingToPrint()) // skipping may have been switched on in the dialog
        return;
    // The skip setting is read from the bill again here, because the dialog just closed may have
    // changed it and with it the set of rows to check.
    if (const QStringList faults = CountFaults(RowsToPrint(CurrentRow(), bill->Batch_IngorePrinted));
        !faults.isEmpty()) {
        TProcedure::MsgBox(this, TExpressP2SheetState::CountFaultsText(faults), QStringLiteral("件数不正确"),
            MsgFlags::IconStop);
        return;
    }
    if (!CheckRowsReadable(CurrentRow(), bill->Batch_IngorePrinted))
        return;
    // The question about unreadable text was put once for all rows in CheckRowsReadable. The flag
    // tells the frame so for the length of this run and is taken back right after it, so it does
    // not carry over to a later single print.
    frmExpress->SetUnreadableAnswered(true);
    const int printed = PrintRows(CurrentRow(), bill->Batch_PrintCountOnce, bill->Batch_IngorePrinted);
    frmExpress->SetUnreadableAnswered(false);
    TProcedure::MsgBox(this, TExpressBatchPrint::SummaryText(printed), QString(), MsgFlags::IconInformation);
}

bool TBaseFormPrintExpressBatch::CheckRowsPrintedToday(int AFromRow, bool ASkipPrinted)
{
    // Collects the rows the run may print, each with its receiver, to be compared with what was
    // printed today on the same template. Rows already marked are left out only when skipping is
    // on. Without a match no question is asked.
    QList<QPair<int, TAddressRecord>> rows;
    for (int row = qMax(0, AFromRow); row < RowCount(); ++row)
        if (!ASkipPrinted || !IsRowPrinted(row))
            rows << qMakePair(row, ReceiverOfRow(row));
    const QList<TExpressBatchDone> done
        = TExpressBatchDoneCheck::Find(frmExpress->TemplateID(), rows, TExpressBatchDoneCheck::Today());
    if (done.isEmpty())
        return true;
    const int answer = TProcedure::MsgBox(this, TExpressBatchDoneCheck::QuestionText(done),
        QStringLiteral("重复打印"), MsgFlags::IconWarning | MsgFlags::YesNoCancel);
    // Yes marks the rows found as printed and leaves them out, No prints them again, and Cancel
    // ends the batch. The last return turns No into true and Cancel into false.
    if (answer == MsgFlags::ResultYes) {
        // The position is remembered and shown again at the end, because marking can work on rows
        // other than the one on screen and the run starts from the current row.
        const int current = CurrentRow();
        for (const TExpressBatchDone& d : done)
            if (d.Printed) {
                MarkRowFoundPrinted(d.Row, d.Number);
                // The mark alone would not keep the row out of the run when skipping of printed
                // rows is off. RowSteps therefore reports the rows in this set as skipped,
                // whatever that setting is.
                FAnsweredSkip << d.Row;
            }
        Navigate(current);
        return true;
    }
    return answer == MsgFlags::ResultNo;
}

// Chooses the rows for the checks with the same steps that the run is given, so that skipped rows
// raise no questions. A start of -1 is raised to 0.
QList<int> TBaseFormPrintExpressBatch::RowsToPrint(int AFromRow, bool ASkipPrinted) const
{
    QList<int> rows;
    const TExpressBatchSteps steps = RowSteps();
    for (int row = qMax(0, AFromRow); row < RowCount(); ++row)
        if (TExpressBatchPrint::WillPrint(row, ASkipPrinted, steps))
            rows << row;
    return rows;
}

bool TBaseFormPrintExpressBatch::CheckRowsReadable(int AFromRow, bool ASkipPrinted)
{
    // Page faults depend on the text of each row, so every row to be printed is put on the waybill
    // in turn and examined. The findings are merged over all rows, each name once, which lets the
    // user answer a single question for the whole batch. The starting row is shown again at the
    // end.
    const int current = CurrentRow();
    ShowPrintingPanel(true);
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    QStringList names;
    QStringList barcodes;
    QList<QStringList> drawnOver;
    QStringList smallFont;
    int checked = 0;
    for (int row : RowsToPrint(AFromRow, ASkipPrinted)) {
        // Calls GoToRow directly and not Navigate, as the navigation bar need not follow while the
        // rows are only being checked.
        GoToRow(row);
        const TBillPageSetup::TFaults faults = frmExpress->PageFaults();
        for (const QString& name : faults.Unreadable)
            if (!names.contains(name))
                names << name;
        for (const QStringList& pair : faults.DrawnOver)
            if (!drawnOver.contains(pair))
                drawnOver << pair;
        // A name already listed as unreadable is not listed here as well, since the stronger
        // finding covers it.
        for (const QString& name : faults.SmallFont)
            if (!smallFont.contains(name) && !names.contains(name))
                smallFont << name;
        for (const QString& name : frmExpress->UnprintableBarcodes())
            if (!barcodes.contains(name))
                barcodes << name;
        ++checked;
        // Repaints at most about ten times a second. User input is left waiting during the event
        // processing, so no click or key can change the row while the loop is at work.
        if (sinceRepaint.elapsed() >= 100) {
            sinceRepaint.restart();
            pnlPrinting->setText(QStringLiteral("正在检查第%1个快递...").arg(checked));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    ShowPrintingPanel(false);
    Navigate(current);
    return TFrameBillForBusiness::AskPrintUnreadable(names, barcodes, drawnOver, smallFont);
}

void TBaseFormPrintExpressBatch::ShowPrintingPanel(bool AShow)
{
    // The toolbar is off while the panel shows, so a second print or a row change cannot be
    // started from it during a run. Each call with true needs a later call with false, or the
    // buttons stay off.
    pnlToolbar->setEnabled(!AShow);
    if (!AShow) {
        pnlPrinting->hide();
        return;
    }
    pnlPrinting->setText(QStringLiteral("正在打印 ..."));
    // Centred across and placed at 40 percent of the free height. In a window of 1100 by 680 with
    // a panel of 320 by 70 this gives x 390 and y 244. The panel is then raised, because it shares
    // the window with the waybill frame and would otherwise be covered.
    pnlPrinting->move((width() - pnlPrinting->width()) / 2, int(0.4 * (height() - pnlPrinting->height())));
    pnlPrinting->raise();
    pnlPrinting->show();
}

// Holds only the steps that ask about rows and change nothing. Counting and checking use these
// alone; PrintRows adds the ones that show, print, mark and pause. The functions keep a pointer to
// this window, so the result must not outlive it.
TExpressBatchSteps TBaseFormPrintExpressBatch::RowSteps() const
{
    TExpressBatchSteps steps;
    steps.RowCount = [this] { return RowCount(); };
    steps.IsPrinted = [this](int ARowNo) { return IsRowPrinted(ARowNo); };
    steps.Skipped = [this](int ARowNo) { return FAnsweredSkip.contains(ARowNo); };
    return steps;
}

// Prints through TExpressBatchPrint::Run, which decides on the rows and the pauses and calls back
// into this window for the work. Returns the number that Run reports as printed, which the caller
// shows in the summary.
int TBaseFormPrintExpressBatch::PrintRows(int ARow, int APauseEvery, bool ASkipPrinted)
{
    ShowPrintingPanel(true);
    TExpressBatchSteps steps = RowSteps();
    // The current row is already on the waybill, so it is not filled in again. This also keeps
    // changes the user has just made to the first waybill, which a refill would overwrite.
    steps.ShowRow = [this](int ARowNo) {
        if (ARowNo != CurrentRow())
            Navigate(ARowNo);
    };
    // The window is brought up to date a few times a second, not once a row:
    // a repaint of the whole waybill per row would cost more than the row.
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    // The text is set for every row but painted only when 100 ms have passed since the last time.
    // The timer is captured by reference, which holds because Run finishes before this method
    // returns.
    steps.Progress = [this, &sinceRepaint](const QString& AText) {
        pnlPrinting->setText(AText);
        if (sinceRepaint.elapsed() < 100)
            return;
        sinceRepaint.restart();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    steps.Print = [this] { return frmExpress->PrintDocument_Silent(); };
    steps.MarkPrinted = [this](int ARowNo) { MarkRowPrinted(ARowNo); };
    steps.Pause = [this](int AStart, int AEnd) { return TDlgPrintExpressPause_UI::Show(this, AStart, AEnd); };
    const int printed = TExpressBatchPrint::Run(ARow, APauseEvery, ASkipPrinted, steps);
    ShowPrintingPanel(false);
    // The bar is refreshed once more, as the run may have ended on another row than the one it
    // started from.
    RefreshNavBar();
    return printed;
}

// ---------------------------------------------------------------- TFormPrintExpressForP1

TFormPrintExpressForP1::TFormPrintExpressForP1(TFormExpressP1* AList)
    : TBaseFormPrintExpressBatch(AList, 990)
    , FList(AList)
{
    setObjectName(QStringLiteral("FormPrintExpressForP1"));
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btnBestTemplates")))
        b->setText(QStringLiteral("常用快递"));
    // The rows' receivers are shown, never remembered as the template's own.
    frmExpress->SetBatchRowFields(
        TBillPartyFields::RecordFieldNames(frmExpress->BillPanel1->Sheet(), TBillParty::Receiver)
        << TFrameBillWithAddress::MarkFieldName);
    // With nothing selected the list gives -1, and the window then starts on row 0. That row
    // exists, because the list opens this window only when it holds rows.
    Navigate(std::max(0, FList->SelectedRow()));
    RefreshNavBar();
}

int TFormPrintExpressForP1::RowCount() const
{
    return int(FList->Rows.size());
}

// The selection in the list is the position of this window too. No index is kept here, so the two
// cannot drift apart.
int TFormPrintExpressForP1::CurrentRow() const
{
    return FList->SelectedRow();
}

void TFormPrintExpressForP1::GoToRow(int ARow)
{
    // Selecting the row moves CurrentRow, and setting the receiver fills the waybill. Both have to
    // happen together, or the row marked after a print would not be the one on the paper.
    FList->SelectRow(ARow);
    frmExpress->SetReceiverAddressRecord(FList->Rows[ARow].Address.GetAddressRecord());
}

bool TFormPrintExpressForP1::IsRowPrinted(int ARow) const
{
    return FList->Rows[ARow].IsPrinted;
}

void TFormPrintExpressForP1::MarkRowPrinted(int ARow)
{
    // The mark is held in memory with the list's rows. Display writes it into the state column at
    // once, so the list behind this window is up to date.
    FList->Rows[ARow].IsPrinted = true;
    FList->Display(ARow);
}

TAddressRecord TFormPrintExpressForP1::ReceiverOfRow(int ARow) const
{
    return FList->Rows[ARow].Address.GetAddressRecord();
}

// ---------------------------------------------------------------- TFormPrintExpressForP2

TFormPrintExpressForP2::TFormPrintExpressForP2(QWidget* AOwner)
    : TBaseFormPrintExpressBatch(AOwner, 1100)
{
    setObjectName(QStringLiteral("FormPrintExpressForP2"));
    TFrameBillForExpress* f = frmExpress;
    AddToolButton(QStringLiteral("btnMark"), QStringLiteral("大头笔"),
        [f, this] { f->Sub_PopupMenu_Mark(findChild<QToolButton*>(QStringLiteral("btnMark"))); });
    AddToolButton(
        QStringLiteral("btnPaperSize"), QStringLiteral("纸张大小"), [f] { f->Sub_ModifyPaperSize(); });
}

void TFormPrintExpressForP2::Init(
    TBaseFrameExpressP2Grid* AFrameGrid, TBaseFrameExpressP2TreeView* AFrameTree)
{
    // Has to run after construction and before the window is shown. Until then there is no data
    // set, and the row methods answer with 0 rows and current row -1.
    FGrid = AFrameGrid;
    FTree = AFrameTree;
    FDataSet = FGrid->FDataSet;
    // Ends an edit still open in the grid, so that the waybill is filled from settled values.
    FDataSet->CheckBrowseMode();
    // The blocks come before SetBatchRowFields, because the list of written fields is worked out
    // from the fields on the sheet and would otherwise miss the columns added here.
    AddBlocks();
    frmExpress->SetBatchRowFields(
        TExpressP2RowFill::WrittenFieldNames(*FDataSet, frmExpress->BillPanel1->Sheet().Fields));
    RefreshExpress();
    RefreshNavBar();
}

void TFormPrintExpressForP2::AddBlocks()
{
    TBillSheet& sheet = frmExpress->BillPanel1->Sheet();
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        const TField* field = FDataSet->Fields(i);
        const TExpressP2Field* f = ExpressP2Fields().Find_ByFieldName(field->FieldName());
        // Adds a block only for an extension column that is shown in the grid and has no block on
        // the template yet. Columns unticked in the field tree are hidden and get none, and a
        // block placed by the user stays as it is.
        if (field->Visible() && f && f->IsExtendField && !sheet.IsExistBlock_ByFieldName(f->InnerName))
            sheet.AddBlock_ByFieldName(f->InnerName);
    }
    // The sheet's own columns shown: no design change of the user's, so
    // closing the window stores nothing unless the user designs here.
    sheet.MarkDesignSaved();
    sheet.RepaintAllBlocks_WhenInnerChanged();
}

void TFormPrintExpressForP2::RefreshExpress()
{
    // Without a current record there is nothing to write, and the waybill keeps what it shows.
    if (!FDataSet || FDataSet->IsEmpty())
        return;
    TFrameBillForExpress* f = frmExpress;
    // The callback lets Write have the mark brought up to date from the row's own data, through
    // the silent form of the update. The blocks are repainted once afterwards.
    TExpressP2RowFill::Write(*FDataSet, f->BillPanel1->Sheet(), [f] { f->Try_UpdateMark_Silence(); });
    f->BillPanel1->Sheet().RepaintAllBlocks_WhenInnerChanged();
}

int TFormPrintExpressForP2::RowCount() const
{
    return FDataSet ? FDataSet->RecordCount() : 0;
}

int TFormPrintExpressForP2::CurrentRow() const
{
    // Record numbers count from 1 and rows from 0, so record 5 is row 4. GoToRow adds the 1 back.
    return FDataSet ? FDataSet->RecNo() - 1 : -1;
}

void TFormPrintExpressForP2::GoToRow(int ARow)
{
    FDataSet->SetRecNo(ARow + 1);
    RefreshExpress();
}

bool TFormPrintExpressForP2::IsRowPrinted(int ARow) const
{
    // Reads the value straight from the given row without moving the current record, so many rows
    // can be asked about while the waybill stays where it is. A data set without this field counts
    // as not printed.
    const TField* f = FDataSet->FindField(QStringLiteral("IsPrinted"));
    return f && FDataSet->ValueAt(ARow, f).toBool();
}

void TFormPrintExpressForP2::MarkRowPrinted(int ARow)
{
    // The mark is written to the current record, so the data set has to stand on ARow first. No
    // move is made when it is already there, which is the usual case right after a print.
    if (CurrentRow() != ARow)
        FDataSet->SetRecNo(ARow + 1);
    TExpressP2Table::MarkPrinted(*FDataSet, feb::CompanyNameOfTemplate(frmExpress->TemplateID()));
    // Now, not when the window closes: a crash must not forget a printed row.
    (void)TExpressP2SheetState::SaveNow(*FDataSet); // told inside
}

TAddressRecord TFormPrintExpressForP2::ReceiverOfRow(int ARow) const
{
    // Takes the first entry of the list that starts at ARow. When that list is empty the result is
    // an empty address, so callers need no test of their own.
    const QList<QPair<int, TAddressRecord>> rows = TExpressP2SheetState::RowsToPrint(*FDataSet, ARow, false);
    return rows.isEmpty() ? TAddressRecord() : rows.first().second;
}

QStringList TFormPrintExpressForP2::CountFaults(const QList<int>& ARows) const
{
    return TExpressP2SheetState::CountFaults(*FDataSet, ARows);
}

void TFormPrintExpressForP2::MarkRowFoundPrinted(int ARow, const QString& ANumber)
{
    // Marks through the same route as a list of findings, here with one entry. Unlike
    // MarkRowPrinted it passes on the number that was found, and it takes the row from the entry
    // and not from the current record.
    TExpressBatchDone d;
    d.Row = ARow;
    d.Number = ANumber;
    d.Printed = true;
    TExpressP2SheetState::MarkPrinted(*FDataSet, {d}, feb::CompanyNameOfTemplate(frmExpress->TemplateID()));
}

// ---------------------------------------------------------------- TDlgExcelAddressP1

TDlgExcelAddressP1::TDlgExcelAddressP1(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgExcelAddressP1"));
    setWindowTitle(QStringLiteral("客户地址信息"));
    resize(520, 330);
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* layout = new QVBoxLayout(body);
    auto* state = new QGroupBox(QStringLiteral("状态"), body);
    auto* sl = new QHBoxLayout(state);
    rdoUnPrinted = new QRadioButton(QStringLiteral("未打印"), state);
    rdoPrinted = new QRadioButton(QStringLiteral("已打印"), state);
    rdoUnPrinted->setChecked(true);
    sl->addWidget(rdoUnPrinted);
    sl->addWidget(rdoPrinted);
    layout->addWidget(state);
    auto* address = new QGroupBox(QStringLiteral("客户地址信息"), body);
    auto* grid = new QGridLayout(address);
    // Puts a caption in column 0 and its edit across the three columns after it, so that the three
    // buttons in the last line fit under the edits.
    auto edit = [&](int ARow, const QString& ACaption, const QString& AName) {
        grid->addWidget(new QLabel(ACaption, address), ARow, 0);
        auto* e = new QLineEdit(address);
        e->setObjectName(AName);
        grid->addWidget(e, ARow, 1, 1, 3);
        return e;
    };
    edtName = edit(0, QStringLiteral("姓名"), QStringLiteral("edtName"));
    edtCompanyName = edit(1, QStringLiteral("单位名称"), QStringLiteral("edtCompanyName"));
    edtDetailedAddress = edit(2, QStringLiteral("详细地址"), QStringLiteral("edtDetailedAddress"));
    edtPhoneMobileNo = edit(3, QStringLiteral("电话手机"), QStringLiteral("edtPhoneMobileNo"));
    edtPostCode = edit(4, QStringLiteral("邮政编码"), QStringLiteral("edtPostCode"));
    auto* btnFind = new QPushButton(QStringLiteral("查找"), address);
    auto* btnPaste = new QPushButton(QStringLiteral("粘贴"), address);
    auto* btnCopy = new QPushButton(QStringLiteral("复制"), address);
    grid->addWidget(btnFind, 5, 1);
    grid->addWidget(btnPaste, 5, 2);
    grid->addWidget(btnCopy, 5, 3);
    // The list dialog starts from what is typed now and hands back a separate record. The fields
    // are replaced only when an address was chosen.
    connect(btnFind, &QPushButton::clicked, this, [this] {
        TAddressRecord chosen;
        if (TDlgExpressAddressList_UI::Show(this, false, GetAddressRecord(), chosen))
            SetAddressRecord(chosen);
    });
    connect(btnPaste, &QPushButton::clicked, this, [this] {
        // The paste dialog works on a copy of the typed address, so cancelling it leaves the
        // fields untouched.
        TAddressRecord r = GetAddressRecord();
        if (TDlgPasteAddress_UI::Show(this, false, r))
            SetAddressRecord(r);
    });
    connect(btnCopy, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(GetAddressRecord().ToString_ForCopy());
        TProcedure::ShowHintText(this, QStringLiteral("成功复制到剪贴板!"), MsgFlags::IconInformation);
    });
    layout->addWidget(address);
}

TAddressRecord TDlgExcelAddressP1::GetAddressRecord() const
{
    // The values go in by the position of the members, where the detailed address comes before the
    // company name. The form shows these two the other way round. All five are strings, so a
    // swapped pair would compile and put the texts in the wrong place.
    TExpressP1_Address a {edtName->text(), edtDetailedAddress->text(), edtCompanyName->text(),
        edtPhoneMobileNo->text(), edtPostCode->text()};
    return a.GetAddressRecord();
}

void TDlgExcelAddressP1::SetAddressRecord(const TAddressRecord& ARecord)
{
    edtName->setText(ARecord.Name());
    edtCompanyName->setText(ARecord.CompanyName());
    edtDetailedAddress->setText(ARecord.DetailedAddress());
    edtPhoneMobileNo->setText(ARecord.PhoneMobileNo());
    edtPostCode->setText(ARecord.PostCode());
}

bool TDlgExcelAddressP1::IsPrinted() const
{
    return rdoPrinted->isChecked();
}

void TDlgExcelAddressP1::SetIsPrinted(bool AValue)
{
    // Both calls are needed. Qt does not let the checked button of an exclusive group be unchecked
    // directly, so "not printed" takes effect by checking the other button.
    rdoPrinted->setChecked(AValue);
    rdoUnPrinted->setChecked(!AValue);
}

// ---------------------------------------------------------------- TFormExpressP1

TFormExpressP1::TFormExpressP1(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("FormExpressP1"));
    setWindowTitle(QStringLiteral("批量打印 - Excel固定格式导入"));
    // Takes 80 percent of the free screen area. When no screen is reported, 1280 by 800 is
    // assumed, which gives a window of 1024 by 640.
    const QRect area = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1280, 800);
    resize(int(area.width() * 0.8), int(area.height() * 0.8));
    auto add = [this](const QString& AName, const QString& ACaption, void (TFormExpressP1::*AClick)()) {
        QToolButton* b = feb::ToolButton(pnlToolbar, AName, ACaption);
        connect(b, &QToolButton::clicked, this, [this, AClick] { (this->*AClick)(); });
        return b;
    };
    add(QStringLiteral("btnImport"), QStringLiteral("选择Excel文件，并导入"),
        &TFormExpressP1::btnImportClick);
    add(QStringLiteral("btnAdd"), QStringLiteral("增加"), &TFormExpressP1::btnAddClick);
    add(QStringLiteral("btnModify"), QStringLiteral("修改"), &TFormExpressP1::btnModifyClick);
    add(QStringLiteral("btnDelete"), QStringLiteral("删除"), &TFormExpressP1::btnDeleteClick);
    add(QStringLiteral("btnPrint"), QStringLiteral("打印快递单"), &TFormExpressP1::btnPrintClick);
    QToolButton* sample
        = feb::ToolButton(pnlToolbar, QStringLiteral("btnDownload"), QStringLiteral("下载固定格式模板"));
    connect(sample, &QToolButton::clicked, this, [] {
        TProcedure::DownloadXls(
            QStringLiteral("Update/Qa/excel/ExcelAddress_101.xls"), QStringLiteral("固定格式地址模板"));
    });

    pnlHelp = new QWidget(this);
    pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
    TControlHelper::SetAlign(pnlHelp, alClient);
    auto* hl = new QVBoxLayout(pnlHelp);
    auto* text = new QLabel(QStringLiteral("Excel或者csv文件的第一行必须是这五个标题：\r\n\r\n%1")
                                .arg(TExpressP1Import::TitlesText()),
        pnlHelp);
    text->setAlignment(Qt::AlignCenter);
    hl->addStretch();
    hl->addWidget(text);
    auto* btnImport2 = new QPushButton(QStringLiteral("选择Excel文件，并导入"), pnlHelp);
    btnImport2->setObjectName(QStringLiteral("btnImport2"));
    connect(btnImport2, &QPushButton::clicked, this, [this] { btnImportClick(); });
    hl->addWidget(btnImport2, 0, Qt::AlignCenter);
    // Empty, the window opens on its first step, the import, which asks for
    // the file first; with rows, in their list.
    TKeyboardHelper::SetOpeningField(btnImport2);
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">下载Excel示例</a>"), pnlHelp);
    connect(link, &QLabel::linkActivated, this, [] {
        TProcedure::DownloadXls(
            QStringLiteral("Update/Qa/excel/ExcelAddress_101.xls"), QStringLiteral("免费导入地址模板"));
    });
    hl->addWidget(link, 0, Qt::AlignCenter);
    hl->addStretch();

    ListView1 = new QTableWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(7);
    // The order of these titles is the order of the texts in Display, and the widths below follow
    // it too. A column added or moved has to be changed in all three.
    ListView1->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("单位名称"),
            QStringLiteral("手机电话"), QStringLiteral("邮编"), QStringLiteral("状态")});
    const int widths[] = {40, 90, 300, 200, 200, 60, 80};
    for (int c = 0; c < 7; ++c)
        ListView1->setColumnWidth(c, widths[c]);
    ListView1->verticalHeader()->setVisible(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TControlHelper::SetAlign(ListView1, alClient);
    connect(ListView1, &QTableWidget::cellDoubleClicked, this, [this] { btnModifyClick(); });
    // Starts on the help page. The first successful import switches to the list.
    SetIsOpened(false);
}

bool TFormExpressP1::IsOpened() const
{
    // Qt reports a child as not visible until its window is shown, so this tells the two pages
    // apart only while the window is on screen. The import button asks it in that state.
    return ListView1->isVisible() || !pnlHelp->isVisible();
}

void TFormExpressP1::SetIsOpened(bool AValue)
{
    // Close, import and download stay usable on the help page, as they work without rows. The
    // buttons are told apart by object name, so a new toolbar button follows AValue unless it is
    // named here.
    for (QToolButton* b : pnlToolbar->findChildren<QToolButton*>())
        if (b->objectName() != QLatin1String("btnClose") && b->objectName() != QLatin1String("btnImport")
            && b->objectName() != QLatin1String("btnDownload"))
            b->setEnabled(AValue);
    ListView1->setVisible(AValue);
    pnlHelp->setVisible(!AValue);
}

bool TFormExpressP1::LoadRecords(const QString& AFilePath)
{
    // The file is read into a local list first. Rows is replaced only after the whole file was
    // read, so a failed import leaves the current list and its printed marks in place.
    QList<TExpressP1_Address> rows;
    QString error;
    if (!TExpressP1Import::ReadFile(AFilePath, rows, error)) {
        // The icon depends on the exact wording of the importer's message. If that text changes
        // there, it has to change here too, or an empty table shows the stop icon.
        const bool noData = error == QLatin1String("表格里面没有数据！");
        TProcedure::MsgBox(this, error, QString(), noData ? MsgFlags::IconWarning : MsgFlags::IconStop);
        return false;
    }
    Rows.clear();
    // Imported rows start as not printed; the file's five columns hold no such state.
    for (const TExpressP1_Address& a : std::as_const(rows))
        Rows << TExpressP1Row {a, false};
    DisplayAll();
    return true;
}

void TFormExpressP1::Display(int ARow)
{
    // The table must already have this row, which DisplayAll sees to by setting the row count
    // first. The number in the first column is the position plus one, so it changes when a row
    // above is deleted.
    const TExpressP1Row& r = Rows[ARow];
    const QStringList texts {QString::number(ARow + 1), r.Address.Name, r.Address.Address,
        r.Address.CompanyName, r.Address.PhoneMobileNo, r.Address.PostCode,
        r.IsPrinted ? QStringLiteral("√已打印") : QStringLiteral("  未打印")};
    for (int c = 0; c < texts.size(); ++c) {
        QTableWidgetItem* item = ListView1->item(ARow, c);
        // An item is created the first time a cell is shown and belongs to the table from then on.
        // Later calls only change texts that differ.
        if (!item)
            ListView1->setItem(ARow, c, item = new QTableWidgetItem);
        if (item->text() != texts[c])
            item->setText(texts[c]);
        if (c == 5)
            item->setTextAlignment(Qt::AlignCenter);
    }
}

void TFormExpressP1::DisplayAll()
{
    // Setting the count first adds cells for new rows and removes those beyond the end after a
    // deletion.
    ListView1->setRowCount(int(Rows.size()));
    for (int i = 0; i < Rows.size(); ++i)
        Display(i);
}

int TFormExpressP1::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = ListView1->selectedRanges();
    // Gives -1 when nothing is selected, and the callers test for that. The table allows a single
    // row to be selected, so the first range is the whole selection.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TFormExpressP1::SelectRow(int ARow)
{
    // Out of range is ignored, so the delete command may pass -1 once the list is empty.
    if (ARow < 0 || ARow >= ListView1->rowCount())
        return;
    ListView1->selectRow(ARow);
    ListView1->scrollToItem(ListView1->item(ARow, 0));
}

void TFormExpressP1::btnImportClick()
{
    TBill* bill = feb::ExpressBill();
    if (!bill)
        return;
    const QString path = feb::ChooseSheetFile(bill, QStringLiteral("打开Excel或者csv文件"));
    if (path.isEmpty())
        return;
    // The switch to the list is made only the first time. A later import finds the list already
    // showing and just replaces its rows.
    if (LoadRecords(path) && !IsOpened())
        SetIsOpened(true);
}

void TFormExpressP1::btnAddClick()
{
    TDlgExcelAddressP1 dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    TExpressP1Row r;
    r.Address.SetAddressRecord(dlg.GetAddressRecord());
    r.IsPrinted = dlg.IsPrinted();
    Rows << r;
    // The table has to grow before the new row can be selected, so the redraw comes first.
    DisplayAll();
    SelectRow(int(Rows.size()) - 1);
}

void TFormExpressP1::btnModifyClick()
{
    if (Rows.isEmpty()) {
        TProcedure::ShowHintText(this, QStringLiteral("一条记录也没有！"), MsgFlags::IconWarning);
        return;
    }
    const int row = SelectedRow();
    if (row < 0) {
        TProcedure::ShowHintText(this, QStringLiteral("请先选中一条记录！"), MsgFlags::IconWarning);
        return;
    }
    TDlgExcelAddressP1 dlg(this);
    dlg.SetAddressRecord(Rows[row].Address.GetAddressRecord());
    dlg.SetIsPrinted(Rows[row].IsPrinted);
    if (dlg.exec() != QDialog::Accepted)
        return;
    Rows[row].Address.SetAddressRecord(dlg.GetAddressRecord());
    Rows[row].IsPrinted = dlg.IsPrinted();
    Display(row);
}

void TFormExpressP1::btnDeleteClick()
{
    const int row = SelectedRow();
    if (row < 0) {
        TProcedure::ShowHintText(this, QStringLiteral("请选择要删除的记录！"), MsgFlags::IconWarning);
        return;
    }
    if (TProcedure::MsgBox(this, QStringLiteral("真的要删除吗？"), QString(),
            MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return;
    Rows.removeAt(row);
    DisplayAll();
    // The row that moved up into the gap is selected. Of five rows, deleting row 2 selects row 2
    // again, and deleting row 4 gives min(4, 3) = 3. Deleting the only row gives -1, which
    // SelectRow ignores.
    SelectRow(std::min(row, int(Rows.size()) - 1));
}

void TFormExpressP1::btnPrintClick()
{
    if (Rows.isEmpty()) {
        TProcedure::ShowHintText(this, QStringLiteral("一个记录也没有！"), MsgFlags::IconStop);
        return;
    }
    TFormPrintExpressForP1 window(this);
    // Points to a window on the stack, so it is valid only while exec runs and is cleared as soon
    // as that returns.
    FBatchWindow = &window;
    window.exec();
    FBatchWindow = nullptr;
}

// ---------------------------------------------------------------- TDlgExpressImportP2

TDlgExpressImportP2::TDlgExpressImportP2(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgExpressImportP2"));
    setWindowTitle(QStringLiteral("打开Excel文件"));
    setSizeGripEnabled(true);
    const QRect area = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1280, 800);
    resize(int(area.width() * 0.85), int(area.height() * 0.85));
    btnOK->setText(QStringLiteral("确定，立即导入"));

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlTopToolbar"));
    bar->setGeometry(0, 0, width(), 39);
    TControlHelper::SetAlign(bar, alTop);
    btnOpen = feb::ToolButton(bar, QStringLiteral("btnOpen"), QStringLiteral("打开Excel文件..."));
    btnBind = feb::ToolButton(bar, QStringLiteral("btnBind"), QStringLiteral("绑定数据列"));
    btnUnbind = feb::ToolButton(bar, QStringLiteral("btnUnbind"), QStringLiteral("解除绑定"));
    UnifyFormStyles_TopBar();

    auto* split = new QSplitter(Qt::Vertical, this);
    TControlHelper::SetAlign(split, alClient);
    grdSheet = new QTableWidget(split);
    grdSheet->setObjectName(QStringLiteral("grdSheet"));
    grdSheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSheet->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdSheet->horizontalHeader()->setSectionsMovable(false);
    frmPreviewGrid = new TBaseFrameExpressP2Grid(split);
    frmPreviewGrid->setObjectName(QStringLiteral("frmPreviewGrid"));
    frmPreviewGrid->Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frmPreviewGrid->Grid->SetRowSelect(true);
    frmPreviewGrid->TransFieldsTitle();
    PopupMenuBind = new QMenu(this);

    connect(btnOpen, &QToolButton::clicked, this, [this] {
        TBill* bill = feb::ExpressBill();
        if (!bill)
            return;
        // The bindings of the sheet now open are stored before another file takes its place. If
        // the user then cancels, that sheet stays open as it was.
        Sheet.SaveBindingsToFile();
        const QString path = feb::ChooseSheetFile(bill, QStringLiteral("打开Excel文件"));
        if (!path.isEmpty())
            sub_OpenExcelFile(path);
    });
    connect(btnBind, &QToolButton::clicked, this, [this] {
        if (!Sheet.IsOpen()) {
            TProcedure::ShowHintText(this, QStringLiteral("请先打开Excel文件！"), MsgFlags::IconWarning);
            return;
        }
        // A table without a current cell gives -1. The menu then opens for the column it was last
        // used on, which is column 0 after a file has been opened.
        const int column = grdSheet->currentColumn() >= 0 ? grdSheet->currentColumn() : FLastColumn;
        PopupBindMenu(column, btnBind->mapToGlobal(QPoint(0, btnBind->height())));
    });
    connect(btnUnbind, &QToolButton::clicked, this, [this] {
        // The empty bindings are stored at once, so they hold for the next opening too. Titles and
        // preview are both rebuilt, since each of them shows the bindings.
        Sheet.UnbindAll();
        Sheet.SaveBindingsToFile();
        TProcedure::ShowHintText(this, QStringLiteral("已经全部解决绑定！"), MsgFlags::IconInformation);
        DisplayAllColumnsTitle();
        DisplayAllRecords();
    });
    connect(grdSheet->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int AColumn) {
        if (Sheet.IsOpen())
            PopupBindMenu(AColumn, QCursor::pos());
    });
    connect(grdSheet, &QTableWidget::cellClicked, this, [this](int, int AColumn) {
        if (Sheet.IsOpen())
            PopupBindMenu(AColumn, QCursor::pos());
    });
}

TDlgExpressImportP2::~TDlgExpressImportP2() = default;

void TDlgExpressImportP2::Init_ByFilePath(const QString& AFilePath, TBaseFrameExpressP2TreeView* ATree)
{
    // The preview takes over the ticks of the list's field tree. Without a tree the grid keeps its
    // own columns.
    if (ATree) {
        frmPreviewGrid->HideExtendColumns_ByNames(ATree->GetUnCheckedFieldsName());
        frmPreviewGrid->ShowExtendColumns_ByNames(ATree->CheckedFieldsName());
    }
    // These columns are not offered in the preview. The call comes after the tree's choice, so
    // they stay hidden even when that choice would show them.
    frmPreviewGrid->HideExtendColumns_ByNames(QStringLiteral("[ID],[IsPrinted],[ExpressName],[ExpressNo]"));
    // The result is not needed: when the file cannot be read, the user has been told and the
    // dialog still opens, where another file can be chosen.
    sub_OpenExcelFile(AFilePath);
}

bool TDlgExpressImportP2::sub_OpenExcelFile(const QString& AExcelFilePath)
{
    QList<QStringList> rows;
    QString error;
    if (!TExpressAddressImport::ReadSheetFile(AExcelFilePath, rows, error)) {
        TProcedure::MsgBox(this, error, QString(), MsgFlags::IconStop);
        return false;
    }
    // The first row holds the titles, so a sheet needs at least two rows to contain an address.
    // Both checks come before any member changes, and a file refused here leaves the sheet opened
    // earlier untouched.
    if (rows.size() < 2) {
        TProcedure::MsgBox(this, QStringLiteral("Excel文件里面没有数据！"), QString(), MsgFlags::IconWarning);
        return false;
    }
    FFilePath = AExcelFilePath;
    Sheet.SetRows(rows);
    grdSheet->clear();
    grdSheet->setColumnCount(Sheet.ColumnCount());
    grdSheet->setRowCount(int(rows.size()));
    // Rows may differ in length, so each one is walked to its own end and the cells beyond it stay
    // without an item. The title row is shown as the first row of the table.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grdSheet->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    FLastColumn = 0;
    Sheet.BindFromFileOrAuto();
    // The titles are set before the columns are resized, because Qt counts the header text in the
    // width.
    DisplayAllColumnsTitle();
    grdSheet->resizeColumnsToContents();
    DisplayAllRecords();
    return true;
}

void TDlgExpressImportP2::DisplayAllColumnsTitle()
{
    for (int c = 0; c < Sheet.ColumnCount(); ++c) {
        auto* item = new QTableWidgetItem(Sheet.ColumnCaption(c));
        QFont font = item->font();
        // Bold marks a column that is bound to a field. The table owns the header items and
        // deletes the old one when it is replaced, so new ones can be set after each change.
        font.setBold(Sheet.Binding(c) != nullptr);
        item->setFont(font);
        grdSheet->setHorizontalHeaderItem(c, item);
    }
}

void TDlgExpressImportP2::DisplayAllRecords()
{
    // The preview is built anew from the whole sheet after each change of a binding. It is also
    // what gets imported: on acceptance the list copies this data set.
    Sheet.BuildPreview(*frmPreviewGrid->FDataSet);
    frmPreviewGrid->Sub_AdjustFieldsWidth();
}

void TDlgExpressImportP2::PopupBindMenu(int AColumn, const QPoint& AGlobalPos)
{
    if (AColumn < 0 || AColumn >= Sheet.ColumnCount())
        return;
    FLastColumn = AColumn;
    PopupMenuBind->clear();
    const TExpressP2Fields& fields = ExpressP2Fields();
    QString group;
    bool first = true;
    for (int i = 0; i < fields.Count(); ++i) {
        // The pointer leads into the shared field list and is compared by address with the
        // column's binding. It must therefore not point into a copy of the list.
        const TExpressP2Field* f = &fields.Items(i);
        if (!f->IsBindMenu)
            continue;
        // A line goes between two neighbouring groups and none before the first entry. Fields of
        // the groups A, A, B give one line, before B. Fields that are not offered in the menu are
        // passed over before this test and do not count.
        if (!first && f->GroupName != group)
            PopupMenuBind->addSeparator();
        first = false;
        group = f->GroupName;
        QAction* a = PopupMenuBind->addAction(
            QStringLiteral("绑定 %1 -> %2").arg(TExpressP2Sheet::ColumnLetters(AColumn), f->FieldTitle));
        a->setCheckable(true);
        a->setChecked(Sheet.Binding(AColumn) == f);
        connect(a, &QAction::triggered, this, [this, AColumn, f] {
            // Choosing the entry that is already ticked releases the column; any other entry binds
            // it anew.
            Sheet.Bind(AColumn, Sheet.Binding(AColumn) == f ? nullptr : f);
            // Stored at once, like the field marks: a crash keeps the user's binding.
            Sheet.SaveBindingsToFile();
            DisplayAllColumnsTitle();
            DisplayAllRecords();
        });
    }
    // This returns at once, and the chosen action runs later. That is why the actions capture the
    // column and the field by value.
    PopupMenuBind->popup(AGlobalPos);
}

bool TDlgExpressImportP2::CheckAndSave()
{
    // The bindings are stored even when the import is refused below, so the user does not have to
    // set them again after correcting the file.
    Sheet.SaveBindingsToFile();
    // A count that is none would print on the label one way and reach the
    // courier another: named here, by the sheet's own row and column.
    const QStringList faults = Sheet.CountFaults();
    if (faults.isEmpty())
        return true;
    QStringList lines {QStringLiteral("有%1个单元格的件数不对，没有导入：").arg(faults.size()), QString()};
    // At most 15 faults are listed, to keep the message on the screen. With 20 faults the text
    // shows 15 of them and a last line that gives the total of 20.
    lines << faults.mid(0, 15);
    if (faults.size() > 15)
        lines << QStringLiteral("……（共%1个）").arg(faults.size());
    lines << QString()
          << QStringLiteral("件数必须是1或以上的整数（空着算1件）。请在Excel里改正后重新导入，"
                            "或者点击列标题取消这一列的绑定。");
    TProcedure::MsgBox(this, lines.join(QLatin1Char('\n')), QStringLiteral("件数不正确"), MsgFlags::IconStop);
    return false;
}

// ---------------------------------------------------------------- TDlgInputExpressNoP2

TDlgInputExpressNoP2::TDlgInputExpressNoP2(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgInputExpressNoP2"));
    setWindowTitle(QStringLiteral("批量填写快递单号"));
    resize(420, 200);
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* grid = new QGridLayout(body);
    grid->addWidget(new QLabel(QStringLiteral("快递名称："), body), 0, 0);
    edtExpressName = new QLineEdit(body);
    // The name comes from the current row and is also the key under which the step is stored, so
    // it cannot be changed here.
    edtExpressName->setReadOnly(true);
    grid->addWidget(edtExpressName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("快递单号："), body), 1, 0);
    edtExpressNo = new QLineEdit(body);
    edtExpressNo->setObjectName(QStringLiteral("edtExpressNo"));
    grid->addWidget(edtExpressNo, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("递增递减："), body), 2, 0);
    cboInterval = new QComboBox(body);
    cboInterval->setObjectName(QStringLiteral("cboInterval"));
    // The entries are only suggestions; any other whole number can be typed, and CheckAndSave
    // tests it.
    cboInterval->setEditable(true);
    cboInterval->addItems(
        {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("4"), QStringLiteral("-4")});
    grid->addWidget(cboInterval, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("（负数表示递减）"), body), 2, 2);
}

void TDlgInputExpressNoP2::Init(const QString& AExpressCompanyName, const QString& AExpressNo)
{
    edtExpressName->setText(AExpressCompanyName);
    edtExpressNo->setText(AExpressNo);
    // The step is remembered per courier name, so each courier comes back with the one last stored
    // for it.
    cboInterval->setEditText(QString::number(TExpressP2Files::ReadExpressNoInterval(AExpressCompanyName)));
}

int TDlgInputExpressNoP2::Interval() const
{
    // Text that is no whole number gives 0: "-4" gives -4 and "abc" gives 0. CheckAndSave does not
    // accept 0, so after an accepted dialog the step differs from 0.
    int v = 0;
    QString error;
    return TTypedNumber::ReadInteger(cboInterval->currentText(), QString(), std::numeric_limits<int>::min(),
               std::numeric_limits<int>::max(), v, error)
        ? v
        : 0;
}

bool TDlgInputExpressNoP2::CheckAndSave()
{
    // Letters are named with what was typed; a step of 0 waits for another.
    int step = 0;
    if (!TTypedEdit::ReadInteger(cboInterval, QStringLiteral("递增递减"), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max(), step))
        return false;
    // A step of 0 would give every row the same number, so the dialog stays open with the cursor
    // in the field.
    if (step == 0) {
        cboInterval->setFocus();
        return false;
    }
    if (!TExpressP2Files::WriteExpressNoInterval(edtExpressName->text(), Interval())) {
        // Kept open: the step is used for the next numbers only once stored.
        TProcedure::MsgBox(this,
            QStringLiteral("递增递减没有保存，请重试！\r\n\r\n%1").arg(TExpressP2Files::IniPath()), QString(),
            MsgFlags::IconStop);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TFormExpressP2

TFormExpressP2::TFormExpressP2(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("FormExpressP2"));
    setWindowTitle(QStringLiteral("批量打印 - Excel自由格式导入"));
    const QRect area = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1280, 800);
    resize(int(area.width() * 0.9), int(area.height() * 0.9));

    // Two bars: the top panel (the notes, the reference buttons, 关闭返回
    // and the main commands) above the grid's own toolbar. The top panel's
    // commands press the toolbar's buttons.
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, width(), 86);
    auto* tl = new QHBoxLayout(pnlTop);
    tl->setContentsMargins(8, 4, 20, 4);
    auto* note = new QLabel(QStringLiteral("Excel自由格式导入说明：\n"
                                           "1、Excel第一行必须是列名标题\n\n"
                                           "2、软件只导入第一个Sheet1，忽略Sheet2、Sheet3。"),
        pnlTop);
    note->setObjectName(QStringLiteral("lblNote"));
    tl->addWidget(note);
    auto* topButtons = new QWidget(pnlTop);
    topButtons->setObjectName(QStringLiteral("pnlTopButtons"));
    auto* bl = new QGridLayout(topButtons);
    bl->setContentsMargins(12, 0, 0, 0);
    bl->setSpacing(4);
    tl->addWidget(topButtons, 1);
    int topCount = 0;
    // Places a button in one of two rows. The first row must be complete before the second begins,
    // and it holds exactly four buttons: the fifth button has count 4 and goes to column 4 - 4 = 0
    // of the second row. One more button in the first row means changing that 4.
    const auto placeTop = [bl, &topCount](QToolButton* AButton, int ARow) {
        AButton->setAutoRaise(true);
        AButton->setCursor(Qt::PointingHandCursor);
        AButton->setMinimumWidth(AButton->fontMetrics().horizontalAdvance(AButton->text()) + 24);
        bl->addWidget(AButton, ARow, ARow == 0 ? topCount : topCount - 4);
        ++topCount;
        return AButton;
    };
    const auto addTop = [topButtons, &placeTop](const QString& AName, const QString& ACaption, int ARow) {
        auto* b = new QToolButton(topButtons);
        b->setObjectName(AName);
        b->setText(ACaption);
        return placeTop(b, ARow);
    };
    QToolButton* btnTrack = addTop(QStringLiteral("btnTrack"), QStringLiteral("查看打印记录"), 0);
    connect(btnTrack, &QToolButton::clicked, this, [] { TBusinessModules::Show_SlipPrinter_ExpressTrack(); });
    auto* accounts = new QMenu(this);
    accounts->setObjectName(QStringLiteral("PopupMenuEwbAccount"));
    accounts->addAction(QStringLiteral("菜鸟电子面单账号设置"), this,
        [this] { TExpressImportHooks::ShowAccount(TExpressImportHooks::ShowCainiaoAccount(), this); });
    accounts->addAction(QStringLiteral("直连电子面单账号设置"), this,
        [this] { TExpressImportHooks::ShowAccount(TExpressImportHooks::ShowDirectAccounts(), this); });
    QToolButton* btnAccounts = addTop(QStringLiteral("btnEwbAccount"), QStringLiteral("电子面单账号设置"), 0);
    connect(btnAccounts, &QToolButton::clicked, this, [btnAccounts, accounts] {
        accounts->popup(btnAccounts->mapToGlobal(QPoint(0, btnAccounts->height())));
    });
    // The base's 关闭返回 belongs to the top panel here.
    TControlHelper::SetAlign(btnClose, alNone);
    btnClose->setParent(topButtons);
    placeTop(btnClose, 0);
    auto* samples = new QMenu(this);
    const std::pair<const char*, const char*> files[] = {{"标准格式 (无发件人)", "Standard"},
        {"淘宝格式 (无发件人)", "Taobao"}, {"团购格式 (无发件人)", "TuanGou"}, {nullptr, nullptr},
        {"标准格式 (带发件人)", "Standard_WithSender"}};
    // Runs in step with the list above: the same index gives the menu text, the file and the name
    // for the download. The null entry at index 3 makes the separator and needs its partner in
    // both lists.
    const char* names[] = {"标准地址格式", "淘宝地址格式", "团购地址格式", nullptr, "标准地址格式_带发件人"};
    for (int i = 0; i < 5; ++i) {
        if (!files[i].first) {
            samples->addSeparator();
            continue;
        }
        const QString remote
            = QStringLiteral("Update/Qa/excel/ExcelAddress_P2_%1.xls").arg(QLatin1String(files[i].second));
        const QString name = QString::fromUtf8(names[i]);
        samples->addAction(QString::fromUtf8(files[i].first), this,
            [remote, name] { TProcedure::DownloadXls(remote, name); });
    }
    QToolButton* btnSamples = addTop(QStringLiteral("btnDownload"), QStringLiteral("下载Excel示例"), 0);
    connect(btnSamples, &QToolButton::clicked, this,
        [btnSamples, samples] { samples->popup(btnSamples->mapToGlobal(QPoint(0, btnSamples->height()))); });
    QToolButton* btnOpenAndImport
        = addTop(QStringLiteral("btnOpenAndImport"), QStringLiteral("打开Excel文件，并导入"), 1);
    QToolButton* btnPrintExpress
        = addTop(QStringLiteral("btnPrintExpress"), QStringLiteral("打印普通快递单"), 1);
    QToolButton* btnPrintEwb = addTop(QStringLiteral("btnPrintEwb"), QStringLiteral("打印电子面单"), 1);
    connect(btnPrintEwb, &QToolButton::clicked, this, [this] {
        if (CanPrint())
            Show_PrintEwb();
    });
    // The empty column after the four buttons takes the spare width, which keeps the buttons
    // together on the left.
    bl->setColumnStretch(4, 1);
    // The grid's toolbar (the base's bar) goes below the top panel.
    pnlToolbar->move(0, pnlTop->height() + 1);
    TControlHelper::SetAlign(pnlTop, alTop);

    auto add = [this](const QString& AName, const QString& ACaption, std::function<void()> AClick) {
        QToolButton* b = feb::ToolButton(pnlToolbar, AName, ACaption);
        connect(b, &QToolButton::clicked, this, [AClick] { AClick(); });
        return b;
    };
    QToolButton* btnPrintNormal = add(QStringLiteral("btnPrintNormal"), QStringLiteral("打印快递单"), [this] {
        if (CanPrint())
            Show_PrintNormal();
    });
    add(QStringLiteral("btnPaste"), QStringLiteral("粘贴地址"), [this] { frmGrid->Sub_AddRecord_Paste(); });
    add(QStringLiteral("btnDelete"), QStringLiteral("删除"), [this] {
        // An empty list has no record to delete, so the button then does nothing.
        if (!frmGrid->FDataSet->IsEmpty())
            frmGrid->FDataSet->Delete();
    });
    QToolButton* btnOpenExcelFile = add(QStringLiteral("btnOpenExcelFile"), QStringLiteral("打开Excel文件"),
        [this] { btnOpenExcelFileClick(); });
    add(QStringLiteral("btnDeleteAll"), QStringLiteral("删除全部"),
        [this] { frmGrid->Sub_DeleteAllRecords(); });
    add(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { frmGrid->Sub_AddRecord_Manual(); });
    add(QStringLiteral("btnGroup"), QStringLiteral("分组"), [this] { ToggleGroupBar(); });
    add(QStringLiteral("btnInputExpressNo"), QStringLiteral("批量填写快递单号"),
        [this] { Sub_InputExpressNo(); });
    add(QStringLiteral("btnExport"), QStringLiteral("导出Excel文件"), [this] { frmGrid->Sub_Export(); });
    connect(btnOpenAndImport, &QToolButton::clicked, btnOpenExcelFile, &QToolButton::click);
    connect(btnPrintExpress, &QToolButton::clicked, btnPrintNormal, &QToolButton::click);

    pnlSearch = new QFrame(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    // Below both bars when it shows.
    pnlSearch->setGeometry(0, pnlTop->height() + pnlToolbar->height() + 2, width(), 36);
    TControlHelper::SetAlign(pnlSearch, alTop);
    auto* sl = new QHBoxLayout(pnlSearch);
    sl->addWidget(new QLabel(QStringLiteral("分组内容："), pnlSearch));
    cboGroup = new QComboBox(pnlSearch);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    cboGroup->setEditable(true);
    cboGroup->setMinimumWidth(200);
    sl->addWidget(cboGroup);
    auto* btnFilter = new QPushButton(QStringLiteral("过滤分组"), pnlSearch);
    auto* btnCancelFilter = new QPushButton(QStringLiteral("取消"), pnlSearch);
    sl->addWidget(btnFilter);
    sl->addWidget(btnCancelFilter);
    sl->addStretch();
    pnlSearch->hide();
    // Shared by the filter button and the box itself, so picking a group in the list filters at
    // once. The text is compared with the column Group1.
    auto filter = [this] { frmGrid->SetFilter(QStringLiteral("Group1"), cboGroup->currentText()); };
    connect(btnFilter, &QPushButton::clicked, this, filter);
    connect(cboGroup, &QComboBox::textActivated, this, filter);
    connect(btnCancelFilter, &QPushButton::clicked, this, [this] {
        pnlSearch->hide();
        frmGrid->ClearFilter();
    });

    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("pnlRight"));
    right->setGeometry(0, 0, 159, height());
    TControlHelper::SetAlign(right, alRight);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(2, 2, 2, 2);
    rl->addWidget(new QLabel(QStringLiteral("请选择要导入的字段："), right));
    frmTree = new TBaseFrameExpressP2TreeView(right);
    rl->addWidget(frmTree);
    // Runs for later ticks by the user. The tree is filled only further down, after the grid
    // exists, because this action needs both.
    frmTree->OnChecked = [this] { ApplyExtendColumns(); };

    frmGrid = new TBaseFrameExpressP2Grid(this);
    TControlHelper::SetAlign(frmGrid, alClient);
    frmGrid->OnDblClick = [this] {
        if (CanPrint())
            Show_PrintNormal();
    };
    // Brings back the rows kept from the last session; the destructor stores them. Titles and
    // widths are set after loading, as they apply to the data set that was loaded.
    frmGrid->Sub_LoadDataSetFromFile();
    frmGrid->TransFieldsTitle();
    frmGrid->Sub_AdjustFieldsWidth();
    frmTree->BuildFieldsTree();
    frmTree->LoadCheckedFieldsName_FromIni();
    // Applied once by hand after the ticks are loaded, so that the grid's columns agree with the
    // tree from the start.
    ApplyExtendColumns();
}

TFormExpressP2::~TFormExpressP2()
{
    // The filter is lifted first, so that the rows are stored with no group filter in force.
    frmGrid->ClearFilter();
    (void)frmGrid->SaveDataSetToFile(); // told inside
}

void TFormExpressP2::FormActivate()
{
    TBaseFormSizable_WithTopToolBar::FormActivate();
}

void TFormExpressP2::ApplyExtendColumns()
{
    // Brings the grid's columns into line with the tree. It has to run after each tick and
    // whenever the data set is made anew, as the import does.
    frmGrid->HideExtendColumns_ByNames(frmTree->GetUnCheckedFieldsName());
    frmGrid->ShowExtendColumns_ByNames(frmTree->CheckedFieldsName());
}

bool TFormExpressP2::Check_SenderIsChecked_But_SenderIsEmpty()
{
    // An empty message means that nothing stands in the way. True is the bad case here: the user
    // has been told and printing must not start.
    const QString message = TExpressP2Table::SenderCheckMessage(*frmGrid->FDataSet);
    if (message.isEmpty())
        return false;
    TProcedure::MsgBox(this, message, QStringLiteral("不能打印，请不要打勾发件人"), MsgFlags::IconStop);
    return true;
}

bool TFormExpressP2::CanPrint()
{
    // A row being typed counts; an added row left untouched goes away.
    frmGrid->FDataSet->CheckBrowseMode();
    if (frmGrid->FDataSet->IsEmpty()) {
        TProcedure::ShowHintText(this, QStringLiteral("一条记录也没有！"), MsgFlags::IconWarning);
        return false;
    }
    // The sender check answers true when there is a problem, hence the negation.
    return !Check_SenderIsChecked_But_SenderIsEmpty();
}

void TFormExpressP2::CopyRecordsFromPreviewGrid(TDataSet& ADataSet)
{
    TExpressP2Table::CopyRecordsFrom(*frmGrid->FDataSet, ADataSet);
}

void TFormExpressP2::btnOpenExcelFileClick()
{
    TBill* bill = feb::ExpressBill();
    if (!bill)
        return;
    const QString path = feb::ChooseSheetFile(bill, QStringLiteral("打开Excel文件"));
    if (path.isEmpty())
        return;
    TDlgExpressImportP2 dlg(this);
    dlg.Init_ByFilePath(path, frmTree);
    // Up to the last question a cancel leaves the list as it was. The dialog object has to live
    // until the copy below is done, because the new rows come from its preview.
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The rows held go for good: typed, pasted or printed, each counts.
    frmGrid->FDataSet->CheckBrowseMode();
    const QString question = TExpressP2Table::ImportReplaceQuestion(*frmGrid->FDataSet);
    if (!question.isEmpty()
        && TProcedure::MsgBox(
               this, question, QString(), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
            != MsgFlags::ResultYes)
        return;
    frmGrid->Sub_CreateEmptyDataSet();
    // The data set is new at this point, so titles and visible columns have to be set again before
    // the rows go in.
    frmGrid->TransFieldsTitle();
    ApplyExtendColumns();
    // The log lines before and after the copy and after the width step show how far an import got
    // if it stops.
    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("准备导入记录"), 0);
    CopyRecordsFromPreviewGrid(*dlg.frmPreviewGrid->FDataSet);
    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("成功导入记录"), 0);
    frmGrid->Sub_AdjustFieldsWidth();
    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("成功调整宽度"), 0);
    frmGrid->FDataSet->First();
    // A group filter chosen for the old rows could hide the new ones, so the bar is closed and the
    // filter lifted.
    pnlSearch->hide();
    frmGrid->ClearFilter();
}

void TFormExpressP2::Show_PrintNormal()
{
    TFormPrintExpressForP2 window(this);
    // Init connects the window to the grid's data set, so it has to come before exec. The window
    // works on that data set directly, and its printed marks show up in the list.
    window.Init(frmGrid, frmTree);
    window.exec();
}

void TFormExpressP2::Show_PrintEwb()
{
    TExpressImportHooks::ShowPrintEwb(this, frmGrid, frmTree);
}

void TFormExpressP2::Sub_InputExpressNo()
{
    TDataSet& d = *frmGrid->FDataSet;
    if (d.IsEmpty()) {
        TProcedure::ShowHintText(this, QStringLiteral("一条记录也没有！"), MsgFlags::IconWarning);
        return;
    }
    TDlgInputExpressNoP2 dlg(this);
    // Starts from the courier and the number of the current record, so the user chooses where to
    // begin by the row selected.
    dlg.Init(d.FieldByName(QStringLiteral("ExpressName")).AsString(),
        d.FieldByName(QStringLiteral("ExpressNo")).AsString());
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString last;
    // A result above 0 is what could not be given a number; it is reported together with the last
    // number reached.
    const int left = TExpressP2Table::FillExpressNo(d, dlg.edtExpressNo->text(), dlg.Interval(), &last);
    if (left > 0)
        TProcedure::MsgBox(this, TxExpressNo::RunOutText(last, left), QStringLiteral("提示"), 48);
}

void TFormExpressP2::ToggleGroupBar()
{
    // Closing the bar also lifts the filter, or rows would stay hidden with no control on screen
    // to explain it.
    if (pnlSearch->isVisible()) {
        pnlSearch->hide();
        frmGrid->ClearFilter();
        return;
    }
    cboGroup->clear();
    // The groups are read anew each time the bar opens, since rows may have been added, changed or
    // imported since.
    cboGroup->addItems(frmGrid->GetGroup1Strings());
    pnlSearch->show();
    cboGroup->setFocus();
}

// ---------------------------------------------------------------- registration

QString TExpressBatchScreens::CipherKeyOf(const QString& AUrl)
{
    // Reduces the address of a page to a key. It keeps the part before the first "/ExpressP2/", in
    // any letter case, or else the part before "#", then drops the scheme and lowers the case.
    // "Host/A/expressp2/page" and "Host/A#1" both give "host/a", so pages below the same folder
    // share one key.
    QString key = AUrl;
    const int at = key.indexOf(QLatin1String("/ExpressP2/"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        key = key.left(at);
    else
        key = key.section(QLatin1Char('#'), 0, 0);
    key.remove(QRegularExpression(QStringLiteral("^[A-Za-z]+://")));
    return key.toLower();
}

QString TExpressBatchScreens::DecryptFormName(const QString& AUrl, const QString& ACipher)
{
    // A plain class name passes as it is: the allow-list decides what opens.
    if (ACipher.startsWith(QLatin1Char('T')))
        return ACipher;
    // The key depends on where the page lies, so a name encoded for one place does not decode for
    // a page moved elsewhere.
    return TxEnglishEncrypt::Decrypt_001_Custom(ACipher, CipherKeyOf(AUrl));
}

void TExpressBatchScreens::Register()
{
    TxClass::RegisterClass<TFormExpressP1>(__FILE__);
    TxClass::RegisterClass<TFormExpressP2>(__FILE__);
    TxClass::RegisterClass<TFormExpressP202>(__FILE__);
    // Each of these calls gives access to a stored function, which is replaced here. Register
    // therefore has to run before the import home page is used, and before the screens above are
    // asked for by name.
    TFormExpressImportHome::DecryptFormName() = &TExpressBatchScreens::DecryptFormName;
    TFormExpressImportHome::InitGlobals() = [] { InitExpressImportGlobals(); };
    TFormExpressImportHome::FreeGlobals() = [] { FreeExpressImportGlobals(); };
}

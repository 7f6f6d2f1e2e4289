/*
 * Lists the sales orders still open on one track (collection, invoicing or stock-out), lets the
 * user tick some of them and runs the ticked ones as a batch. The kind passed to the constructor
 * picks the texts, the columns and the controls, and Init must succeed before the dialog is
 * executed, an order ShowBatch keeps. Ticks, filters and sums belong to the toolbar, which works
 * on the grid's data set; the dialog asks it for the ticked rows on show. CheckAndSave puts their
 * keys, the account and the remark into one argument record and reads from the outcome whether to
 * close. The last part registers the dialogs and the record lists with the grids, the
 * related-records window and the module openers.
 */
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/documents/screens/JxcOrderStateBatchToolbar.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/DmBusinessModules.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxcdlgsalesstatebatch_detail {

// What differs between the tracks in wording and columns. The pointers are plain UTF-8 literals:
// captions and messages must be read with fromUtf8, while field names are ASCII and go through
// fromLatin1.
struct KindText {
    const char* Caption;
    const char* OK;
    // Field names joined by commas. The text is split at each comma and not trimmed, so a blank
    // after a comma would become part of a name.
    const char* Columns;
    const char* Red;
    const char* Done; // the done column of the open total
    const char* Empty;
    const char* Processing;
};

// The enum's integer value is the index, so the rows must stand in the order of
// TJxcSalesBatchKind, and a kind added there needs a row here or the read runs past the array.
const KindText& Texts(TJxcSalesBatchKind AKind)
{
    // Static, because the function hands out a reference into the table that callers keep using
    // after it has returned.
    static const KindText texts[] = {
        {"销售单 - 批量收款", "确定，批量收款",
            "Calc_Checked,Calc_SalesIDString,FriendName,GoodsText,GoodsMoney,Calc_CollectionStateString,"
            "Calc_CollectionMoney1,Calc_CollectionMoney2,Calc_CollectionMoney3,LogisticsName,"
            "Calc_CreationDateTime",
            "Calc_CollectionMoney3", "CollectedMoney",
            "所有销售单均已经完成收款，等以后有新销售单之后再执行本操作！", "正在批量收款..."},
        {"销售单 - 批量开票", "确定，批量开票",
            "Calc_Checked,Calc_SalesIDString,FriendName,GoodsText,GoodsMoney,LogisticsName,"
            "Calc_InvoiceMoney1,Calc_InvoiceMoney2,Calc_InvoiceMoney3,Calc_CreationDateTime",
            "Calc_InvoiceMoney3", "InvoicedMoney",
            "所有销售单均已经完成开票，等以后有新销售单之后再执行本操作！", "正在批量开票..."},
        {"销售单 - 批量出库", "确定，批量出库",
            "Calc_Checked,Calc_SalesIDString,FriendName,GoodsText,GoodsMoney,Calc_StockOutStateString,"
            "Calc_StockOutQty1,Calc_StockOutQty2,Calc_StockOutQty3,LogisticsName,Calc_CreationDateTime",
            "Calc_StockOutQty3", "StockOutQty", "当前所有销售单均已出库！请新建销售单之后再执行本操作！",
            "正在批量出库..."},
    };
    return texts[int(AKind)];
}

} // namespace jxcdlgsalesstatebatch_detail

namespace d_batch = jxcdlgsalesstatebatch_detail;

// Builds the window without loading an order; that is left to Init. Controls a track has no use
// for are not created and their pointers stay null: the account outside collection, the remark for
// stock-out. Code that reads them has to test for null first.
TJxcDlgSalesState_Batch::TJxcDlgSalesState_Batch(QWidget* AOwner, TJxcSalesBatchKind AKind)
    : TBaseDlgOKCancel(AOwner)
    , FKind(AKind)
{
    const d_batch::KindText& t = d_batch::Texts(AKind);
    setObjectName(QStringLiteral("JxcDlgSalesState_Batch"));
    setWindowTitle(QString::fromUtf8(t.Caption));
    resize(950, 550);
    btnOK->setText(QString::fromUtf8(t.OK));
    // Enter is meant for the list and the search, not for starting a batch. Both flags have to go,
    // since QDialog may still let Enter press a button that is merely autoDefault.
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 0);
    frmHeader = new TJxcFrameOrderState_Batch_Toolbar(body);
    frmHeader->SetSalesOrPurchase(false);
    // The handler writes to EditSum and lblCheckedRecordCount, which are created further down, so
    // the toolbar must not call it before the constructor is through.
    frmHeader->FAction_AfterSearch = [this] { ActionEvent_AfterChecked(); };
    layout->addWidget(frmHeader);

    lblProcessing = new QLabel(body);
    lblProcessing->setObjectName(QStringLiteral("lblProcessing"));
    lblProcessing->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    lblProcessing->hide();
    layout->addWidget(lblProcessing);

    frmGrid = new TJxcFrameSalesGrid(body);
    // The toolbar receives the grid and its data set first; the preparing call below takes no
    // arguments and relies on what was handed over here.
    frmHeader->SetGrid(frmGrid, frmGrid->QuerySales());
    frmHeader->PrepareListFrame();
    layout->addWidget(frmGrid, 1);

    auto* summary = new QHBoxLayout;
    const bool stockOut = AKind == TJxcSalesBatchKind::StockOut;
    summary->addWidget(new QLabel(AKind == TJxcSalesBatchKind::Collection ? QStringLiteral("收款金额")
            : stockOut                                                    ? QStringLiteral("出库数量")
                                                                          : QStringLiteral("开票金额"),
        body));
    // The starting text has the form ActionEvent_AfterChecked gives later: a bare number for
    // quantities, two decimals for money.
    EditSum = new QLineEdit(stockOut ? QStringLiteral("0") : QStringLiteral("0.00"), body);
    EditSum->setObjectName(QStringLiteral("EditSum"));
    EditSum->setReadOnly(true);
    EditSum->setFixedWidth(120);
    summary->addWidget(EditSum);
    lblCheckedRecordCount = new QLabel(QStringLiteral("(共0笔)"), body);
    lblCheckedRecordCount->setObjectName(QStringLiteral("lblCheckedRecordCount"));
    summary->addWidget(lblCheckedRecordCount);
    if (AKind == TJxcSalesBatchKind::Collection) {
        summary->addWidget(new QLabel(QStringLiteral("收款账户"), body));
        summary->addWidget(TJxcDialogParts::AccountLine(
            body, QStringLiteral("收款账户"), cboAccountName, btnInputAccountName));
    }
    if (!stockOut) {
        summary->addWidget(new QLabel(
            AKind == TJxcSalesBatchKind::Collection ? QStringLiteral("收款备注") : QStringLiteral("开票备注"),
            body));
        Memo1 = new QPlainTextEdit(body);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setFixedHeight(48);
        TCustomMemoHelper::SetMaxLength(*Memo1, 200); // the column's width
        summary->addWidget(Memo1, 1);
    } else {
        // Without a remark box nothing else takes up the free width; the stretch keeps the sum and
        // the count together on the left.
        summary->addStretch(1);
    }
    layout->addLayout(summary);
    TControlHelper::SetAlign(body, alClient);
}

TJxcDlgSalesState_Batch::~TJxcDlgSalesState_Batch() = default;

// Loads the orders open on the track, then sets up columns, filter lists and ticks in that order.
// A failed load and an empty list end alike, with the track's message and false, and the dialog
// must then not be executed.
bool TJxcDlgSalesState_Batch::Init(int AStartSalesID)
{
    bool ok = false;
    switch (FKind) {
    case TJxcSalesBatchKind::Collection:
        ok = frmGrid->LoadRecords_ByCollectionState(false);
        break;
    case TJxcSalesBatchKind::Invoice:
        ok = frmGrid->LoadRecords_ByInvoiceState(false);
        break;
    case TJxcSalesBatchKind::StockOut:
        ok = frmGrid->LoadRecords_ByStockOutState(false);
        break;
    }
    TDataSet* data = frmGrid->QuerySales();
    if (!ok || data->IsEmpty()) {
        // The box belongs to the owner window, because this dialog is not on screen yet.
        TProcedure::MsgBox(parentWidget(), QString::fromUtf8(d_batch::Texts(FKind).Empty),
            TJxcSalesBatchRun::CaptionText(FKind), 48);
        return false;
    }
    // Only the track's columns, in their order; the open one red.
    const QString red = QString::fromLatin1(d_batch::Texts(FKind).Red);
    // The format follows the kind of number: a quantity of 2.5 shows as 2.5, while an amount of
    // 2.5 shows as 2.50.
    frmHeader->ShowColumns(QString::fromLatin1(d_batch::Texts(FKind).Columns).split(u','), red,
        FKind == TJxcSalesBatchKind::StockOut ? QStringLiteral("0.######") : QStringLiteral("0.00"));
    // The customer and logistics choices are taken after the load and before a filter can narrow
    // the rows, so they cover the whole list.
    frmHeader->Backup_FriendIDList();
    frmHeader->Backup_LogisticsNameList();
    // Ticks are cleared before the change is announced, so whatever reacts to it starts from an
    // empty selection.
    frmHeader->ClearAllTicks();
    frmHeader->TicksChanged();
    // On the order selected where the batch was asked for: Space ticks it.
    if (AStartSalesID > 0)
        data->Locate(QStringLiteral("SalesID"), AStartSalesID);
    // The list is where the batch is ticked: Space ticks, typing searches nothing.
    TKeyboardHelper::SetOpeningField(frmGrid->Grid1);
    return true;
}

// The toolbar is not tied to one kind of order, so the name of the key field is passed in.
QList<int> TJxcDlgSalesState_Batch::CheckedShownSalesIDs() const
{
    return frmHeader->CheckedShownIDs(QStringLiteral("SalesID"));
}

// Works out the total and the count again from the ticked rows on show, as total column less done
// column per row. Two ticked orders of 100.00 with 30.00 collected and 50.00 with nothing
// collected give 70.00 + 50.00 = 120.00 and "(共2笔)". Stock-out does the same with quantities and
// prints them without fixed decimals.
void TJxcDlgSalesState_Batch::ActionEvent_AfterChecked()
{
    const QString done = QString::fromLatin1(d_batch::Texts(FKind).Done);
    if (FKind == TJxcSalesBatchKind::StockOut)
        EditSum->setText(TJxcDecimal::TextQty(frmHeader->CheckedShownOpen(QStringLiteral("GoodsQty"), done)));
    else
        EditSum->setText(
            TJxcDecimal::Text2(frmHeader->CheckedShownOpenMoney(QStringLiteral("GoodsMoney"), done)));
    lblCheckedRecordCount->setText(QStringLiteral("(共%1笔)").arg(frmHeader->CheckedShownCount()));
}

// This and the next two methods hand the request to the toolbar, which holds the filter state; the
// dialog keeps no copy that could drift from it.
void TJxcDlgSalesState_Batch::FilterByFriendID(int AFriendID)
{
    frmHeader->FilterByFriendID(AFriendID);
}

void TJxcDlgSalesState_Batch::FilterByLogisticsName(const QString& AName, bool AOn)
{
    frmHeader->FilterByLogisticsName(AName, AOn);
}

void TJxcDlgSalesState_Batch::Search(const QString& AText)
{
    frmHeader->Search(AText);
}

// Gives the window a chance to repaint and then waits AMs milliseconds. With 0 or less the pending
// events are still handled, so the progress text appears even without a pause. A nested event loop
// is used because a sleeping thread would freeze the window.
void TJxcDlgSalesState_Batch::Pause(int AMs)
{
    QApplication::processEvents();
    if (AMs <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(AMs, &loop, &QEventLoop::quit);
    // Clicks and keys are held back during the wait, not dropped: Qt delivers them when user input
    // is next processed.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Checks the selection, asks, locks the window and runs the batch. False keeps the dialog open; it
// is returned for no ticks, for an answer other than Yes and for a run that stored nothing.
bool TJxcDlgSalesState_Batch::CheckAndSave()
{
    // Read once: the question's count, the length of the pause and the run itself all rest on this
    // same list.
    const QList<int> ids = CheckedShownSalesIDs();
    if (ids.isEmpty()) {
        TProcedure::MsgBox(
            this, QStringLiteral("没有打勾！请在要批处理的单据前打勾！"), QStringLiteral("没有打勾"), 16);
        return false;
    }
    // 6 is the Yes answer, and No is the preselected button, so a hasty Enter starts nothing.
    if (TProcedure::MsgBox(this, TJxcSalesBatchRun::ConfirmText(FKind, ids.size()),
            TJxcSalesBatchRun::CaptionText(FKind),
            MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return false;
    // A negative override means none is set and the delay follows from the number of orders; 0 is
    // a real value and switches the wait off.
    const int pause
        = FPauseOverride >= 0 ? FPauseOverride : TJxcOrderStateBatchHelper::GetDelayms(ids.size());
    // Disabling the direct children is enough, as Qt disables what they contain along with them.
    // The ticks and the buttons must not change while Pause handles events in the middle of a run.
    // It also makes the way back simple: a control disabled on its own account stays so when its
    // parent is enabled again.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(false);
    lblProcessing->setText(QString::fromUtf8(d_batch::Texts(FKind).Processing));
    lblProcessing->show();

    TJxcSalesBatchArgs args;
    args.Kind = FKind;
    args.SalesIDs = ids;
    args.AccountName = cboAccountName ? cboAccountName->currentText().trimmed() : QString();
    args.Remark = Memo1 ? Memo1->toPlainText() : QString();
    // The run calls this ahead of an order. Stock-out names the order being worked on; the other
    // tracks keep the general text set above and just pause.
    args.BeforeOrder = [this, pause](int, int ASalesID) {
        if (FKind == TJxcSalesBatchKind::StockOut) {
            TDataSet* data = frmGrid->QuerySales();
            QString text;
            // The search walks a clone, which has a cursor of its own, so the selected row in the
            // grid does not jump about during the run.
            std::unique_ptr<TDataSet> rows = data->Clone();
            for (rows->First(); !rows->Eof(); rows->Next()) {
                if (rows->FieldByName(QStringLiteral("SalesID")).AsInteger() == ASalesID)
                    text = rows->FieldByName(QStringLiteral("Calc_SalesIDString")).AsString();
            }
            lblProcessing->setText(QStringLiteral("正在出库 <%1> ...").arg(text));
        }
        Pause(pause);
    };
    const TJxcSalesBatchOutcome out = TJxcSalesBatchRun::Run(args);
    if (out.Ok) {
        lblProcessing->setText(QStringLiteral("批处理结束！"));
        // Paints the closing text before the message box takes over.
        QApplication::processEvents();
        TProcedure::MsgBox(this, out.MessageText(FKind), TJxcSalesBatchRun::CaptionText(FKind), 64);
    } else {
        lblProcessing->setText(QStringLiteral("批处理失败！"));
        TProcedure::MsgBox(this, out.MessageText(FKind), TJxcSalesBatchRun::CaptionText(FKind), 16);
        // Done tells a partial run from an empty one. If five orders are ticked and the run fails
        // after storing two, Done holds entries, the block is skipped and the method returns true,
        // so the caller learns that data changed although an error was shown.
        if (out.Done.isEmpty()) {
            // Nothing stored: the ticks stay for another try.
            for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                w->setEnabled(true);
            lblProcessing->hide();
            return false;
        }
    }
    return true;
}

// --- companions and wiring ---

namespace jxcdlgsalesstatebatch_detail {

// Init comes before exec, so no window opens when there is nothing to do. False therefore covers
// both that case and a cancelled dialog.
bool ShowBatch(QWidget* AOwner, TJxcSalesBatchKind AKind, int AStartSalesID)
{
    TJxcDlgSalesState_Batch dlg(AOwner, AKind);
    if (!dlg.Init(AStartSalesID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

// The record lists as pages of the related-records window.
template <class TFrame>
void RegisterPage(
    const QString& AName, std::function<bool(TFrame&, TJxcRecordsLoad, const TJxcRecordsArgs&)> ALoad)
{
    // Wraps a loader written for one frame type into the common page factory. The loader is
    // captured by value because the factory is called long after this function has returned.
    TJxcBusinessRecordsPages::Register(
        AName, [ALoad](QWidget* AParent, TJxcRecordsLoad AKind, const TJxcRecordsArgs& AArgs) -> QWidget* {
            auto* f = new TFrame(AParent);
            if (ALoad(*f, AKind, AArgs))
                return f;
            // A frame whose load failed already hangs on AParent; deleting it takes it out of
            // there, and null is returned in place of a page.
            delete f;
            return nullptr;
        });
}

// Registers each record list under its class name. A.ID is read according to the load kind: a
// customer, an order, a goods item or a sales line. A kind the list has no query for gives false
// and so no page; the stock-out list, for example, cannot load by goods, while its detail list
// can.
void RegisterRecordPages()
{
    using L = TJxcRecordsLoad;
    RegisterPage<TJxcFrameSalesStockOutGrid>(QStringLiteral("TJxcFrameSalesStockOutGrid"),
        [](TJxcFrameSalesStockOutGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::All       ? F.LoadRecords_All()
                : ALoad == L::ByFriendID ? F.LoadRecords_ByFriendID(A.ID)
                : ALoad == L::BySalesID  ? F.LoadRecords_BySalesID(A.ID)
                                         : false;
        });
    RegisterPage<TJxcFrameSalesInvoiceGrid>(QStringLiteral("TJxcFrameSalesInvoiceGrid"),
        [](TJxcFrameSalesInvoiceGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::All       ? F.LoadRecords_All()
                : ALoad == L::ByFriendID ? F.LoadRecords_ByFriendID(A.ID)
                : ALoad == L::BySalesID  ? F.LoadRecords_BySalesID(A.ID)
                                         : false;
        });
    RegisterPage<TJxcFrameSalesStockOutDetailGrid>(QStringLiteral("TJxcFrameSalesStockOutDetailGrid"),
        [](TJxcFrameSalesStockOutDetailGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::All       ? F.LoadRecords_All()
                : ALoad == L::ByFriendID ? F.LoadRecords_ByFriendID(A.ID)
                : ALoad == L::BySalesID  ? F.LoadRecords_BySalesID(A.ID)
                : ALoad == L::ByGoodsID  ? F.LoadRecords_ByGoodsID(A.ID)
                                         : false;
        });
    // Serves a single sales line. For another load kind the && stops before the query is run.
    RegisterPage<TJxcFrameStockOutDetail_ForSalesDetail>(
        QStringLiteral("TJxcFrameStockOutDetail_ForSalesDetail"),
        [](TJxcFrameStockOutDetail_ForSalesDetail& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::BySalesDetailID && F.LoadRecords_BySalesDetailID(A.ID);
        });
    RegisterPage<TJxcFrameSalesDetailGrid>(QStringLiteral("TJxcFrameSalesDetailGrid"),
        [](TJxcFrameSalesDetailGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::All       ? F.LoadRecords_All()
                : ALoad == L::ByFriendID ? F.LoadRecords_ByFriendID(A.ID)
                : ALoad == L::BySalesID  ? F.LoadRecords_BySalesID(A.ID)
                : ALoad == L::ByGoodsID  ? F.LoadRecords_ByGoodsID(A.ID)
                                         : false;
        });
}

// Asked when an opener runs, not at registration, when the window in front may be another one or
// none. The result is null if no window of the application is active.
QWidget* ActiveOwner()
{
    return QApplication::activeWindow();
}

} // namespace jxcdlgsalesstatebatch_detail

bool JxcShowBatchDialog(QWidget* AOwner, TJxcSalesBatchKind AKind, int AStartSalesID)
{
    return d_batch::ShowBatch(AOwner, AKind, AStartSalesID);
}

// Fills the shared hook tables, so the lists can open these dialogs without depending on their
// classes. It has to run before a command that goes through one of these hooks is used.
void TJxcSalesStateScreensSetup::Register()
{
    TJxcSalesGridHooks& hooks = JxcSalesGridHooks();
    hooks.CollectSingle = &TJxcDlgSalesCollect_Single_UI::Show_ForAdd;
    hooks.InvoiceSingle = &TJxcDlgSalesInvoice_Single_UI::Show_ForAdd;
    // The sales list gets the Show_OnOrder variants; the goods list, the account changes and the
    // openers use Show, which the openers call with just an owner.
    hooks.CollectBatch = &TJxcDlgSalesCollect_Batch_UI::Show_OnOrder;
    hooks.InvoiceBatch = &TJxcDlgSalesInvoice_Batch_UI::Show_OnOrder;
    hooks.StockOutBatch = &TJxcDlgSalesStockOut_Batch_UI::Show_OnOrder;
    JxcGoodsGridHooks().BatchStockOut = &TJxcDlgSalesStockOut_Batch_UI::Show;
    JxcAccountChangeHooks().CollectBatch = &TJxcDlgSalesCollect_Batch_UI::Show;
    JxcAccountChangeHooks().ModifyCollection = &TJxcDlgSalesCollect_Single_UI::Show_ForModify;
    d_batch::RegisterRecordPages();
    // The text is the key the opener is found by, so it has to match the name used by whoever asks
    // for it.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Sales_BatchCollect"),
        [] { TJxcDlgSalesCollect_Batch_UI::Show(d_batch::ActiveOwner()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Sales_BatchStockOut"),
        [] { TJxcDlgSalesStockOut_Batch_UI::Show(d_batch::ActiveOwner()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Sales_BatchInvoice"),
        [] { TJxcDlgSalesInvoice_Batch_UI::Show(d_batch::ActiveOwner()); });
}

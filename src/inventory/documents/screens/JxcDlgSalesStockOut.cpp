/*
 * Runs the window that delivers one sales order or reviews a delivery already stored. An Init call
 * fills the header, the line editor and the pages, and the dialog is executed only after it
 * returned true. FModifyingOutID tells the two modes apart: at 0, saving runs the stock-out
 * transaction and keeps the new key in FOutID; above 0, saving updates just the date and the
 * remark. Printing can turn the first mode into the second while the window stays open.
 */
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/documents/screens/JxcOrderPrint.h"
#include "inventory/model/JxcSales.h"
#include "ui/FrameEditGrid.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TJxcDlgSalesStockOut::TJxcDlgSalesStockOut(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
    , FSales(std::make_unique<TJxcSales>())
{
    setObjectName(QStringLiteral("JxcDlgSalesStockOut"));
    setWindowTitle(QStringLiteral("销售出库"));
    resize(950, 600);
    btnOK->setText(QStringLiteral("确定，立即出库"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 0);
    frmHeader = new TJxcFrameOrderState_Single_OrderHeader(body, htSalesStockOut);
    layout->addWidget(frmHeader);
    frmDetail = new TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut(body);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    layout->addWidget(frmDetail, 1);

    PageControl = new TJxcStockInOutPages(body, QStringLiteral("出库"));
    // PageControl makes these four widgets and the dialog keeps shortcuts to them, so they must
    // not be used after PageControl is gone.
    edtBusinessDateTime = PageControl->edtBusinessDateTime;
    EditOutGoodsQty = PageControl->EditGoodsQty;
    EditCreationDateTime = PageControl->EditCreationDateTime;
    MemoRemarkForSelf = PageControl->MemoRemarkForSelf;

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PageControl, 1);
    btnPrintReport = new QPushButton(QStringLiteral("打印出库单"), body);
    btnPrintReport->setObjectName(QStringLiteral("btnPrintReport"));
    // QDialog lets Enter press an auto-default button; without this, Enter in another field could
    // start the print and its question about storing the delivery.
    btnPrintReport->setAutoDefault(false);
    connect(btnPrintReport, &QPushButton::clicked, this, &TJxcDlgSalesStockOut::btnPrintReportClick);
    bottom->addWidget(btnPrintReport, 0, Qt::AlignTop);
    layout->addLayout(bottom);
    TControlHelper::SetAlign(body, alClient);
    // Kept under the single stock-out's name, apart from the batch one.
    setProperty("WectKeyName", QStringLiteral("JxcDlgSalesStockOut_Single"));
    TJxcMasterDetailEditorUtils::Init_Dialog(this);
}

// Defined here, where TJxcSales is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
TJxcDlgSalesStockOut::~TJxcDlgSalesStockOut() = default;

bool TJxcDlgSalesStockOut::Init_ForAdd(int ASalesID)
{
    FSalesID = ASalesID;
    // The tests run left to right and stop at the first failure: an ID of 0 or below never reaches
    // the loads, and the lines are read only for an order that was found.
    if (ASalesID <= 0 || !FSales->LoadFromDB_BySalesID(ASalesID)
        || !frmDetail->LoadRecords_ByOrderID(ASalesID)) {
        TProcedure::MsgBox(
            this, QStringLiteral("读取销售单失败，请刷新后再试。"), QStringLiteral("出库"), 16);
        return false;
    }
    setWindowTitle(QStringLiteral("单笔出库 <销售单号：%1>").arg(FSales->SalesIDString()));
    frmHeader->DisplayOrder(*FSales);
    frmDetail->Init_As_Add();
    // Works on the lines loaded above, so it has to follow LoadRecords_ByOrderID.
    frmDetail->Lines().SetThisQty_Open();
    PageControl->ShowNew(frmDetail);
    // The lines' quantities are what the window is for; a scan never dates it.
    TKeyboardHelper::SetOpeningField(frmDetail->frmEditGrid->Grid1);
    return true;
}

bool TJxcDlgSalesStockOut::Init_ForModify(int AOutID)
{
    // The stored record comes first because its SalesID is the key for loading the order and the
    // lines. Review mode starts with FModifyingOutID, which is set only after all three reads
    // succeeded.
    TJxcSalesStockOutReview::TStored stored;
    if (!TJxcSalesStockOutReview::Load(AOutID, stored) || !FSales->LoadFromDB_BySalesID(stored.SalesID)
        || !frmDetail->LoadRecords_ByOrderID(stored.SalesID))
        return false;
    FModifyingOutID = AOutID;
    FSalesID = stored.SalesID;
    setWindowTitle(QStringLiteral("查看出库记录 <销售单号：%1，出库编号：%2>")
                       .arg(FSales->SalesIDString(), stored.IDString));
    btnOK->setText(QStringLiteral("确定"));
    btnOK->setFixedWidth(btnCancel->width());
    frmHeader->Init_As_Modify();
    frmHeader->DisplayOrder(*FSales);
    frmDetail->Init_As_Modify();
    // The lines were read by order, so the moved quantities are matched to them by DetailID and
    // not by row position.
    frmDetail->Lines().SetThisQty_ByDetailID(stored.MovedQty);
    PageControl->ShowStored(
        stored.BusinessDateTime, stored.OutGoodsQty, stored.CreationDateTime, stored.RemarkForSelf);
    // The review opens on the lines it moved, read-only: a key or a scan at
    // the opening changes nothing, and the date and remark stay as stored
    // until the user goes to them.
    TKeyboardHelper::SetOpeningField(frmDetail->frmEditGrid->Grid1);
    return true;
}

// The review branch returns before the quantity check and the transaction, so saving a review
// never delivers a second time. A failed save shows its error and returns false.
bool TJxcDlgSalesStockOut::CheckAndSave()
{
    if (FModifyingOutID > 0) {
        QString error;
        if (TJxcSalesStockOutReview::Save(FModifyingOutID,
                dtv::FromQDateTime(edtBusinessDateTime->dateTime()),
                MemoRemarkForSelf->toPlainText().trimmed(), &error))
            return true;
        TProcedure::MsgBox(this, error, QStringLiteral("保存失败"), 16);
        return false;
    }
    if (frmDetail->Check_ThisQty_HasErrors())
        return false;
    // Both lists come from the same Lines(), and only after the quantity check passed; the
    // transaction works from this copy and not from the widgets.
    TJxcSalesStockOutTrans_ForSingle trans;
    trans.FSalesID = FSalesID;
    frmDetail->Lines().ReadLines(*trans.FDetailList);
    frmDetail->Lines().ReadThisQty(*trans.FThisQtyList);
    trans.BusinessDateTime = dtv::FromQDateTime(edtBusinessDateTime->dateTime());
    trans.RemarkForSelf = MemoRemarkForSelf->toPlainText().trimmed();
    if (!trans.SaveData()) {
        TProcedure::MsgBox(this, trans.FError, QStringLiteral("保存失败"), 16);
        return false;
    }
    // Set only after SaveData succeeded, so OutID() stays 0 through failed attempts.
    FOutID = trans.FOutID;
    return true;
}

int TJxcDlgSalesStockOut_UI::Show_ForAdd(QWidget* AOwner, int ASalesID)
{
    TJxcDlgSalesStockOut dlg(AOwner);
    if (!dlg.Init_ForAdd(ASalesID))
        return 0;
    dlg.exec();
    // The result of exec() is not used: printing may already have stored the delivery, and then
    // its key must be returned even if the user leaves with Cancel.
    return dlg.OutID();
}

void TJxcDlgSalesStockOut::btnPrintReportClick()
{
    // In review mode the date and remark are saved first, so the print is made after the user's
    // latest changes are stored.
    if (FModifyingOutID > 0) {
        if (!CheckAndSave())
            return;
    } else {
        if (TProcedure::MsgBox(this,
                QStringLiteral("未出库，出库之后才能打印出库单。#13#10#13#10立即出库，继续打印吗？"),
                QStringLiteral("未出库"), MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
            != 6)
            return;
        // Reopening the stored delivery as a review sets FModifyingOutID, which the print below
        // needs; it also makes a later OK update this delivery instead of creating another.
        if (!CheckAndSave() || !Init_ForModify(FOutID))
            return;
    }
    // Lets pending events run, such as the repaint after the switch to review, before the print
    // window opens.
    QApplication::processEvents();
    TJxcOrderPrint::Show(this, rkSalesStockOut, FModifyingOutID);
}

bool TJxcDlgSalesStockOut_UI::Show_ForModify(QWidget* AOwner, int AStockOutID)
{
    TJxcDlgSalesStockOut dlg(AOwner);
    if (!dlg.Init_ForModify(AStockOutID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

void TJxcDlgSalesStockOut_UI::InstallListHooks()
{
    // The sales grid calls through this pointer, so it must be set before the list's command is
    // used.
    JxcSalesGridHooks().StockOutSingle = &TJxcDlgSalesStockOut_UI::Show_ForAdd;
}

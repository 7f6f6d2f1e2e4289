#include "inventory/documents/screens/JxcDlgSalesStockOut.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/documents/screens/JxcOrderPrint.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcSales.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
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

    PageControl = new QTabWidget(body);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* tsThis = new QWidget(PageControl);
    tsThis->setObjectName(QStringLiteral("tsThisStockOut"));
    auto* form = new QFormLayout(tsThis);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    edtBusinessDateTime = new QDateTimeEdit(tsThis);
    edtBusinessDateTime->setObjectName(QStringLiteral("edtBusinessDateTime"));
    edtBusinessDateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edtBusinessDateTime->setCalendarPopup(true);
    edtBusinessDateTime->setDateTime(QDateTime::currentDateTime());
    edtBusinessDateTime->setMinimumWidth(160);
    form->addRow(QStringLiteral("出库日期"), edtBusinessDateTime);
    auto readOnly = [tsThis](const char* AName) {
        auto* e = new QLineEdit(tsThis);
        e->setObjectName(QLatin1String(AName));
        e->setReadOnly(true);
        e->setMinimumWidth(160);
        return e;
    };
    EditOutGoodsQty = readOnly("EditOutGoodsQty");
    form->addRow(QStringLiteral("出库数量"), EditOutGoodsQty);
    EditCreationDateTime = readOnly("EditCreationDateTime");
    form->addRow(QStringLiteral("操作时间"), EditCreationDateTime);
    PageControl->addTab(tsThis, QStringLiteral("本次出库"));
    MemoRemarkForSelf = new QPlainTextEdit(PageControl);
    MemoRemarkForSelf->setObjectName(QStringLiteral("MemoRemarkForSelf"));
    TCustomMemoHelper::SetMaxLength(*MemoRemarkForSelf, 500);
    PageControl->addTab(MemoRemarkForSelf, QStringLiteral("内部备注"));
    // As high as the page of three rows; the memo scrolls.
    PageControl->setFixedHeight(PageControl->minimumSizeHint().height());

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PageControl, 1);
    btnPrintReport = new QPushButton(QStringLiteral("打印出库单"), body);
    btnPrintReport->setObjectName(QStringLiteral("btnPrintReport"));
    btnPrintReport->setAutoDefault(false);
    connect(btnPrintReport, &QPushButton::clicked, this, &TJxcDlgSalesStockOut::btnPrintReportClick);
    bottom->addWidget(btnPrintReport, 0, Qt::AlignTop);
    layout->addLayout(bottom);
    TControlHelper::SetAlign(body, alClient);
}

TJxcDlgSalesStockOut::~TJxcDlgSalesStockOut() = default;

void TJxcDlgSalesStockOut::ShowOutGoodsQty()
{
    EditOutGoodsQty->setText(TJxcDecimal::TextQty(frmDetail->Lines().GetTotal_ThisQty()));
}

bool TJxcDlgSalesStockOut::Init_ForAdd(int ASalesID)
{
    FSalesID = ASalesID;
    if (ASalesID <= 0 || !FSales->LoadFromDB_BySalesID(ASalesID)
        || !frmDetail->LoadRecords_ByOrderID(ASalesID)) {
        TProcedure::MsgBox(
            this, QStringLiteral("读取销售单失败，请刷新后再试。"), QStringLiteral("出库"), 16);
        return false;
    }
    setWindowTitle(QStringLiteral("单笔出库 <销售单号：%1>").arg(FSales->SalesIDString()));
    frmHeader->DisplayOrder(*FSales);
    frmDetail->Init_As_Add();
    frmDetail->Lines().SetThisQty_Open();
    EditCreationDateTime->setText(
        dtv::ToQDateTime(dtv::Now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    ShowOutGoodsQty();
    FLinesWatcher = std::make_unique<TJxcDataSetChangeWatcher>(
        *frmDetail->FDataSetDetail, [this] { ShowOutGoodsQty(); });
    return true;
}

bool TJxcDlgSalesStockOut::Init_ForModify(int AOutID)
{
    TJxcSalesStockOutReview::TStored stored;
    if (!TJxcSalesStockOutReview::Load(AOutID, stored) || !FSales->LoadFromDB_BySalesID(stored.SalesID)
        || !frmDetail->LoadRecords_ByOrderID(stored.SalesID))
        return false;
    FLinesWatcher.reset();
    FModifyingOutID = AOutID;
    FSalesID = stored.SalesID;
    setWindowTitle(QStringLiteral("查看出库记录 <销售单号：%1，出库编号：%2>")
                       .arg(FSales->SalesIDString(), stored.IDString));
    btnOK->setText(QStringLiteral("确定"));
    btnOK->setFixedWidth(btnCancel->width());
    frmHeader->Init_As_Modify();
    frmHeader->DisplayOrder(*FSales);
    frmDetail->Init_As_Modify();
    frmDetail->Lines().SetThisQty_ByDetailID(stored.MovedQty);
    edtBusinessDateTime->setDateTime(dtv::ToQDateTime(stored.BusinessDateTime));
    EditOutGoodsQty->setText(TJxcDecimal::TextQty(stored.OutGoodsQty));
    EditCreationDateTime->setText(
        dtv::ToQDateTime(stored.CreationDateTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    MemoRemarkForSelf->setPlainText(stored.RemarkForSelf);
    return true;
}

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
    FOutID = trans.FOutID;
    return true;
}

int TJxcDlgSalesStockOut_UI::Show_ForAdd(QWidget* AOwner, int ASalesID)
{
    TJxcDlgSalesStockOut dlg(AOwner);
    if (!dlg.Init_ForAdd(ASalesID))
        return 0;
    dlg.exec();
    return dlg.OutID();
}

void TJxcDlgSalesStockOut::btnPrintReportClick()
{
    if (FModifyingOutID > 0) {
        if (!CheckAndSave())
            return;
    } else {
        if (TProcedure::MsgBox(this,
                QStringLiteral("未出库，出库之后才能打印出库单。#13#10#13#10立即出库，继续打印吗？"),
                QStringLiteral("未出库"), 36)
            != 6)
            return;
        if (!CheckAndSave() || !Init_ForModify(FOutID))
            return;
    }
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
    JxcSalesGridHooks().StockOutSingle = &TJxcDlgSalesStockOut_UI::Show_ForAdd;
}

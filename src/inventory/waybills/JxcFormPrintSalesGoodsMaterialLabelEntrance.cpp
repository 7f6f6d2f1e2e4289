/*
 * Shows the goods lines of one sales order and opens a material label for the line the cursor is
 * on. Show creates the form, loads it with Init_BySalesID and runs it modally only when that
 * succeeded. The button and a double-click both end in Sub_PrintGoodsMaterialLabel, which reads
 * the grid's own query, so the grid's cursor decides which line is printed.
 */
#include "inventory/waybills/JxcFormPrintSalesGoodsMaterialLabelEntrance.h"

#include "app/Procedure.h"
#include "bill/printing/BillPrintFormParts.h"
#include "bill/printing/FormPrintGeneralLabel.h"
#include "data/FbQuery.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/model/JxcSales.h"
#include "inventory/waybills/model/JxcWaybillPresets.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QToolButton>

TJxcFormPrintSalesGoodsMaterialLabelEntrance::TJxcFormPrintSalesGoodsMaterialLabelEntrance(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
    , FSales(std::make_unique<TJxcSales>())
{
    setObjectName(QStringLiteral("JxcFormPrintSalesGoodsMaterialLabelEntrance"));
    setWindowTitle(QStringLiteral("打印商品物料标签"));
    resize(900, 520);
    btnPrintGoodsMaterialLabel
        = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnPrintGoodsMaterialLabel"),
            QStringLiteral("打印商品物料标签"), [this](QToolButton*) { Sub_PrintGoodsMaterialLabel(); });

    frmDetail = new TJxcFrameSalesDetailGrid(this);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    TControlHelper::SetAlign(frmDetail, alClient);
    frmDetail->HideToolbars();
    // A double-click on a line prints it.
    auto* print = new QAction(QStringLiteral("打印商品物料标签"), this);
    // The action appears in no menu here; it gives the grid something to trigger that takes the
    // same path as the button. The form owns it.
    connect(print, &QAction::triggered, this, [this] { Sub_PrintGoodsMaterialLabel(); });
    frmDetail->FDoubleClickTarget = print;
}

TJxcFormPrintSalesGoodsMaterialLabelEntrance::~TJxcFormPrintSalesGoodsMaterialLabelEntrance() = default;

bool TJxcFormPrintSalesGoodsMaterialLabelEntrance::Init_BySalesID(int ASalesID)
{
    // The order comes first: when it cannot be loaded, the lines are not read at all. The title
    // below needs the loaded order for its number.
    if (!FSales->LoadFromDB_BySalesID(ASalesID) || !frmDetail->LoadRecords_BySalesID(ASalesID))
        return false;
    // What goes on the label stands out (the columns exist once loaded).
    frmDetail->SetColumnTextColor_Red(QStringLiteral("GoodsName,GoodsSpec1,QtyStr,GoodsUnit"));
    setWindowTitle(QStringLiteral("打印商品物料标签  -  <销售单号：%1>").arg(FSales->SalesIDString()));
    // Starts on the first line, so the button has a current line to print before the user has
    // picked one.
    frmDetail->Query()->First();
    return true;
}

bool TJxcFormPrintSalesGoodsMaterialLabelEntrance::Sub_PrintGoodsMaterialLabel()
{
    TFbQuery* lines = frmDetail->Query();
    // A query that is not open and one without rows get the same hint, and no label window is
    // opened.
    if (!lines->Active() || lines->IsEmpty()) {
        Ui().ShowHintOver(frmDetail, QStringLiteral("一条记录也没有！"), 1, TProcedure::HintMilliseconds);
        return false;
    }
    return TFormPrintGeneralLabel_UI::Show_5001_GoodsMaterialLabel(
        this, 0, TJxcWaybillPresets::MaterialLabelValues(*lines));
}

bool TJxcFormPrintSalesGoodsMaterialLabelEntrance_UI::Show(QWidget* AOwner, int ASalesID)
{
    // The form lives on the stack and exec() blocks until it is closed, so it is destroyed on
    // return. A failed load returns before exec(), and nothing appears on the screen.
    TJxcFormPrintSalesGoodsMaterialLabelEntrance form(AOwner);
    if (!form.Init_BySalesID(ASalesID))
        return false;
    form.exec();
    return true;
}

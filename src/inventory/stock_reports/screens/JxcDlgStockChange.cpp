/*
 * Shows one stock ledger row with its remark open for editing, and connects the stock screens to
 * the places that open them. Show_ForModify looks at the kind of the row first and hands a
 * correction to its own dialog; for other rows Init_ForModify fills the form or refuses.
 * CheckAndSave then writes the remark under the key that Init_ForModify stored, so a dialog has to
 * be initialised before it is run.
 */
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"

#include "app/Procedure.h"
#include "data/AnyDB.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/model/JxcStockCorrect.h"
#include "inventory/stock_reports/screens/JxcDlgRevisePriceBatch.h"
#include "inventory/stock_reports/screens/JxcDlgStockCorrect.h"
#include "inventory/stock_reports/screens/JxcFormGoods.h"
#include "inventory/stock_reports/screens/JxcFormStock.h"
#include "inventory/stock_reports/screens/JxcFrameStockChangeGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"

#include <QFormLayout>
#include <QLineEdit>

namespace jxcdlgstockchange_detail {

QString Qty(double AValue)
{
    return TJxcDecimal::TextQty(AValue);
}

} // namespace jxcdlgstockchange_detail

namespace d_change = jxcdlgstockchange_detail;

TJxcDlgStockChange::TJxcDlgStockChange(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgStockChange"));
    resize(460, 320);
    auto* body = new QWidget(this);
    Fields = new QFormLayout(body);
    Fields->setContentsMargins(16, 12, 16, 8);
    // The edit is created here but joins the form in Init_ForModify, after the read-only rows, so
    // that it comes last.
    edtRemark = new QLineEdit(body);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    TCustomEditHelper::SetMaxLength(*edtRemark, TJxcStockCorrect::RemarkSize);
    TControlHelper::SetAlign(body, alClient);
}

bool TJxcDlgStockChange::Init_ForModify(int AChangeID)
{
    TJxcStockChangeView view;
    if (!TJxcStockCorrect::LoadView(AChangeID, view))
        return false;
    const TJxcStockChange& row = view.Row;
    FStockChangeAction = row.StockChangeActionT();
    const bool in = FStockChangeAction == saPurchaseIn;
    // Other kinds are refused before a row is added to the form or FModifyingChangeID is set.
    if (!in && FStockChangeAction != saSalesOut)
        return false;
    FModifyingChangeID = AChangeID;
    setWindowTitle(in ? QStringLiteral("采购入库") : QStringLiteral("销售出库"));
    QWidget* body = edtRemark->parentWidget();
    // Rows are appended in the order of the calls, which is therefore the order on screen. A
    // second Init_ForModify on the same dialog would append a second set.
    auto add = [this, body](const QString& ALabel, const QString& AText) {
        auto* e = new QLineEdit(AText, body);
        e->setReadOnly(true);
        Fields->addRow(ALabel, e);
    };
    add(QStringLiteral("商品名称"), view.GoodsText);
    add(in ? QStringLiteral("入库数量") : QStringLiteral("出库数量"),
        d_change::Qty(in ? row.InQty : row.OutQty));
    add(QStringLiteral("原始库存"), d_change::Qty(row.Qty0));
    add(QStringLiteral("结余库存"), d_change::Qty(row.Qty1));
    add(in ? QStringLiteral("采购单号") : QStringLiteral("销售单号"), view.DocText);
    add(in ? QStringLiteral("供 应 商") : QStringLiteral("客户名称"), view.FriendName);
    add(in ? QStringLiteral("入库时间") : QStringLiteral("出库时间"),
        dtv::ToQDateTime(row.CreationDateTime).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    edtRemark->setText(row.Remark);
    Fields->addRow(QStringLiteral("备注"), edtRemark);
    edtRemark->setFocus();
    return true;
}

bool TJxcDlgStockChange::CheckAndSave()
{
    QString error;
    if (TJxcStockCorrect::SaveRemark(AnyDB(), FModifyingChangeID, edtRemark->text().trimmed(), &error))
        return true;
    TProcedure::MsgBox(this, error, windowTitle(), 16);
    return false;
}

bool TJxcDlgStockChange_UI::Show_ForModify(QWidget* AOwner, int AChangeID)
{
    TJxcStockChangeView view;
    // This load serves to pick the dialog by the kind of row; Init_ForModify loads the row again
    // for itself.
    if (!TJxcStockCorrect::LoadView(AChangeID, view))
        return false;
    if (view.Row.StockChangeActionT() == saCorrectStockQty)
        return TJxcDlgStockCorrect_UI::Show_ForModify(AOwner, AChangeID);
    TJxcDlgStockChange dlg(AOwner);
    if (!dlg.Init_ForModify(AChangeID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

void TJxcStockScreensSetup::Register()
{
    // The hooks keep the addresses of static functions, so no dialog object has to exist until one
    // is called.
    JxcGoodsGridHooks().CorrectStockQty = &TJxcDlgStockCorrect_UI::Show_ForAdd;
    JxcGoodsGridHooks().AskRevisePriceRate = &TJxcDlgRevisePriceBatch_UI::Show;
    TBusinessModules::RegisterOpener(
        QStringLiteral("Show_Goods"), [] { TJxcFormGoods_UI::ShowForGoods(nullptr); });
    TModuleFormRegistry::Register<TJxcFormStock>(TTabModuleID::tmJxcGoods);
    TJxcBusinessRecordsPages::Register(QStringLiteral("TJxcFrameStockChangeGrid"),
        [](QWidget* AParent, TJxcRecordsLoad ALoad, const TJxcRecordsArgs& AArgs) -> QWidget* {
            using L = TJxcRecordsLoad;
            // A kind of load that this grid has no loader for gives null before a frame is
            // created.
            if (ALoad != L::ByGoodsID && ALoad != L::ByProductionID_MaterialOut
                && ALoad != L::ByProductionID_ProductIn)
                return nullptr;
            auto* f = new TJxcFrameStockChangeGrid(AParent);
            // The test above let three kinds through, so the last branch can only be
            // ByProductionID_ProductIn. A kind added to that test needs a branch here too, or it
            // would load product stock-in rows.
            const bool ok = ALoad == L::ByGoodsID ? f->LoadRecords_ByGoodsID(AArgs.ID)
                : ALoad == L::ByProductionID_MaterialOut
                ? f->LoadRecords_MaterialStockOut_ByProductionID(AArgs.ID)
                : f->LoadRecords_ProductStockIn_ByProductionID(AArgs.ID);
            if (ok)
                return f;
            // The frame is already a child of AParent, so without the delete an empty grid would
            // stay there after a failed load.
            delete f;
            return nullptr;
        });
    TBusinessModules::RegisterOpener(
        QStringLiteral("Show_Goods_Stock"), [] { TJxcFormGoods_UI::ShowForStock(nullptr); });
}

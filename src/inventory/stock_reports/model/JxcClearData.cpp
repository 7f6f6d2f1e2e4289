/*
 * Empties a fixed list of tables inside one transaction on the shared database, telling an
 * optional callback before and after each delete. The list gives both the order of the deletes and
 * the indexes the callback receives. The first delete that fails ends the loop, and its table and
 * database message travel through the failure record into the caller's error text.
 */
#include "inventory/stock_reports/model/JxcClearData.h"

#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"

const QList<TJxcClearTable>& TJxcClearAllData::Tables()
{
    // Customers, suppliers, goods, groups, purchase invoices and returns
    // stay.
    static const QList<TJxcClearTable> tables = {
        {QStringLiteral("t_Jxc_Friend_Talk"), QStringLiteral("客户交流记录")},
        {QStringLiteral("t_Jxc_Quotation"), QStringLiteral("报价单")},
        {QStringLiteral("t_Jxc_Quotation_Detail"), QStringLiteral("报价单明细")},
        {QStringLiteral("t_Jxc_Sales"), QStringLiteral("销售单")},
        {QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("销售单明细")},
        {QStringLiteral("t_Jxc_Sales_Invoice"), QStringLiteral("销售开票记录")},
        {QStringLiteral("t_Jxc_Purchase"), QStringLiteral("采购单")},
        {QStringLiteral("t_Jxc_Purchase_Detail"), QStringLiteral("采购单明细")},
        {QStringLiteral("t_Jxc_Stock_Change"), QStringLiteral("库存变动记录")},
        {QStringLiteral("t_Jxc_Stock_In"), QStringLiteral("入库记录")},
        {QStringLiteral("t_Jxc_Stock_Out"), QStringLiteral("出库记录")},
        {QStringLiteral("t_Jxc_Account_Change"), QStringLiteral("收支明细")},
        {QStringLiteral("t_Jxc_Production_Detail"), QStringLiteral("生产记录")},
        {QStringLiteral("t_Jxc_Production"), QStringLiteral("生产记录")},
    };
    return tables;
}

bool TJxcClearAllData::Run(const TProgress& AProgress, QString* AError)
{
    TAnyDB& db = AnyDB();
    const QList<TJxcClearTable>& tables = Tables();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            for (int i = 0; i < tables.size(); ++i) {
                if (AProgress)
                    AProgress(i, false);
                db.ClearSqlTextAndParams();
                if (!db.DoDeleteAllRecords(tables[i].TableName)) {
                    AFailure.Step = tables[i].DisplayName;
                    AFailure.Reason = db.LastExceptionMessage;
                    // False gives up the whole run, so the deletes already made for earlier tables
                    // do not stay either.
                    return false;
                }
                if (AProgress)
                    AProgress(i, true);
            }
            return true;
        },
        &failure);
    // A step that is empty or starts with "TAnyDB" is no table name from the loop, so its reason
    // stands alone. A failed table reads "删除报价单失败：" followed by the reason.
    if (!ok && AError) {
        *AError = failure.Step.isEmpty() || failure.Step.startsWith(QLatin1String("TAnyDB"))
            ? failure.Reason
            : QStringLiteral("删除%1失败：%2").arg(failure.Step, failure.Reason);
    }
    return ok;
}

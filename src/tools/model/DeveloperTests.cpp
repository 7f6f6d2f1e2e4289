#include "tools/model/DeveloperTests.h"

#include "address/ExpressAddress.h"
#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "ewb/model/KyClient.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcKeys.h"
#include "tools/model/TestOutput.h"
#include "utils/system/xEnglishEncrypt.h"
#include "utils/text/DateTimeValue.h"

#include <QCryptographicHash>

#include <memory>

namespace developertests_detail {

// A developer's key for the cipher probe, not a secret of the system.
const QString CipherKey = QStringLiteral("ProbeKey2026");

QStringList Strings(TAnyDB& ADB, const QString& ASql)
{
    QStringList list;
    ADB.ClearSqlTextAndParams();
    ADB.DoSelect_EachRow(
        ASql, [&](const TDataSet& ARow) { list.append(ARow.Fields(0)->AsString().trimmed()); });
    return list;
}

struct TGoodsProbe {
    int GoodsID = 0;
    QString GoodsName;
    double StockQty = 0;
};

bool ReadFirstGoods(TAnyDB& ADB, TGoodsProbe& AGoods)
{
    ADB.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> data = ADB.DoSelect_DataSet(
        QStringLiteral("select first 1 GoodsID, GoodsName, StockQty from t_Jxc_Goods order by GoodsID"));
    if (!data || !data->Active() || data->IsEmpty())
        return false;
    AGoods.GoodsID = data->FieldByName(QStringLiteral("GoodsID")).AsInteger();
    AGoods.GoodsName = data->FieldByName(QStringLiteral("GoodsName")).AsString();
    AGoods.StockQty = data->FieldByName(QStringLiteral("StockQty")).AsFloat();
    return true;
}

QString GoodsLine(const TGoodsProbe& AGoods)
{
    return QStringLiteral("%1 = %2").arg(AGoods.GoodsName).arg(AGoods.StockQty, 0, 'g', 15);
}

} // namespace developertests_detail

namespace dt_d = developertests_detail;

void TDeveloperTests::CipherProbe(TTestOutput& AOut)
{
    AOut.WriteFunctionName(QStringLiteral("TxEnglishEncrypt.Encrypt_001_Custom"));
    for (const QString& name : {QStringLiteral("TFormMain"), QStringLiteral("TFormPrintExpress")}) {
        const QString cipher = TxEnglishEncrypt::Encrypt_001_Custom(name, dt_d::CipherKey);
        AOut.SetNewLine(cipher);
        AOut.WriteResult_IsSame(name, TxEnglishEncrypt::Decrypt_001_Custom(cipher, dt_d::CipherKey));
    }
}

bool TDeveloperTests::TableAndIndexNames(TTestOutput& AOut)
{
    TAnyDB& db = AnyDB();
    const QStringList tables = dt_d::Strings(db,
        QStringLiteral(
            "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0)=0 order by 1"));
    for (const QString& t : tables)
        AOut.SetNewLine(t);
    AOut.SetNewLine(QString());
    const QStringList indices = dt_d::Strings(db,
        QStringLiteral(
            "select rdb$index_name from rdb$indices where rdb$relation_name='T_JXC_SALES' order by 1"));
    for (const QString& i : indices)
        AOut.SetNewLine(i);
    return !tables.isEmpty();
}

bool TDeveloperTests::TransGoodsQtyProbe(TTestOutput& AOut)
{
    TAnyDB& db = AnyDB();
    dt_d::TGoodsProbe goods;
    bool seen = false;
    // The steps end with false on purpose: the runner rolls the raises back.
    TAnyDBTransaction::Run(db, [&] {
        if (!dt_d::ReadFirstGoods(db, goods))
            return false;
        seen = true;
        AOut.SetNewLine(dt_d::GoodsLine(goods));
        for (int i = 0; i < 3; ++i) {
            if (!TJxcGoodsDB::Update_StockQty(goods.GoodsID, TJxcDecimal::Add(goods.StockQty, 1)))
                return false;
            dt_d::ReadFirstGoods(db, goods);
        }
        AOut.SetNewLine(dt_d::GoodsLine(goods));
        return false;
    });
    if (!seen) {
        AOut.SetNewLine(QStringLiteral("没有商品"));
        return false;
    }
    dt_d::ReadFirstGoods(db, goods);
    db.CommitTrans();
    AOut.SetNewLine(dt_d::GoodsLine(goods));
    return true;
}

bool TDeveloperTests::FilteredTotalMoney(int AFriendID, TTestOutput& AOut)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> data = db.DoSelect_DataSet(
        QStringLiteral("select SalesID,FriendID,FriendName,GoodsMoney from t_Jxc_Sales"));
    if (!data || !data->Active())
        return false;
    if (AFriendID > 0) {
        data->SetFilterPredicate([AFriendID](TDataSet& ARow) {
            return ARow.FieldByName(QStringLiteral("FriendID")).AsInteger() == AFriendID;
        });
        data->SetFiltered(true);
    }
    qint64 sum = 0;
    int count = 0;
    for (data->First(); !data->Eof(); data->Next()) {
        sum += TJxcDecimal::ScaledOf(data->FieldByName(QStringLiteral("GoodsMoney")).AsVariant());
        ++count;
    }
    AOut.SetNewLine(QStringLiteral("记录条数：%1，  金额：%2")
                        .arg(count)
                        .arg(TJxcDecimal::Text2(TJxcDecimal::FromScaled(sum))));
    return true;
}

bool TDeveloperTests::OrderToExcelProbe(const QString& AWorkbook, TTestOutput& AOut)
{
    std::unique_ptr<TJxcOrderToExcel> excel = TJxcOrderToExcel::Create(TJxcOrderToExcel_WorkScene::wsSales);
    if (!excel->OpenFile(AWorkbook)) {
        AOut.SetNewLine(QStringLiteral("打开失败：") + excel->LastExceptMessage);
        return false;
    }
    AOut.SetNewLine(QStringLiteral("打开成功"));
    excel->Set_Cells_HorizontalAlignment(10, 2, TJxcOrderToExcel::xlCenter);
    AOut.SetNewLine(excel->Get_Cells_HorizontalAlignment(10, 2) == TJxcOrderToExcel::xlCenter
            ? QStringLiteral("Cell HorizontalAlignment 成功")
            : QStringLiteral("Cell HorizontalAlignment 失败"));
    excel->Set_Cells_HorizontalAlignment(10, 3, TJxcOrderToExcel::xlCenter);
    AOut.SetNewLine(excel->Get_Cells_HorizontalAlignment(10, 3) == TJxcOrderToExcel::xlCenter
            ? QStringLiteral("HorizontalAlignment 成功")
            : QStringLiteral("HorizontalAlignment 失败"));
    AOut.SetNewLine(excel->Get_CellsText(12, 5));
    excel->ReplaceString(QStringLiteral("<%销售单号%>"), QStringLiteral("XS-2001-01-01-000012"));
    excel->ReplaceString(QStringLiteral("<%商品名称%>"), QStringLiteral("断线钳"));
    const bool saved = excel->SaveFile();
    AOut.SetNewLine(
        saved ? QStringLiteral("保存成功") : QStringLiteral("保存失败：") + excel->LastExceptMessage);
    excel->CloseFile();
    return saved;
}

QStringList TDeveloperTests::AddressRowTexts(const TExpressAddress& AEntry)
{
    QString address = AEntry.DetailedAddress;
    if (!AEntry.CompanyName.isEmpty())
        address += (address.isEmpty() ? QString() : QStringLiteral("，")) + AEntry.CompanyName;
    // Days after 2000-01-01 (36526 in the day count).
    const QString printed = AEntry.LastPrintedDateTime > 36526
        ? dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), AEntry.LastPrintedDateTime)
        : QString();
    return {QString(), AEntry.Name, address, AEntry.PhoneMobileNo, AEntry.PostCode, printed, AEntry.Remark};
}

bool TDeveloperTests::KyDigestProbe(TTestOutput& AOut)
{
    // A stored sample request and a developer's test key, no real account.
    const QString key = QStringLiteral("TestSecret-0001");
    const QString timestamp = QStringLiteral("1576915200000");
    const QString body = QStringLiteral("{\"customerCode\":\"010K000001\",\"platformFlag\":\"TEST\"}");
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash((key + timestamp + body).toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
    AOut.WriteFunctionName(QStringLiteral("TKyRequestUtils.MakeMD5_2019"));
    const QString current = TKyRequestUtils::MakeMD5_2019(key, timestamp, body);
    AOut.WriteResult_IsSame(expected, current);
    return expected == current;
}

bool TDeveloperTests::KyTokenProbe(TTestOutput& AOut)
{
    TKyHttpClient_AccessToken client;
    QString token;
    qint64 expire = 0;
    if (!client.Post_ForGetToken(token, expire)) {
        AOut.SetNewLine(client.ErrorText());
        return false;
    }
    // A token is a credential: only its start is shown.
    AOut.SetNewLine(QStringLiteral("AccessToken = %1…").arg(token.left(4)));
    AOut.SetNewLine(QStringLiteral("Expire Time = %1").arg(expire));
    return true;
}

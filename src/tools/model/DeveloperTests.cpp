/*
 * Runs small probes against the database, the courier clients, the order workbook and a few text
 * helpers, and writes what came back to a TTestOutput. The database probes take their connection
 * from AnyDB() and clear its SQL text and parameters before a statement of their own. The courier
 * probes fill a client, post, and then print either the answer or the client's error lines. The
 * sales money functions form a chain: OpenSalesMoney hands the caller a filtered data set,
 * SetSalesMoneyFilter narrows it, and WriteCountAndMoney walks the rows that are left.
 */
#include "tools/model/DeveloperTests.h"

#include "address/EwbRecords.h"
#include "address/ExpressAddress.h"
#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "ewb/model/CainiaoApiMessages.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbDirectActions.h"
#include "ewb/model/KyClient.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcKeys.h"
#include "tools/model/TestOutput.h"
#include "utils/system/xEnglishEncrypt.h"
#include "utils/text/DateTimeValue.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>

namespace developertests_detail {

// A developer's key for the cipher probe, not a secret of the system.
const QString CipherKey = QStringLiteral("ProbeKey2026");

// Collects the first column of every row. The values are trimmed because Firebird pads the
// fixed-length names in its system tables with blanks.
QStringList Strings(TAnyDB& ADB, const QString& ASql)
{
    QStringList list;
    ADB.ClearSqlTextAndParams();
    ADB.DoSelect_EachRow(
        ASql, [&](const TDataSet& ARow) { list.append(ARow.Fields(0)->AsString().trimmed()); });
    return list;
}

// Starts with a stock of 0 and keeps its last values when a later read fails, so callers go by the
// result of ReadFirstGoods.
struct TGoodsProbe {
    int GoodsID = 0;
    QString GoodsName;
    double StockQty = 0;
};

// Reads the goods with the lowest GoodsID, so repeated calls meet the same row as long as it
// exists. On false AGoods is left untouched.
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
    // Fifteen significant digits keep a double's binary rounding out of the text: 0.1 + 0.2 shows
    // as 0.3, and a whole stock of 5 as plain 5.
    return QStringLiteral("%1 = %2").arg(AGoods.GoodsName).arg(AGoods.StockQty, 0, 'g', 15);
}

// Fixed sample parties and goods of the courier order probes.
TEwbContentRecord SampleContent(int APieces)
{
    TEwbContentRecord c;
    c.SenderAddress.SetName(QStringLiteral("测试寄件人"));
    c.SenderAddress.SetPhoneMobileNo(QStringLiteral("13900001111"));
    c.SenderAddress.SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文一路100号"));
    c.SenderAddress.SetCompanyName(QStringLiteral("测试商行"));
    c.ReceiverAddress.SetName(QStringLiteral("测试收件人"));
    c.ReceiverAddress.SetPhoneMobileNo(QStringLiteral("13800002222"));
    c.ReceiverAddress.SetDetailedAddress(QStringLiteral("上海市浦东新区世纪大道1号"));
    c.GoodsName = QStringLiteral("测试商品");
    // Only the quantity follows APieces; the weight stays "1" whatever the number of pieces.
    c.GoodsQty = QString::number(APieces);
    c.GoodsWeight = QStringLiteral("1");
    c.Remark = QStringLiteral("测试订单");
    return c;
}

QString Now()
{
    // Milliseconds are included so that the stamps before and after a post show how long it took.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// A listing's lines, each ended by a line break.
void WriteListing(const QString& AText, TTestOutput& AOut)
{
    // A closing line break leaves one empty item at the end, and only that one is dropped:
    // "a\r\n\r\nb\r\n" writes a, a blank line and b. An empty text writes nothing.
    QStringList lines = AText.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        AOut.SetNewLine(line);
}

} // namespace developertests_detail

namespace dt_d = developertests_detail;

// Encrypts and decrypts with the same key; the comparison with the plain name goes to the output
// only, as there is no result to return.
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
    // The coalesce counts a null system flag as 0, so tables without a flag are listed as well.
    const QStringList tables = dt_d::Strings(db,
        QStringLiteral(
            "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0)=0 order by 1"));
    for (const QString& t : tables)
        AOut.SetNewLine(t);
    AOut.SetNewLine(QString());
    // Firebird stores unquoted names in upper case, so the table name must be written that way
    // here to match.
    const QStringList indices = dt_d::Strings(db,
        QStringLiteral(
            "select rdb$index_name from rdb$indices where rdb$relation_name='T_JXC_SALES' order by 1"));
    for (const QString& i : indices)
        AOut.SetNewLine(i);
    // Only the table list decides the result; a sales table without indices still gives true.
    return !tables.isEmpty();
}

// With a stock of 5 the three lines show 5, then 8, and 5 again after the rollback. True means
// that a goods row was found, not that the raises worked: if an update fails, the second line is
// missing and the last one is still written.
bool TDeveloperTests::TransGoodsQtyProbe(TTestOutput& AOut)
{
    TAnyDB& db = AnyDB();
    dt_d::TGoodsProbe goods;
    // The steps return false both when there are no goods and when they ran to the end, so this
    // flag is what tells the two cases apart.
    bool seen = false;
    // The steps end with false on purpose: the runner rolls the raises back,
    // so the run never reports a success; the lines printed are the result.
    (void)TAnyDBTransaction::Run(db, [&] { // rolled back on purpose: the lines printed are the result
        if (!dt_d::ReadFirstGoods(db, goods))
            return false;
        seen = true;
        AOut.SetNewLine(dt_d::GoodsLine(goods));
        for (int i = 0; i < 3; ++i) {
            // Each round adds 1 to the quantity held in goods, which the read below refreshes. The
            // stock goes 5, 6, 7, 8 only if that read sees the transaction's own updates.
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
    // After the steps goods still holds the raised stock, so it must be read from the database
    // again to show what the rollback left.
    dt_d::ReadFirstGoods(db, goods);
    // Must stay behind the rolled back run; by now the raises are gone and cannot be committed
    // with it.
    db.CommitTrans();
    AOut.SetNewLine(dt_d::GoodsLine(goods));
    return true;
}

// Makes no change, so it can show the stored stock on its own before or after TransGoodsQtyProbe.
bool TDeveloperTests::FirstGoodsLine(TTestOutput& AOut)
{
    dt_d::TGoodsProbe goods;
    if (!dt_d::ReadFirstGoods(AnyDB(), goods)) {
        AOut.SetNewLine(QStringLiteral("没有商品"));
        return false;
    }
    AOut.SetNewLine(dt_d::GoodsLine(goods));
    return true;
}

// The names come from the cached goods list, not from the table, so a name changed in the database
// since the list was loaded is overwritten with the cached one.
bool TDeveloperTests::RewriteGoodsNames(TTestOutput& AOut)
{
    AOut.SetNewLine(QStringLiteral("begin"));
    TAnyDB& db = AnyDB();
    const TJxcGoodsList* list = JxcGoodsList();
    const bool ok = TAnyDBTransaction::Run(db, [&] {
        for (int id = 1; id <= 3000; ++id) {
            // IDs without a cached goods are skipped. With no list at all nothing is updated, and
            // the steps still end with true.
            const TJxcGoods* goods = list ? list->Find_ByGoodsID(id) : nullptr;
            if (!goods)
                continue;
            // The connection keeps its text and parameters between statements, so they are cleared
            // in each round before the next update is put together.
            db.ClearSqlTextAndParams();
            db.AddSqlText(
                QStringLiteral("update t_jxc_Goods set GoodsName=:GoodsName where GoodsID=:GoodsID"));
            db.AddInParam(QStringLiteral("GoodsName"), goods->GoodsName);
            db.AddWhereParam(QStringLiteral("GoodsID"), id);
            // The first failing update ends the loop, and the false result makes the runner take
            // back the names already written.
            if (!db.DoExecNonQuery(QString()))
                return false;
        }
        return true;
    });
    AOut.SetNewLine(ok ? QStringLiteral("end") : db.LastExceptionMessage);
    return ok;
}

// The caller owns the data set. Null means the query failed to open; WriteCountAndMoney accepts
// that null, while SetSalesMoneyFilter needs a real data set.
std::unique_ptr<TDataSet> TDeveloperTests::OpenSalesMoney()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> data = db.DoSelect_DataSet(
        QStringLiteral("select SalesID,FriendID,FriendName,GoodsMoney from t_Jxc_Sales"));
    if (!data || !data->Active())
        return nullptr;
    // Sets the customer condition from the start, so the data set is never handed out unfiltered.
    SetSalesMoneyFilter(*data, QString());
    return data;
}

// Replaces the earlier filter instead of adding to it. The text is cut at the first "=" only:
// "FriendName=A=B" looks for the value "A=B" in FriendName. A text without "=" is taken as a field
// name with an empty value.
void TDeveloperTests::SetSalesMoneyFilter(TDataSet& AData, const QString& AFilterText)
{
    const QString name = AFilterText.section(QLatin1Char('='), 0, 0).trimmed();
    const QString value = AFilterText.section(QLatin1Char('='), 1).trimmed();
    // Name and value are captured by copy because the data set goes on calling the predicate after
    // this function has returned.
    AData.SetFilterPredicate([name, value](TDataSet& ARow) {
        if (ARow.FieldByName(QStringLiteral("FriendID")).AsInteger() != 20)
            return false;
        // An empty name leaves just the customer condition. An unknown field name accepts no row,
        // and a known one must equal the value exactly, letter case included.
        const TField* f = name.isEmpty() ? nullptr : ARow.FindField(name);
        return name.isEmpty() || (f && f->AsString() == value);
    });
    AData.SetFiltered(true);
}

// Leaves the data set's cursor behind the last row. A null or closed data set is written as 0 rows
// and a sum of 0.
void TDeveloperTests::WriteCountAndMoney(TDataSet* AData, TTestOutput& AOut)
{
    qint64 sum = 0;
    int count = 0;
    if (AData && AData->Active())
        for (AData->First(); !AData->Eof(); AData->Next()) {
            // Adds whole scaled numbers, so no rounding error builds up over many rows; the sum is
            // turned back into an amount once, for the text.
            sum += TJxcDecimal::ScaledOf(AData->FieldByName(QStringLiteral("GoodsMoney")).AsVariant());
            ++count;
        }
    AOut.SetNewLine(QStringLiteral("记录条数：%1，  金额：%2")
                        .arg(count)
                        .arg(TJxcDecimal::Text2(TJxcDecimal::FromScaled(sum))));
}

// The result tells whether the save worked. A failed alignment check is only written out, and the
// steps after it still run.
bool TDeveloperTests::OrderToExcelProbe(const QString& AWorkbook, TTestOutput& AOut)
{
    std::unique_ptr<TJxcOrderToExcel> excel = TJxcOrderToExcel::Create(TJxcOrderToExcel_WorkScene::wsSales);
    if (!excel->OpenFile(AWorkbook)) {
        AOut.SetNewLine(QStringLiteral("打开失败：") + excel->LastExceptMessage);
        return false;
    }
    AOut.SetNewLine(QStringLiteral("打开成功"));
    // Cells are addressed by row, then column, so (10, 2) is B10. The value is read back to see
    // that the workbook took it, not just that the call returned.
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
    // The error text is fetched before CloseFile, so closing cannot replace it.
    AOut.SetNewLine(
        saved ? QStringLiteral("保存成功") : QStringLiteral("保存失败：") + excel->LastExceptMessage);
    excel->CloseFile();
    return saved;
}

// The order of the seven texts is the order of the list's columns; the empty first one must stay,
// or each later text moves one column to the left.
QStringList TDeveloperTests::AddressRowTexts(const TExpressAddress& AEntry)
{
    QString address = AEntry.DetailedAddress;
    // The comma is added only between two texts, so a company without a detailed address stands
    // alone.
    if (!AEntry.CompanyName.isEmpty())
        address += (address.isEmpty() ? QString() : QStringLiteral("，")) + AEntry.CompanyName;
    // Days after 2000-01-01 (36526 in the day count).
    const QString printed = AEntry.LastPrintedDateTime > 36526
        ? dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), AEntry.LastPrintedDateTime)
        : QString();
    return {QString(), AEntry.Name, address, AEntry.PhoneMobileNo, AEntry.PostCode, printed, AEntry.Remark};
}

// Works the digest out a second time from its parts: MD5 over the UTF-8 bytes of key, timestamp
// and body in that order, as upper-case hex. The body counts character by character, so even one
// added blank gives another digest.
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

// Takes the token through the regular client; KyRawTokenPost shows the exchange itself when this
// probe only gives an error.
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

bool TDeveloperTests::KyRawTokenPost(TTestOutput& AOut)
{
    const TDirectCourierSettings& s = TDirectCourierSettings::Current();
    const QString url = TCourierUtils::JoinUrl(s.KyRoot, QLatin1String(TKyHttpClient::TokenPath));
    // The check comes before the body is built, because that body carries the app secret. A
    // non-empty text is the reason for refusing, and nothing is sent then.
    if (const QString unsafe
        = url.isEmpty() ? QStringLiteral("ApiUrl为空") : TCourierUtils::CheckSafeUrl(url);
        !unsafe.isEmpty()) {
        AOut.SetNewLine(QStringLiteral("跨越") + unsafe);
        return false;
    }
    TJsonOrderedObject body;
    body.Add(QStringLiteral("appkey"), s.KyAppKey).Add(QStringLiteral("appsecret"), s.KyAppSecret);
    const QString bodyText = body.ToJsonText();
    // Pairs of a value and the name shown in its place. The list grows once the answer is known,
    // and each text that may hold one of these values goes through it before it is written.
    QList<QPair<QString, QString>> secrets
        = {{s.KyAppKey, QStringLiteral("AppKey")}, {s.KyAppSecret, QStringLiteral("AppSecret")}};
    AOut.SetNewLine(dt_d::Now() + QStringLiteral(" 提交数据"));
    AOut.SetNewLine(url);
    // Only the written copy is masked; the post below sends bodyText with the real values.
    AOut.SetNewLine(TCourierUtils::MaskSecrets(bodyText, secrets));
    TCourierPost post(url, "application/json", bodyText, 20000, QStringLiteral("KyToken"));
    post.ExtraHeaders = {{"X-from", "openapi_app"}};
    QString error;
    QString answer;
    if (!post.Run(error, answer)) {
        AOut.SetNewLine(error);
        return false;
    }
    // An answer that is no JSON, or has no "data" object, gives an empty object here instead of an
    // error, and the raw answer is still written below.
    const QJsonObject data
        = QJsonDocument::fromJson(answer.trimmed().toUtf8()).object().value(QLatin1String("data")).toObject();
    // Both tokens must join the list before the answer is written, or they would appear in the
    // output in full.
    secrets.append({data.value(QLatin1String("token")).toString(), QStringLiteral("Token")});
    secrets.append({data.value(QLatin1String("refresh_token")).toString(), QStringLiteral("RefreshToken")});
    AOut.SetNewLine(dt_d::Now() + QStringLiteral(" 返回数据"));
    AOut.SetNewLine(TCourierUtils::MaskSecrets(answer, secrets));
    return true;
}

// FillRequest builds the request from FInputContentRecord, so the record has to be set first. Each
// run posts an order to the courier's service.
bool TDeveloperTests::UnitopCreateOrderProbe(TTestOutput& AOut)
{
    TEwbMasterAction_Unitop action;
    action.FInputContentRecord = dt_d::SampleContent(5);
    action.FillRequest();
    if (!action.FHttpClient.Post_ForGetEwbNo()) {
        AOut.SetNewLine(QStringLiteral("失败"));
        for (const QString& line : action.FHttpClient.FErrorList)
            AOut.SetNewLine(line);
        return false;
    }
    AOut.SetNewLine(QStringLiteral("成功"));
    AOut.SetNewLine(action.FHttpClient.FResponse.mailNo);
    return true;
}

// Needs no network: it feeds a fixed text to the answer reader. The sample's success is "false",
// so after "--" it writes "False" and the remark 客户编码不存在.
void TDeveloperTests::UnitopSampleAnswerProbe(TTestOutput& AOut)
{
    const QString sample = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Response><logisticProviderID>UAPEX</logisticProviderID>"
        "<txLogisticID>VR-20200101-000000-1</txLogisticID><mailNo></mailNo><success>false</success>"
        "<Remarks>客户编码不存在</Remarks></Response>");
    QStringList errors;
    const std::optional<TCourierXmlNode> root
        = TCourierUtils::ReadXmlAnswer(sample, QStringLiteral("全一"), errors);
    AOut.SetNewLine(QStringLiteral("--"));
    if (!root) {
        for (const QString& line : errors)
            AOut.SetNewLine(line);
        return;
    }
    // Blanks around the word and its letter case do not matter; anything other than "true" counts
    // as a failure.
    const bool success = root->ChildText(QStringLiteral("success"))
                             .trimmed()
                             .compare(QLatin1String("true"), Qt::CaseInsensitive)
        == 0;
    AOut.SetNewLine(success ? QStringLiteral("True") : QStringLiteral("False"));
    AOut.SetNewLine(root->ChildText(QStringLiteral("Remarks")));
}

// Unlike the Unitop probe it sets the client's token itself, which has to happen before the post.
// Error lines are written after a success too, if the client left some.
bool TDeveloperTests::SureCreateOrderProbe(TTestOutput& AOut)
{
    AOut.SetNewLine(QStringLiteral("DoTest_CreateOrder"));
    TEwbMasterAction_Sure action;
    action.FInputContentRecord = dt_d::SampleContent(1);
    action.FillRequest();
    action.FHttpClient.token = TSureConst::Token();
    const bool ok = action.FHttpClient.Post_ForGetEwbNo();
    // A successful post may still bring an empty list, and first() must not be called on one; then
    // no number is written and the result stays true.
    if (ok && !action.FHttpClient.data.isEmpty())
        AOut.SetNewLine(action.FHttpClient.data.first().waybillNum);
    for (const QString& line : action.FHttpClient.FErrorList)
        AOut.SetNewLine(line);
    return ok;
}

// Both listings are made from the one answer held by the client, so the gateway is asked only
// once. The numbers passed are the first ID and the waybill type.
bool TDeveloperTests::CainiaoStandardTemplates(TTestOutput& AOut)
{
    TCainiaoHttpClient_CloudPrintStandardTemplates client;
    const bool ok = client.Post_GetStandardTemplates(5000);
    if (!ok || !client.Response()) {
        AOut.SetNewLine(client.ErrorText());
        return false;
    }
    AOut.SetNewLine(client.ResponseText());
    AOut.SetNewLine(QStringLiteral("三联单数据如下"));
    dt_d::WriteListing(client.ToConfigText(88010202, 2), AOut);
    AOut.SetNewLine(QStringLiteral("一联单的数据如下"));
    dt_d::WriteListing(client.ToConfigText(88010301, 6), AOut);
    return true;
}

bool TDeveloperTests::CainiaoNewStandardTemplates(TTestOutput& AOut)
{
    TCainiaoHttpClient_CloudPrintStandardTemplates client;
    // The response is checked besides the result, since both listings below are drawn from it.
    if (!client.Post_GetStandardTemplates(5000) || !client.Response()) {
        AOut.SetNewLine(client.ErrorText());
        return false;
    }
    AOut.SetNewLine(QStringLiteral("新模板如下："));
    dt_d::WriteListing(client.ToConfigText_New(), AOut);
    AOut.SetNewLine(QStringLiteral("btnGetCainiaoTemplates4"));
    dt_d::WriteListing(client.ToConfigText_NewTemplates(), AOut);
    return true;
}

bool TDeveloperTests::CainiaoIsvTemplates(TTestOutput& AOut)
{
    TCainiaoHttpClient_CloudPrintISVTemplates client;
    // The request data is read when posting, so the type has to be set before the call below.
    client.FRequestData.templateType = QStringLiteral("6");
    if (!client.Post_GetIsvTemplates(5000) || !client.Response()) {
        AOut.SetNewLine(client.ErrorText());
        return false;
    }
    for (const T_Response_IsvTemplate& t : client.Response()->isvTemplates)
        AOut.SetNewLine(t.templateName + QStringLiteral("   ") + t.templateUrl);
    return true;
}

bool TDeveloperTests::CainiaoSellerCustomAreas(TTestOutput& AOut)
{
    TCainiaoHttpClient_CloudPrintSellerCustomAreas client;
    // The call has the same name as in the ISV client; the type of the client object decides that
    // the custom areas are fetched.
    const bool ok = client.Post_GetIsvTemplates(5000);
    AOut.SetNewLine(ok ? client.ResponseText() : client.ErrorText());
    return ok;
}

void TDeveloperTests::CainiaoStoredTemplates(bool AShort, TTestOutput& AOut)
{
    TCainiaoTemplateList* list = CainiaoTemplateList();
    if (!list || list->Count() == 0) {
        AOut.SetNewLine(QStringLiteral("没有菜鸟模板"));
        return;
    }
    // Sorts the list itself, not a copy, so its order stays changed for other users of it. The
    // blank lines below rely on a courier's templates standing together.
    list->Sort_ByCpCode();
    QString lastCode;
    for (int i = 0; i < list->Count(); ++i) {
        const TCainiaoTemplate* t = list->Items(i);
        if (AShort) {
            // The width of -10 pads the code on the right, so the names line up as long as codes
            // have at most ten characters.
            AOut.SetNewLine(QStringLiteral("%1 %2 ").arg(t->cpCode, -10).arg(t->TemplateName));
            continue;
        }
        // Adds the blank line when the courier changes, but not before the first template.
        if (i > 0 && t->cpCode != lastCode)
            AOut.SetNewLine(QString());
        lastCode = t->cpCode;
        // The texts are filled in by a single arg call, so a "%" followed by a digit in a name or
        // an address is not taken for a placeholder. The paper size reads like "100x180".
        AOut.SetNewLine(QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                            .arg(t->TemplateID)
                            .arg(t->cpCode, t->cpName, t->TemplateName,
                                QStringLiteral("%1x%2").arg(t->PaperWidth).arg(t->PaperHeight),
                                t->CustomAreaTemplateName, t->StandardTemplateUrl));
    }
}

// When the reader reports an error, its own text is returned instead of the gateway's message. A
// text that is no JSON object is read as an empty one.
QString TDeveloperTests::CainiaoErrorMessage(const QString& AAnswer)
{
    const QJsonObject o = QJsonDocument::fromJson(AAnswer.trimmed().toUtf8()).object();
    TCainiaoJsonReader reader;
    TCainiaoResponseBase base;
    base.ReadBase(reader, o);
    if (!reader.Ok())
        return reader.Error();
    return base.errorMsg;
}

// The line "a text: Foo value: 1" becomes "Foo". Lines without "text:" are kept exactly as they
// are, so the number of lines does not change.
QStringList TDeveloperTests::KeepTextAfterText(const QStringList& ALines)
{
    QStringList out;
    for (const QString& line : ALines) {
        const int at = line.indexOf(QLatin1String("text:"));
        if (at < 0) {
            out.append(line);
            continue;
        }
        QString rest = line.mid(at + 5);
        // Searched only in the part after "text:", so a "value:" earlier in the line cuts nothing
        // off.
        const int value = rest.indexOf(QLatin1String("value:"));
        if (value >= 0)
            rest.truncate(value);
        out.append(rest.trimmed());
    }
    return out;
}

// A name counts as known when it occurs anywhere in the answer, even inside a longer word, with
// letter case respected. Lines without a quoted name stay as they are, and those already starting
// with "//" get no second mark, so the tool can be run again on its own output.
QStringList TDeveloperTests::CommentOutUnknownNames(const QStringList& ALines, const QString& AStandardAnswer)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    QStringList out;
    for (const QString& line : ALines) {
        const QRegularExpressionMatch m = quoted.match(line);
        const bool unknown = m.hasMatch() && !AStandardAnswer.contains(m.captured(1));
        out.append(unknown && !line.startsWith(QLatin1String("//")) ? QStringLiteral("//") + line : line);
    }
    return out;
}

// The name moves to the front: "ABC,Name" becomes "Name" padded to 16, "ABC" padded to 12, then
// "VrelCompanyID  ABC001". Longer texts are not cut; they push the rest to the right. A line
// without exactly one comma is passed through unchanged.
QStringList TDeveloperTests::VrelCompanyLines(const QStringList& ALines)
{
    QStringList out;
    for (const QString& line : ALines) {
        const QStringList parts = line.split(QLatin1Char(','));
        if (parts.size() != 2) {
            out.append(line);
            continue;
        }
        const QString first = parts.at(0).trimmed();
        const QString second = parts.at(1).trimmed();
        out.append(second.leftJustified(16) + first.leftJustified(12) + QStringLiteral("VrelCompanyID  ")
            + first + QStringLiteral("001"));
    }
    return out;
}

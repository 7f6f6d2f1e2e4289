#pragma once
// What the developer test frames run, without their windows: each probe
// exercises one service of the system and writes what it saw to a test
// output. Nothing here is part of normal use.

#include <QString>
#include <QStringList>

#include <memory>

class TDataSet;
class TExpressAddress;
class TTestOutput;

class TDeveloperTests {
public:
    TDeveloperTests() = delete;

    // Two window class names enciphered with the simple text cipher and
    // read back, each line "name -> cipher -> name".
    static void CipherProbe(TTestOutput& AOut);
    // The database's own tables, then the indices of t_Jxc_Sales.
    static bool TableAndIndexNames(TTestOutput& AOut);
    // In one transaction that is rolled back: the first goods' name and
    // stock ("%s = %g"), the stock raised by 1 three times, read again and
    // written; after the rollback read again and written once more.
    [[nodiscard]] static bool TransGoodsQtyProbe(TTestOutput& AOut);
    // The first goods' name and stock read again ("%s = %g").
    static bool FirstGoodsLine(TTestOutput& AOut);
    // "begin", the names of the cached goods 1 to 3000 written back as they
    // are in one transaction, "end" (or the database's error).
    [[nodiscard]] static bool RewriteGoodsNames(TTestOutput& AOut);
    // The sales orders' money, opened: its filter accepts the orders of
    // customer 20 only, and a filter text "Name=Value" narrows them further.
    static std::unique_ptr<TDataSet> OpenSalesMoney();
    static void SetSalesMoneyFilter(TDataSet& AData, const QString& AFilterText);
    // "记录条数：%d，  金额：%.2f" over the rows the data shows now, the sum
    // exact; nothing is read again.
    static void WriteCountAndMoney(TDataSet* AData, TTestOutput& AOut);
    // Opens the workbook with the sales order export, centres cells B10
    // and C10, writes the text of cell (12, 5), replaces "<%销售单号%>" and
    // "<%商品名称%>" with sample values, saves and closes it; each step
    // writes whether it worked.
    [[nodiscard]] static bool OrderToExcelProbe(const QString& AWorkbook, TTestOutput& AOut);

    // One address-book entry as the list-view frame shows it: an empty
    // caption, the name, the detailed address and the company joined by
    // "，", the numbers, the post code, the last print date when it lies
    // after 2000-01-01, the remark.
    static QStringList AddressRowTexts(const TExpressAddress& AEntry);
    // The Ky request digest of a stored sample request under a developer's
    // test key, compared with the digest worked out here.
    static bool KyDigestProbe(TTestOutput& AOut);
    // The Ky token client: "AccessToken = " with the token's first four
    // characters and "Expire Time = %d", or its error lines.
    static bool KyTokenProbe(TTestOutput& AOut);
    // The Ky token request posted by hand (20 s, JSON, "X-from"): the time
    // with " 提交数据", the address and the body, then the time with
    // " 返回数据" and the answer, or the post's error. Key, secret and token
    // are shown by their names only.
    static bool KyRawTokenPost(TTestOutput& AOut);

    // A Unitop order of fixed sample parties and goods (5 pieces) under the
    // account of the settings: "成功" and the number, or "失败" and the errors.
    static bool UnitopCreateOrderProbe(TTestOutput& AOut);
    // A fixed sample answer read: "--", "True" or "False", its remarks.
    static void UnitopSampleAnswerProbe(TTestOutput& AOut);
    // "DoTest_CreateOrder", then the Sure number or the client's errors.
    static bool SureCreateOrderProbe(TTestOutput& AOut);

    // Cainiao gateway probes (time-out 5000 ms): the answer, then the
    // carried-list lines of waybill type 2 from ID 88010202 under
    // "三联单数据如下" and of type 6 from 88010301 under "一联单的数据如下";
    // the ISV templates (name, three blanks, address); the seller custom
    // areas (the answer, or the error text).
    static bool CainiaoStandardTemplates(TTestOutput& AOut);
    // The carried-list lines of the templates not stored yet under
    // "新模板如下：", then the whole listing under "btnGetCainiaoTemplates4".
    static bool CainiaoNewStandardTemplates(TTestOutput& AOut);
    static bool CainiaoIsvTemplates(TTestOutput& AOut);
    static bool CainiaoSellerCustomAreas(TTestOutput& AOut);
    // The stored templates by the partner list's courier order, one
    // "%d  %s  %s  %s  %s  %s  %s" line each, a blank line between couriers;
    // or, AShort, "%-10s %s " lines.
    static void CainiaoStoredTemplates(bool AShort, TTestOutput& AOut);
    // The error message of a gateway answer ("" when it holds none).
    static QString CainiaoErrorMessage(const QString& AAnswer);
    // Text tools over memo lines: the text after "text:" up to "value:";
    // "//" before lines whose first quoted name is not in the answer;
    // "code,name" lines as "%-16s%-12s%s  %s001".
    static QStringList KeepTextAfterText(const QStringList& ALines);
    static QStringList CommentOutUnknownNames(const QStringList& ALines, const QString& AStandardAnswer);
    static QStringList VrelCompanyLines(const QStringList& ALines);
};

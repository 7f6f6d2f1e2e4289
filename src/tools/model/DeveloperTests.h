#pragma once
// What the developer test frames run, without their windows: each probe
// exercises one service of the system and writes what it saw to a test
// output. Nothing here is part of normal use.

#include <QString>
#include <QStringList>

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
    static bool TransGoodsQtyProbe(TTestOutput& AOut);
    // "记录条数：%d，  金额：%.2f" over the sales orders of customer
    // AFriendID (all orders for 0), the sum exact.
    static bool FilteredTotalMoney(int AFriendID, TTestOutput& AOut);
    // Opens the workbook with the sales order export, centres cells B10
    // and C10, writes the text of cell (12, 5), replaces "<%销售单号%>" and
    // "<%商品名称%>" with sample values, saves and closes it; each step
    // writes whether it worked.
    static bool OrderToExcelProbe(const QString& AWorkbook, TTestOutput& AOut);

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
};

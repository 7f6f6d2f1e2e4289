#pragma once
// Bringing customers in from elsewhere: the receivers of the address book
// become customers, skipping those already known as a customer or supplier.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TImportResult {
    int SuccessCount = 0;
    int FailedCount = 0;
    int RepeatCount = 0;
};

// The status line of a running import ("正在转换... [3/120]").
using TImportStatus = std::function<void(const QString& AStatus)>;

class TJxcMoveReceiverToCustomer {
public:
    TJxcMoveReceiverToCustomer() = delete;

    // "当前共有%d个收件人，%d个客户" from the database.
    static QString CountText();

    // Reloads the friend cache, then turns every receiver of
    // t_Express_Address into a customer unless a friend of either kind has
    // the same address, contact and phones (trimmed, case ignored). One
    // transaction: a row the database refuses is counted as failed, the
    // others are kept; the cache takes the new customers after the commit.
    // False when the run could not be committed (nothing written, AError).
    static bool Run(TImportResult& AResult, const TImportStatus& AStatus = {}, QString* AError = nullptr);

    // "成功转换客户 %d 个，忽略重复 %d 个" and, with failures, their count.
    static QString SummaryLine(const TImportResult& AResult);
};

struct TFdbImportResults {
    TImportResult Addresses;
    TImportResult Customers;
    TImportResult Suppliers;
    TImportResult Goods;
    // Merged goods whose picture could not be copied, each with why.
    QStringList PicturesNotCopied;
};

// Merging address-book entries, customers, suppliers and goods from another data file of this
// program. The other file is read through its own attachment (database
// triggers off, read-only transaction); groups are matched by name and
// kind, a missing one is made. Each kind is written in one transaction.
class TJxcImportFromFdb {
public:
    TJxcImportFromFdb() = delete;

    // False with AError when the file is the current one, cannot be read or
    // a kind could not be committed (the kinds before it stay written).
    static bool Run(const QString& ASourcePath, const QString& ACurrentPath, TFdbImportResults& AResults,
        const TImportStatus& AStatus = {}, QString* AError = nullptr);

    // The same from a file of the sibling inventory product (its customer,
    // supplier and goods tables); new friends are stamped now and by the
    // logged-in employee. False with "不是Qc进销存文件！" when a table is missing.
    [[nodiscard]] static bool RunQc(const QString& ASourcePath, TFdbImportResults& AResults,
        const TImportStatus& AStatus = {}, QString* AError = nullptr);

    // The same from a file holding the old sales module's tables
    // (customers with their groups, goods, addresses); the current data file
    // itself is read through the current database. False with
    // "不是岚杉数据文件！" when a table is missing.
    [[nodiscard]] static bool RunSales(const QString& ASourcePath, const QString& ACurrentPath,
        TFdbImportResults& AResults, const TImportStatus& AStatus = {}, QString* AError = nullptr);

    // Why a file could not be read: ANotOurs with the engine's words, or
    // the advice for a file of the older database engine.
    static QString SourceErrorText(
        const QString& ANotOurs, const QString& AEngineMessage, const QList<int>& AGdsCodes);

    // "导入结束。" and one line per kind (suppliers only when imported).
    static QString SummaryText(const TFdbImportResults& AResults, bool AWithSuppliers = true);
};

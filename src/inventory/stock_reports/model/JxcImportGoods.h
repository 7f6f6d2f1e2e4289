#pragma once
// Goods from a sheet the user filled from our template: one goods a row,
// columns found by their title in the first row. A row that repeats a goods
// already known (or an earlier row of the same sheet) is skipped, a row
// without a name or with a number that cannot be read is an error; every
// skipped row is listed in one report after the run.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TJxcImportGoodsResult {
    int SuccessCount = 0;
    int RepeatCount = 0;
    int FailedCount = 0;
    // One line per failed row ("第9行：商品名称为空").
    QStringList Lines;
};

class TJxcImportGoods {
public:
    TJxcImportGoods() = delete;

    // "货号 | 条码 | 商品名称 | ..." in template order.
    static QString RequiredColumnsText();
    // Names split at "|", ",", "，" and ";", trimmed, empty ones dropped.
    static QStringList SplitColumnNames(const QString& ANames);
    // The required names that are no title of AHeader (titles trimmed).
    static QStringList MissingColumns(const QStringList& AHeader);
    // "表格不完整，缺少以下列：#13#10%s#13#10#13#10请认真比对导入模板".
    static QString MissingColumnsMessage(const QStringList& AMissing);

    // A repeated row: its sheet row number, the message ("货号重复：A001")
    // and its title ("货号重复"; none for a repeated name and spec).
    using TRepeated = std::function<void(int ARowNo, const QString& AText, const QString& ACaption)>;

    // A number cell: empty is 0; false for text such as "12元".
    static bool ReadNumber(const QString& AText, double& AValue);

    // Imports the rows after the title row of ARows. Reloads the goods
    // cache first and after; new goods groups are made by name. The goods
    // and the groups they need are written in one transaction: false
    // (nothing written, AError) when it could not be committed or a column
    // is missing. AProgress gets the row number and the row count before
    // each row, ARepeated each repeated row in sheet order, both before
    // anything is written (no transaction waits for the user).
    static bool Run(const QList<QStringList>& ARows, TJxcImportGoodsResult& AResult,
        const std::function<void(int ARow, int ACount)>& AProgress = {}, QString* AError = nullptr,
        const TRepeated& ARepeated = {});

    // "导入结束！成功%d条，重复%d条，错误%d条".
    static QString FinishedText(const TJxcImportGoodsResult& AResult);
    // The finished text, then the listed rows (at most AMaxLines, then "……").
    static QString ReportText(const TJxcImportGoodsResult& AResult, int AMaxLines = 30);

    // The template: the title row and one sample goods (.xlsx). False with
    // AError when it could not be written.
    [[nodiscard]] static bool WriteTemplate(const QString& AFilePath, QString& AError);
    static QString TemplateFileName() { return QStringLiteral("岚杉商品导入模板.xlsx"); }
};

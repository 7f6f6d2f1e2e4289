/*
 * Merges the courier companies and bill templates of a downloaded Firebird database file into the
 * shop's own tables. The file is first read completely into memory and closed; then companies and
 * after them templates are checked row by row and written in one transaction, because a template
 * is accepted only when its company is already known. Rows that cannot be right are skipped with a
 * reason, while a database error rolls the whole import back. Templates the shop already has keep
 * the user's own settings, and their edited or printed designs. Everything is written by SQL
 * directly to the tables; the template and company caches are not reloaded here.
 */
#include "bill/model/BillTemplateImport.h"

#include "bill/model/BillTemplate.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

#include <QFileInfo>
#include <QPageSize>
#include <QSet>
#include <QSizeF>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

namespace billtemplateimport_detail {

// Columns taken over from a downloaded template besides its blocks. The
// user's own columns (offsets, print counts, last values) are left alone on
// templates that already exist.
const char* const kTemplateColumns[] = {"BillID", "CompanyID", "TemplateName", "PaperWidthMM",
    "PaperHeightMM", "Offset_Hor", "Offset_Ver", "Orientation", "FactHeight", "FactWidth", "JpgCrcCode",
    "PublishedDateTime", "ExpressNoInterval", "NeedVersion"};

// One template row of the file, held in memory so that the file can be closed before the shop's
// database is touched. TemplateID is merely RawID turned into an int, so a null or damaged key may
// show up as 0; rely on it only after KeyFault has accepted RawID.
struct TSourceTemplate {
    int TemplateID = 0;
    QVariant RawID; // as the file holds it: may be null
    // Matched to columns by position alone: the select list, this vector and the insert all walk
    // kTemplateColumns in the same order.
    std::vector<QVariant> Values; // kTemplateColumns order
    QString Design; // the published blocks
};

struct TSourceCompany {
    int CompanyID = 0;
    QVariant RawID;
    QVariant CompanyName;
};

struct TSource {
    std::vector<TSourceCompany> Companies;
    std::vector<TSourceTemplate> Templates;
};

// The file's columns of the templates, upper case as the database keeps them.
QSet<QString> SourceColumns(fb::Transaction& ATransaction)
{
    // Asked of the system tables, so that a column an older file lacks is found out before the
    // select naming it is prepared. The names there are padded with blanks, hence the trimming.
    QSet<QString> names;
    fb::Statement s(ATransaction,
        QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                       "where RDB$RELATION_NAME = 'T_BILL_TEMPLATE'"));
    s.open();
    while (s.fetch())
        names.insert(s.value(0).toString().trimmed().toUpper());
    return names;
}

// Every file has these; an older one may lack the others.
const char* const kRequiredColumns[] = {"BillID", "CompanyID", "TemplateName", "PaperWidthMM",
    "PaperHeightMM", "JpgCrcCode", "PublishedDateTime"};

// A column an older file lacks is read as unset; the version a template
// needs as empty.
QString ColumnList(const QSet<QString>& AInFile)
{
    // Yields exactly one expression per entry of kTemplateColumns, so positions never shift:
    // without FactHeight in the file, its place holds a null cast and FactWidth is still read from
    // its own place. A required column is named even when the file lacks it; the select then fails
    // and the file is refused as unreadable, instead of every row being reported as damaged.
    QStringList names;
    for (const char* c : kTemplateColumns) {
        const QString name = QString::fromLatin1(c);
        const bool required = std::any_of(std::begin(kRequiredColumns), std::end(kRequiredColumns),
            [c](const char* ARequired) { return qstrcmp(ARequired, c) == 0; });
        if (required || AInFile.contains(name.toUpper()))
            names << name;
        else if (name == QLatin1String("NeedVersion"))
            names << QStringLiteral("cast('' as varchar(10))");
        else
            names << QStringLiteral("cast(null as varchar(1))");
    }
    return names.join(QStringLiteral(", "));
}

// Reads the downloaded file; throws fb::Error.
TSource ReadSource(const QString& APath)
{
    // The file is opened over a connection of its own, apart from the shop's, with database
    // triggers off and in a read-only transaction, so reading leaves its data as it was.
    fb::ConnectParams params;
    params.Database = APath;
    params.NoDbTriggers = true;
    fb::Connection connection;
    connection.attach(params);
    fb::TransactionOptions options;
    options.ReadOnly = true;
    options.LockTimeoutSeconds = 0;
    fb::Transaction tr(connection, options);
    tr.start();

    TSource source;
    fb::Statement companies(
        tr, QStringLiteral("select CompanyID, CompanyName from t_Bill_Company order by CompanyID"));
    companies.open();
    while (companies.fetch())
        source.Companies.push_back({companies.value(0).toInt(), companies.value(0), companies.value(1)});

    // Columns 0 to 2 are the key and the two designs; the kTemplateColumns values start at 3,
    // which the loop below relies on. Adding a fixed column here means moving that offset too.
    fb::Statement templates(tr,
        QStringLiteral(
            "select TemplateID, BlocksConfigDef, BlocksConfig, %1 from t_Bill_Template order by TemplateID")
            .arg(ColumnList(SourceColumns(tr))));
    templates.open();
    while (templates.fetch()) {
        TSourceTemplate t;
        t.TemplateID = templates.value(0).toInt();
        t.RawID = templates.value(0);
        // The maker's file carries its design as the published blocks; an
        // older file only has the current ones.
        t.Design = templates.value(1).toString();
        if (t.Design.isEmpty())
            t.Design = templates.value(2).toString();
        for (int i = 0; i < int(std::size(kTemplateColumns)); ++i)
            t.Values.push_back(templates.value(3 + i));
        source.Templates.push_back(std::move(t));
    }
    // The transaction ends before its connection is closed. The result holds plain values only and
    // no longer depends on either.
    tr.commit();
    connection.detach();
    return source;
}

TAnyDBBindValue Val(const QVariant& AValue)
{
    TAnyDBBindValue v;
    v.Value = AValue;
    return v;
}

void ImportCompany(TAnyDBConnection& AConn, const TSourceCompany& ACompany)
{
    // Tries the update first and inserts only when it reports no row changed, so the same file can
    // be imported again without running into a duplicate key. An existing company takes over the
    // file's name.
    TAnyDBBindValues values;
    values.Set(QStringLiteral("CompanyID"), Val(ACompany.CompanyID));
    values.Set(QStringLiteral("CompanyName"), Val(ACompany.CompanyName));
    if (AConn.ExecSql(
            QStringLiteral(
                "update t_Bill_Company set CompanyName = :CompanyName where CompanyID = :CompanyID"),
            values)
        == 0)
        AConn.ExecSql(
            QStringLiteral(
                "insert into t_Bill_Company (CompanyID, CompanyName) values (:CompanyID, :CompanyName)"),
            values);
}

// Published columns an existing template takes over when the file's differ.
const char* const kTakenOverColumns[] = {"TemplateName", "PaperWidthMM", "PaperHeightMM", "JpgCrcCode"};

// Looks a value up by column name. A name that is not in kTemplateColumns gives an invalid
// QVariant, which the checks treat like a null, so a mistyped name shows up as an empty value and
// not as an error.
QVariant SourceValue(const TSourceTemplate& ATemplate, const char* AColumn)
{
    for (int i = 0; i < int(std::size(kTemplateColumns)); ++i)
        if (qstrcmp(kTemplateColumns[i], AColumn) == 0)
            return ATemplate.Values[size_t(i)];
    return QVariant();
}

// Numbers compare as numbers (a size read as 230 or 230.0), the rest as
// text, a null as the empty text.
bool SameValue(const QVariant& AStored, const QVariant& ASource)
{
    // Both sides must be non-null and non-text to be compared as numbers. A stored null against 0
    // from the file therefore compares "" with "0" and counts as different, while a null against
    // an empty text counts as equal and causes no update.
    const bool numbers = !AStored.isNull() && !ASource.isNull() && AStored.typeId() != QMetaType::QString
        && ASource.typeId() != QMetaType::QString;
    return numbers ? AStored.toDouble() == ASource.toDouble() : AStored.toString() == ASource.toString();
}

void ImportTemplate(TAnyDBConnection& AConn, const TSourceTemplate& ATemplate)
{
    // The design's code stands in for the design itself: comparing codes tells whether the
    // published design changed, without reading the stored memo columns.
    const QString code = TBillTemplateProcedure::MakeBlocksDefCrcCode(ATemplate.Design);
    TAnyDBBindValues key;
    key.Set(QStringLiteral("TemplateID"), Val(ATemplate.TemplateID));
    bool exists = false;
    QString storedCode, storedDefCode;
    int printed = 0;
    std::vector<QVariant> stored;
    QStringList taken;
    for (const char* c : kTakenOverColumns)
        taken << QString::fromLatin1(c);
    // The first three columns are fixed, the compared ones start at 3 in kTakenOverColumns order.
    // The row is copied out inside the callback; stored is filled only when the template exists,
    // and is indexed only in that case.
    AConn.OpenSql(QStringLiteral("select BlocksCrcCode, BlocksCrcCodeDef, TotalPrintedCount, %1 from "
                                 "t_Bill_Template where TemplateID = :TemplateID")
                      .arg(taken.join(QStringLiteral(", "))),
        key, [&](fb::Statement& s) {
            if (s.fetch()) {
                exists = true;
                storedCode = s.value(0).toString();
                storedDefCode = s.value(1).toString();
                printed = s.value(2).toInt();
                for (int i = 0; i < int(std::size(kTakenOverColumns)); ++i)
                    stored.push_back(s.value(3 + i));
            }
        });

    // Starts from the key, since both the update and the insert below bind :TemplateID as well.
    TAnyDBBindValues values = key;
    if (exists) {
        QStringList sets;
        for (int i = 0; i < int(std::size(kTakenOverColumns)); ++i) {
            const QVariant fromFile = SourceValue(ATemplate, kTakenOverColumns[i]);
            if (SameValue(stored[size_t(i)], fromFile))
                continue;
            // Only column names from the constant table go into the SQL text; the file's values
            // are always bound as parameters.
            sets << QStringLiteral("%1 = :%1").arg(taken.at(i));
            values.Set(taken.at(i), Val(fromFile));
        }
        // Example: the stored codes are A and A, the file brings B. Never printed, both designs
        // become B. Printed before, only the published one does, leaving A and B; the codes now
        // differ, so later imports treat the blocks as the user's and keep them. The comparison
        // uses the codes read before the update.
        if (storedDefCode != code) {
            values.Set(QStringLiteral("Design"), Val(ATemplate.Design));
            values.Set(QStringLiteral("Code"), Val(code));
            sets << QStringLiteral("BlocksConfigDef = :Design") << QStringLiteral("BlocksCrcCodeDef = :Code");
            // Untouched and never printed: the new design replaces the
            // blocks; otherwise the user's blocks stay.
            if (storedCode == storedDefCode && printed <= 0)
                sets << QStringLiteral("BlocksConfig = :Design") << QStringLiteral("BlocksCrcCode = :Code");
        }
        // With nothing changed there is no set list, and an update without one would not be valid
        // SQL.
        if (!sets.isEmpty())
            AConn.ExecSql(QStringLiteral("update t_Bill_Template set %1 where TemplateID = :TemplateID")
                              .arg(sets.join(QStringLiteral(", "))),
                values);
        return;
    }
    // A new template gets the file's design both as current and as published blocks, with equal
    // codes and a print count of 0. That is the untouched state in which a later import may
    // replace the blocks. Offsets, feed and paper fine-tuning come from the file only here.
    values.Set(QStringLiteral("Design"), Val(ATemplate.Design));
    values.Set(QStringLiteral("Code"), Val(code));
    QStringList names, holders;
    for (int i = 0; i < int(std::size(kTemplateColumns)); ++i) {
        const QString name = QString::fromLatin1(kTemplateColumns[i]);
        names << name;
        holders << QLatin1Char(':') + name;
        values.Set(name, Val(ATemplate.Values[size_t(i)]));
    }
    values.Set(QStringLiteral("TotalPrintedCount"), Val(0));
    AConn.ExecSql(
        QStringLiteral("insert into t_Bill_Template (TemplateID, %1, BlocksConfig, BlocksConfigDef, "
                       "BlocksCrcCode, BlocksCrcCodeDef, TotalPrintedCount) values (:TemplateID, %2, "
                       ":Design, :Design, :Code, :Code, :TotalPrintedCount)")
            .arg(names.join(QStringLiteral(", ")), holders.join(QStringLiteral(", "))),
        values);
}

// A key of the file: a whole number above 0, else a reason ("编号为空").
QString KeyFault(const QVariant& AKey, const QString& AWhat)
{
    if (AKey.isNull())
        return QStringLiteral("%1为空").arg(AWhat);
    // A fractional key is caught by the last comparison: 7.5 is rounded to 8 when turned into a
    // whole number, and 8 differs from 7.5. The INT_MAX bound matters because the keys are used as
    // int afterwards, where a larger one would no longer be the same number.
    bool ok = false;
    const qlonglong n = AKey.toLongLong(&ok);
    if (!ok || n <= 0 || n > INT_MAX || AKey.toDouble() != double(n))
        return QStringLiteral("%1%2不合理").arg(AWhat, AKey.toString());
    return QString();
}

// "快递公司“中通”（编号7）", "模板“新1”", as a damaged row is named.
QString RowName(const QString& AKind, const QString& AName, const QVariant& AKey)
{
    // Name and number are each left out when missing. Callers reporting a bad key pass a null
    // AKey, since the fault text after the colon already shows that key.
    QString text = AKind;
    if (!AName.isEmpty())
        text += QStringLiteral("“%1”").arg(AName);
    if (!AKey.isNull())
        text += QStringLiteral("（编号%1）").arg(AKey.toString());
    return text;
}

// Why the downloaded row cannot be right; "" when it can.
QString CompanyFault(const TSourceCompany& ACompany)
{
    // The key is checked before the name, because the message about an empty name identifies the
    // row by CompanyID, which means something only for a sound key.
    const QString name = ACompany.CompanyName.toString().trimmed();
    if (const QString key = KeyFault(ACompany.RawID, QStringLiteral("编号")); !key.isEmpty())
        return QStringLiteral("%1：%2").arg(RowName(QStringLiteral("快递公司"), name, QVariant()), key);
    if (name.isEmpty())
        return QStringLiteral("快递公司（编号%1）：名称为空").arg(ACompany.CompanyID);
    return QString();
}

// AKnownCompany: whether a company key is the shop's or a sound row of the file.
QString TemplateFault(const TSourceTemplate& ATemplate, const std::function<bool(int)>& AKnownCompany)
{
    // Checks run from key to name, bill kind, company and paper, and the first fault found is the
    // one reported. Later messages name the row by the number and name that the earlier checks
    // accepted.
    const QString name = SourceValue(ATemplate, "TemplateName").toString().trimmed();
    if (const QString key = KeyFault(ATemplate.RawID, QStringLiteral("编号")); !key.isEmpty())
        return QStringLiteral("%1：%2").arg(RowName(QStringLiteral("模板"), name, QVariant()), key);
    if (name.isEmpty())
        return QStringLiteral("模板（编号%1）：名称为空").arg(ATemplate.TemplateID);
    const QString row = RowName(QStringLiteral("模板"), name, ATemplate.RawID);
    if (const QString bill = KeyFault(SourceValue(ATemplate, "BillID"), QStringLiteral("单据种类"));
        !bill.isEmpty())
        return QStringLiteral("%1：%2").arg(row, bill);
    // Company 0 is a template of no company (a plain label, a general waybill).
    const QVariant company = SourceValue(ATemplate, "CompanyID");
    if (company.isNull())
        return QStringLiteral("%1：快递公司为空").arg(row);
    // 0 is matched as text first because KeyFault refuses it along with negative numbers. Any
    // other company must be a proper key before toInt is used to look it up.
    if (!(company.toString() == QStringLiteral("0")
            || (KeyFault(company, QString()).isEmpty() && AKnownCompany(company.toInt()))))
        return QStringLiteral("%1：快递公司（编号%2）不存在").arg(row, company.toString());
    // Both sides share one upper bound, so a sheet may lie either way. A null size reads as 0 and
    // fails the lower bound; the message then shows 空 in its place.
    const double largest = TBillTemplateImport::LargestPaperSideMM();
    const QVariant width = SourceValue(ATemplate, "PaperWidthMM");
    const QVariant height = SourceValue(ATemplate, "PaperHeightMM");
    const double w = width.toDouble();
    const double h = height.toDouble();
    // Written so that a NaN fails too.
    if (!(w > 0 && w <= largest && h > 0 && h <= largest))
        return QStringLiteral("模板“%1”（编号%2）：纸张大小%3×%4毫米不合理")
            .arg(name)
            .arg(ATemplate.TemplateID)
            .arg(width.isNull() ? QStringLiteral("空") : QString::number(w))
            .arg(height.isNull() ? QStringLiteral("空") : QString::number(h));
    return QString();
}

} // namespace billtemplateimport_detail

double TBillTemplateImport::LargestPaperSideMM()
{
    // Worked out once, on the first call, as the longest side among the page sizes Qt knows.
    // Starting from 0 keeps an id without a size of its own from affecting the result.
    static const double largest = [] {
        double side = 0;
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            const QSizeF size = QPageSize::size(QPageSize::PageSizeId(id), QPageSize::Millimeter);
            side = std::max({side, size.width(), size.height()});
        }
        return side;
    }();
    return largest;
}

QString TBillTemplateImport::SkippedText(const QStringList& ASkipped)
{
    if (ASkipped.isEmpty())
        return QString();
    // A file damaged throughout would make a box taller than the screen,
    // its button out of reach: the first rows are named, the rest counted.
    constexpr int shown = 15;
    // Up to 15 rows are listed in full. With 20 skipped, 15 lines are followed by one giving 20,
    // the total and not the five left out.
    QStringList lines = ASkipped.mid(0, shown);
    if (ASkipped.size() > shown)
        lines << QStringLiteral("……（共%1项未导入）").arg(ASkipped.size());
    return QStringLiteral("以下数据有误，未导入：\r\n\r\n%1").arg(lines.join(QStringLiteral("\r\n")));
}

// Returns true even when rows were skipped; the caller learns of them through ASkipped, which is
// written only on success and stays as it was on failure. AError is empty on success. AProgress
// and ASkipped may both be null.
bool TBillTemplateImport::Import(const QString& ADatabaseFilePath, QString& AError, TProgress AProgress,
    void* AContext, QStringList* ASkipped)
{
    using namespace billtemplateimport_detail;
    AError.clear();
    QStringList skipped;
    if (!QFileInfo(ADatabaseFilePath).isFile()) {
        AError = QStringLiteral("模板数据库文件不存在");
        return false;
    }
    // Read before the shop's transaction starts, so an unreadable file is refused with nothing to
    // roll back.
    TSource source;
    try {
        source = ReadSource(ADatabaseFilePath);
    } catch (const fb::Error& e) {
        AError = QStringLiteral("模板数据库文件无法读取：%1").arg(e.message());
        return false;
    }

    TAnyDBConnection* conn = AnyDB().Connection();
    // A transaction already open on the shared connection belongs to someone else: the commit or
    // rollback below would end that work too, so the import refuses to start.
    if (!conn || conn->InTransaction()) {
        AError = QStringLiteral("数据库连接不可用");
        return false;
    }
    int done = 0;
    try {
        conn->StartTransaction();
        // Companies a template may name: the shop's and the file's sound ones.
        QSet<int> companies;
        conn->OpenSql(QStringLiteral("select CompanyID from t_Bill_Company"), TAnyDBBindValues(),
            [&](fb::Statement& s) {
                while (s.fetch())
                    companies.insert(s.value(0).toInt());
            });
        // Companies must all be done before the first template, as each sound one joins the set
        // that the template check asks. A template naming a company whose row was skipped is still
        // accepted if the shop already had that company.
        for (const TSourceCompany& c : source.Companies) {
            // A damaged row never overwrites the shop's own.
            if (const QString fault = CompanyFault(c); !fault.isEmpty()) {
                skipped << fault;
            } else {
                ImportCompany(*conn, c);
                companies.insert(c.CompanyID);
            }
            // Skipped rows count as well, so the progress reaches the total in each step. The
            // count starts again at 0 for the templates, which report as step 2.
            if (AProgress)
                AProgress(AContext, 1, ++done, int(source.Companies.size()));
        }
        done = 0;
        for (const TSourceTemplate& t : source.Templates) {
            if (const QString fault = TemplateFault(t, [&](int AID) { return companies.contains(AID); });
                !fault.isEmpty())
                skipped << fault;
            else
                ImportTemplate(*conn, t);
            if (AProgress)
                AProgress(AContext, 2, ++done, int(source.Templates.size()));
        }
        conn->Commit();
    } catch (const fb::Error& e) {
        // The rollback may itself fail, for instance when the connection is gone. That error is
        // swallowed so that AError carries the first one, which tells the cause.
        try {
            conn->Rollback();
        } catch (const fb::Error&) {
            // The server drops what was not committed anyway.
        }
        AError = QStringLiteral("导入模板失败：%1").arg(e.message());
        return false;
    }
    if (ASkipped)
        *ASkipped = skipped;
    return true;
}

QString TBillTemplateImport::ProgressText(int AStep, int ADone, int ATotal)
{
    // An empty step counts as finished, which also avoids dividing by 0. Otherwise the share is
    // rounded to the nearest whole number: 2 of 3 gives 67.
    const int percent = ATotal > 0 ? int(std::lround(100.0 * ADone / ATotal)) : 100;
    return (AStep == 1 ? QStringLiteral("正在导入公司，请稍候...%1%")
                       : QStringLiteral("正在导入模板，请稍候...%1%"))
        .arg(percent);
}

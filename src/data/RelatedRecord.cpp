/*
 * Counts the rows in a list of tables that refer to one ID and builds the text that explains them.
 * AddNew fills the list, and GetRecords_ByIntID then queries the tables in that order, storing
 * each result in its entry and turning it into a line through FormatCount.
 */
#include "data/RelatedRecord.h"

#include "data/AnyDB.h"

#include <limits>

TRelatedRecord* TRelatedRecordMan::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? m_items[size_t(AIndex)].get() : nullptr;
}

TRelatedRecord* TRelatedRecordMan::AddNew(
    const QString& ATableName, const QString& AKeyFieldName, const QString& ADisplayText)
{
    auto item = std::make_unique<TRelatedRecord>();
    item->TableName = ATableName;
    item->KeyFieldName = AKeyFieldName;
    item->DisplayText = ADisplayText;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

int TRelatedRecordMan::GetRecords_ByIntID(TAnyDB& AAnyDB, int AKeyValue, QString& ARecordsText)
{
    ARecordsText.clear();
    qint64 total = 0;
    QString lines;
    for (const auto& item : m_items) {
        const int count = AAnyDB.GetRecordCount_ByForeignID(item->TableName, item->KeyFieldName, AKeyValue);
        // The failure state belongs to the last query, so it is read before the next table is
        // counted.
        if (AAnyDB.LastExecutionFailed()) {
            item->RecordCount = -1;
            lines += QStringLiteral("无法检查%1中的相关记录：%2\r\n")
                         .arg(item->TableName, AAnyDB.LastExceptionMessage.trimmed());
            ++total;
            continue;
        }
        item->RecordCount = count;
        if (count > 0) {
            lines += FormatCount(item->DisplayText, count) + QStringLiteral("\r\n");
            total += count;
        }
    }
    if (total > 0)
        ARecordsText = lines;
    // The sum is kept in 64 bits and capped, so many large counts cannot wrap to a negative or
    // zero answer.
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

QString TRelatedRecordMan::FormatCount(const QString& ADisplayText, int ACount)
{
    QString out;
    bool filled = false;
    for (qsizetype i = 0; i < ADisplayText.size(); ++i) {
        const QChar c = ADisplayText.at(i);
        const QChar next = i + 1 < ADisplayText.size() ? ADisplayText.at(i + 1) : QChar();
        // With a count of 3, "%d/%d %%" gives "3/%d %": only the first "%d" is filled, and any
        // other "%" is copied as it is.
        if (c == u'%' && next == u'%') {
            out += u'%';
            ++i;
        } else if (c == u'%' && next == u'd' && !filled) {
            out += QString::number(ACount);
            filled = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

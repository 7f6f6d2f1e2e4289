#include "app/ResSQL.h"

#include "data/AnyDBConnection.h"
#include "data/firebird/FbError.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xRes.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xStr.h"

TResSQL_FireDAC::TResSQL_FireDAC(
    TAnyDBConnection* AConnection, const QString& ASQLTexts, const QString& ASpliter)
    : FConnection(AConnection)
    , FSQLTexts(ASQLTexts)
    , FSpliter(ASpliter)
{
}

QString TResSQL_FireDAC::ReadScript(const QString& AResName)
{
    // The scripts are UTF-8 with or without a byte-order mark (a text
    // resource without one would otherwise be taken for GBK).
    QString text = QString::fromUtf8(TxRes::ReadBytesFromRes(AResName, QStringLiteral("RES")));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList TResSQL_FireDAC::SplitSQLTexts(const QString& ASQLTexts, const QString& ASpliter)
{
    QString text = TxStr::DeleteEveryLinesComment(ASQLTexts, QStringLiteral("//"));
    if (!ASpliter.isEmpty())
        text.replace(ASpliter, QStringLiteral(";"));
    QStringList result;
    const QStringList pieces = text.split(u';');
    for (const QString& piece : pieces) {
        // Plain trimming: a "?" inside a statement may be part of its data.
        const QString statement = prim::Trim(piece);
        if (!statement.isEmpty())
            result << statement;
    }
    return result;
}

bool TResSQL_FireDAC::DoAlterStruct()
{
    FExecutedCount = 0;
    FFailedCount = 0;
    FFirstError.clear();
    if (!FConnection)
        return false;
    const QStringList statements = SplitSQLTexts(FSQLTexts, FSpliter);
    if (statements.isEmpty())
        return false;
    try {
        // Each statement must commit by itself; close what a caller left open.
        if (FConnection->InTransaction())
            FConnection->Commit();
    } catch (const fb::Error&) {
        try {
            FConnection->Rollback();
        } catch (const fb::Error&) {
        }
    }
    for (const QString& statement : statements) {
        ++FExecutedCount;
        try {
            FConnection->ExecSql(statement, TAnyDBBindValues());
        } catch (const fb::Error& e) {
            ++FFailedCount;
            const QString message = e.message();
            if (FFirstError.isEmpty())
                FFirstError = statement + QStringLiteral("\r\n") + message;
            TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
                QStringLiteral("TResSQL_FireDAC.DoAlterStruct时出错 %1").arg(LogName),
                statement + QStringLiteral("\r\n") + message, 0);
        }
    }
    return true;
}

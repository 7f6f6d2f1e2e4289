#include "bill/screens/DlgImportingBillTemplates.h"

#include "app/Procedure.h"
#include "bill/model/BillTemplate.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "utils/system/UiServices.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <QVariant>

#include <cmath>
#include <vector>

namespace dlgimportingbilltemplates_detail {

// Columns taken over from a downloaded template besides its blocks. The
// user's own columns (offsets, print counts, last values) are left alone on
// templates that already exist.
const char* const kTemplateColumns[] = {"BillID", "CompanyID", "TemplateName", "PaperWidthMM",
    "PaperHeightMM", "Offset_Hor", "Offset_Ver", "Orientation", "FactHeight", "FactWidth", "JpgCrcCode",
    "PublishedDateTime", "ExpressNoInterval", "NeedVersion"};

struct TSourceTemplate {
    int TemplateID = 0;
    std::vector<QVariant> Values; // kTemplateColumns order
    QString Design; // the published blocks
};

struct TSourceCompany {
    int CompanyID = 0;
    QVariant CompanyName;
};

struct TSource {
    std::vector<TSourceCompany> Companies;
    std::vector<TSourceTemplate> Templates;
};

QString ColumnList()
{
    QStringList names;
    for (const char* c : kTemplateColumns)
        names << QString::fromLatin1(c);
    return names.join(QStringLiteral(", "));
}

// Reads the downloaded file; throws fb::Error.
TSource ReadSource(const QString& APath)
{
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
    fb::Statement companies(tr, QStringLiteral("select CompanyID, CompanyName from t_Bill_Company"));
    companies.open();
    while (companies.fetch())
        source.Companies.push_back({companies.value(0).toInt(), companies.value(1)});

    fb::Statement templates(tr,
        QStringLiteral("select TemplateID, BlocksConfigDef, BlocksConfig, %1 from t_Bill_Template")
            .arg(ColumnList()));
    templates.open();
    while (templates.fetch()) {
        TSourceTemplate t;
        t.TemplateID = templates.value(0).toInt();
        // The maker's file carries its design as the published blocks; an
        // older file only has the current ones.
        t.Design = templates.value(1).toString();
        if (t.Design.isEmpty())
            t.Design = templates.value(2).toString();
        for (int i = 0; i < int(std::size(kTemplateColumns)); ++i)
            t.Values.push_back(templates.value(3 + i));
        source.Templates.push_back(std::move(t));
    }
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

void ImportTemplate(TAnyDBConnection& AConn, const TSourceTemplate& ATemplate)
{
    const QString code = TBillTemplateProcedure::MakeBlocksDefCrcCode(ATemplate.Design);
    TAnyDBBindValues key;
    key.Set(QStringLiteral("TemplateID"), Val(ATemplate.TemplateID));
    bool exists = false;
    QString storedCode, storedDefCode;
    int printed = 0;
    AConn.OpenSql(
        QStringLiteral("select BlocksCrcCode, BlocksCrcCodeDef, TotalPrintedCount from t_Bill_Template "
                       "where TemplateID = :TemplateID"),
        key, [&](fb::Statement& s) {
            if (s.fetch()) {
                exists = true;
                storedCode = s.value(0).toString();
                storedDefCode = s.value(1).toString();
                printed = s.value(2).toInt();
            }
        });

    TAnyDBBindValues values = key;
    values.Set(QStringLiteral("Design"), Val(ATemplate.Design));
    values.Set(QStringLiteral("Code"), Val(code));
    if (exists) {
        if (storedDefCode == code)
            return;
        // Untouched and never printed: the new design replaces the blocks;
        // otherwise the user's blocks stay and only the published ones change.
        const bool replace = storedCode == storedDefCode && printed == 0;
        AConn.ExecSql(replace
                ? QStringLiteral("update t_Bill_Template set BlocksConfigDef = :Design, "
                                 "BlocksCrcCodeDef = :Code, BlocksConfig = :Design, BlocksCrcCode = :Code "
                                 "where TemplateID = :TemplateID")
                : QStringLiteral("update t_Bill_Template set BlocksConfigDef = :Design, "
                                 "BlocksCrcCodeDef = :Code where TemplateID = :TemplateID"),
            values);
        return;
    }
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

void ShowProgress(void* AContext, int AStep, int ADone, int ATotal)
{
    auto* label = static_cast<QLabel*>(AContext);
    const QString text = TDlgImportingBillTemplates::ProgressText(AStep, ADone, ATotal);
    if (label->text() == text)
        return;
    label->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace dlgimportingbilltemplates_detail

bool TDlgImportingBillTemplates::Import(
    const QString& ADatabaseFilePath, QString& AError, TProgress AProgress, void* AContext)
{
    using namespace dlgimportingbilltemplates_detail;
    AError.clear();
    if (!QFileInfo(ADatabaseFilePath).isFile()) {
        AError = QStringLiteral("模板数据库文件不存在");
        return false;
    }
    TSource source;
    try {
        source = ReadSource(ADatabaseFilePath);
    } catch (const fb::Error& e) {
        AError = QStringLiteral("模板数据库文件无法读取：%1").arg(e.message());
        return false;
    }

    TAnyDBConnection* conn = AnyDB().Connection();
    if (!conn || conn->InTransaction()) {
        AError = QStringLiteral("数据库连接不可用");
        return false;
    }
    int done = 0;
    try {
        conn->StartTransaction();
        for (const TSourceCompany& c : source.Companies) {
            ImportCompany(*conn, c);
            if (AProgress)
                AProgress(AContext, 1, ++done, int(source.Companies.size()));
        }
        done = 0;
        for (const TSourceTemplate& t : source.Templates) {
            ImportTemplate(*conn, t);
            if (AProgress)
                AProgress(AContext, 2, ++done, int(source.Templates.size()));
        }
        conn->Commit();
    } catch (const fb::Error& e) {
        try {
            conn->Rollback();
        } catch (const fb::Error&) {
            // The server drops what was not committed anyway.
        }
        AError = QStringLiteral("导入模板失败：%1").arg(e.message());
        return false;
    }
    return true;
}

bool TDlgImportingBillTemplates_UI::Show_(QWidget* AOwner, const QString& ADatabaseFilePath)
{
    using namespace dlgimportingbilltemplates_detail;
    QString error;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return TDlgImportingBillTemplates::Import(ADatabaseFilePath, error);
    // No buttons: the import cannot be stopped half way.
    QDialog dialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName(QStringLiteral("DlgImportingBillTemplates"));
    dialog.setWindowTitle(QStringLiteral("正在导入模板数据..."));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(360, 90);
    auto* label = new QLabel(QStringLiteral("正在导入，请稍候..."), &dialog);
    label->setObjectName(QStringLiteral("lblStatus"));
    label->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(&dialog))->addWidget(label);
    dialog.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ok = TDlgImportingBillTemplates::Import(ADatabaseFilePath, error, &ShowProgress, label);
    if (ok) {
        label->setText(TDlgImportingBillTemplates::DoneText());
        label->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(100);
    }
    dialog.hide();
    if (!ok)
        TProcedure::MsgBox(AOwner, error, QStringLiteral("导入模板失败"), MsgFlags::IconStop);
    return ok;
}

QString TDlgImportingBillTemplates::ProgressText(int AStep, int ADone, int ATotal)
{
    const int percent = ATotal > 0 ? int(std::lround(100.0 * ADone / ATotal)) : 100;
    return (AStep == 1 ? QStringLiteral("正在导入公司，请稍候...%1%")
                       : QStringLiteral("正在导入模板，请稍候...%1%"))
        .arg(percent);
}

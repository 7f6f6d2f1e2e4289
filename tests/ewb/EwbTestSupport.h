#pragma once
// What the electronic-waybill tests share: gateway settings pointed at a
// loopback fake, access tokens given by the test, and the daily log written
// to a file of the test's own.

#include "ewb/model/CainiaoGateway.h"
#include "utils/system/TextFileLog.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace ewbtest {

class LogLines final : public TBasicTextFileLogLines {
public:
    static QString& Folder()
    {
        static QString folder;
        return folder;
    }
    QString GetLogFileName(int ASuffixID) override
    {
        return Folder() + (ASuffixID == 0 ? QStringLiteral("/main.log") : QStringLiteral("/component.log"));
    }
};

// Settings, tokens and the log for one test; all put back at the end.
class GatewayScope {
public:
    explicit GatewayScope(const QString& ARoot)
    {
        TCainiaoSettings s;
        s.GatewayRoot = ARoot;
        s.AppKey = QStringLiteral("123456");
        s.AppSecret = Secret;
        TCainiaoSettings::SetCurrent(s);
        TCainiaoConst::SetAccessTokenSource(
            [this](const QString& AApiName) { return Tokens.value(AApiName, Tokens.value(QString())); });
        LogLines::Folder() = dir.path();
        zBasicTextFileLog::RegisterLogLinesClass<LogLines>();
    }
    ~GatewayScope()
    {
        zBasicTextFileLog::SetLogLinesClass({});
        TCainiaoConst::SetAccessTokenSource({});
        TCainiaoSettings::ResetCurrent();
    }
    QString Log(int ASuffix = 0) const
    {
        QFile f(dir.filePath(ASuffix == 0 ? QStringLiteral("main.log") : QStringLiteral("component.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    const QString Secret = QStringLiteral("0123456789abcdefABCDEF0123456789");
    // "" is the main token; others are per-API tokens.
    QMap<QString, QString> Tokens {{QString(), QStringLiteral("MAINTOKEN-7f3a9c21")}};
    QTemporaryDir dir;
};

} // namespace ewbtest

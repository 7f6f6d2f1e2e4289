#pragma once
// What the electronic-waybill tests share: gateway settings pointed at a
// loopback fake, access tokens given by the test, and the daily log written
// to a file of the test's own.

#include "bill/printing/FrameExpressTrackListView.h"
#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "ewb/model/CainiaoGateway.h"
#include "ewb/model/EwbOldRecords.h"
#include "ewb/screens/EwbOldRecordDialogs.h"
#include "support/KilledChild.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "utils/system/TextFileLog.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace ewbtest {

class LogLines : public TBasicTextFileLogLines {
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

// Where any of AMarkers is kept: "<table>.<field>: <marker>" for every
// field of every row of every table of ADb, "<path>: <marker>" for every
// file under AFolders.
inline QStringList MarkersAtRest(TAnyDB& ADb, const QStringList& AMarkers, const QStringList& AFolders)
{
    QStringList found;
    const auto look = [&](const QString& AWhere, const QByteArray& AText) {
        for (const QString& m : AMarkers)
            if (AText.contains(m.toUtf8()))
                found << AWhere + QStringLiteral(": ") + m;
    };
    QStringList tables;
    ADb.DoSelect_EachRow(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                        "where coalesce(RDB$SYSTEM_FLAG, 0)=0 and RDB$VIEW_BLR is null"),
        [&tables](const TDataSet& ARow) { tables << ARow.Fields(0)->AsString().trimmed(); });
    for (const QString& table : tables)
        ADb.DoSelect_EachRow(QStringLiteral("select * from %1").arg(table), [&](const TDataSet& ARow) {
            for (int i = 0; i < ARow.FieldCount(); ++i)
                look(table + QLatin1Char('.') + ARow.Fields(i)->FieldName(),
                    ARow.Fields(i)->AsString().toUtf8());
        });
    for (const QString& folder : AFolders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                look(f.fileName(), f.readAll());
        }
    }
    return found;
}

// The kill tests' child (support/KilledChild.h).
using killedchild::RunChildUntilCut;
using killedchild::TKilledChild;

// The pending window of a template as the user meets a number possibly
// printed before a crash: what it says and shows, then "打印选中的单号"
// answered Cancel (not now) and once more answered Yes (not out, print it
// again). APrinted counts the labels printed so far.
struct TPendingReprint {
    QString Notice;
    QString State; // the first row's print time column
    QString Asked; // the question before printing again
    int PrintedAfterNo = -1; // after Cancel
    int Left = -1; // rows after the print
    bool Continued = true;
};

inline TPendingReprint ReprintFromPendingWindow(
    ScriptedUi& AUi, int ATemplateID, const std::function<int()>& APrinted)
{
    TPendingReprint r;
    TPrintOldEwbAction::PauseMs() = 0;
    modaldriver::WhenShown<TDlgPendingEwb>([&](TDlgPendingEwb* d) {
        r.Notice = d->lblText->text();
        r.State = d->frmTrack->lvMain->topLevelItem(0)->text(TFrameExpressTrackListView::colPrinted);
        AUi.MessageAnswers.enqueue(2); // "取消：暂不处理"
        d->btnPrintPending->click();
        r.Asked = AUi.LastMessage();
        r.PrintedAfterNo = APrinted();
        AUi.MessageAnswers.enqueue(6); // Yes
        d->btnPrintPending->click();
        r.Left = d->frmTrack->lvMain->topLevelItemCount();
        d->btnCancel->click();
    });
    r.Continued = TDlgPendingEwb_UI::Show(nullptr, ATemplateID);
    TPrintOldEwbAction::PauseMs() = 1;
    return r;
}

} // namespace ewbtest

#include "app/Procedure.h"

#include "app/App.h"
#include "app/SingleInstance.h"
#include "app/Software.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/UiServices.h"
#include "utils/system/xFile.h"
#include "utils/system/xWin.h"
#include "utils/text/xDateTime.h"
#include "utils/text/xExpressNo.h"
#include "utils/text/xString.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <csignal>

namespace procedure_detail {

TMdiChildHost* g_host = nullptr;

QString WithLineBreaks(const QString& AText)
{
    return TxString::ReplaceString_Repeat(AText, QStringLiteral("#13#10"), QStringLiteral("\r\n"), false);
}

std::function<int(QWidget*, const QString&, const QString&, const QString&, int)>& UrlBoxHandler()
{
    static std::function<int(QWidget*, const QString&, const QString&, const QString&, int)> handler;
    return handler;
}

std::function<void()>& QuitFunction()
{
    static std::function<void()> quit;
    return quit;
}

} // namespace procedure_detail

// --- message boxes ---

int TProcedure::MsgBox(QWidget* AHandle, const QString& AText, const QString& ACaption, int AIconFlag)
{
    return Ui().MessageBoxFor(AHandle, procedure_detail::WithLineBreaks(AText), ACaption, AIconFlag);
}

int TProcedure::MsgConditionBox(
    QWidget* AHandle, const QString& AText, const QString& ACaption, int AIconFlag)
{
    return AHandle ? MsgBox(AHandle, AText, ACaption, AIconFlag) : 0;
}

int TProcedure::MsgBoxWithHelpID(
    QWidget* AOwner, const QString& AText, const QString& ATitle, int AHelpID, int AIconFlag)
{
    const QString url = TWebHelpID::MakeHelpUrl(AHelpID);
    auto& handler = procedure_detail::UrlBoxHandler();
    // Without the linked dialog the message itself still reaches the user.
    if (!handler)
        return MsgBox(AOwner, AText, ATitle, AIconFlag);
    return handler(AOwner, AText, ATitle, url, AIconFlag);
}

void TProcedure::SetMsgBoxWithUrlHandler(
    std::function<int(QWidget*, const QString&, const QString&, const QString&, int)> AHandler)
{
    procedure_detail::UrlBoxHandler() = std::move(AHandler);
}

bool TProcedure::HasMsgBoxWithUrlHandler()
{
    return bool(procedure_detail::UrlBoxHandler());
}

// --- hint and waiting panels ---

namespace procedure_detail {

struct TWaitingPanelHandlers {
    std::function<THintPanel*(QWidget*, const QString&)> Show;
    std::function<void(QWidget*)> Close;
};

TWaitingPanelHandlers& WaitingPanel()
{
    static TWaitingPanelHandlers handlers;
    return handlers;
}

} // namespace procedure_detail

THintPanel* TProcedure::ShowWaitingText(QWidget* ABaseControl, const QString& AText)
{
    const auto& show = procedure_detail::WaitingPanel().Show;
    return ABaseControl && show ? show(ABaseControl, AText) : nullptr;
}

void TProcedure::CloseWaitingPanel(QWidget* ABaseControl)
{
    if (const auto& close = procedure_detail::WaitingPanel().Close)
        close(ABaseControl);
}

void TProcedure::SetWaitingPanelHandlers(
    std::function<THintPanel*(QWidget*, const QString&)> AShow, std::function<void(QWidget*)> AClose)
{
    procedure_detail::WaitingPanel() = {std::move(AShow), std::move(AClose)};
}

void TProcedure::ShowHintText(QWidget* ABaseControl, const QString& AText, int AIconFlag, int AMillSeconds)
{
    Ui().ShowHintOver(
        ABaseControl, procedure_detail::WithLineBreaks(AText), AIconFlag, AMillSeconds, 400, 70);
}

// --- module windows ---

void TProcedure::SetMdiChildHost(TMdiChildHost* AHost)
{
    procedure_detail::g_host = AHost;
}

TMdiChildHost* TProcedure::MdiChildHost()
{
    return procedure_detail::g_host;
}

// --- URLs and downloads ---

bool TProcedure::OpenUrl(const QString& AURL)
{
    if (TxWin::Shell_OpenUrl_WithDefaultBrowser(AURL))
        return true;
    TxWin::MsgBox(QStringLiteral("无法打开浏览器，请在浏览器中打开下面的网址：\r\n\r\n%1").arg(AURL),
        QStringLiteral("打开网页"), MsgFlags::IconInformation);
    return false;
}

bool TProcedure::DownloadXls(const QString& ARemoteFilePath, const QString& AChinesePreName)
{
    const QString failed = QStringLiteral("下载失败");
    const QString tempDir = TApplicationHelper::GetTempPath();
    QDir().mkpath(tempDir);
    const QString tempFile
        = tempDir + QStringLiteral("客户地址导入模板_%1.xls").arg(TxDateTime::Now_YYYYMMDDHHNNSS());

    if (QFileInfo::exists(tempFile)) {
        TxFile::DeleteFile(tempFile);
        if (QFileInfo::exists(tempFile)) {
            TxWin::MsgBox(QStringLiteral("本地文件已经存在，无法写入！\r\n\r\n%1").arg(tempFile), failed,
                MsgFlags::IconStop);
            return false;
        }
    }

    // The sample sheets are named below the product's file server.
    QString url = ARemoteFilePath;
    if (QUrl(url).isRelative()) {
        const TCopyright* copyright = Copyright();
        QString root = copyright ? copyright->GetFilesRootUrlWithSlash() : TCopyright::DefaultFilesRootUrl();
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        while (url.startsWith(QLatin1Char('/')))
            url.remove(0, 1);
        url.prepend(root);
    }
    if (TxFile::DownloadFile(url, tempFile, false)) {
        bool saved = false;
        const QString target = TxFile::SelectFile_SaveDialog_Desktop(0,
            QStringLiteral("%1_%2.xls").arg(AChinesePreName, TxDateTime::Now_YYYYMMDDHHNNSS()),
            QStringLiteral("保存为..."), QStringLiteral("All Files(*.*)|*.*"));
        if (!target.isEmpty()) {
            if (TxFile::CopyFile(tempFile, target)) {
                saved = true;
                if (TxWin::MsgBox(QStringLiteral("成功下载到%1\r\n\r\n立即打开吗？").arg(target),
                        QStringLiteral("下载完毕"), MsgFlags::IconInformation | MsgFlags::YesNo)
                    == MsgFlags::ResultYes)
                    TxWin::Shell_OpenFile(target, 1);
            } else {
                TxWin::MsgBox(QStringLiteral("下载失败，本地磁盘文件无法写入"), failed, MsgFlags::IconStop);
            }
        }
        TxFile::DeleteFile(tempFile);
        return saved;
    }

    // Tell a network failure from a folder we may not write to.
    const QString probe = tempDir + QFileInfo(tempFile).completeBaseName() + QStringLiteral(".txt");
    (void)TxFile::SaveStringToFile(QStringLiteral("Hello,world"), probe); // a probe: its file is what is read
    if (QFileInfo::exists(probe))
        TxWin::MsgBox(QStringLiteral("下载失败，可能网络尚未连接，或者网站暂时不可访问，请稍候再试。"),
            failed, MsgFlags::IconStop);
    else
        TxWin::MsgBox(
            QStringLiteral("本地磁盘访问权限不够，无法保存下载下来的文件。\r\n\r\n%1").arg(tempFile), failed,
            MsgFlags::IconStop);
    TxFile::DeleteFile(probe);
    return false;
}

// --- the options file ---

QString TProcedure::GetFilePath_OptionIni()
{
    return TApplicationHelper::GetExePath() + QStringLiteral("Options_ParcelPrinter.ini");
}

std::unique_ptr<TIniFile> TProcedure::GetOptionIni_ForRead()
{
    const QString path = GetFilePath_OptionIni();
    if (!QFileInfo::exists(path))
        return nullptr;
    return std::make_unique<TIniFile>(path);
}

std::unique_ptr<TIniFile> TProcedure::GetOptionIni_ForWrite()
{
    return std::make_unique<TIniFile>(GetFilePath_OptionIni());
}

// --- small utilities ---

QString TProcedure::MakeBillResName(int ABillID)
{
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(ABillID)), 4, 10, QLatin1Char('0'));
    return QStringLiteral("Bill_Review_") + (ABillID < 0 ? QStringLiteral("-") : QString()) + digits;
}

QString TProcedure::GetNextExpressNo(const QString& AExpressNo, int AInterval)
{
    // One rule for every window that steps a waybill number: its width kept
    // ("JD0012" + 1 is "JD0013", never "JD13").
    return TxExpressNo::IncExpressNo(AExpressNo, AInterval);
}

QString TProcedure::MakeMutexCode(const QString& S)
{
    return TSingleInstance::MakeMutexCode(S);
}

bool TProcedure::sub_RestartApp()
{
    // The new process must find the single-instance lock free.
    TxWin::DestroyMutex(TSingleInstance::InstanceMutexHandle());
    // The new process waits for this one to close the database.
    qputenv("PP_RESTART_AFTER_PID", QByteArray::number(QCoreApplication::applicationPid()));
    const bool started = TApplicationHelper::StartDetached(TApplicationHelper::GetExeName());
    qunsetenv("PP_RESTART_AFTER_PID");
    if (!started)
        return false;
    if (const auto& quit = procedure_detail::QuitFunction())
        quit();
    else
        QCoreApplication::quit();
    return true;
}

bool TProcedure::WaitForRestartingProgram(int AMaxMs)
{
    const QByteArray text = qgetenv("PP_RESTART_AFTER_PID");
    qunsetenv("PP_RESTART_AFTER_PID");
    bool ok = false;
    const qint64 pid = text.toLongLong(&ok);
    if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid())
        return true;
    QDeadlineTimer deadline(AMaxMs);
    while (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void TProcedure::SetQuitFunction(std::function<void()> AQuit)
{
    procedure_detail::QuitFunction() = std::move(AQuit);
}

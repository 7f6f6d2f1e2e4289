#include "shell/MainFormStartup.h"

#include "app/App.h"
#include "app/AppDeployment.h"
#include "app/DatabaseBackup.h"
#include "app/DatabaseCreation.h"
#include "app/DatabaseRewrite.h"
#include "app/DatabaseUpdate.h"
#include "app/Employee.h"
#include "app/Login.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "app/StartupUtils.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "shell/DlgConnectFirebird.h"
#include "shell/DlgLogin.h"
#include "ui/ShellRegistry.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QProgressBar>
#include <QScreen>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace mainformstartup_detail {

TMainFormStartup::THooks MakeDefaultHooks()
{
    TMainFormStartup::THooks h;
    h.DiskSpaceVolumes = &TMainFormStartup::DefaultDiskSpaceVolumes;
    h.FreeSpaceMB = [](const QString& AVolume) { return TxFile::GetDiskFreeSpaceMB(AVolume); };
    h.IsDbClientAvailable = &TMainFormStartup::ProbeDbClientLibrary;
    h.ConnectHooks = [](QWidget* AOwner) { return TDlgConnectFirebird_UI::MakeConnectHooks(AOwner); };
    h.TryLogin = [](QWidget* AOwner) { return TDlgLogin_UI::TryLogin(AOwner); };
    return h;
}

// The mount point of the volume holding a folder; "" when unknown.
QString VolumeOf(const QString& AFolder)
{
    const QStorageInfo info(AFolder);
    return info.isValid() ? info.rootPath() : QString();
}

// The start's window while the database file is written anew: what is
// done and why, the step under way and a bar for the whole work. It cannot
// be closed: the work is not to be cut. Its width stays, fitted to the
// screen; a text that wraps to more lines makes it taller (never shorter,
// so it does not jump from step to step) rather than being cut.
class TRewriteWindow final : public QDialog {
public:
    TRewriteWindow()
        : m_why(new QLabel(this))
        , m_step(new QLabel(this))
        , m_bar(new QProgressBar(this))
    {
        setWindowTitle(QStringLiteral("正在重写数据库文件"));
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        m_why->setWordWrap(true);
        m_step->setWordWrap(true);
        m_bar->setRange(0, 100);
        layout->addWidget(m_why);
        layout->addSpacing(fontMetrics().height());
        layout->addWidget(m_step);
        layout->addWidget(m_bar);
    }
    void Show(const TDatabaseRewriteView& AView)
    {
        m_why->setText(AView.Why);
        m_step->setText(AView.Step);
        m_bar->setValue(AView.Percent);
        Fit();
        if (!isVisible())
            show();
    }

protected:
    void reject() override { }
    void closeEvent(QCloseEvent* AEvent) override { AEvent->ignore(); }

private:
    void Fit()
    {
        const QRect area = screen()->availableGeometry();
        const int frame = 40;
        const int width = std::min(36 * fontMetrics().horizontalAdvance(QChar(0x4E2D)), area.width() - frame);
        if (this->width() != width)
            setFixedWidth(width);
        const int height = std::min(layout()->totalHeightForWidth(width), area.height() - frame);
        if (height <= this->height() && isVisible())
            return;
        setMinimumHeight(height);
        resize(width, height);
        if (isVisible())
            move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    }

    QLabel* m_why;
    QLabel* m_step;
    QProgressBar* m_bar;
};

} // namespace mainformstartup_detail

TMainFormStartup::THooks& TMainFormStartup::Hooks()
{
    static THooks hooks = mainformstartup_detail::MakeDefaultHooks();
    return hooks;
}

void TMainFormStartup::ResetHooks()
{
    Hooks() = mainformstartup_detail::MakeDefaultHooks();
}

// --- refusals ---

QString TMainFormStartup::DiskSpaceMessage(const QString& AVolume)
{
    return QStringLiteral("【%1盘】可用空间小于200MB，软件无法运行。").arg(AVolume)
        + QStringLiteral("#13#10#13#10")
        + QStringLiteral("请联系电脑公司，让电脑公司技术员帮你删除一些无用的文件，腾出磁盘空间。");
}

QStringList TMainFormStartup::DefaultDiskSpaceVolumes()
{
    QStringList volumes;
    const QString program = TApplicationHelper::GetExeDrive();
    volumes << program;
    // The system's temporary folder stands where the system drive stood:
    // the database engine's sort files and the system's own temporary files
    // go there whatever volume the program is on.
    const QString temp = mainformstartup_detail::VolumeOf(QDir::tempPath());
    if (!temp.isEmpty() && temp != program)
        volumes << temp;
    return volumes;
}

bool TMainFormStartup::Check_DiskSpaceIsLess500MB(QWidget* AOwner)
{
    const THooks& h = Hooks();
    const QStringList volumes = h.DiskSpaceVolumes ? h.DiskSpaceVolumes() : DefaultDiskSpaceVolumes();
    for (const QString& volume : volumes) {
        const double mb = h.FreeSpaceMB ? h.FreeSpaceMB(volume) : TxFile::GetDiskFreeSpaceMB(volume);
        // Not a number counts as too little, as below 200 does.
        if (!(mb >= MinFreeSpaceMB)) {
            TProcedure::MsgBox(AOwner, DiskSpaceMessage(volume), DiskSpaceCaption(), 16);
            return true;
        }
    }
    return false;
}

QString TMainFormStartup::DbClientLibraryName()
{
    return QStringLiteral("libfbclient.so.2");
}

bool TMainFormStartup::ProbeDbClientLibrary()
{
    // The same names the data layer loads, in the same order. The library
    // stays loaded: the connection needs it moments later.
    QLibrary lib;
    lib.setFileNameAndVersion(QStringLiteral("fbclient"), 2);
    if (lib.load())
        return true;
    lib.setFileNameAndVersion(QStringLiteral("fbclient"), QString());
    return lib.load();
}

QString TMainFormStartup::MissingFilesMessage()
{
    const QString site = Copyright() ? Copyright()->CompanyWebsite : TCopyright::DefaultCompanyWebsite();
    return QStringLiteral("岚杉所需文件丢失，请重新下载安装岚杉软件！岚杉官网：") + site
        + QStringLiteral("#13#10#13#10缺少文件：") + DbClientLibraryName();
}

bool TMainFormStartup::Check_IsMissingDllFiles(QWidget* AOwner)
{
    const THooks& h = Hooks();
    const bool available = h.IsDbClientAvailable ? h.IsDbClientAvailable() : ProbeDbClientLibrary();
    if (available)
        return false;
    TProcedure::MsgBox(AOwner, MissingFilesMessage(), QString(), 16);
    TProcedure::OpenUrl(Copyright() ? Copyright()->CompanyWebsite : TCopyright::DefaultCompanyWebsite());
    return true;
}

// --- role and database ---

bool TMainFormStartup::Check_AppDeployment()
{
    if (TApp* app = App())
        app->FAppDeployment = TAppDeploymentUtils::DecideByMarkers();
    return true;
}

bool TMainFormStartup::Check_IsExistFdbOrRelease(QWidget* AOwner)
{
    const TApp* app = App();
    if (!app || !(app->IsSingleDeployment() || app->IsLanMasterDeployment()))
        return true;
    const QString path = TApplicationHelper::GetExePath() + QStringLiteral("data.fdb");
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        // A 0-byte file is what a crash during the very first creation
        // leaves: it holds nothing, so it is moved aside and made anew. Any
        // other file is the shop's data and is never touched here, even
        // when it cannot be opened (the connection then says why).
        if (!existing.isFile() || existing.isSymLink() || existing.size() != 0)
            return true;
        const QString aside = path + QStringLiteral(".empty-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(path, aside)) {
            TBasicTextFileLogUtils::WriteToFile_Auto(
                QStringLiteral("数据库文件“%1”为0字节，无法改名为“%2”").arg(path, aside), 0);
            TProcedure::MsgBox(AOwner,
                QStringLiteral("数据库文件是空文件（0字节），且无法改名：") + path
                    + QStringLiteral("#13#10#13#10请检查软件所在文件夹是否可以写入。"),
                QStringLiteral("错误"), 16);
            return false;
        }
        TBasicTextFileLogUtils::WriteToFile_Auto(
            QStringLiteral("数据库文件“%1”为0字节（上次创建时中断），已改名为“%2”，重新创建数据库")
                .arg(path, aside),
            0);
    }
    QString error;
    if (TDatabaseCreation::CreateEmptyDatabase(path, error))
        return true;
    TProcedure::MsgBox(AOwner,
        QStringLiteral("无法创建数据库文件：") + path + QStringLiteral("#13#10#13#10") + error,
        QStringLiteral("错误"), 16);
    return false;
}

bool TMainFormStartup::Sub_TryConnectFirebird(QWidget* AOwner)
{
    const THooks& h = Hooks();
    return TConnectByRole::TryConnect(h.ConnectHooks ? h.ConnectHooks(AOwner) : TConnectByRoleHooks());
}

bool TMainFormStartup::Sub_PrepareDatabase()
{
    // A backup killed half-way leaves the database locked for copying.
    if (const TApp* app = App(); app && HasLocalDatabase(app->FAppDeployment))
        TDatabaseBackupProcedure::RecoverInterruptedBackup();
    if (!TStartupUtils::TryAppendRecord_Sys_1()) {
        // Without its row no setting could be stored, yet each save would
        // look done: stop here and say why.
        TProcedure::MsgBox(nullptr,
            QStringLiteral(
                "数据库拒绝添加系统设置记录，软件无法保存设置，请检查数据库后重新启动软件。#13#10#13#10")
                + AnyDB().LastExceptionMessage,
            QStringLiteral("错误"), 16);
        return false;
    }
    // Masked secrets leave their old bytes in the file until it is written
    // anew: one window shows the masking and the rewrite.
    std::unique_ptr<mainformstartup_detail::TRewriteWindow> window;
    TDatabaseRewrite::TAtStart rewrite([&window](const TDatabaseRewriteView& AView) {
        if (AView.Ended) {
            window.reset();
            return;
        }
        if (!window) {
            if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
                return;
            window = std::make_unique<mainformstartup_detail::TRewriteWindow>();
        }
        window->Show(AView);
    });
    if (TDatabaseUpdate::AlterDatabaseStructure_All()) {
        // The connection sees the new structure only when opened afresh.
        AnyDB().CloseConnection();
        // A database that opened a moment ago and now refuses: say why and
        // stop, rather than run on without a connection.
        if (!AnyDB().OpenConnection(false) && !AnyDB().OpenConnection(true))
            return false;
    }
    return rewrite.Run();
}

QString TMainFormStartup::MakeTitle()
{
    const QString program = Software() ? Software()->SoftwareName : TCopyright::DefaultSoftwareName();
    const QString site = Copyright() ? Copyright()->CompanyWebsite : TCopyright::DefaultCompanyWebsite();
    const TApp* app = App();
    const QString role = app ? app->EditionName() : QString();
    if (!app || app->IsSingleDeployment())
        return QStringLiteral("%1%2 V%3  岚杉网址：%4 ")
            .arg(program, role, TCopyright::VersionAsString(), site);
    return QStringLiteral("%1V%2 <%3> 岚杉网址：%4 ").arg(program, TCopyright::VersionAsString(), role, site);
}

void TMainFormStartup::LoadEmployees()
{
    // New databases and upgrades store the initial password as typed.
    (void)TEmployeeProcedure::DB_ConvertAllClearPasswords(); // one left still logs in and is converted then
    if (TEmployeeList* list = EmployeeList())
        list->LoadRecords_All();
    if (TApp* app = App()) {
        app->CurrentEmployeeID = 1;
        app->CurrentEmployeeName = TEmployeeDB::GetEmployeeName_ByEmployeeID(1);
    }
}

bool TMainFormStartup::Sub_TryLogin(QWidget* AOwner)
{
    const THooks& h = Hooks();
    return h.TryLogin ? h.TryLogin(AOwner) : TDlgLogin_UI::TryLogin(AOwner);
}

void TMainFormStartup::WriteStartLines()
{
    std::unique_ptr<TBasicTextFileLogLines> lines = zBasicTextFileLog::NewLogLines();
    if (!lines)
        return;
    const QString rule(82, QLatin1Char('-'));
    for (const QString& line :
        {QString(), QString(), rule, StartLogText(), TApplicationHelper::GetExeName(), rule, QString()})
        lines->SetNewBodyLine(line);
    lines->WriteToFile(0);
}

// --- first activation ---

TTabModuleID TMainFormStartup::ChooseStartModule(TDateTime ALastExit, TDateTime ANow, int ALastModuleID)
{
    if (!(ALastExit >= dtv::EncodeDate(2014, 1, 1)))
        return TTabModuleID::tmExpress;
    if (std::trunc(ALastExit) != std::trunc(ANow))
        return TTabModuleID::tmHome;
    if (ALastModuleID >= 9 && ALastModuleID <= 14)
        return TTabModuleID::tmJxcHome;
    return TabModuleIDOf(ALastModuleID);
}

bool TMainFormStartup::Check_ConditionCompile(QWidget* AOwner)
{
    const QStringList lines = TShellRegistry::TestEnvironmentLines();
    if (lines.isEmpty())
        return false;
    TProcedure::MsgBox(AOwner, lines.join(QStringLiteral("#13#10")), QStringLiteral("条件编译"), 16);
    return true;
}

QRect TMainFormStartup::InitialBounds(const QRect& AWorkArea, int AScreenWidth)
{
    const int areaWidth = AWorkArea.width();
    const int areaHeight = AWorkArea.height();
    if (AScreenWidth < 1440)
        return QRect(AWorkArea.left() + 5, AWorkArea.top() + 5, areaWidth - 10, areaHeight - 10);
    const bool wide = AScreenWidth >= 1900;
    const int width = areaWidth - (wide ? 400 : 200);
    const int height = areaHeight - (wide ? 150 : 100);
    // Centred across, 40 % of the free height above.
    const int left = AWorkArea.left() + (areaWidth - width) / 2;
    const int top = AWorkArea.top() + (areaHeight - height) * 4 / 10;
    return QRect(left, top, width, height);
}

// --- close ---

void TMainFormStartup::RecordExit()
{
    TOptions* options = Options();
    if (!options)
        return;
    options->Main.TerminatedDateTime = dtv::Now();
    if (const TApp* app = App())
        options->Main.UsedMinutes += app->RunnedMinutes();
    options->Main.LaunchCount += 1;
}

bool TMainFormStartup::HasLocalDatabase(TAppDeployment ARole)
{
    return ARole == TAppDeployment::adSingle || ARole == TAppDeployment::adLanMaster;
}

bool TMainFormStartup::IsTimedBackupHour(TDateTime AWhen)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    dtv::DecodeTime(AWhen, hour, minute, second, msec);
    return hour == 8 || hour == 12 || hour == 16 || hour == 20;
}

/*
 * Checks the static helpers of TProcedure by replacing what they talk to. Dialogs and hints go to
 * a ScriptedUi, which hands out queued answers and records what was asked; module windows go to a
 * fake host and downloads to a local HTTP server. A typical test queues answers, calls one helper
 * and compares the records with the expected values. The host, handlers, program path, clock and
 * application slot outlive a single test, so whoever changes one must put it back. The restart
 * tests start real shell processes and read /proc.
 */
#include "app/Procedure.h"

#include "app/App.h"
#include "app/Software.h"
#include "shell/DlgMsgBoxWithUrl.h"
#include "support/FakeHttpServer.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/xHintPanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

// Module windows for the host fake: a base module and one derived from it.
class ProcedureTestModule : public QWidget {
    Q_OBJECT
public:
    explicit ProcedureTestModule(QWidget* AOwner = nullptr)
        : QWidget(AOwner)
    {
    }
};

// Derives from the base module so that a request for the base can match it, but not the other way
// round. Q_OBJECT in a .cpp file also needs the ProcedureTest.moc include at the end, or the
// meta-object code is missing at link time.
class ProcedureTestDerivedModule : public ProcedureTestModule {
    Q_OBJECT
public:
    explicit ProcedureTestDerivedModule(QWidget* AOwner = nullptr)
        : ProcedureTestModule(AOwner)
    {
    }
};

// Shares only QWidget with the two modules, so it can sit among the open windows as an entry the
// class search must pass over.
class ProcedureTestOtherModule : public QWidget {
    Q_OBJECT
public:
    explicit ProcedureTestOtherModule(QWidget* AOwner = nullptr)
        : QWidget(AOwner)
    {
    }
};

namespace proceduretest_detail {

// Stands in for the main window: records what is asked of it.
class FakeHost final : public TMdiChildHost {
public:
    // Parent of the windows used in the tests. Qt deletes children with their parent, so no test
    // deletes a window itself.
    QWidget owner;
    // Open windows in the order they are searched; tests fill it by hand to set up what is already
    // open.
    QList<QWidget*> children;
    QList<QWidget*> maximized;
    QList<QWidget*> shownAsChild;
    // One log for both SetRedraw and ShowAsChild, so that their order can be checked and not just
    // that they were called.
    QStringList redraw;

    QList<QWidget*> MdiChildren() override { return children; }
    QWidget* MdiOwner() override { return &owner; }
    bool IsMaximized(QWidget* AForm) override { return maximized.contains(AForm); }
    void ShowAsChild(QWidget* AForm) override
    {
        redraw << QStringLiteral("show");
        shownAsChild << AForm;
        // A window that is already listed is only shown again. Without this check the tests that
        // count open windows would see it twice.
        if (!children.contains(AForm))
            children << AForm;
        maximized << AForm;
    }
    void SetRedraw(bool AOn) override { redraw << (AOn ? QStringLiteral("on") : QStringLiteral("off")); }
};

// Installs the host and an application object for one test.
class HostScope {
public:
    HostScope() { TProcedure::SetMdiChildHost(&host); }
    // The destructor body runs before the members are destroyed, so the host is uninstalled while
    // it still exists.
    ~HostScope() { TProcedure::SetMdiChildHost(nullptr); }
    FakeHost host;
    TApp app;

private:
    // Must stay declared after app: it takes app's address, and being destroyed first it is gone
    // before the object it points to.
    ScopedSlot<TApp> m_appSlot {AppSlot(), &app};
};

// Points the program folder at a temporary one for one test.
class ProgramFolder {
public:
    // Only the path is set here; no such file is created. The restart test writes a real script
    // there because it needs something to start.
    ProgramFolder() { TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter"))); }
    ~ProgramFolder() { TApplicationHelper::SetExeName(QString()); }
    QString Path(const QString& AName) const { return dir.filePath(AName); }
    // Removes the folder with its contents when destroyed, which happens after the destructor body
    // has reset the program path.
    QTemporaryDir dir;
};

} // namespace proceduretest_detail

using namespace proceduretest_detail;

TEST(ProcedureMsgBox, TurnsMarkersIntoLineBreaksAndPassesTheRest)
{
    struct Case {
        const char* text;
        // Text expected at the UI. The marker is the literal characters #13#10 and becomes CR LF,
        // so two markers in a row give an empty line between the parts.
        const char* shown;
        const char* caption;
        int flags;
        int answer;
    };
    const Case cases[] = {
        {"a#13#10b", "a\r\nb", "", 16, 1},
        {"删除吗？#13#10#13#10不能恢复", "删除吗？\r\n\r\n不能恢复", "提示", 52, 7},
        {"no break", "no break", "", 308, 6},
    };
    QWidget owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new script for each case, so that Messages[0] and the count of 1 belong to this case
        // alone.
        ScriptedUi ui;
        ui.MessageAnswers.enqueue(c.answer);
        EXPECT_EQ(
            TProcedure::MsgBox(&owner, QString::fromUtf8(c.text), QString::fromUtf8(c.caption), c.flags),
            c.answer);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Text, QString::fromUtf8(c.shown));
        EXPECT_EQ(ui.Messages[0].Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(ui.Messages[0].Flags, c.flags);
        EXPECT_TRUE(ui.Messages[0].OwnerGiven);
        EXPECT_EQ(ui.Messages[0].Owner, &owner);
    }
}

TEST(ProcedureMsgBox, ConditionBoxIsSilentWithoutAWindow)
{
    ScriptedUi ui;
    // With no window the result is 0 and nothing is asked. The answer 6 is queued only later, so
    // this 0 cannot be mistaken for a scripted one.
    EXPECT_EQ(TProcedure::MsgConditionBox(nullptr, QStringLiteral("打印组件未启动"), QString(), 16), 0);
    EXPECT_TRUE(ui.Messages.isEmpty());

    QWidget owner;
    ui.MessageAnswers.enqueue(6);
    EXPECT_EQ(TProcedure::MsgConditionBox(&owner, QStringLiteral("x#13#10y"), QString(), 36), 6);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("x\r\ny"));
}

TEST(ProcedureMsgBox, HelpIdBoxGoesToTheInstalledHandlerWithTheHelpAddress)
{
    ScriptedUi ui;
    QString seenUrl;
    QString seenText;
    // The lambda refers to locals of this test, so it must be replaced before the test returns. It
    // answers 6 only for flag 52, so the 6 returned by the call also proves that the flag was
    // passed through.
    TProcedure::SetMsgBoxWithUrlHandler(
        [&](QWidget*, const QString& AText, const QString&, const QString& AUrl, int AFlag) {
            seenText = AText;
            seenUrl = AUrl;
            return AFlag == 52 ? 6 : 1;
        });
    EXPECT_EQ(TProcedure::MsgBoxWithHelpID(nullptr, QStringLiteral("打印机未设置"), QString(), 57, 52), 6);
    EXPECT_EQ(seenText, QStringLiteral("打印机未设置"));
    EXPECT_EQ(seenUrl, TWebHelpID::MakeHelpUrl(57));
    EXPECT_TRUE(ui.Messages.isEmpty());

    // Without the dialog the message still shows, as a plain box.
    TProcedure::SetMsgBoxWithUrlHandler({});
    EXPECT_EQ(
        TProcedure::MsgBoxWithHelpID(nullptr, QStringLiteral("a#13#10b"), QStringLiteral("T"), 57, 16), 1);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("a\r\nb"));
    // The empty handler would otherwise stay in force for tests that run later in the same
    // process.
    TDlgMsgBoxWithUrl_UI::InstallForProcedures();
}

TEST(ProcedureHints, HintGoesThroughTheUiOverTheControl)
{
    ScriptedUi ui;
    QWidget control;
    TProcedure::ShowHintText(&control, QStringLiteral("保存成功！"), 64, 1500);
    ASSERT_EQ(ui.Hints.size(), 1);
    EXPECT_EQ(ui.Hints[0], QStringLiteral("保存成功！"));
    EXPECT_EQ(ui.HintControls[0], &control);
    // The call passes no size, so 400 x 70 is the helper's own default; the waiting panel below
    // has the same one.
    EXPECT_EQ(ui.HintSizes[0], QSize(400, 70));
}

TEST(ProcedureHints, WaitingPanelStaysUntilClosed)
{
    QWidget form;
    form.resize(800, 600);
    form.show();
    THintPanel* panel = TProcedure::ShowWaitingText(&form, QStringLiteral("正在打印..."));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(400, 70));
    EXPECT_EQ(panel->Text(), QStringLiteral("正在打印..."));
    EXPECT_EQ(panel->TimerInterval(), 0u);
    EXPECT_EQ(panel->Color(), TxHintPanel::SkyBlue());
    // CloseWaitingPanel is given only the form, so the panel has to be findable from it.
    EXPECT_EQ(TxHintPanel::FindHintPanel(&form), panel);

    TProcedure::CloseWaitingPanel(&form);
    // The panel pointer is not used again from here on; the lookup by form tells whether the panel
    // is gone.
    EXPECT_EQ(TxHintPanel::FindHintPanel(&form), nullptr);
    TProcedure::CloseWaitingPanel(&form); // nothing left to close
    EXPECT_EQ(TProcedure::ShowWaitingText(nullptr, QStringLiteral("x")), nullptr);
}

TEST(ProcedureMdiChild, NothingWithoutAHost)
{
    // Set explicitly so that the result does not depend on which test ran before.
    TProcedure::SetMdiChildHost(nullptr);
    EXPECT_EQ(TProcedure::ShowMdiChildForm<ProcedureTestModule>(), nullptr);
}

TEST(ProcedureMdiChild, CreatesTheWindowWhenNoneIsOpen)
{
    HostScope scope;
    auto* other = new ProcedureTestOtherModule(&scope.host.owner);
    scope.host.children << other;
    ProcedureTestModule* form = TProcedure::ShowMdiChildForm<ProcedureTestModule>();
    ASSERT_NE(form, nullptr);
    EXPECT_NE(static_cast<QWidget*>(form), other);
    EXPECT_EQ(form->parentWidget(), &scope.host.owner);
    EXPECT_EQ(scope.host.shownAsChild, QList<QWidget*> {form});
    // Redraw goes off before the window is shown and on again after it. Left off, the main window
    // would stop painting.
    EXPECT_EQ(scope.host.redraw, (QStringList {"off", "show", "on"}));
    EXPECT_EQ(scope.app.LastModuleForm, form);
}

TEST(ProcedureMdiChild, GivesAnOpenMaximisedWindowWithoutASecond)
{
    HostScope scope;
    auto* open = new ProcedureTestModule(&scope.host.owner);
    scope.host.children << open;
    // Open and already maximised: there is nothing to show, so neither ShowAsChild nor SetRedraw
    // may be called. The window must still be recorded as the last module.
    scope.host.maximized << open;
    EXPECT_EQ(TProcedure::ShowMdiChildForm<ProcedureTestModule>(), open);
    EXPECT_EQ(scope.host.children.size(), 1);
    EXPECT_TRUE(scope.host.shownAsChild.isEmpty());
    EXPECT_TRUE(scope.host.redraw.isEmpty());
    EXPECT_EQ(scope.app.LastModuleForm, open);
}

TEST(ProcedureMdiChild, ShowsTheFirstOpenWindowOfTheClassOrADerivedOne)
{
    HostScope scope;
    auto* derived = new ProcedureTestDerivedModule(&scope.host.owner);
    auto* base = new ProcedureTestModule(&scope.host.owner);
    // Both windows match a request for the base class, so the order decides: derived is listed
    // first and must win. As it is not maximised, it goes through ShowAsChild, and the count stays
    // 2.
    scope.host.children << derived << base; // neither maximised
    EXPECT_EQ(TProcedure::ShowMdiChildForm<ProcedureTestModule>(), derived);
    EXPECT_EQ(scope.host.shownAsChild, QList<QWidget*> {derived});
    EXPECT_EQ(scope.host.children.size(), 2);
    EXPECT_EQ(scope.app.LastModuleForm, derived);

    // Asking for the derived class never takes the base one.
    scope.host.children = {base};
    // The earlier derived window still exists under the owner but is no longer listed. Getting a
    // different pointer shows that the search goes by MdiChildren() and not by Qt's parent tree.
    ProcedureTestDerivedModule* made = TProcedure::ShowMdiChildForm<ProcedureTestDerivedModule>();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(static_cast<QWidget*>(made), derived);
}

TEST(ProcedureMdiChild, WorksWithoutAnApplicationObject)
{
    FakeHost host;
    // The slot is saved and restored by hand because HostScope would install an application
    // object, the very thing this test has to do without.
    TApp* old = AppSlot();
    AppSlot() = nullptr;
    TProcedure::SetMdiChildHost(&host);
    EXPECT_NE(TProcedure::ShowMdiChildForm<ProcedureTestModule>(), nullptr);
    TProcedure::SetMdiChildHost(nullptr);
    AppSlot() = old;
}

// Shared setup for downloads: a fixed clock, a temporary program folder, a temporary desktop and a
// server that knows one file. The download passes through the program's temp folder before the
// user picks a target, so each test also checks that nothing stays behind there.
class ProcedureDownloadXls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes the time stamp in the suggested file name predictable: 2024-03-05 09:08:07 becomes
        // 20240305090807.
        dtv::SetNowOverride(dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(9, 8, 7, 0));
        ASSERT_TRUE(server.start());
        server.on("GET", "/sheet.xls", FakeHttpResponse::text(200, "XLS-BYTES"));
        ASSERT_TRUE(desktop.isValid());
        // The save dialog is expected to start in this folder, so it points at a temporary one and
        // not at the real desktop.
        ui.SpecialFolders[16] = desktop.path();
    }
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }

    // Also empty when the temp folder was never created, since QDir lists nothing for a missing
    // folder.
    QStringList TempFiles() const { return QDir(folder.Path(QStringLiteral("temp"))).entryList(QDir::Files); }

    ProgramFolder folder;
    QTemporaryDir desktop;
    ScriptedUi ui;
    FakeHttpServer server;
};

TEST_F(ProcedureDownloadXls, SavesWhereTheUserChoseAndOffersToOpen)
{
    const QString target = desktop.filePath(QStringLiteral("chosen.xls"));
    ui.PathAnswers.enqueue(target);
    // Answers the question whether to open the file; 6 leads to the one ShellOpened entry checked
    // below.
    ui.MessageAnswers.enqueue(6);
    EXPECT_TRUE(
        TProcedure::DownloadXls(server.url(QStringLiteral("/sheet.xls")), QStringLiteral("顺丰批量模板")));

    ASSERT_EQ(ui.Dialogs.size(), 1);
    EXPECT_EQ(ui.Dialogs[0].Kind, QStringLiteral("save"));
    EXPECT_EQ(ui.Dialogs[0].Title, QStringLiteral("保存为..."));
    EXPECT_EQ(
        QFileInfo(ui.Dialogs[0].FileName).fileName(), QStringLiteral("顺丰批量模板_20240305090807.xls"));
    // Both sides are cleaned so that a trailing slash or doubled separator makes no difference.
    EXPECT_EQ(QDir::cleanPath(ui.Dialogs[0].InitialDir), QDir::cleanPath(desktop.path()));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("XLS-BYTES"));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("成功下载到%1\r\n\r\n立即打开吗？").arg(target));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("下载完毕"));
    EXPECT_EQ(ui.Messages[0].Flags, 64 | 4);
    EXPECT_EQ(ui.ShellOpened.size(), 1);
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ProcedureDownloadXls, CancelledSaveIsNoSuccessAndLeavesNoTemporaryFile)
{
    // No path answer is queued, which stands for a cancelled save dialog. The result is false, but
    // no error message appears, because the user chose this.
    EXPECT_FALSE(TProcedure::DownloadXls(server.url(QStringLiteral("/sheet.xls")), QStringLiteral("模板")));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ProcedureDownloadXls, FailedDownloadBlamesTheNetworkWhenTheDiskIsWritable)
{
    // The server has no entry for this path, so the download fails before the save dialog is
    // reached. The temporary program folder is writable, which leaves the network as the reported
    // cause.
    EXPECT_FALSE(TProcedure::DownloadXls(server.url(QStringLiteral("/missing.xls")), QStringLiteral("模板")));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text,
        QStringLiteral("下载失败，可能网络尚未连接，或者网站暂时不可访问，请稍候再试。"));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("下载失败"));
    EXPECT_EQ(ui.Messages[0].Flags, 16);
    EXPECT_TRUE(ui.Dialogs.isEmpty());
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST(ProcedureOptionsFile, BesideTheProgramAndOnlyReadWhenItExists)
{
    ProgramFolder folder;
    const QString path = folder.Path(QStringLiteral("Options_ParcelPrinter.ini"));
    EXPECT_EQ(QFileInfo(TProcedure::GetFilePath_OptionIni()).absoluteFilePath(),
        QFileInfo(path).absoluteFilePath());
    // Asking to read must give null while the file does not exist, so callers have to check the
    // pointer.
    EXPECT_EQ(TProcedure::GetOptionIni_ForRead(), nullptr);
    {
        // The writer is destroyed at the end of this block, before the reader is opened, so the 3
        // read back has come through the file.
        std::unique_ptr<TIniFile> ini = TProcedure::GetOptionIni_ForWrite();
        ASSERT_NE(ini, nullptr);
        ini->WriteString(QStringLiteral("Main"), QStringLiteral("LastModuleID"), QStringLiteral("3"));
    }
    std::unique_ptr<TIniFile> ini = TProcedure::GetOptionIni_ForRead();
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->ReadString(QStringLiteral("Main"), QStringLiteral("LastModuleID"), QString()),
        QStringLiteral("3"));
}

TEST(ProcedureInput, TypedTextGoesIntoTheComboBox)
{
    struct Case {
        bool editable;
        std::optional<QString> typed; // nullopt: cancelled
        QString expected;
    };
    // Typed text is trimmed. Blank or cancelled input leaves the first item selected. In a list
    // that cannot be edited, a new name has to be added as an item, while one already present is
    // just selected.
    const Case cases[] = {
        {true, QStringLiteral("  建设银行 "), QStringLiteral("建设银行")},
        {true, QStringLiteral("   "), QStringLiteral("现金")},
        {true, std::nullopt, QStringLiteral("现金")},
        {false, QStringLiteral("支付宝"), QStringLiteral("支付宝")},
        {false, QStringLiteral("微信"), QStringLiteral("微信")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        ScriptedUi ui;
        if (c.typed)
            ui.InputAnswers.enqueue(*c.typed);
        QComboBox combo;
        combo.addItems({QStringLiteral("现金"), QStringLiteral("微信")});
        combo.setEditable(c.editable);
        TProcedure::InputText_ForDropDownList(&combo, QStringLiteral("账户名称"));
        EXPECT_EQ(combo.currentText(), c.expected);
        if (!c.editable) {
            // Catches duplicates: findText gives the first match, so if 微信 were added again and
            // selected, it would return 1 while the current index was 2.
            EXPECT_EQ(combo.findText(c.expected), combo.currentIndex());
        }
    }
    // Passes if the call returns without crashing on the null combo box.
    TProcedure::InputText_ForDropDownList(nullptr, QStringLiteral("x"));
}

TEST(ProcedureUtilities, BillResourceNamesAndCodes)
{
    // Numbers are padded to four digits: 7 gives 0007. Longer ones are not cut, and a minus sign
    // stands before the padding, so -5 gives -0005.
    EXPECT_EQ(TProcedure::MakeBillResName(7), QStringLiteral("Bill_Review_0007"));
    EXPECT_EQ(TProcedure::MakeBillResName(1001), QStringLiteral("Bill_Review_1001"));
    EXPECT_EQ(TProcedure::MakeBillResName(12345), QStringLiteral("Bill_Review_12345"));
    EXPECT_EQ(TProcedure::MakeBillResName(-5), QStringLiteral("Bill_Review_-0005"));
    // The letters stay and the number moves on by the given step: 1009 + 2 = 1011.
    EXPECT_EQ(TProcedure::GetNextExpressNo(QStringLiteral("YT1009"), 2), QStringLiteral("YT1011"));
    EXPECT_EQ(TProcedure::MakeMutexCode(QStringLiteral("a")), QStringLiteral("110505"));
}

TEST(ProcedureRestart, StartsTheProgramAgain)
{
    ProgramFolder folder;
    const QString exe = folder.Path(QStringLiteral("ParcelPrinter"));
    const QString marker = folder.Path(QStringLiteral("started"));
    QFile script(exe);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script lists its open descriptors first and writes the marker last, so once the marker
    // has content the .fds file is complete. $$ is the script's own process id, and both %1 become
    // the marker path.
    script.write(
        QStringLiteral("#!/bin/sh\nls /proc/$$/fd > '%1.fds'\necho \"$PP_RESTART_AFTER_PID\" > '%1'\n")
            .arg(marker)
            .toUtf8());
    // Writes out the buffered script; it has to be on disk before it is started.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A file this program holds open (as the embedded database is) stays
    // out of the new program.
    // Opened as the engine does, without close-on-exec.
    const int held = ::open(
        QFile::encodeName(folder.Path(QStringLiteral("held"))).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    int quits = 0;
    // Counts the request to quit, so the test process itself keeps running. It refers to a local,
    // hence the reset at the end of the test.
    TProcedure::SetQuitFunction([&quits] { ++quits; });
    EXPECT_TRUE(TProcedure::sub_RestartApp());
    EXPECT_EQ(quits, 1);
    QDeadlineTimer deadline(10000);
    // Waits for content, not for existence: the shell creates the file for the redirection before
    // echo writes to it. A missing file also has size 0.
    while (QFileInfo(marker).size() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(QFileInfo::exists(marker));
    // The new program is told whom to wait for; this process keeps no trace of it.
    QFile told(marker);
    ASSERT_TRUE(told.open(QIODevice::ReadOnly));
    EXPECT_EQ(told.readAll().trimmed().toLongLong(), QCoreApplication::applicationPid());
    EXPECT_TRUE(qgetenv("PP_RESTART_AFTER_PID").isEmpty());
    QFile fds(marker + QStringLiteral(".fds"));
    ASSERT_TRUE(fds.open(QIODevice::ReadOnly));
    // ls prints one name per line when writing to a file, so whole entries are compared and
    // descriptor 1 does not match 11.
    const QList<QByteArray> open = fds.readAll().split('\n');
    EXPECT_FALSE(open.contains(QByteArray::number(held))) << fds.fileName().toStdString();
    ::close(held);

    TApplicationHelper::SetExeName(folder.Path(QStringLiteral("missing")));
    // When the program cannot be started, the running one must not quit, so the count stays at 1.
    EXPECT_FALSE(TProcedure::sub_RestartApp());
    EXPECT_EQ(quits, 1);
    TProcedure::SetQuitFunction({});
}

// The restarted program opens the database only after the old one has
// ended: it waits for the process named by its starter.
TEST(ProcedureRestart, TheNewProgramWaitsForTheOldOneToEnd)
{
    // A process that is not our child (no zombie is left to wait for).
    QProcess shell;
    // The shell prints the id of its background sleep and ends at once. The output of sleep is
    // redirected so that it does not hold the shell's pipe open.
    shell.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("sleep 1 >/dev/null 2>&1 & echo $!")});
    ASSERT_TRUE(shell.waitForFinished(10000));
    const qint64 pid = shell.readAllStandardOutput().trimmed().toLongLong();
    // A failed conversion gives 0, and kill with 0 would address the test's own process group.
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only reports whether the process exists. It must still be
    // alive here, or the wait below would prove nothing.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), 0), 0);
    qputenv("PP_RESTART_AFTER_PID", QByteArray::number(pid));
    EXPECT_TRUE(TProcedure::WaitForRestartingProgram());
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
    // The variable is used up by the wait, so the next call sees a normal start and a later child
    // process does not inherit the old id.
    EXPECT_TRUE(qgetenv("PP_RESTART_AFTER_PID").isEmpty());
    // Started normally, or told nonsense, it goes on at once.
    EXPECT_TRUE(TProcedure::WaitForRestartingProgram());
    // Not a number, so there is no process to wait for and the call must still succeed.
    qputenv("PP_RESTART_AFTER_PID", "abc");
    EXPECT_TRUE(TProcedure::WaitForRestartingProgram());
}

#include "ProcedureTest.moc"

// The whole main window as a new user meets it: every menu item and every
// tool button of every tab either opens a window, changes something or says
// something in Chinese. An action that does nothing visible is a fault.

#include "address/AddressModule.h"
#include "app/FileLogLines.h"
#include "app/Options.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FormPrintGeneralLabel.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FormRecentExpressTrack.h"
#include "bill/printing/FrameBillCatalogue.h"
#include "shell/FrameStatusBar.h"
#include "shell/MainForm.h"
#include "shell/MainFormStartup.h"
#include "support/ScriptedUi.h"
#include "ui/FrameTabs.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/Registry.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace mainwindowwalktest_detail {

void Spin(int AMs)
{
    QDeadlineTimer t(AMs);
    while (!t.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What the user can see change, taken before and after one action.
struct TSeen {
    qsizetype Messages = 0, Hints = 0, Dialogs = 0, Shell = 0;
    int Tab = -1;
    QWidget* Page = nullptr;
    QList<QWidget*> Windows;
    QImage Picture; // the tab's page as drawn

    static TSeen Take(const ScriptedUi& AUi, TMainForm* AForm)
    {
        TSeen s;
        s.Messages = AUi.Messages.size();
        s.Hints = AUi.Hints.size();
        s.Dialogs = AUi.Dialogs.size();
        s.Shell = AUi.ShellOpened.size() + AUi.ShellSelected.size() + AUi.ShellPrinted.size()
            + AUi.SettingsOpened.size();
        s.Tab = AForm->frmTabs->TabControl1->currentIndex();
        s.Page = AForm->stkModules->currentWidget();
        if (s.Page)
            s.Picture = s.Page->grab().toImage();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                s.Windows << w;
        return s;
    }
};

// Grid titles that are column names, not words: "LOGID", "CreationEmployeeID".
// Sheet column letters ("A", "AB") are titles of their own.
void CollectRawTitles(QWidget* AWindow, QStringList& AOut)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{2,}$"));
    for (QTableView* view : AWindow->findChildren<QTableView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model || !view->isVisibleTo(AWindow))
            continue;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            if (qEnvironmentVariableIsSet("PP_WALK_LOG"))
                fprintf(stderr, "  [%s] %s\n", qPrintable(AWindow->windowTitle()), qPrintable(title));
            if (identifier.match(title).hasMatch())
                AOut << AWindow->windowTitle() + QStringLiteral(": ") + title;
        }
    }
}

// Closes every modal window and pop-up menu that an action opens, and
// remembers that one was open.
class TModalCloser : public QObject {
public:
    TModalCloser()
    {
        connect(&FTimer, &QTimer::timeout, this, [this] { CloseOne(); });
        FTimer.start(30);
    }
    int Closed = 0;
    // The pop-up menus closed, for walking their items.
    QList<QPointer<QMenu>> Menus;
    // Grid titles seen that are column names.
    QStringList RawTitles;

private:
    void CloseOne()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++Closed;
            if (auto* menu = qobject_cast<QMenu*>(popup))
                Menus << menu;
            popup->close();
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++Closed;
            CollectRawTitles(modal, RawTitles);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }
    QTimer FTimer;
};

// The leaf actions of a menu, depth first.
void CollectActions(QMenu* AMenu, QList<QAction*>& AOut)
{
    for (QAction* a : AMenu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        if (a->menu())
            CollectActions(a->menu(), AOut);
        else
            AOut << a;
    }
}

// What walking does not touch: leaving the program, and logging in again
// (it closes every window by design).
bool IsLeaving(const QString& AText)
{
    const QString t = QString(AText).remove(QLatin1Char('&'));
    return t.contains(QStringLiteral("退出")) || t.contains(QStringLiteral("重新登录"))
        || t.contains(QStringLiteral("注销"));
}

} // namespace mainwindowwalktest_detail

using namespace mainwindowwalktest_detail;

class MainWindowWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TApplicationHelper::SetExeName(m_dir.path() + QStringLiteral("/ParcelPrinter"));
        TRegistry::SetStoreFolder(m_dir.path() + QStringLiteral("/registry"));
        TxFile::SetFreeSpaceSource([](const QString&) { return 10LL * 1024 * 1024 * 1024; });
        TFileLogLines::RegisterAsLogLinesClass();
        TxPath::SetDriveMountPoint(QLatin1Char('D'), m_dir.path() + QStringLiteral("/d"));
        static const bool registered = [] {
            // The program's own start-up registrations of the waybill side.
            TAddressModule::Register();
            TFrameBillCatalogue::Install();
            TFrameStatusBar::Install();
            TFormPrintExpress::RegisterModule();
            TFormPrintShippingLabel_UI::RegisterOpener();
            TFormPrintGeneralLabel_UI::RegisterOpener();
            TFormRecentExpressTrack_UI::Install();
            TExpressBatchScreens::Register();
            return true;
        }();
        (void)registered;
    }
    void TearDown() override
    {
        m_form.reset();
        TMainFormStartup::ResetHooks();
        TxFile::SetFreeSpaceSource({});
        TOptions_BillControls::SetOptionsIniFileName(QString());
        zBasicTextFileLog::SetLogLinesClass({});
        TRegistry::SetStoreFolder(QString());
        TApplicationHelper::SetExeName(QString());
        TxPath::ResetDriveMountPoints();
    }

    // Runs one action and says what the user saw; "" when nothing.
    QString Run(const std::function<void()>& ATrigger, TModalCloser& ACloser)
    {
        const TSeen before = TSeen::Take(m_ui, m_form.get());
        const int closedBefore = ACloser.Closed;
        ATrigger();
        Spin(150);
        const TSeen after = TSeen::Take(m_ui, m_form.get());
        QString seen;
        for (QWidget* w : after.Windows)
            if (!before.Windows.contains(w)) {
                seen = QStringLiteral("window ") + w->windowTitle();
                CollectRawTitles(w, ACloser.RawTitles);
                w->close();
            }
        Spin(30);
        if (ACloser.Closed > closedBefore)
            seen = QStringLiteral("modal");
        else if (after.Messages > before.Messages)
            seen = QStringLiteral("message ") + m_ui.LastMessage();
        else if (after.Hints > before.Hints || after.Dialogs > before.Dialogs
            || (m_ui.ShellAnswer && after.Shell > before.Shell))
            seen = QStringLiteral("desktop");
        else if (after.Tab != before.Tab || after.Page != before.Page)
            seen = QStringLiteral("tab");
        else if (after.Picture != before.Picture)
            seen = QStringLiteral("page changed");
        return seen;
    }

    QTemporaryDir m_dir;
    ScriptedUi m_ui;
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(MainWindowWalk, EveryMenuItemAndToolButtonDoesSomethingVisible)
{
    m_form = std::make_unique<TMainForm>();
    ASSERT_FALSE(m_form->IsRefused()) << m_ui.LastMessage().toStdString();
    m_form->show();
    QDeadlineTimer guard(30000);
    while (m_form->IsFirstActive() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    m_ui.Messages.clear();
    // A machine without a file manager, browser or printer tool: the
    // desktop refuses, and the program must say so itself.
    m_ui.ShellAnswer = false;
    TModalCloser closer;

    // Already so on a fresh window: nothing to clear, the one template already chosen.
    const QStringList alreadySo
        = {QStringLiteral("快递单 → 工具箱 → 清空发件人"), QStringLiteral("快递单 → 工具箱 → 清空收件人"),
            QStringLiteral("快递单 → 常用快递模板 → 通用快递单 230×127")};
    QStringList nothing;
    QStringList messagesInEnglish;
    const auto note = [&](const QString& AWhere, const QString& ASeen) {
        if (qEnvironmentVariableIsSet("PP_WALK_LOG"))
            fprintf(stderr, "%s => %s\n", qPrintable(AWhere), qPrintable(ASeen.left(60)));
        if (ASeen.isEmpty() && !alreadySo.contains(AWhere))
            nothing << AWhere;
        else if (ASeen.startsWith(QStringLiteral("message "))
            && !ASeen.contains(QRegularExpression(u"[\u4e00-\u9fff]"_qs)))
            messagesInEnglish << AWhere + QStringLiteral(": ") + ASeen;
    };

    // The main menu.
    QList<QAction*> items;
    for (QAction* top : m_form->menuBar()->actions())
        if (top->menu())
            CollectActions(top->menu(), items);
    ASSERT_FALSE(items.isEmpty());
    for (QAction* a : std::as_const(items)) {
        if (IsLeaving(a->text()))
            continue;
        QPointer<QAction> guarded(a);
        note(QStringLiteral("菜单 ") + a->text(),
            Run(
                [guarded] {
                    if (guarded)
                        guarded->trigger();
                },
                closer));
    }

    // The tool buttons of every tab's page, and the items of their menus.
    QTabBar* tabs = m_form->frmTabs->TabControl1;
    for (int i = 0; i < tabs->count(); ++i) {
        const QString tab = tabs->tabText(i);
        tabs->setCurrentIndex(i);
        Spin(100);
        QWidget* page = m_form->stkModules->currentWidget();
        if (!page)
            continue;
        CollectRawTitles(page, closer.RawTitles);
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(page) && b->isEnabled() && !b->text().trimmed().isEmpty())
                buttons << b;
        for (const QPointer<QAbstractButton>& b : std::as_const(buttons)) {
            if (!b || IsLeaving(b->text()))
                continue;
            const QString where = tab + QStringLiteral(" → ") + b->text();
            // Runs each item of a menu the button offers.
            const auto walkItems = [&](QMenu* AMenu) {
                QList<QAction*> items;
                if (AMenu)
                    CollectActions(AMenu, items);
                for (QAction* a : std::as_const(items)) {
                    if (IsLeaving(a->text()))
                        continue;
                    QPointer<QAction> guarded(a);
                    note(where + QStringLiteral(" → ") + a->text(),
                        Run(
                            [guarded] {
                                if (guarded)
                                    guarded->trigger();
                            },
                            closer));
                }
            };
            if (auto* tool = qobject_cast<QToolButton*>(b.data()); tool && tool->menu()) {
                walkItems(tool->menu());
                continue;
            }
            const qsizetype menusBefore = closer.Menus.size();
            note(where,
                Run(
                    [b] {
                        if (b)
                            b->click();
                    },
                    closer));
            // A button that pops up a menu: walk its items too.
            for (qsizetype m = menusBefore; m < closer.Menus.size(); ++m)
                walkItems(closer.Menus[m]);
            tabs->setCurrentIndex(i);
            Spin(50);
        }
    }
    EXPECT_TRUE(nothing.isEmpty()) << "does nothing visible:\n" << nothing.join(u'\n').toStdString();
    EXPECT_TRUE(closer.RawTitles.isEmpty()) << "grid titles that are column names:\n"
                                            << closer.RawTitles.join(u'\n').toStdString();
    EXPECT_TRUE(messagesInEnglish.isEmpty()) << messagesInEnglish.join(u'\n').toStdString();
    m_form->close();
}

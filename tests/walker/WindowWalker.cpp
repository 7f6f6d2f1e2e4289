#include "WindowWalker.h"

#include "CancelChecks.h"
#include "ComboTypingCheck.h"
#include "KeyChecks.h"

#include "data/widgets/DBGridEh.h"
#include "support/ScriptedUi.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__) || defined(PP_ADDRESS_SANITIZER)
#include <sanitizer/common_interface_defs.h>
#define PP_SANITIZE_DEATH 1
#endif

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace windowwalker_detail {

QString Clean(const QString& AText)
{
    QString t = AText;
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.simplified();
}

// The window's own 取消 button that the user can press; null when none.
QPushButton* CancelButtonOf(QWidget* AWindow)
{
    for (QPushButton* b : AWindow->findChildren<QPushButton*>())
        if (b->window() == AWindow && b->isVisibleTo(AWindow) && b->isEnabled()
            && b->focusPolicy() != Qt::NoFocus && Clean(b->text()) == QStringLiteral("取消"))
            return b;
    return nullptr;
}

// Buttons that are parts of another control: a tab bar's arrows, a spin
// box's or a combo box's, a calendar's.
bool IsPartOfControl(const QWidget* AWidget, const QWidget* AHost)
{
    if (AWidget->objectName() == QLatin1String("qt_toolbar_ext_button")
        || QLatin1String(AWidget->metaObject()->className()) == QLatin1String("QTableCornerButton"))
        return true;
    for (const QWidget* p = AWidget->parentWidget(); p && p != AHost; p = p->parentWidget()) {
        if (qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QComboBox*>(p) || qobject_cast<const QCalendarWidget*>(p)
            || qobject_cast<const QLineEdit*>(p))
            return true;
    }
    return false;
}

// The name a list goes by: its own, else its parent's.
QString ListName(const QWidget* AView)
{
    for (const QWidget* w = AView; w; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            return w->objectName();
    return QStringLiteral("列表");
}

// Whether a control is a list's cell editor (or a part of one).
bool InCellEditor(const QWidget* AWidget)
{
    for (const QWidget* w = AWidget; w && !w->isWindow(); w = w->parentWidget())
        if (auto* view = qobject_cast<const QAbstractItemView*>(w->parentWidget()))
            return w == view->viewport() && AWidget != w;
    return false;
}

// Whether a model's rows hold rows of their own (a tree, not a list).
bool HasChildNodes(const QAbstractItemModel* AModel)
{
    for (int r = 0; r < AModel->rowCount(); ++r)
        if (AModel->hasChildren(AModel->index(r, 0)))
            return true;
    return false;
}

// The nodes of a tree by their path of texts (each joined by 0x1f), the
// first sixty: a group tree of a big shop is walked by its first nodes.
QStringList NodesOf(const QAbstractItemModel* AModel)
{
    QStringList out;
    const std::function<void(const QModelIndex&, const QString&)> add
        = [&](const QModelIndex& AParent, const QString& APath) {
              for (int r = 0; r < AModel->rowCount(AParent) && out.size() < 60; ++r) {
                  const QModelIndex i = AModel->index(r, 0, AParent);
                  const QString text = Clean(i.data().toString());
                  const QString path = APath.isEmpty() ? text : APath + QChar(0x1f) + text;
                  out << path;
                  add(i, path);
              }
          };
    add(QModelIndex(), QString());
    return out;
}

// The node of a tree at a path NodesOf gave; invalid once it is gone.
QModelIndex NodeAt(const QAbstractItemModel* AModel, const QString& APath)
{
    QModelIndex at;
    for (const QString& part : APath.split(QChar(0x1f))) {
        QModelIndex found;
        for (int r = 0; r < AModel->rowCount(at) && !found.isValid(); ++r) {
            const QModelIndex i = AModel->index(r, 0, at);
            if (Clean(i.data().toString()) == part)
                found = i;
        }
        if (!found.isValid())
            return {};
        at = found;
    }
    return at;
}

// A command of a list or a tree (its menu, a double click, a node) or a
// tool button's drop-down: run below the depth too.
bool IsListCommand(const QString& AKey)
{
    return AKey.startsWith(QLatin1String("list:")) || AKey.startsWith(QLatin1String("double:"))
        || AKey.startsWith(QLatin1String("dropdown:")) || AKey.startsWith(QLatin1String("node:"));
}

// Questions the walk answers Yes, each because the window it asks for
// comes after it (and is then cancelled or typed into like any other);
// every other question is answered No.
struct TAnsweredYes {
    const char16_t* Text; // "*" any text
    const char16_t* Why;
};
constexpr TAnsweredYes AnsweredYes[] = {
    {u"真的要批量修改 * 种商品的*？",
        u"批量调价 asks before its rate window; the price changes only after a second question"},
};

// The answer the walk gives a question shown (0: the usual No).
int YesTo(const QString& AText)
{
    for (const TAnsweredYes& row : AnsweredYes) {
        const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(QString::fromUtf16(row.Text))
                                                    .replace(QStringLiteral("\\*"), QStringLiteral(".*"))),
            QRegularExpression::DotMatchesEverythingOption);
        if (pattern.match(AText).hasMatch())
            return MsgFlags::ResultYes;
    }
    return 0;
}

// Windows whose first keys go to one field, whatever the shop holds: an
// order is filled by scanning its goods, so a scan or a digit typed at its
// opening adds a line and never names a customer (judged where the caret
// stands, not by whether a customer of that name let the save succeed).
struct TOpensIn {
    const char* Class;
    const char* Field; // the caret's control at the opening, by its name
};
constexpr TOpensIn OpensIn[] = {
    {"TJxcDlgSales", "edtBarCode"},
    {"TJxcDlgPurchase", "edtBarCode"},
    {"TJxcDlgReturn", "edtBarCode"},
    {"TJxcDlgQuotation", "edtBarCode"},
};

// Where the caret stands in a window of OpensIn at its opening, when it is
// not in the window's field ("" it is, or the window is none of those).
QString CaretAwayFrom(QWidget* AWindow)
{
    const QString name = QLatin1String(AWindow->metaObject()->className());
    for (const TOpensIn& row : OpensIn) {
        if (name != QLatin1String(row.Class))
            continue;
        const auto* field = AWindow->findChild<QWidget*>(QLatin1String(row.Field));
        // A saved order shown read-only has no scanner box to type in.
        if (!field || !field->isVisibleTo(AWindow) || !field->isEnabled())
            return QString();
        // The field the window declares it opens in, else where its caret is.
        QWidget* caret = TKeyboardHelper::OpeningField(AWindow);
        if (!caret)
            caret = QApplication::focusWidget();
        if (!caret || caret->window() != AWindow)
            caret = AWindow->focusWidget();
        if (caret == field)
            return QString();
        return caret ? (caret->objectName().isEmpty() ? QLatin1String(caret->metaObject()->className())
                                                      : caret->objectName())
                     : QStringLiteral("（无）");
    }
    return QString();
}

bool IsQuestion(int AFlags)
{
    const int buttons = AFlags & 0x0F;
    return buttons == MsgFlags::OKCancel || buttons == MsgFlags::YesNo || buttons == MsgFlags::YesNoCancel;
}

// The command running, for a crash's last words.
char g_running[4096] = {};

void Running(const QString& APath)
{
    const QByteArray bytes = APath.toUtf8();
    const size_t n = std::min(size_t(bytes.size()), sizeof g_running - 1);
    std::memcpy(g_running, bytes.constData(), n);
    g_running[n] = 0;
}

void SayRunning()
{
    const char head[] = "\nwalk: the process died while running: ";
    (void)!::write(2, head, sizeof head - 1);
    (void)!::write(2, g_running, std::strlen(g_running));
    (void)!::write(2, "\n", 1);
}

struct sigaction g_before[NSIG];

void SayWhere(int ASignal)
{
    SayRunning();
    // The handler there was before (the sanitizer's) reports it: a fault
    // comes again when this returns, an abort is raised again.
    ::sigaction(ASignal, &g_before[ASignal], nullptr);
    if (ASignal == SIGABRT)
        std::raise(ASignal);
}

void Log(const QString& AText)
{
    static const bool on = qEnvironmentVariableIsSet("PP_WALK_LOG");
    if (on)
        std::fprintf(stderr, "walk: %s\n", qPrintable(AText));
}

} // namespace windowwalker_detail

using namespace windowwalker_detail;

struct TWindowWalker::TFrame {
    QString Path;
    int Level = 1;
    quint64 Serial = 0;
    // The walk of each window the command opens (0 the first; then each one
    // shown after the one before closed, as a download's progress and then
    // its result); runs inside the window's event loop.
    std::function<void(QWidget*, int)> OnWindow;
    QPointer<QWidget> Window; // the last one taken
    int Windows = 0;
    int Pending = 0; // walks posted and not run yet
    bool Triggering = false; // the command has not returned yet
    int ShowLevel = 0; // the event loops running when the last window showed
    bool IsMenu = false;
    QList<TWalkCommand> MenuItems;
};

TWindowWalker::TWindowWalker(ScriptedUi& AUi, QObject* AParent)
    : QObject(AParent)
    , m_ui(AUi)
{
    m_ui.Decline = true;
    m_ui.OnShown = [this](const QString& AText) {
        Log(QStringLiteral("said 「%1」").arg(AText.left(100)));
        const QString why = WhyNotMeant(AText);
        if (!why.isEmpty())
            Fault(m_current, why);
        if (const int answer = YesTo(AText))
            m_ui.MessageAnswers.enqueue(answer);
    };
    // The windows open already (the main window) are where the walk starts.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            m_present << w;
    qApp->installEventFilter(this);
}

TWindowWalker::~TWindowWalker()
{
    qApp->removeEventFilter(this);
    m_ui.OnShown = nullptr;
}

void TWindowWalker::NoteCrashes()
{
    static bool noted = false;
    if (std::exchange(noted, true))
        return;
    struct sigaction action = {};
    action.sa_handler = SayWhere;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        ::sigaction(signal, &action, &g_before[signal]);
#ifdef PP_SANITIZE_DEATH
    // A sanitizer's report ends the process without a signal.
    __sanitizer_set_death_callback(SayRunning);
#endif
}

QString TWindowWalker::WhyNotMeant(const QString& AText)
{
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return QStringLiteral("空白的提示");
    // What the database engine, its client layer or the runtime says: the
    // user can do nothing with it, and it says the program met a fault.
    static const QStringList inner = {QStringLiteral("TAnyDB"), QStringLiteral("isc_"),
        QStringLiteral("Dynamic SQL Error"), QStringLiteral("SQL error code"), QStringLiteral("SQLSTATE"),
        QStringLiteral("string right truncation"), QStringLiteral("arithmetic exception"),
        QStringLiteral("numeric overflow"), QStringLiteral("violation of"), QStringLiteral("lock conflict"),
        QStringLiteral("deadlock"), QStringLiteral("Column unknown"), QStringLiteral("Table unknown"),
        QStringLiteral("Token unknown"), QStringLiteral("conversion error"),
        QStringLiteral("validation error"), QStringLiteral("unsuccessful metadata update"),
        QStringLiteral("attempt to store duplicate"), QStringLiteral("no permission for"),
        QStringLiteral("Firebird"), QStringLiteral("exception"), QStringLiteral("std::"),
        QStringLiteral("bad_alloc"), QStringLiteral("QVariant"), QStringLiteral("nil，"),
        QStringLiteral("=nil"), QStringLiteral("Access violation")};
    for (const QString& word : inner)
        if (text.contains(word, Qt::CaseInsensitive))
            return QStringLiteral("显示了内部的文字「%1」").arg(text.left(160));
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    if (!chinese.match(text).hasMatch())
        return QStringLiteral("提示里没有一个汉字「%1」").arg(text.left(160));
    return QString();
}

void TWindowWalker::Fault(const QString& APath, const QString& AWhat)
{
    const QString line
        = (APath.isEmpty() ? QStringLiteral("（主窗口）") : APath) + QStringLiteral("：") + AWhat;
    if (!Faults.contains(line))
        Faults << line;
    Log(QStringLiteral("FAULT ") + line);
}

QList<TWalkCommand> TWindowWalker::ItemsOf(QMenu* AMenu, const QString& AKeyPrefix)
{
    QList<TWalkCommand> out;
    if (!AMenu)
        return out;
    for (QAction* a : AMenu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        const QString label = Clean(a->text()).isEmpty() ? a->objectName() : Clean(a->text());
        if (QMenu* sub = a->menu()) {
            // A submenu fills itself when it is about to show.
            QMetaObject::invokeMethod(sub, "aboutToShow", Qt::DirectConnection);
            out << ItemsOf(sub, AKeyPrefix + label + QStringLiteral(" › "));
            continue;
        }
        QPointer<QAction> guarded(a);
        TWalkCommand c;
        c.Key = QStringLiteral("item:") + AKeyPrefix + label;
        c.Label = AKeyPrefix + label;
        c.Trigger = [guarded] {
            if (guarded && guarded->isEnabled())
                guarded->trigger();
        };
        out << c;
    }
    return out;
}

QList<TWalkCommand> TWindowWalker::CommandsOf(QWidget* AHost)
{
    QList<TWalkCommand> out;
    if (!AHost)
        return out;
    QWidget* window = AHost->window();
    QHash<QString, int> seen;
    const auto add = [&](TWalkCommand ACommand) {
        const int n = seen[ACommand.Key]++;
        if (n > 0)
            ACommand.Key += QStringLiteral("#%1").arg(n);
        out << ACommand;
    };
    // Page tabs come after the buttons and lists: the commands of the page
    // in front are run before another page is brought to the front. Trees
    // come last: clicking a node (a group, a date) chooses what the lists
    // beside it show.
    QList<TWalkCommand> pageTabs;
    QList<TWalkCommand> trees;
    const QList<QWidget*> widgets = AHost->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || IsPartOfControl(w, AHost))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                continue;
            QString label = Clean(b->text());
            if (label.isEmpty())
                label = Clean(b->toolTip());
            if (label.isEmpty())
                label = b->objectName();
            if (label.isEmpty())
                label = QLatin1String(b->metaObject()->className());
            QPointer<QAbstractButton> guarded(b);
            add({QStringLiteral("button:") + b->objectName() + QLatin1Char('|') + label, label, [guarded] {
                     if (guarded && guarded->isVisible() && guarded->isEnabled())
                         QTest::mouseClick(guarded, Qt::LeftButton, {}, guarded->rect().center());
                 }});
            // A tool button whose click gives its own command drops its menu
            // down from its arrow.
            auto* tool = qobject_cast<QToolButton*>(b);
            if (tool && tool->menu() && tool->popupMode() != QToolButton::InstantPopup) {
                QPointer<QToolButton> arrow(tool);
                add({QStringLiteral("dropdown:") + b->objectName() + QLatin1Char('|') + label,
                    QStringLiteral("「%1」的下拉菜单").arg(label), [arrow] {
                        if (arrow && arrow->isVisible() && arrow->isEnabled())
                            arrow->showMenu();
                    }});
            }
            continue;
        }
        // A link in a text (开通菜鸟电子面单's 手动关联): clicked, it gives its
        // window's own command. Links the platform opens itself go to the
        // desktop's browser, which the walk leaves alone.
        if (auto* text = qobject_cast<QLabel*>(w)) {
            static const QRegularExpression link(QStringLiteral("<a\\s[^>]*href=\"([^\"]*)\"[^>]*>(.*?)</a>"),
                QRegularExpression::DotMatchesEverythingOption);
            const QRegularExpressionMatch m = link.match(text->text());
            if (!m.hasMatch() || text->openExternalLinks())
                continue;
            const QString label
                = QStringLiteral("链接「%1」")
                      .arg(Clean(QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText()));
            QPointer<QLabel> guarded(text);
            const QString href = m.captured(1);
            add({QStringLiteral("link:") + text->objectName() + QLatin1Char('|') + label, label,
                [guarded, href] {
                    if (guarded && guarded->isVisible() && guarded->isEnabled())
                        emit guarded->linkActivated(href);
                }});
            continue;
        }
        if (auto* pages = qobject_cast<QTabWidget*>(w)) {
            // Each page of a page control, as the user clicks its tab: the
            // buttons of a page are met once it is in front.
            QTabBar* bar = pages->tabBar();
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabVisible(i) || !pages->isTabEnabled(i))
                    continue;
                const QString label = QStringLiteral("「%1」页").arg(Clean(pages->tabText(i)));
                QPointer<QTabBar> guarded(bar);
                pageTabs.append({QStringLiteral("page:") + ListName(pages) + QLatin1Char('|') + label, label,
                    [guarded, i] {
                        if (guarded && guarded->isVisible() && i < guarded->count())
                            QTest::mouseClick(guarded, Qt::LeftButton, {}, guarded->tabRect(i).center());
                    }});
            }
            continue;
        }
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || qobject_cast<QHeaderView*>(view) || !view->model())
            continue;
        const QString name = ListName(view);
        // An empty list's menu too (查看全部… there lists what this one does not).
        const bool empty = view->model()->rowCount() == 0;
        QPointer<QAbstractItemView> guarded(view);
        QList<TWalkCommand> listsOnly;
        // A tree whose nodes hold others; a tree control without any is a list.
        auto* treeView = qobject_cast<QTreeView*>(view);
        const bool tree = treeView && HasChildNodes(view->model());
        QList<TWalkCommand>& target = tree ? trees : listsOnly;
        target.append(
            {QStringLiteral("list:") + name, QStringLiteral("「%1」的右键菜单").arg(name), [guarded] {
                 if (!guarded || !guarded->isVisible() || !guarded->model())
                     return;
                 QAbstractItemModel* model = guarded->model();
                 QModelIndex cell;
                 for (int c = 0; c < model->columnCount() && !cell.isValid(); ++c) {
                     const QModelIndex i = model->index(0, c);
                     if (!guarded->visualRect(i).isEmpty())
                         cell = i;
                 }
                 if (!cell.isValid() && model->rowCount() > 0)
                     return;
                 QWidget* port = guarded->viewport();
                 const QPoint at = cell.isValid() ? guarded->visualRect(cell).center() : QPoint(8, 8);
                 QTest::mouseClick(port, Qt::LeftButton, {}, at);
                 if (!guarded)
                     return;
                 QTest::mouseClick(port, Qt::RightButton, {}, at);
                 // Lists that answer the context-menu event rather than the button.
                 if (guarded && !QApplication::activePopupWidget()) {
                     QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
                     QApplication::sendEvent(port, &event);
                 }
             }});
        // Each node of a tree clicked, as the user chooses what the list
        // beside it shows (a period, a group) or opens a node's own menu.
        if (tree) {
            QPointer<QTreeView> guardedTree(treeView);
            for (const QString& nodePath : NodesOf(view->model())) {
                const QString label
                    = QStringLiteral("「%1」的节点「%2」")
                          .arg(name, QString(nodePath).replace(QChar(0x1f), QLatin1Char('/')));
                trees.append({QStringLiteral("node:") + name + QLatin1Char('|') + nodePath, label,
                    [guardedTree, nodePath] {
                        if (!guardedTree || !guardedTree->isVisible() || !guardedTree->model())
                            return;
                        const QModelIndex node = NodeAt(guardedTree->model(), nodePath);
                        if (!node.isValid())
                            return;
                        for (QModelIndex up = node.parent(); up.isValid(); up = up.parent())
                            guardedTree->expand(up);
                        guardedTree->scrollTo(node);
                        // On the node's words, where a user clicks: a menu tree runs
                        // its node only there, not in the empty row beside a short text.
                        const QRect at = guardedTree->visualRect(node);
                        if (!at.isEmpty())
                            QTest::mouseClick(guardedTree->viewport(), Qt::LeftButton, {},
                                QPoint(at.left() + qMin(8, at.width() / 2), at.center().y()));
                    }});
            }
        }
        // A list's row double-clicked (not a tree's: its node opens or closes).
        if (!tree && !empty)
            listsOnly.append(
                {QStringLiteral("double:") + name, QStringLiteral("双击「%1」的第一行").arg(name), [guarded] {
                     if (!guarded || !guarded->isVisible() || !guarded->model())
                         return;
                     QAbstractItemModel* model = guarded->model();
                     QModelIndex cell;
                     for (int c = 0; c < model->columnCount() && !cell.isValid(); ++c) {
                         const QModelIndex i = model->index(0, c);
                         if (!guarded->visualRect(i).isEmpty() && !(i.flags() & Qt::ItemIsUserCheckable))
                             cell = i;
                     }
                     if (cell.isValid())
                         QTest::mouseDClick(
                             guarded->viewport(), Qt::LeftButton, {}, guarded->visualRect(cell).center());
                 }});
        // A line's cell with a button of its own (an order line's 数量 and
        // 单价): the user clicks the cell, starts editing it and clicks the
        // button in it.
        if (auto* grid = dynamic_cast<TDBGridEh*>(view); grid && !empty)
            for (TColumnEh* column : grid->ShownColumns()) {
                if (!column->EditButtonVisible || !column->OnEditButtonClick)
                    continue;
                const QString caption
                    = grid->model()->headerData(grid->SectionOfColumn(column), Qt::Horizontal).toString();
                const QString label = QStringLiteral("「%1」第一行「%2」格的按钮").arg(name, Clean(caption));
                QPointer<QAbstractItemView> cells(view);
                const QString field = column->FieldName();
                listsOnly.append(
                    {QStringLiteral("cellbutton:") + name + QLatin1Char('|') + field, label, [cells, field] {
                         auto* g = dynamic_cast<TDBGridEh*>(cells.data());
                         TColumnEh* c = g && g->isVisible() ? g->FieldColumn(field) : nullptr;
                         if (!c || !g->model() || g->model()->rowCount() == 0)
                             return;
                         const QModelIndex cell = g->model()->index(0, g->SectionOfColumn(c));
                         const QRect at = g->visualRect(cell);
                         if (at.isEmpty())
                             return;
                         QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at.center());
                         g->edit(cell);
                         for (QLineEdit* editor : g->viewport()->findChildren<QLineEdit*>())
                             for (QAction* button : editor->actions())
                                 if (button->objectName() == QLatin1String("EditButton")
                                     && editor->isVisible()) {
                                     button->trigger();
                                     return;
                                 }
                     }});
            }
        for (TWalkCommand& list : listsOnly)
            add(std::move(list));
    }
    for (TWalkCommand& page : pageTabs)
        add(std::move(page));
    for (TWalkCommand& page : trees)
        add(std::move(page));
    return out;
}

bool TWindowWalker::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::Show || !AObject->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(AObject);
    if (!w->isWindow() || w->windowType() == Qt::ToolTip || m_walking.contains(w) || m_present.contains(w))
        return false;
    auto* menu = qobject_cast<QMenu*>(w);
    // A combo box's list, a completer's, a calendar drop-down: parts of a control.
    if (!menu && w->windowType() == Qt::Popup)
        return false;
    if (!menu)
        Memory->OpenedClasses.insert(QLatin1String(w->metaObject()->className()));
    TFrame* frame = m_frames.isEmpty() ? nullptr : m_frames.last();
    if (menu) {
        // A submenu opened by the pointer, or one no command popped, is left
        // alone; one the first keys popped is closed, as the user's Esc does.
        if (frame && frame->Windows == 0)
            TakeMenu(*frame, menu);
        else if (m_typing)
            QTimer::singleShot(0, menu, [menu] { menu->close(); });
        return false;
    }
    const bool takes = frame && !frame->IsMenu && (!frame->Window || !frame->Window->isVisible());
    Log(QStringLiteral("shown %1 「%2」 %3")
            .arg(QLatin1String(w->metaObject()->className()), w->windowTitle(),
                takes ? frame->Path : QStringLiteral("(beside)")));
    if (!takes) {
        PostStray(w, QThread::currentThread()->loopLevel());
        return false;
    }
    frame->Window = w;
    frame->ShowLevel = QThread::currentThread()->loopLevel();
    ++frame->Pending;
    PostWalk(frame->Serial, w, frame->Windows++);
    return false;
}

void TWindowWalker::PostWalk(quint64 ASerial, QPointer<QWidget> AWindow, int AIndex)
{
    QTimer::singleShot(0, this, [this, ASerial, AWindow, AIndex] {
        TFrame* f = nullptr;
        for (TFrame* each : std::as_const(m_frames))
            if (each->Serial == ASerial)
                f = each;
        if (!f)
            return;
        // A window shown by exec() is walked from inside its own loop: a
        // command that processes events while the window shows (a list
        // loading) must not run the walk before that loop begins.
        if (f->Triggering && QThread::currentThread()->loopLevel() <= f->ShowLevel && AWindow
            && AWindow->isVisible() && AWindow->testAttribute(Qt::WA_ShowModal)) {
            PostWalk(ASerial, AWindow, AIndex);
            return;
        }
        const QString previous = std::exchange(m_current, f->Path);
        if (AWindow && AWindow->isVisible())
            CheckOpeningShown(AWindow,
                AIndex == 0
                    ? f->Path
                    : f->Path + QStringLiteral(" › （接着打开的「%1」）").arg(AWindow->windowTitle()));
        if (AWindow && AWindow->isVisible())
            f->OnWindow(AWindow, AIndex);
        m_current = previous;
        --f->Pending;
    });
}

void TWindowWalker::TakeMenu(TFrame& AFrame, QMenu* AMenu)
{
    AFrame.IsMenu = true;
    AFrame.MenuItems = ItemsOf(AMenu, QString());
    QPointer<QMenu> guarded(AMenu);
    QTimer::singleShot(0, this, [guarded] {
        if (guarded)
            guarded->close();
    });
}

void TWindowWalker::PostStray(QPointer<QWidget> AWindow, int AShowLevel, int ATries)
{
    QTimer::singleShot(0, this, [this, AWindow, AShowLevel, ATries] {
        if (!AWindow)
            return;
        if (AWindow->testAttribute(Qt::WA_ShowModal) && QThread::currentThread()->loopLevel() <= AShowLevel
            && ATries < 10000) {
            PostStray(AWindow, AShowLevel, ATries + 1);
            return;
        }
        StrayWindow(AWindow);
    });
}

void TWindowWalker::StrayWindow(QWidget* AWindow)
{
    if (!AWindow->isVisible())
        return;
    QString text = AWindow->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(AWindow)) {
        text = box->text();
        const QString why = WhyNotMeant(text);
        if (!why.isEmpty())
            Fault(m_current, why);
    }
    const QString path = m_current + QStringLiteral(" › （又开的窗口「%1」）").arg(Clean(text).left(40));
    Opened << path;
    Log(QStringLiteral("stray ") + path);
    m_walking << AWindow;
    CheckOpeningShown(AWindow, path);
    if (!AWindow->isVisible())
        return;
    CloseByEscape(AWindow, path);
    m_walking.removeAll(nullptr);
    m_walking.removeAll(AWindow);
}

void TWindowWalker::Settle(const TFrame* AFrame)
{
    for (int round = 0; round < 3 || (AFrame && AFrame->Pending > 0); ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void TWindowWalker::Run(TFrame& AFrame, const std::function<void()>& ATrigger)
{
    static quint64 serials = 0;
    AFrame.Serial = ++serials;
    m_frames << &AFrame;
    const QString previous = std::exchange(m_current, AFrame.Path);
    AFrame.Triggering = true;
    ATrigger();
    AFrame.Triggering = false;
    Settle(&AFrame);
    m_frames.removeOne(&AFrame);
    m_current = previous;
}

bool TWindowWalker::EndClose(
    QPointer<QWidget> AWindow, const QString& APath, const QString& AHow, qsizetype AAsked, bool AByEsc)
{
    Settle();
    if (!AWindow || !AWindow->isVisible())
        return true;
    bool asked = false;
    for (qsizetype i = AAsked; i < m_ui.Messages.size(); ++i)
        asked = asked || IsQuestion(m_ui.Messages[i].Flags);
    // A window that asks before it closes and is told No stays open by design.
    // Left open by Esc without a 取消 or close button, the window has no
    // way out by keys at all.
    const QString noWayOut = AByEsc ? keychecks::NoWayOutByKeys(AWindow) : QString();
    if (!asked)
        Fault(APath,
            noWayOut.isEmpty() ? AHow + QStringLiteral("后窗口「%1」仍开着").arg(AWindow->windowTitle())
                               : noWayOut);
    else
        Log(QStringLiteral("kept open after a question: ") + APath);
    AWindow->hide();
    Settle();
    return asked;
}

bool TWindowWalker::CloseByEscape(QWidget* AWindow, const QString& APath)
{
    QPointer<QWidget> guarded(AWindow);
    const qsizetype asked = m_ui.Messages.size();
    QWidget* target = AWindow->focusWidget() ? AWindow->focusWidget() : AWindow;
    Log(QStringLiteral("Esc ") + APath);
    const bool inCell = InCellEditor(target);
    const QString title = AWindow->windowTitle();
    QTest::keyClick(target, Qt::Key_Escape);
    // In a list's cell editor (a window that opens with the cursor in a
    // cell) the first Esc ends the editing, as in every list; the second
    // closes the window. So in a list window's edit panel: the first Esc
    // leaves the edit (the title says so), the second closes.
    if (guarded && guarded->isVisible()) {
        Settle();
        const bool leftEdit = guarded && guarded->windowTitle() != title;
        if ((inCell || leftEdit) && guarded && guarded->isVisible())
            QTest::keyClick(guarded->focusWidget() ? guarded->focusWidget() : guarded.data(), Qt::Key_Escape);
    }
    return EndClose(guarded, APath, QStringLiteral("按 Esc "), asked, true);
}

bool TWindowWalker::CloseByEnterOnCancel(QWidget* AWindow, const QString& APath)
{
    using windowwalker_detail::CancelButtonOf;
    QPointer<QWidget> guarded(AWindow);
    QPointer<QPushButton> cancel = CancelButtonOf(AWindow);
    for (int n = 0; n < 80 && cancel && guarded && guarded->isVisible() && guarded->focusWidget() != cancel;
         ++n) {
        QTest::keyClick(guarded->focusWidget() ? guarded->focusWidget() : guarded.data(), Qt::Key_Tab);
        Settle();
    }
    if (!guarded || !guarded->isVisible())
        return true;
    if (!cancel || guarded->focusWidget() != cancel)
        return CloseByEscape(guarded, APath);
    Log(QStringLiteral("Enter on 取消 ") + APath);
    bool cancelled = false;
    QStringList pressed;
    QList<QMetaObject::Connection> watched;
    watched << connect(cancel, &QAbstractButton::clicked, this, [&cancelled] { cancelled = true; });
    for (QAbstractButton* b : guarded->findChildren<QAbstractButton*>())
        if (b != cancel && b->window() == guarded)
            watched << connect(b, &QAbstractButton::clicked, this,
                [&pressed, b] { pressed << windowwalker_detail::Clean(b->text()); });
    if (auto* dialog = qobject_cast<QDialog*>(guarded.data()))
        watched << connect(
            dialog, &QDialog::accepted, this, [&pressed] { pressed << QStringLiteral("确定"); });
    QTest::keyClick(cancel, Qt::Key_Return);
    for (const QMetaObject::Connection& c : std::as_const(watched))
        disconnect(c);
    const QString keys = QStringLiteral("按Tab到「取消」再按回车");
    if (!pressed.isEmpty())
        Fault(APath, keys + QStringLiteral("，按下的是「%1」").arg(pressed.first()));
    else if (!cancelled)
        Fault(APath, keys + QStringLiteral("，「取消」没有按下"));
    Settle();
    // A 取消 of a search or an edit leaves its window open: closed by Esc.
    return !guarded || !guarded->isVisible() || CloseByEscape(guarded, APath);
}

bool TWindowWalker::CloseByTitleBar(QWidget* AWindow, const QString& APath)
{
    QPointer<QWidget> guarded(AWindow);
    const qsizetype asked = m_ui.Messages.size();
    Log(QStringLiteral("close ") + APath);
    // As the window manager's close button: the platform's close event.
    if (QWindow* handle = AWindow->windowHandle())
        handle->close();
    else
        AWindow->close();
    return EndClose(guarded, APath, QStringLiteral("点标题栏的关闭按钮"), asked);
}

bool TWindowWalker::RunCommands(
    QPointer<QWidget>& AWindow, const QString& APath, int ALevel, QSet<QString>& ADone, bool& ARan)
{
    for (const QString& fault : combotypingcheck::Faults(AWindow))
        Fault(APath, fault);
    for (int n = 0; n < 300; ++n) {
        const QList<TWalkCommand> commands = CommandsOf(AWindow);
        const TWalkCommand* next = nullptr;
        for (const TWalkCommand& c : commands)
            if (!next && !ADone.contains(c.Key) && (ALevel <= Depth || IsListCommand(c.Key)))
                next = &c;
        if (!next)
            return true;
        ADone.insert(next->Key);
        ARan = true;
        const QString in = std::exchange(m_inWindow, AWindow->windowTitle());
        const QString inPath = std::exchange(m_inPath, APath);
        Visit(APath + QStringLiteral(" › ") + next->Label, ALevel + 1, next->Trigger);
        m_inWindow = in;
        m_inPath = inPath;
        if (!AWindow || !AWindow->isVisible())
            return false;
    }
    Fault(APath, QStringLiteral("窗口的命令没有尽头"));
    return true;
}

QString TWindowWalker::Identity(const QWidget* AWindow)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    QString title = AWindow->windowTitle();
    title.replace(digits, QStringLiteral("#"));
    return QLatin1String(AWindow->metaObject()->className()) + QLatin1Char('|') + title;
}

bool TWindowWalker::FirstWalk(QWidget* AWindow, int ALevel)
{
    // A window met before on another path (the same dialog for adding and
    // for copying) has its commands run once; after that it is only closed.
    // Below the depth it is only closed and not yet walked.
    const QString identity = Identity(AWindow);
    if (Memory->Walked.contains(identity))
        return false;
    if (ALevel > Depth) {
        if (ALevel > ListDepth || Memory->DeepWalked.contains(identity))
            return false;
        Memory->DeepWalked.insert(identity);
        return true;
    }
    Memory->Walked.insert(identity);
    return true;
}

void TWindowWalker::Visit(const QString& APath, int ALevel, const std::function<void()>& ATrigger)
{
    const QString label = APath.section(QStringLiteral(" › "), -1);
    if (NotRun) {
        const QString why = NotRun(label);
        if (!why.isEmpty()) {
            NotRunSeen << APath + QStringLiteral("：") + why;
            return;
        }
    }
    Log(APath);
    Running(APath);
    // A menu's item by its whole label ("移动到 › 普通客户").
    const QString in = m_inPath.isEmpty() ? APath.section(QStringLiteral(" › "), 0, 0) : m_inPath;
    Ran.append({m_inWindow.isEmpty() ? in : m_inWindow,
        APath.startsWith(in + QStringLiteral(" › ")) ? APath.mid(in.size() + 3) : label});
    RunningNow.append(Ran.last());
    const qsizetype ranFrom = Ran.size() - 1;
    RunningFrom.append(ranFrom);
    const auto leaving = qScopeGuard([this] {
        RunningNow.removeLast();
        RunningFrom.removeLast();
    });
    // What is left to do with the command's window, and with each window
    // it opens after that one closed, by the window's class and title. The
    // command runs again until both closes of each window were tried.
    // Each kind of window, once: the first keys typed at its opening, a
    // digit and then a scan, each at an opening of its own.
    enum Phase {
        Commands,
        Escape,
        TypeDigit,
        TypeScan,
        CancelEscape,
        EnterAtOnceFirst,
        CancelTab,
        EnterAtOnceAfterCancel,
        TitleBar,
        EnterOnCancel,
        Finished
    };
    Phase first = Commands;
    bool firstWalks = false;
    QSet<QString> done;
    QHash<QString, Phase> next;
    // What a cancel stored is read once the command returned: a window's
    // code stores after its exec() (and its destructor) too.
    QList<std::function<void()>> afterOpening;
    // This opening's window got Enter at once: what opens after it closed
    // is closed by Esc, and what it stores is that of the command the Enter gave.
    bool enteredAtOnce = false;
    const auto advance = [&](Phase& APhase, QPointer<QWidget>& w, const QString& APathOf, bool AWalk,
                             QSet<QString>& ADone, bool& AProgress) {
        if (APhase == Commands) {
            if (AWalk && !RunCommands(w, APathOf, ALevel, ADone, AProgress))
                return; // closed by one of them: opened again for the rest
            APhase = Escape;
        }
        AProgress = true;
        const QString identity = Identity(w);
        // The close button is tried once for each kind of window.
        const Phase closes = Memory->ClosedBothWays.contains(identity) ? Finished : TitleBar;
        // A window with a 取消 is cancelled with keys typed, once for each kind.
        const auto cancelsOr = [&](Phase AOther) {
            if (!CancelsTypedKeys || Memory->CancelTried.contains(identity)
                || !windowwalker_detail::CancelButtonOf(w))
                return AOther;
            Memory->CancelTried.insert(identity);
            return CancelEscape;
        };
        // Every kind of window, a field or none, once: Enter at once.
        const auto afterKeys = [&] {
            if (!TypesFirstKeys || Memory->EnteredAtOnce.contains(identity))
                return cancelsOr(closes);
            Memory->EnteredAtOnce.insert(identity);
            return EnterAtOnceFirst;
        };
        switch (APhase) {
        case Escape: {
            const bool types = TypesFirstKeys && !Memory->Typed.contains(identity);
            const Phase after = types ? TypeDigit : afterKeys();
            if (types)
                Memory->Typed.insert(identity);
            CloseByEscape(w, APathOf);
            APhase = after;
            break;
        }
        case TypeDigit:
            afterOpening << TypeFirstKeys(w, APathOf, QStringLiteral("2"));
            APhase = TypeScan;
            break;
        case TypeScan: {
            const Phase after = afterKeys();
            afterOpening << TypeFirstKeys(w, APathOf, QStringLiteral("6901234567890"));
            APhase = after;
            break;
        }
        case CancelEscape:
            afterOpening << CancelTypedKeys(w, APathOf, CancelledScan, false);
            APhase = CancelTab;
            break;
        case EnterAtOnceFirst: {
            // Asked while the window is there: the Enter may close it.
            const Phase after = cancelsOr(closes);
            enteredAtOnce = true;
            afterOpening << EnterAtOnce(w, APathOf, false);
            APhase = after;
            break;
        }
        case CancelTab:
            afterOpening << CancelTypedKeys(w, APathOf, CancelledDigit, true);
            APhase = EnterAtOnceAfterCancel;
            break;
        case EnterAtOnceAfterCancel:
            enteredAtOnce = true;
            afterOpening << EnterAtOnce(w, APathOf, true);
            APhase = closes;
            break;
        case TitleBar: {
            const bool cancels = windowwalker_detail::CancelButtonOf(w) != nullptr;
            CloseByTitleBar(w, APathOf);
            Memory->ClosedBothWays.insert(identity);
            APhase = cancels && !Memory->CancelledByEnter.contains(identity) ? EnterOnCancel : Finished;
            break;
        }
        case EnterOnCancel:
            CloseByEnterOnCancel(w, APathOf);
            Memory->CancelledByEnter.insert(identity);
            APhase = Finished;
            break;
        default:
            // Both closes tried: on towards the windows that follow it.
            AProgress = false;
            CloseByEscape(w, APathOf);
            break;
        }
    };
    for (int opening = 0;; ++opening) {
        // A window each of whose commands closes it (a period's quick choices) opens once for each.
        if (opening > 60) {
            Fault(APath, QStringLiteral("窗口的命令一直把它关掉，打开了%1次").arg(opening));
            break;
        }
        TFrame frame;
        frame.Path = APath;
        frame.Level = ALevel;
        bool progress = false;
        enteredAtOnce = false;
        frame.OnWindow = [&](QWidget* AWindow, int AIndex) {
            QPointer<QWidget> w(AWindow);
            m_walking << w;
            const auto forget = qScopeGuard([&] {
                m_walking.removeAll(w);
                m_walking.removeAll(nullptr);
            });
            if (AIndex == 0) {
                if (opening == 0) {
                    Opened << APath + QStringLiteral(" 「%1」").arg(w->windowTitle());
                    firstWalks = FirstWalk(w, ALevel);
                    const bool keysCompared
                        = TypesFirstKeys && AroundFirstKeys && !Memory->Typed.contains(Identity(w));
                    // What the commands before stored is theirs (an order saved by its 确定), not the keys'.
                    if (keysCompared)
                        AroundFirstKeys(APath, QString());
                    // What it proposes before any key: its next openings propose the same.
                    if (w && !Memory->Proposed.contains(Identity(w)))
                        Memory->Proposed.insert(Identity(w), keychecks::Proposal(w));
                    const QString away = w ? CaretAwayFrom(w) : QString();
                    if (!away.isEmpty())
                        Fault(APath, QStringLiteral("窗口打开时光标在「%1」，不在扫码框").arg(away));
                    const QStringList faults = keychecks::Check(w);
                    for (const QString& fault : faults)
                        Fault(APath, fault);
                    // What the keys of the check stored (a search's Enter, a tick's Space).
                    if (keysCompared && w)
                        AroundFirstKeys(APath + QStringLiteral(" ‹试按键›"), QString());
                }
                advance(first, w, APath, firstWalks, done, progress);
                return;
            }
            const QString identity = Identity(w);
            const QString path = APath + QStringLiteral(" › （接着打开的「%1」）").arg(w->windowTitle());
            if (enteredAtOnce) {
                Opened << path;
                CloseByEscape(w, path);
                return;
            }
            const bool met = next.contains(identity);
            Phase& phase = next[identity];
            if (!met) {
                Opened << path;
                const bool keysCompared
                    = TypesFirstKeys && AroundFirstKeys && !Memory->Typed.contains(identity);
                if (keysCompared)
                    AroundFirstKeys(path, QString());
                // A window that follows another (a download's chooser) takes keys too.
                for (const QString& fault : keychecks::Check(w))
                    Fault(path, fault);
                if (w && keysCompared)
                    AroundFirstKeys(path + QStringLiteral(" ‹试按键›"), QString());
                if (!w || !w->isVisible()) {
                    phase = Escape;
                    progress = true;
                    return;
                }
                QSet<QString> once;
                bool ignored = false;
                if (FirstWalk(w, ALevel) && !RunCommands(w, path, ALevel, once, ignored)) {
                    phase = Escape;
                    progress = true;
                    return;
                }
                phase = Escape;
            }
            QSet<QString> none;
            advance(phase, w, path, false, none, progress);
        };
        Run(frame, ATrigger);
        for (const std::function<void()>& after : std::exchange(afterOpening, {}))
            after();
        if (frame.IsMenu) {
            for (const TWalkCommand& item : std::as_const(frame.MenuItems))
                Visit(APath + QStringLiteral(" › ") + item.Label, ALevel, item.Trigger);
            break;
        }
        bool left = first != Finished;
        for (const Phase p : std::as_const(next))
            left = left || p != Finished;
        // No window, all tried, or an opening that changed nothing.
        if (frame.Windows == 0 || !left || !progress)
            break;
    }
    EndedFrom = ranFrom;
    if (AfterEachCommand)
        AfterEachCommand(APath);
    EndedFrom = ranFrom;
    if (ALevel == 1 && AfterTopCommand)
        AfterTopCommand(APath);
}

std::function<void()> TWindowWalker::TypeFirstKeys(
    QWidget* AWindow, const QString& APath, const QString& AKeys)
{
    QPointer<QWidget> w(AWindow);
    const QString path = APath + QStringLiteral(" ‹打「%1」回车›").arg(AKeys);
    Log(QStringLiteral("type ") + path);
    if (AroundFirstKeys)
        AroundFirstKeys(APath, QString());
    const QString title = w->windowTitle();
    const QString previous = std::exchange(m_current, path);
    m_typing = true;
    const QString pressed = keychecks::TypeAtOpening(w, AKeys);
    m_typing = false;
    // An Enter that closed the window is its 回车 (a print dialog's print).
    Ran.append({title, pressed.isEmpty() ? QStringLiteral("回车") : pressed});
    if (w && w->isVisible())
        CloseByEscape(w, path);
    m_current = previous;
    return [this, path, AKeys] {
        if (AroundFirstKeys)
            AroundFirstKeys(path, AKeys);
    };
}

// Other keys than the first keys': what those stored (a name) is the shop's choice.
const QString TWindowWalker::CancelledScan = QStringLiteral("6923456789012");
const QString TWindowWalker::CancelledDigit = QStringLiteral("7");

std::function<void()> TWindowWalker::CancelTypedKeys(
    QWidget* AWindow, const QString& APath, const QString& AKeys, bool AByTab)
{
    QPointer<QWidget> w(AWindow);
    const QString title = w->windowTitle();
    const QString path = APath
        + (AByTab ? QStringLiteral(" ‹打「%1」，Tab到「取消」回车›") : QStringLiteral(" ‹打「%1」按Esc›"))
              .arg(AKeys);
    Log(QStringLiteral("cancel ") + path);
    if (AroundCancel)
        AroundCancel(APath, title, {}, TCancelStep::Before);
    const QString previous = std::exchange(m_current, path);
    const QList<std::pair<QString, QString>> untyped = keychecks::Proposal(w);
    m_typing = true;
    keychecks::TypeOnly(w, AKeys);
    m_typing = false;
    // What the keys made of each field, as 取消 finds it.
    for (const auto& field : keychecks::Proposal(w))
        if (!untyped.contains(field))
            Memory->Cancelled[Identity(w)] << field;
    // A list the keys popped (a completer's) goes first, as the user's Esc does.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    Settle();
    if (w && w->isVisible()) {
        if (AByTab)
            CloseByEnterOnCancel(w, path);
        else
            CloseByEscape(w, path);
    }
    m_current = previous;
    return [this, path, title, AKeys] {
        if (AroundCancel)
            AroundCancel(path, title, {AKeys}, TCancelStep::Cancelled);
    };
}

std::function<void()> TWindowWalker::EnterAtOnce(QWidget* AWindow, const QString& APath, bool AAfterCancel)
{
    QPointer<QWidget> w(AWindow);
    const QString title = w->windowTitle();
    const QString path = APath
        + (AAfterCancel ? QStringLiteral(" ‹取消后再打开，马上按回车›")
                        : QStringLiteral(" ‹一打开就按回车›"));
    Log(QStringLiteral("enter ") + path);
    if (AAfterCancel && AroundCancel)
        AroundCancel(APath, title, {}, TCancelStep::Before);
    else if (!AAfterCancel && AroundFirstKeys)
        AroundFirstKeys(APath, QString());
    const QString previous = std::exchange(m_current, path);
    // The button Enter pressed is a command given in the window.
    QStringList pressed;
    QList<QMetaObject::Connection> watched;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->window() == w)
            watched << connect(b, &QAbstractButton::clicked, this,
                [&pressed, b] { pressed << windowwalker_detail::Clean(b->text()); });
    if (auto* dialog = qobject_cast<QDialog*>(w.data()))
        watched << connect(
            dialog, &QDialog::accepted, this, [&pressed] { pressed << QStringLiteral("确定"); });
    // Opened again after a cancel, it proposes what it proposed at its first
    // opening, never the keys typed before 取消 (a shop's Enter would store
    // them): neither a field's text as 取消 found it, nor the keys alone
    // or as a number the box made of them (7.00).
    if (AAfterCancel) {
        const QList<std::pair<QString, QString>> first = Memory->Proposed.value(Identity(w));
        const QList<std::pair<QString, QString>> cancelled = Memory->Cancelled.value(Identity(w));
        for (const auto& [field, now] : keychecks::Proposal(w)) {
            const auto was = std::find_if(
                first.begin(), first.end(), [&](const auto& AOne) { return AOne.first == field; });
            const QString firstText = was == first.end() ? QString() : was->second;
            if (firstText == now)
                continue;
            const auto holds = [&](const QString& AText, const QString& AKeys) {
                bool number = false;
                const double value = AText.trimmed().toDouble(&number);
                return cancelchecks::HoldsKeys(field, AText, AKeys) || (number && value == AKeys.toDouble());
            };
            const QStringList keys = {CancelledScan, CancelledDigit};
            const bool typed = cancelled.contains({field, now})
                || std::any_of(keys.begin(), keys.end(),
                    [&](const QString& AKeys) { return holds(now, AKeys) && !holds(firstText, AKeys); });
            if (typed)
                Fault(path,
                    QStringLiteral("「%1」提议的是取消前打的「%2」，不是第一次打开时的「%3」")
                        .arg(field.section(u'|', 0, 0), now.left(40), firstText.left(40)));
        }
    }
    m_typing = true;
    keychecks::EnterAtOnce(w);
    m_typing = false;
    for (const QMetaObject::Connection& c : std::as_const(watched))
        disconnect(c);
    for (const QString& label : std::as_const(pressed))
        Ran.append({title, label});
    if (w && w->isVisible())
        CloseByEscape(w, path);
    m_current = previous;
    return [this, path, title, AAfterCancel] {
        if (AAfterCancel && AroundCancel)
            AroundCancel(path, title, {CancelledScan, CancelledDigit}, TCancelStep::EnteredAtOnce);
        // The first key alone: in a text box it is a line break typed.
        else if (!AAfterCancel && AroundFirstKeys)
            AroundFirstKeys(path, QStringLiteral("\n"));
    };
}

void TWindowWalker::CheckOpeningShown(QWidget* AWindow, const QString& APath)
{
    // The program's own windows; Qt's boxes are Qt's.
    if (QByteArray(AWindow->metaObject()->className()).startsWith('Q'))
        return;
    const QString hidden = keychecks::HiddenOpeningField(AWindow);
    if (!hidden.isEmpty())
        Fault(APath, QStringLiteral("窗口打开时的光标框「%1」不在眼前（在没显示的页上或藏着）").arg(hidden));
}

void TWindowWalker::VisitStaying(
    const QString& APath, const std::function<QWidget*()>& AHost, const std::function<void()>& ABack)
{
    QSet<QString> done;
    for (int n = 0; n < 400; ++n) {
        if (ABack)
            ABack();
        Settle();
        QWidget* host = AHost();
        if (!host)
            break;
        const QList<TWalkCommand> commands = CommandsOf(host);
        const TWalkCommand* next = nullptr;
        for (const TWalkCommand& c : commands)
            if (!next && !done.contains(c.Key))
                next = &c;
        if (!next)
            break;
        done.insert(next->Key);
        Visit(APath + QStringLiteral(" › ") + next->Label, 1, next->Trigger);
    }
}

// The Qt side of the system layer's interfaces: message boxes, hints, file
// and input dialogs, and the window and icon lookups, and the widget rules
// every window of the program follows (TypedTextKept.h). Installed as the
// default when the program starts (the widgets library is linked with
// --undefined=pp_utils_widgets_installed, so this file is always kept).

#include "utils/system/UiServices.h"

#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/TypedTextKept.h"
#include "utils/widgets/xHintPanel.h"
#include "utils/widgets/xWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSpacerItem>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace qtuiservices_detail {

// Button sets beyond the ones MsgFlags names, and the default-button bits.
constexpr int AbortRetryIgnore = 2;
constexpr int RetryCancel = 5;
constexpr int ResultAbort = 3;
constexpr int ResultRetry = 4;
constexpr int ResultIgnore = 5;
constexpr int DefaultButtonMask = 0xF00;

QList<QMessageBox::StandardButton> Buttons(int flags)
{
    switch (flags & 0x0F) {
    case MsgFlags::OKCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case AbortRetryIgnore:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case MsgFlags::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MsgFlags::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case RetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok};
    }
}

int ResultOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MsgFlags::ResultOK;
    case QMessageBox::Cancel:
        return MsgFlags::ResultCancel;
    case QMessageBox::Abort:
        return ResultAbort;
    case QMessageBox::Retry:
        return ResultRetry;
    case QMessageBox::Ignore:
        return ResultIgnore;
    case QMessageBox::Yes:
        return MsgFlags::ResultYes;
    case QMessageBox::No:
        return MsgFlags::ResultNo;
    default:
        return MsgFlags::ResultCancel;
    }
}

// The window a box opens over: the owner's window, or the nearest shown one
// above it (a dialog that refuses to open asks before it is shown, and a box
// over a window never shown would stand at the screen's corner); without an
// owner, the window the user is in.
QWidget* ShownOwnerWindow(QWidget* owner)
{
    for (QWidget* w = owner ? owner->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->isVisible())
            return w;
    return QApplication::activeWindow();
}

// What a title bar needs beside its caption: the window's icon and its
// three buttons.
constexpr int TitleBarChrome = 120;

// A box is at least as wide as its caption needs, as the desktop's own
// boxes are: a title bar cuts a caption that does not fit ("关联… 试").
void WidenForCaption(QMessageBox& ABox)
{
    auto* grid = qobject_cast<QGridLayout*>(ABox.layout());
    if (!grid)
        return;
    QFont title = ABox.font();
    title.setBold(true);
    const int wanted = QFontMetrics(title).horizontalAdvance(ABox.windowTitle()) + TitleBarChrome;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
        1, std::max(1, grid->columnCount()));
}

int RunMessageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    QMessageBox box(owner);
    // A box without a caption of its own carries the program's title; left
    // empty, the desktop would show Qt's application name instead.
    box.setWindowTitle(caption.isEmpty() ? UiApplicationTitle() : caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (flags & 0xF0) {
    case MsgFlags::IconStop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgFlags::IconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgFlags::IconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgFlags::IconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    const QList<QMessageBox::StandardButton> buttons = Buttons(flags);
    QMessageBox::StandardButtons set;
    for (const auto b : buttons)
        set |= b;
    box.setStandardButtons(set);
    // 0x100 makes the second button the default, 0x200 the third.
    const int defaultIndex = (flags & DefaultButtonMask) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons.at(defaultIndex));
    WidenForCaption(box);
    box.exec();
    // The window the box was told over gets the keyboard back, not whichever
    // window the desktop falls back to.
    if (owner && owner->isVisible())
        owner->window()->activateWindow();
    return ResultOf(box.standardButton(box.clickedButton()));
}

QString StartPath(const QString& initialDir, const QString& fileName)
{
    if (fileName.isEmpty())
        return initialDir;
    return initialDir.isEmpty() ? fileName : QDir(initialDir).filePath(fileName);
}

bool HasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// "11.5 KB" as a shop's user reads sizes (1 KB = 1024 bytes).
QString SizeText(qint64 ABytes)
{
    if (ABytes < 1024)
        return QStringLiteral("%1 字节").arg(ABytes);
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    qint64 base = 1024;
    int unit = 0;
    while (unit < 3 && ABytes >= base * 1024) {
        base *= 1024;
        ++unit;
    }
    const qint64 tenths = (ABytes * 10 + base / 2) / base;
    return QStringLiteral("%1.%2 %3").arg(tenths / 10).arg(tenths % 10).arg(QLatin1String(units[unit]));
}

// The file list of Qt's own file dialog with Chinese column heads and sizes
// in KB and MB (the translation heads the size "体积" and writes "KiB").
class TFileListModel final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const heads[] = {"名称", "大小", "类型", "修改日期"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(heads[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((index.column() == 1 || index.column() == 3) && role == Qt::DisplayRole)
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                // The date as a shop reads it whatever the system's language
                // ("15 Dec 2026 22:23:50" did not fit its column).
                if (index.column() == 3)
                    return files->lastModified(source).toString(QStringLiteral("yyyy/MM/dd hh:mm"));
                return files->isDir(source) ? QString() : SizeText(files->size(source));
            }
        return QIdentityProxyModel::data(index, role);
    }
};

// Columns wide enough for a long name, a size, a type and a date.
void TidyFileList(QFileDialog& ADialog)
{
    auto* view = ADialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return; // the desktop's own dialog
    ADialog.setProxyModel(new TFileListModel(&ADialog));
    const QFontMetrics fm(view->font());
    const int pad = fm.horizontalAdvance(QLatin1Char('M')) * 3;
    QHeaderView* head = view->header();
    head->setMinimumSectionSize(fm.horizontalAdvance(QStringLiteral("大小")) + pad);
    head->resizeSection(0, fm.horizontalAdvance(QLatin1Char('M')) * 24);
    head->resizeSection(1, fm.horizontalAdvance(QStringLiteral("1023.9 MB")) + pad);
    head->resizeSection(2, fm.horizontalAdvance(QStringLiteral("Microsoft Excel 文件")) + pad);
    head->resizeSection(3, fm.horizontalAdvance(QStringLiteral("2026/12/31 23:59")) + pad);
    int wanted = 0;
    for (int i = 0; i < 4; ++i)
        wanted += head->sectionSize(i);
    ADialog.resize(std::max(ADialog.width(), wanted + 260), std::max(ADialog.height(), 460));
}

// The extension of a filter entry's first mask ("纯文本表格文件 (*.CSV)": "csv"); "" for "*" or "*.*".
QString SuffixOfFilter(const QString& AFilter)
{
    const qsizetype open = AFilter.lastIndexOf(QLatin1Char('('));
    const QString masks = open < 0 ? AFilter : AFilter.mid(open + 1).chopped(1);
    const QString first = masks.section(QLatin1Char(' '), 0, 0).trimmed();
    const QString suffix = first.startsWith(QStringLiteral("*.")) ? first.mid(2) : QString();
    if (suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return QString();
    return suffix.toLower();
}

// A typed name without an extension takes the extension of the file type
// left chosen, whichever way it was chosen.
class TFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        if (acceptMode() == AcceptSave)
            setDefaultSuffix(SuffixOfFilter(selectedNameFilter()));
        QFileDialog::accept();
    }
};

QString RunFileDialog(QFileDialog::AcceptMode AMode, QFileDialog::FileMode AFileMode, const QString& ATitle,
    const QString& AStart, const QString& AFilter, int* AChosenFilter)
{
    TFileDialog dialog(QApplication::activeWindow(), ATitle, AStart, AFilter);
    dialog.setAcceptMode(AMode);
    dialog.setFileMode(AFileMode);
    if (AFileMode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog matches masks ignoring case; the desktop's (no list
    // view of ours in it) does not.
    if (!dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        dialog.setNameFilters(NameFiltersInBothCases(dialog.nameFilters()));
    const QStringList filters = dialog.nameFilters();
    TidyFileList(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (AChosenFilter)
        *AChosenFilter = filters.indexOf(dialog.selectedNameFilter());
    return dialog.selectedFiles().value(0);
}

class QtUiServices final : public TDesktopUiServices {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override
    {
        return RunMessageBox(QApplication::activeWindow(), text, caption, flags);
    }

    int MessageBoxFor(QWidget* owner, const QString& text, const QString& caption, int flags) override
    {
        return RunMessageBox(ShownOwnerWindow(owner), text, caption, flags);
    }

    void ShowHint(const QString& text, int iconFlag, int msecs) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        auto* box = new QMessageBox(QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowTitle(UiApplicationTitle());
        box->setIcon(iconFlag == MsgFlags::IconStop ? QMessageBox::Critical
                : iconFlag == MsgFlags::IconWarning ? QMessageBox::Warning
                                                    : QMessageBox::Information);
        box->setText(text);
        box->setStandardButtons(QMessageBox::NoButton);
        box->show();
        QTimer::singleShot(msecs, box, &QWidget::close);
    }

    void ShowHintOver(
        QWidget* control, const QString& text, int iconFlag, int msecs, int width, int height) override
    {
        if (!control) {
            ShowHint(text, iconFlag, msecs);
            return;
        }
        TxHintPanel::ShowHintPanel_Center(
            control, width, height, text, iconFlag, quint32(std::max(msecs, 0)));
    }

    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& fileName) override
    {
        return RunFileDialog(QFileDialog::AcceptOpen, QFileDialog::ExistingFile, title,
            StartPath(initialDir, fileName), ToQtFileDialogFilter(filter), nullptr);
    }

    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& defaultName) override
    {
        int chosen = -1;
        return SaveFileDialogWithFilter(title, filter, initialDir, defaultName, chosen);
    }

    QString SaveFileDialogWithFilter(const QString& title, const QString& filter, const QString& initialDir,
        const QString& defaultName, int& chosenFilter) override
    {
        chosenFilter = -1;
        return RunFileDialog(QFileDialog::AcceptSave, QFileDialog::AnyFile, title,
            StartPath(initialDir, defaultName), ToQtFileDialogFilter(filter), &chosenFilter);
    }

    QString SelectFolderDialog(const QString& title, const QString& initialDir) override
    {
        return RunFileDialog(
            QFileDialog::AcceptOpen, QFileDialog::Directory, title, initialDir, QString(), nullptr);
    }

    bool InputBox(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        const QString v = QInputDialog::getText(
            QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = v;
        return ok;
    }
};

QtUiServices g_qtUi;

QWidget* FocusedWindow()
{
    if (!HasWidgets())
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->window() : nullptr;
}

QIcon FileIcon(const QString& localPath)
{
    if (!HasWidgets())
        return QIcon();
    return QFileIconProvider().icon(QFileInfo(localPath));
}

void ShowCaption(QWidget* control, const QString& text)
{
    TControlHelper::SetCaption(control, text);
    control->repaint();
}

// One piece of long work at a time runs on the window thread: its window
// comes up once it has run a second, so short reads do not flash one.
void WorkProgress(const QString& text, int percent)
{
    static QElapsedTimer running;
    static QPointer<QProgressDialog> window;
    if (percent < 0) {
        delete window.data();
        running.invalidate();
        return;
    }
    if (!running.isValid())
        running.start();
    if (!window) {
        if (!HasWidgets() || running.elapsed() < 1000)
            return;
        window = new QProgressDialog(text, QString(), 0, 100, QApplication::activeWindow());
        window->setWindowTitle(QStringLiteral("请稍候"));
        window->setWindowModality(Qt::ApplicationModal);
        window->setCancelButton(nullptr);
        window->setMinimumDuration(0);
        window->setAutoClose(false);
        window->setAutoReset(false);
    }
    window->setLabelText(text);
    window->setValue(percent);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool Install()
{
    SetDefaultUiServices(&g_qtUi);
    TUiWidgetLookups lookups;
    lookups.WindowOfHandle = &TxWnd::FindWidget;
    lookups.FocusedWindow = &FocusedWindow;
    lookups.FileIcon = &FileIcon;
    lookups.ShowCaption = &ShowCaption;
    lookups.WorkProgress = &WorkProgress;
    SetUiWidgetLookups(lookups);
    // Every application object keeps what is typed into its boxes.
    qAddPreRoutine(&TTypedTextKept::Install);
    return true;
}

} // namespace qtuiservices_detail

// Referenced by the link options of pp_utils_widgets (src/CMakeLists.txt).
extern "C" {
extern const bool pp_utils_widgets_installed;
const bool pp_utils_widgets_installed = qtuiservices_detail::Install();
}

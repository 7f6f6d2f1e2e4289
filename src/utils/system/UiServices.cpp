#include "utils/system/UiServices.h"

#include "utils/widgets/xHintPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace uiservices_detail {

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

int RunMessageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    QMessageBox box(owner);
    box.setWindowTitle(caption);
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
    box.exec();
    return ResultOf(box.standardButton(box.clickedButton()));
}

QString ApplicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

QString StartPath(const QString& initialDir, const QString& fileName)
{
    if (fileName.isEmpty())
        return initialDir;
    return initialDir.isEmpty() ? fileName : QDir(initialDir).filePath(fileName);
}

// The session's file manager selects the item; without one the folder that
// holds it is opened instead.
bool ShowItemInFileManager(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    // dbus-send cuts array items at commas.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded())
                            .replace(QLatin1Char(','), QLatin1String("%2C"));
    QProcess call;
    call.start(QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"),
            QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("--type=method_call"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1.ShowItems"), QStringLiteral("array:string:") + uri,
            QStringLiteral("string:")});
    if (call.waitForStarted(2000)) {
        if (call.waitForFinished(5000) && call.exitStatus() == QProcess::NormalExit && call.exitCode() == 0)
            return true;
        call.kill();
        call.waitForFinished(1000);
    }
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool PrintDocument(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QFileInfo(path).absoluteFilePath()});
    if (!lp.waitForStarted(2000))
        return false;
    if (!lp.waitForFinished(15000)) {
        lp.kill();
        lp.waitForFinished(1000);
        return false;
    }
    return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}

QString StandardFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// Classic shell folder ids mapped to the desktop's folders. Ids without a
// counterpart here (favourites, program files, the system folders) give "".
QString FolderOfId(int folderId)
{
    switch (folderId) {
    case 0: // the desktop as the shell shows it
    case 16:
        return StandardFolder(QStandardPaths::DesktopLocation);
    case 2: // start-menu programs
    case 11: // the start menu
        return StandardFolder(QStandardPaths::ApplicationsLocation);
    case 5:
        return StandardFolder(QStandardPaths::DocumentsLocation);
    case 7: { // start-up: the session's autostart entries
        const QString config = StandardFolder(QStandardPaths::GenericConfigLocation);
        return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
    }
    case 13:
        return StandardFolder(QStandardPaths::MusicLocation);
    case 14:
        return StandardFolder(QStandardPaths::MoviesLocation);
    case 20:
        return StandardFolder(QStandardPaths::FontsLocation);
    case 26:
        return StandardFolder(QStandardPaths::GenericConfigLocation); // roaming application data
    case 28:
        return StandardFolder(QStandardPaths::GenericDataLocation); // local application data
    case 32:
        return StandardFolder(QStandardPaths::GenericCacheLocation);
    case 39:
        return StandardFolder(QStandardPaths::PicturesLocation);
    case 40:
        return StandardFolder(QStandardPaths::HomeLocation);
    default:
        return QString();
    }
}

class QtUiServices final : public IUiServices {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override
    {
        return RunMessageBox(
            QApplication::activeWindow(), text, caption.isEmpty() ? ApplicationTitle() : caption, flags);
    }

    int MessageBoxFor(QWidget* owner, const QString& text, const QString& caption, int flags) override
    {
        return RunMessageBox(owner ? owner->window() : nullptr, text, caption, flags);
    }

    void ShowHint(const QString& text, int iconFlag, int msecs) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        auto* box = new QMessageBox(QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setIcon(iconFlag == MsgFlags::IconStop ? QMessageBox::Critical
                : iconFlag == MsgFlags::IconWarning ? QMessageBox::Warning
                                                    : QMessageBox::Information);
        box->setText(text);
        box->setStandardButtons(QMessageBox::NoButton);
        box->show();
        QTimer::singleShot(msecs, box, &QWidget::close);
    }

    void ShowHintOver(QWidget* control, const QString& text, int iconFlag, int msecs, int width, int height) override
    {
        if (!control) {
            ShowHint(text, iconFlag, msecs);
            return;
        }
        TxHintPanel::ShowHintPanel_Center(control, width, height, text, iconFlag, quint32(std::max(msecs, 0)));
    }

    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& fileName) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
            StartPath(initialDir, fileName), ToQtFileDialogFilter(filter));
    }

    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& defaultName) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
            StartPath(initialDir, defaultName), ToQtFileDialogFilter(filter));
    }

    QString SelectFolderDialog(const QString& title, const QString& initialDir) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, initialDir);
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

    bool OpenWithShell(const QString& pathOrUrl) override
    {
        const QUrl url = QUrl::fromUserInput(pathOrUrl);
        return url.isValid() && QDesktopServices::openUrl(url);
    }

    bool ShowInFileManager(const QString& path) override { return ShowItemInFileManager(path); }

    bool PrintWithShell(const QString& path) override { return PrintDocument(path); }

    bool OpenSystemSettings(const QString& page) override
    {
        if (page != QLatin1String("printers"))
            return false;
        return QProcess::startDetached(QStringLiteral("system-config-printer"), {})
            || QDesktopServices::openUrl(QUrl(QStringLiteral("http://localhost:631/printers/")));
    }

    QString SpecialFolderPath(int folderId) override { return FolderOfId(folderId); }
};

QtUiServices g_qtUi;
IUiServices* g_current = nullptr;

} // namespace uiservices_detail

IUiServices& Ui()
{
    return uiservices_detail::g_current ? *uiservices_detail::g_current : uiservices_detail::g_qtUi;
}

IUiServices* SetUiServices(IUiServices* services)
{
    IUiServices* previous = uiservices_detail::g_current;
    uiservices_detail::g_current = services;
    return previous;
}

QString ToQtFileDialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i).trimmed();
        // "图片文件(*.bmp;*.jpg)": Qt would read "*.bmp;*.jpg" as one pattern.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(open).trimmed();
        QStringList masks;
        const QStringList pieces = parts.at(i + 1).split(QLatin1Char(';'));
        for (const QString& piece : pieces) {
            const QString mask = piece.trimmed();
            if (!mask.isEmpty())
                masks << mask;
        }
        if (masks.isEmpty())
            masks << QStringLiteral("*");
        out << (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('(')
                + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

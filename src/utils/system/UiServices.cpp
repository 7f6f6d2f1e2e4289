#include "utils/system/UiServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace uiservices_detail {

// "name|mask|name|mask" -> "name (mask);;name (mask)"
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i);
        const QString mask = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (%1)").arg(mask);
        out << name;
    }
    return out.join(QStringLiteral(";;"));
}

class QtUiServices final : public IUiServices {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override
    {
        if (!qApp)
            return 0;
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
        box.setText(text);
        switch (flags & 0xF0) {
        case MsgFlags::IconStop: box.setIcon(QMessageBox::Critical); break;
        case MsgFlags::IconQuestion: box.setIcon(QMessageBox::Question); break;
        case MsgFlags::IconWarning: box.setIcon(QMessageBox::Warning); break;
        case MsgFlags::IconInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        QMessageBox::StandardButtons buttons;
        switch (flags & 0x0F) {
        case MsgFlags::OKCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MsgFlags::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case MsgFlags::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
        default: buttons = QMessageBox::Ok; break;
        }
        box.setStandardButtons(buttons);
        switch (box.exec()) {
        case QMessageBox::Ok: return MsgFlags::ResultOK;
        case QMessageBox::Cancel: return MsgFlags::ResultCancel;
        case QMessageBox::Yes: return MsgFlags::ResultYes;
        case QMessageBox::No: return MsgFlags::ResultNo;
        default: return MsgFlags::ResultCancel;
        }
    }

    void ShowHint(const QString& text, int iconFlag, int msecs) override
    {
        if (!qApp)
            return;
        auto* box = new QMessageBox(QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setIcon(iconFlag == MsgFlags::IconStop      ? QMessageBox::Critical
                     : iconFlag == MsgFlags::IconWarning ? QMessageBox::Warning
                                                         : QMessageBox::Information);
        box->setText(text);
        box->setStandardButtons(QMessageBox::NoButton);
        box->show();
        QTimer::singleShot(msecs, box, &QWidget::close);
    }

    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialDir) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initialDir, QtFilter(filter));
    }

    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initialDir,
                           const QString& defaultName) override
    {
        const QString start = defaultName.isEmpty() ? initialDir : initialDir + QLatin1Char('/') + defaultName;
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start, QtFilter(filter));
    }

    QString SelectFolderDialog(const QString& title, const QString& initialDir) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, initialDir);
    }

    bool InputBox(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        const QString v = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                QLineEdit::Normal, value, &ok);
        if (ok)
            value = v;
        return ok;
    }

    bool OpenWithShell(const QString& pathOrUrl) override
    {
        const QUrl url = QUrl::fromUserInput(pathOrUrl);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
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

#pragma once
// A UiServices fake: records every message, hint, dialog request and desktop
// call, and answers from queues the test fills (default: OK / Yes, or No /
// Cancel when told to decline; cancelled dialogs, successful desktop calls).
// Installs itself for its lifetime.

#include "utils/system/UiServices.h"

#include <QMap>
#include <QQueue>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct ShownMessage {
    QString Text;
    QString Caption;
    int Flags = 0;
    // Only for MessageBoxFor: the owner asked for, and that the caption was
    // to be shown exactly as given.
    QWidget* Owner = nullptr;
    bool OwnerGiven = false;
};

struct DialogRequest {
    QString Kind; // "open", "save" or "folder"
    QString Title;
    QString Filter;
    QString InitialDir;
    QString FileName;
    QString Answer; // the path the dialog gave ("" cancelled)
};

class ScriptedUi final : public IUiServices {
public:
    ScriptedUi()
        : m_previous(SetUiServices(this))
    {
    }
    ~ScriptedUi() override { SetUiServices(m_previous); }
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    QList<ShownMessage> Messages;
    QStringList Hints;
    QList<QWidget*> HintControls; // per hint: the control it was shown over (null for ShowHint)
    QList<QSize> HintSizes; // per hint: the panel's size (invalid for ShowHint)
    QList<DialogRequest> Dialogs;
    QStringList ShellOpened;
    QStringList ShellSelected;
    QStringList ShellPrinted;
    QStringList SettingsOpened;
    QQueue<int> MessageAnswers; // next results of MessageBox and MessageBoxFor
    QQueue<QString> PathAnswers; // next results of file/folder dialogs ("" = cancel)
    // With no path queued: the answer to a dialog by what it asks ("" = cancel).
    std::function<QString(const DialogRequest& ARequest)> PathFor;
    QQueue<QString> InputAnswers; // next InputBox values (none queued = cancel)
    QStringList InputOffered; // per InputBox: the text it opened with
    QQueue<int> FilterAnswers; // filter entry chosen in the next save dialogs (none queued = -1)
    bool ShellAnswer = true; // what every desktop call reports
    // Questions answered No (Cancel with three buttons, or OK/Cancel) unless queued.
    bool Decline = false;
    // Called with the text of every message and hint as it is shown.
    std::function<void(const QString& AText)> OnShown;
    QMap<int, QString> SpecialFolders; // SpecialFolderPath answers; others ""

    int MessageBox(const QString& text, const QString& caption, int flags) override
    {
        Messages.append({text, caption, flags});
        Shown(text);
        return NextAnswer(flags);
    }
    int MessageBoxFor(QWidget* owner, const QString& text, const QString& caption, int flags) override
    {
        Messages.append({text, caption, flags, owner, true});
        Shown(text);
        return NextAnswer(flags);
    }
    void ShowHint(const QString& text, int, int) override
    {
        Hints << text;
        HintControls << nullptr;
        HintSizes << QSize();
        Shown(text);
    }
    void ShowHintOver(QWidget* control, const QString& text, int, int, int width, int height) override
    {
        Hints << text;
        HintControls << control;
        HintSizes << QSize(width, height);
        Shown(text);
    }
    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& fileName = QString()) override
    {
        Dialogs.append({QStringLiteral("open"), title, filter, initialDir, fileName, QString()});
        return Dialogs.last().Answer = NextPath(Dialogs.last());
    }
    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& defaultName) override
    {
        Dialogs.append({QStringLiteral("save"), title, filter, initialDir, defaultName, QString()});
        return Dialogs.last().Answer = NextPath(Dialogs.last());
    }
    QString SaveFileDialogWithFilter(const QString& title, const QString& filter, const QString& initialDir,
        const QString& defaultName, int& chosenFilter) override
    {
        chosenFilter = FilterAnswers.isEmpty() ? -1 : FilterAnswers.dequeue();
        return SaveFileDialog(title, filter, initialDir, defaultName);
    }
    QString SelectFolderDialog(const QString& title, const QString& initialDir) override
    {
        Dialogs.append({QStringLiteral("folder"), title, QString(), initialDir, QString(), QString()});
        return Dialogs.last().Answer = NextPath(Dialogs.last());
    }
    bool InputBox(const QString&, const QString&, QString& value) override
    {
        InputOffered << value;
        if (InputAnswers.isEmpty())
            return false;
        value = InputAnswers.dequeue();
        return true;
    }
    bool OpenWithShell(const QString& pathOrUrl) override
    {
        ShellOpened << pathOrUrl;
        return ShellAnswer;
    }
    bool ShowInFileManager(const QString& path) override
    {
        ShellSelected << path;
        return ShellAnswer;
    }
    bool PrintWithShell(const QString& path) override
    {
        ShellPrinted << path;
        return ShellAnswer;
    }
    bool OpenSystemSettings(const QString& page) override
    {
        SettingsOpened << page;
        return ShellAnswer;
    }
    QString SpecialFolderPath(int folderId) override { return SpecialFolders.value(folderId); }

    QString LastMessage() const { return Messages.isEmpty() ? QString() : Messages.last().Text; }

private:
    int NextAnswer(int flags)
    {
        if (!MessageAnswers.isEmpty())
            return MessageAnswers.dequeue();
        const int buttons = flags & 0x0F;
        if (Decline && buttons != MsgFlags::OK)
            return buttons == MsgFlags::YesNo ? MsgFlags::ResultNo : MsgFlags::ResultCancel;
        return buttons == MsgFlags::YesNo || buttons == MsgFlags::YesNoCancel ? MsgFlags::ResultYes
                                                                              : MsgFlags::ResultOK;
    }
    void Shown(const QString& AText)
    {
        if (OnShown)
            OnShown(AText);
    }
    QString NextPath(const DialogRequest& ARequest)
    {
        if (!PathAnswers.isEmpty())
            return PathAnswers.dequeue();
        return PathFor ? PathFor(ARequest) : QString();
    }
    IUiServices* m_previous;
};

#pragma once
// A UiServices fake: records every message, hint and dialog request, and
// answers from queues the test fills (default: OK / Yes, cancelled dialogs).
// Installs itself for its lifetime.

#include "utils/system/UiServices.h"

#include <QQueue>
#include <QString>
#include <QStringList>

struct ShownMessage {
    QString Text;
    QString Caption;
    int Flags = 0;
};

class ScriptedUi final : public IUiServices {
public:
    ScriptedUi() : m_previous(SetUiServices(this)) {}
    ~ScriptedUi() override { SetUiServices(m_previous); }
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    QList<ShownMessage> Messages;
    QStringList Hints;
    QStringList ShellOpened;
    QQueue<int> MessageAnswers;   // next results of MessageBox
    QQueue<QString> PathAnswers;  // next results of file/folder dialogs ("" = cancel)
    QQueue<QString> InputAnswers; // next InputBox values (none queued = cancel)

    int MessageBox(const QString& text, const QString& caption, int flags) override
    {
        Messages.append({text, caption, flags});
        if (!MessageAnswers.isEmpty())
            return MessageAnswers.dequeue();
        const int buttons = flags & 0x0F;
        return buttons == MsgFlags::YesNo || buttons == MsgFlags::YesNoCancel ? MsgFlags::ResultYes
                                                                               : MsgFlags::ResultOK;
    }
    void ShowHint(const QString& text, int, int) override { Hints << text; }
    QString OpenFileDialog(const QString&, const QString&, const QString&) override { return NextPath(); }
    QString SaveFileDialog(const QString&, const QString&, const QString&, const QString&) override
    {
        return NextPath();
    }
    QString SelectFolderDialog(const QString&, const QString&) override { return NextPath(); }
    bool InputBox(const QString&, const QString&, QString& value) override
    {
        if (InputAnswers.isEmpty())
            return false;
        value = InputAnswers.dequeue();
        return true;
    }
    bool OpenWithShell(const QString& pathOrUrl) override
    {
        ShellOpened << pathOrUrl;
        return true;
    }

    QString LastMessage() const { return Messages.isEmpty() ? QString() : Messages.last().Text; }

private:
    QString NextPath() { return PathAnswers.isEmpty() ? QString() : PathAnswers.dequeue(); }
    IUiServices* m_previous;
};

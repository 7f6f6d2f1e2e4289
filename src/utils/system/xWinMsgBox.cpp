// TxWin: the message boxes every part of the program shows, through Ui().

#include "utils/system/xWin.h"

#include "utils/system/UiServices.h"
#include "utils/text/xString.h"

namespace xwinmsgbox_detail {

// Texts kept in settings and resources write line breaks as "#13#10".
QString WithLineBreaks(const QString& AText)
{
    return TxString::ReplaceString_Repeat(AText, QStringLiteral("#13#10"), QStringLiteral("\r\n"), false);
}

QString Lines(const QStringList& lines)
{
    QString text;
    // The last line gets a line break too, and an empty string yields a blank line, which is how
    // the callers below set gaps.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace xwinmsgbox_detail

int TxWin::MsgBox(const QString& AText, const QString& ACaption, int Flags)
{
    // Only this overload replaces an empty caption with the application title. It also leaves
    // "#13#10" in the text as it stands.
    const QString caption = ACaption.isEmpty() ? UiApplicationTitle() : ACaption;
    return Ui().MessageBoxFor(UiFocusedWindow(), AText, caption, Flags);
}

int TxWin::MsgBox(HWND H, const QString& AText, const QString& ACaption, int Flags)
{
    // The handle picks the parent window here, not the keyboard focus, and the caption goes on
    // unchanged even when empty.
    return Ui().MessageBoxFor(UiWindowOfHandle(H), xwinmsgbox_detail::WithLineBreaks(AText), ACaption, Flags);
}

int TxWin::MsgBox2(HWND AHandle, const QString& AText, const QString& ACaption, int AIconFlag)
{
    return MsgBox(AHandle, AText, ACaption, AIconFlag);
}

int TxWin::MsgBoxIf2(bool AIsShow, HWND AHandle, const QString& AText, const QString& ACaption, int AIconFlag)
{
    // 0 tells the caller that no box was shown, so it must not be treated as a pressed button.
    return AIsShow ? MsgBox(AHandle, AText, ACaption, AIconFlag) : 0;
}

int TxWin::MsgBoxWarning(const QString& AText, const QString& ACaption)
{
    return MsgBox(AText, ACaption, MsgFlags::IconWarning);
}

int TxWin::MsgBoxStop(const QString& AText, const QString& ACaption)
{
    return MsgBox(AText, ACaption, MsgFlags::IconStop);
}

int TxWin::MsgBoxInt(int AInt, int Flags)
{
    return MsgBox(QString::number(AInt), QString(), Flags);
}

int TxWin::MsgBox_IsRunning(HWND AHandle)
{
    const QString text = xwinmsgbox_detail::Lines({
        QStringLiteral("只能打开一个软件，之前打开的软件正在运行，请先关闭之前打开的软件！！"),
        QString(),
        QStringLiteral("您可以如下尝试："),
        QStringLiteral("1、正常关闭软件"),
        QStringLiteral("2、用任务管理器强行结束进程"),
        QStringLiteral("3、直接重新启动计算机"),
    });
    return MsgBox(AHandle, text, QString(), MsgFlags::IconWarning);
}

int TxWin::MsgExceptBox(const QString& AText, const QString& ACaption, const QString& AExceptString,
    const QString& AAdviceString, int Flags)
{
    // Each optional part brings two blank lines and its heading. Text "a" with exception "b" and
    // no advice gives five lines: "a", two blank ones, the heading and "b".
    QStringList lines {AText};
    if (!AExceptString.isEmpty())
        lines << QString() << QString() << QStringLiteral("异常内容如下：") << AExceptString;
    if (!AAdviceString.isEmpty())
        lines << QString() << QString() << QStringLiteral("建议处理方法：") << AAdviceString;
    // Goes straight to Ui(), so an exception text containing "#13#10" is shown literally and an
    // empty caption is not filled in.
    return Ui().MessageBoxFor(UiFocusedWindow(), xwinmsgbox_detail::Lines(lines), ACaption, Flags);
}

int TxWin::MsgExceptBox(
    const QString& AText, const QString& ACaption, const QString& AExceptString, int Flags)
{
    // The empty advice makes the longer overload leave that section out.
    return MsgExceptBox(AText, ACaption, AExceptString, QString(), Flags);
}

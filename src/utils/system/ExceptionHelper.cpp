/*
 * Builds a message from an optional lead text and the exception's text, and shows it as an error
 * box through the Ui() service.
 */
#include "utils/system/ExceptionHelper.h"

#include "utils/system/UiServices.h"

#include <QStringList>

namespace TExceptionHelper {

bool ShowErrorBox(const std::exception& E, HWND AOwner, const QString& ALeadText)
{
    QStringList lines;
    if (ALeadText.isEmpty())
        lines << QStringLiteral("出现错误提示，内容如下：");
    else
        lines << ALeadText << QString();
    // The exception text is decoded as UTF-8, so what() must supply that encoding.
    lines << QString::fromUtf8(E.what());
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    Ui().MessageBoxFor(
        UiWindowOfHandle(AOwner), text, QStringLiteral("错误提示"), MsgFlags::IconStop | MsgFlags::OK);
    return true;
}

} // namespace TExceptionHelper

/*
 * Puts the end message of a batch together line by line from the struct's fields. Success opens
 * with Headline; failure opens with a fixed failure line, a blank line and what the run kept.
 * Skipped orders follow in both cases, and the unprocessed orders and the error close a failed
 * run.
 */
#include "inventory/documents/model/JxcBatchMessage.h"

#include <QStringList>

QString TJxcBatchMessage::Text(const std::function<QString(int)>& AOrderText) const
{
    const auto orders = [&AOrderText](const QList<int>& AIDs) {
        QStringList texts;
        for (int id : AIDs)
            texts << AOrderText(id);
        return texts.join(QStringLiteral("，"));
    };
    QStringList lines;
    if (Ok) {
        lines << Headline;
    } else {
        lines << QStringLiteral("批处理失败！") << QString();
        // AllUndone wins over Done, so a run that kept nothing does not list orders as finished.
        if (!AllUndone.isEmpty())
            lines << AllUndone;
        else if (!Done.isEmpty())
            lines << QStringLiteral("已完成：%1").arg(orders(Done));
        if (Failed > 0)
            lines << QStringLiteral("失败：%1").arg(AOrderText(Failed));
    }
    for (const auto& s : Skipped)
        if (!s.second.isEmpty())
            lines << QStringLiteral("%1：%2").arg(s.first, orders(s.second));
    if (!Ok) {
        if (!NotRun.isEmpty())
            lines << QStringLiteral("未处理：%1").arg(orders(NotRun));
        if (!Error.isEmpty())
            lines << QString() << Error;
    }
    return lines.join(QLatin1Char('\n'));
}

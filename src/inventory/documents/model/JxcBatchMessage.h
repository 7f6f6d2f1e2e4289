#pragma once
// The end message of an order batch, sales or purchase: what the run
// stored, or that it failed with what it kept, which order failed, which
// were skipped and which were not processed, and last the reason.

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

struct TJxcBatchMessage {
    bool Ok = false;
    QString Headline; // "批处理结束，一共付款3.00元！" (when Ok)
    QString AllUndone; // an all-or-nothing run that failed: nothing was kept
    QList<int> Done; // named on failure, unless AllUndone
    int Failed = 0;
    // Labels and orders left out ("已跳过（其它电脑已经处理完毕）"), shown when not empty.
    QList<QPair<QString, QList<int>>> Skipped;
    QList<int> NotRun;
    QString Error;

    // The orders' display numbers joined by "，".
    QString Text(const std::function<QString(int)>& AOrderText) const;
};

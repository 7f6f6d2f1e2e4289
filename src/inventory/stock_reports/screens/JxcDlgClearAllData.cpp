/*
 * Empties the stock books behind three hurdles: a question before the dialog exists, a countdown
 * that opens OK only near its end, and a second question before the clearing starts. The menu
 * entry runs the static opener, which shows the dialog modally; the timer then counts down and, at
 * zero, closes the dialog as cancelled. CheckAndSave stops that timer first, swaps the warning
 * page for a read-only memo and runs the clearing, whose callback reports the start and the end of
 * each table's deletion there.
 */
#include "inventory/stock_reports/screens/JxcDlgClearAllData.h"

#include "app/Procedure.h"
#include "inventory/stock_reports/model/JxcClearData.h"
#include "ui/ShellRegistry.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

TJxcDlgClearAllData::TJxcDlgClearAllData(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgClearAllData"));
    setWindowTitle(QStringLiteral("清空进销存数据"));
    resize(520, 280);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 16, 24, 8);
    auto* lblWarning = new QLabel(QStringLiteral("数据清空之后，将无法恢复！"), body);
    lblWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    layout->addWidget(lblWarning);
    layout->addWidget(new QLabel(QStringLiteral("为避免误操作，请在倒计时小于10秒时点击确定。"), body));
    layout->addSpacing(8);
    layout->addWidget(new QLabel(
        QStringLiteral("清空的数据：销售记录、采购记录、出库记录、入库记录、收支记录、生产记录"), body));
    layout->addWidget(new QLabel(QStringLiteral("保留的数据：客户资料、供应商资料、商品资料"), body));
    layout->addSpacing(8);
    lblCounter = new QLabel(body);
    lblCounter->setObjectName(QStringLiteral("lblCounter"));
    lblCounter->setStyleSheet(QStringLiteral("color: blue;"));
    lblCounter->hide();
    layout->addWidget(lblCounter);
    layout->addStretch(1);
    TControlHelper::SetAlign(body, alClient);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Fixed pitch, so the padded results stand in one column.
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->hide();

    // OK stays disabled until the countdown allows it. The counter label is hidden as well until
    // the first tick, one second from now, has a number for it.
    btnOK->setEnabled(false);
    TimerCount = new QTimer(this);
    TimerCount->setObjectName(QStringLiteral("TimerCount"));
    TimerCount->setInterval(1000);
    connect(TimerCount, &QTimer::timeout, this, &TJxcDlgClearAllData::TimerCountTimer);
    TimerCount->start();
}

void TJxcDlgClearAllData::TimerCountTimer()
{
    // FCount starts at 30: the 20th tick leaves 10 and OK still disabled, the 21st leaves 9 and
    // enables it, the 30th reaches 0 and cancels the dialog.
    --FCount;
    lblCounter->setText(QStringLiteral("正在倒计时，剩余%1秒").arg(FCount));
    lblCounter->show();
    btnOK->setEnabled(FCount < 10);
    if (FCount <= 0) {
        TimerCount->stop();
        TFormHelper::CloseAsCancel(this);
    }
}

// Counts UTF-16 units, those below 0x80 as one column and the rest as two: four Chinese characters
// and three dots make 11, so a width of 30 adds 19 spaces. A longer text comes back whole, never
// cut.
QString TJxcDlgClearAllData::PadAnsi(const QString& AText, int AWidth)
{
    int width = 0;
    for (const QChar c : AText)
        width += c.unicode() < 0x80 ? 1 : 2;
    return width >= AWidth ? AText : AText + QString(AWidth - width, QLatin1Char(' '));
}

bool TJxcDlgClearAllData::CheckAndSave()
{
    // The message box and the progress display both process events, so a running timer would go on
    // counting and could cancel the dialog in the middle of the clearing.
    TimerCount->stop();
    if (TProcedure::MsgBox(this,
            QStringLiteral("真的要清空进销存数据吗？#13#10#13#10点击<是>之后，立即清空进销存数据！！"),
            QString(), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return false;

    if (auto* body = findChild<QWidget*>(QStringLiteral("pnlBody"), Qt::FindDirectChildrenOnly))
        body->hide();
    TControlHelper::SetAlign(Memo1, alClient);
    Memo1->show();
    Memo1->raise();
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    const QList<TJxcClearTable>& tables = TJxcClearAllData::Tables();
    QStringList lines;
    auto show = [this, &lines] {
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
        Memo1->moveCursor(QTextCursor::End);
        // Repaints the memo while the clearing holds the main thread. User input is left out, so
        // no click or key is handled between two tables.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString error;
    const bool ok = TJxcClearAllData::Run(
        [&](int AIndex, bool ADone) {
            if (AIndex == 0 && !ADone)
                lines.clear(); // a repeated run starts the list again
            const QString line = QStringLiteral("正在删除%1...").arg(tables[AIndex].DisplayName);
            // The finished line replaces the one its start added, so each end must follow its own
            // start; without one, last() would have no line to change.
            if (ADone)
                lines.last() = PadAnsi(line, 30) + QStringLiteral("[删除成功]");
            else
                lines << line;
            show();
        },
        &error);
    btnCancel->setEnabled(true);
    // After a failure the memo stays with the reason above it and OK is enabled again, so the user
    // can retry without a countdown.
    if (!ok) {
        lines << QString() << QStringLiteral("清空失败，已全部恢复，数据没有变化。");
        show();
        TProcedure::MsgBox(
            this, QStringLiteral("清空进销存数据失败，数据没有变化。#13#10#13#10") + error, QString(), 16);
        btnOK->setEnabled(true);
        return false;
    }
    TProcedure::MsgBox(this, QStringLiteral("恭喜，数据清空完毕！按确定之后软件将重新启动！"), QString(), 64);
    return true;
}

bool TJxcDlgClearAllData_UI::Show(QWidget* AOwner)
{
    if (TProcedure::MsgBox(AOwner, QStringLiteral("真的要清空进销存数据吗，清空之后将无法恢复！"), QString(),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return false;
    TJxcDlgClearAllData dlg(AOwner);
    return dlg.exec() == TFormHelper::mrOk;
}

void TJxcClearDataSetup::Register()
{
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuClearJxcData"), &TJxcDlgClearAllData_UI::Show);
}

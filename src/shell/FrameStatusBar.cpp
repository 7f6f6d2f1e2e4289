/*
 * Shows a row of fixed-width labels as the main window's status bar and fills them from the
 * application object, the clock and the template download. A file-level pointer names the current
 * bar: the main window sets it through the slot, other code reads it and must allow for null. The
 * clock panel refreshes itself by timer, while the role and user panels change only when their
 * Display method is called.
 */
#include "shell/FrameStatusBar.h"

#include "app/App.h"
#include "bill/model/TemplateDownload.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/xDateTime.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>

namespace framestatusbar_detail {

// Does not own the bar, which belongs to its Qt parent.
TFrameStatusBar* g_frameStatusBar = nullptr;

// In panel order. Panels 1 to 4 take 730 px together; the 200 of panel 0 is only a start, as each
// resize refits it.
constexpr int kPanelWidths[TFrameStatusBar::PanelCount] = {200, 280, 200, 230, 20};

} // namespace framestatusbar_detail

TFrameStatusBar* FrameStatusBar()
{
    return framestatusbar_detail::g_frameStatusBar;
}

TFrameStatusBar*& FrameStatusBarSlot()
{
    return framestatusbar_detail::g_frameStatusBar;
}

TFrameStatusBar::TFrameStatusBar(QWidget* AParent)
    : TFrame(AParent)
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(DesignHeight);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The panels are the bar's only children, so the fit below sees just them.
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(22);
    TControlHelper::SetAlign(StatusBar1, alBottom);
    for (int i = 0; i < PanelCount; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFixedWidth(framestatusbar_detail::kPanelWidths[i]);
        StatusBar1->addWidget(panel);
        FPanels << panel;
    }

    // The first tick comes after one interval, so the clock panel is empty until then.
    FTimerClock = new QTimer(this);
    FTimerClock->setObjectName(QStringLiteral("FTimerClock"));
    FTimerClock->setInterval(ClockIntervalMs);
    connect(FTimerClock, &QTimer::timeout, this, &TFrameStatusBar::Display_CurrentDateTime);
    FTimerClock->start();
}

TFrameStatusBar::~TFrameStatusBar()
{
    // Clears the pointer only if it still names this bar, so another bar put in the slot stays
    // registered.
    if (framestatusbar_detail::g_frameStatusBar == this)
        framestatusbar_detail::g_frameStatusBar = nullptr;
}

QLabel* TFrameStatusBar::Panel(int AIndex) const
{
    return AIndex >= 0 && AIndex < FPanels.size() ? FPanels.at(AIndex) : nullptr;
}

QString TFrameStatusBar::PanelText(int AIndex) const
{
    const QLabel* panel = Panel(AIndex);
    return panel ? panel->text() : QString();
}

void TFrameStatusBar::Display_AppDeployment()
{
    QString text;
    if (const TApp* app = App()) {
        switch (app->FAppDeployment) {
        case TAppDeployment::adSingle:
            text = QStringLiteral("单机版");
            break;
        case TAppDeployment::adLanMaster:
            text = QStringLiteral("主机版，主机IP：%1")
                       .arg(app->LanMaster ? app->LanMaster->MasterIpAddress : QString());
            break;
        case TAppDeployment::adLanClient:
            text = QStringLiteral("分机版，主机IP：%1")
                       .arg(app->LanClient ? app->LanClient->LanMaster_IpAddress : QString());
            break;
        // Leaves the text empty, which also wipes a role shown earlier.
        case TAppDeployment::adMaker:
            break;
        }
    }
    FPanels.at(1)->setText(text);
}

void TFrameStatusBar::Display_CurrentUser()
{
    const TApp* app = App();
    FPanels.at(2)->setText(QStringLiteral("当前用户：%1").arg(app ? app->CurrentEmployeeName : QString()));
}

void TFrameStatusBar::Display_CurrentDateTime()
{
    // Read once, so the date and the weekday cannot disagree around midnight.
    const TDateTime now = dtv::Now();
    const QString text = QStringLiteral("%1 %2").arg(
        dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), now), TxDateTime::ToChineseWeek(now));
    // Unchanged most ticks: spare the repaint.
    if (FPanels.at(3)->text() != text)
        FPanels.at(3)->setText(text);
}

void TFrameStatusBar::Display_Main(const QString& AText)
{
    FPanels.at(0)->setText(AText);
}

void TFrameStatusBar::resizeEvent(QResizeEvent* AEvent)
{
    TFrame::resizeEvent(AEvent);
    // The bar takes the new width first, because the fit shares out that width among the panels.
    StatusBar1->resize(width(), StatusBar1->height());
    TStatusBarHelper::FitPanelWidth(StatusBar1, 0);
}

void TFrameStatusBar::Install()
{
    // Captures no bar but looks it up at each call, so the hook may outlive the bar.
    TBillTemplateDownload::SetStatusHook([](const QString& AText) {
        TFrameStatusBar* bar = FrameStatusBar();
        if (!bar)
            return;
        // An empty text withdraws only the "unreachable" notice; any other message in panel 0,
        // such as a backup result, stays.
        if (!AText.isEmpty())
            bar->Display_Main(AText);
        else if (bar->PanelText(0) == TBillTemplateDownload::UnreachableText())
            bar->Display_Main(QString());
    });
}

// The main window's status bar: role, user, clock and the free-text panel.

#include "app/App.h"
#include "shell/FrameStatusBar.h"
#include "utils/text/DateTimeValue.h"

#include "support/ScopedSlot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace statusbartest_detail {

class StatusBarFixture : public ::testing::Test {
protected:
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }

    TApp app;
    ScopedSlot<TApp> appSlot {AppSlot(), &app};
    TFrameStatusBar bar;
};

} // namespace statusbartest_detail

using statusbartest_detail::StatusBarFixture;

TEST_F(StatusBarFixture, RoleAndUserPanels)
{
    app.LanMaster->MasterIpAddress = QStringLiteral("192.168.1.5");
    app.LanClient->LanMaster_IpAddress = QStringLiteral("192.168.1.9");
    struct Case {
        TAppDeployment Role;
        const char* Text;
    };
    const Case cases[] = {
        {TAppDeployment::adSingle, "单机版"},
        {TAppDeployment::adLanMaster, "主机版，主机IP：192.168.1.5"},
        {TAppDeployment::adLanClient, "分机版，主机IP：192.168.1.9"},
        {TAppDeployment::adMaker, ""},
    };
    for (const Case& c : cases) {
        bar.Display_Main(QStringLiteral("x"));
        app.FAppDeployment = c.Role;
        bar.Display_AppDeployment();
        EXPECT_EQ(bar.PanelText(1).toStdString(), c.Text);
    }

    app.CurrentEmployeeName = QStringLiteral("操作员001");
    bar.Display_CurrentUser();
    EXPECT_EQ(bar.PanelText(2).toStdString(), "当前用户：操作员001");

    bar.Display_Main(QStringLiteral("正在打印"));
    EXPECT_EQ(bar.PanelText(0).toStdString(), "正在打印");
    EXPECT_EQ(bar.PanelText(5), QString());
}

TEST_F(StatusBarFixture, WithoutTheApplicationObjectTheRoleIsEmpty)
{
    AppSlot() = nullptr;
    bar.Display_AppDeployment();
    bar.Display_CurrentUser();
    EXPECT_EQ(bar.PanelText(1), QString());
    EXPECT_EQ(bar.PanelText(2).toStdString(), "当前用户：");
}

TEST_F(StatusBarFixture, ClockShowsMinuteAndChineseWeekday)
{
    // 2024-03-15 is a Friday.
    dtv::SetNowOverride(dtv::EncodeDate(2024, 3, 15) + dtv::EncodeTime(9, 5, 59, 900));
    bar.Display_CurrentDateTime();
    EXPECT_EQ(bar.PanelText(3).toStdString(), "2024-03-15 09:05 星期五");

    EXPECT_EQ(bar.FTimerClock->interval(), 300);
    EXPECT_TRUE(bar.FTimerClock->isActive());
    // The next minute reaches the panel through the timer alone.
    dtv::SetNowOverride(dtv::EncodeDate(2024, 3, 16) + dtv::EncodeTime(0, 0, 0, 100));
    QDeadlineTimer deadline(5000);
    while (bar.PanelText(3).startsWith(QStringLiteral("2024-03-15")) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(bar.PanelText(3).toStdString(), "2024-03-16 00:00 星期六");
}

TEST_F(StatusBarFixture, FirstPanelTakesTheWidthLeftOver)
{
    const int widths[] = {200, 280, 200, 230, 20};
    for (int i = 1; i < TFrameStatusBar::PanelCount; ++i)
        EXPECT_EQ(bar.Panel(i)->width(), widths[i]) << i;
    bar.resize(1200, TFrameStatusBar::DesignHeight);
    bar.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.Panel(0)->width(), bar.StatusBar1->width() - (280 + 200 + 230 + 20));
    EXPECT_EQ(bar.StatusBar1->width(), 1200);

    // Narrower than the fixed panels: nothing left, never negative.
    bar.resize(500, TFrameStatusBar::DesignHeight);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.Panel(0)->width(), 0);
}

TEST(StatusBarGlobal, SlotForgetsADestroyedBar)
{
    TFrameStatusBar* previous = FrameStatusBarSlot();
    {
        TFrameStatusBar bar;
        FrameStatusBarSlot() = &bar;
        EXPECT_EQ(FrameStatusBar(), &bar);
    }
    EXPECT_EQ(FrameStatusBar(), nullptr);
    FrameStatusBarSlot() = previous;
}

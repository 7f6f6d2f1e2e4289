/*
 * Checks the small panels that show a message over a control: their size and place, icon, text
 * alignment, reuse and removal. A panel becomes a child of the form, not of the control it belongs
 * to, and a later call for the same control reuses the panel that is up. Hint panels disappear
 * after a time-out, while waiting panels have an interval of 0 and stay until closed or turned
 * into a hint. Removal goes through deferred deletion, so tests either skip closing panels or run
 * the event loop until the object is gone.
 */
#include "support/ScriptedUi.h"
#include "utils/system/zVclHelper.h"
#include "utils/widgets/xHintPanel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace hintpaneltest_detail {

// A form 600 x 400 with one control at 100, 50 of the given size.
struct FormWithControl {
    // The form owns the control, and it is shown here because the tests check the visibility of
    // panels placed on it.
    explicit FormWithControl(int width, int height)
        : form(std::make_unique<QWidget>())
    {
        form->resize(600, 400);
        control = new QWidget(form.get());
        control->setGeometry(100, 50, width, height);
        form->show();
    }
    std::unique_ptr<QWidget> form;
    QWidget* control;
};

// A closed panel can remain a child until its deferred deletion runs, so panels that are closing
// are left out of the count.
int PanelCount(QWidget* owner)
{
    int count = 0;
    for (THintPanel* panel : owner->findChildren<THintPanel*>(Qt::FindDirectChildrenOnly))
        count += panel->IsClosing() ? 0 : 1;
    return count;
}

// Runs the event loop (deferred deletions included) until the panel is gone.
bool WaitUntilDestroyed(const QPointer<THintPanel>& panel)
{
    // The deadline keeps a panel that never goes away from hanging the test run.
    const QDeadlineTimer deadline(5000);
    while (panel && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() does not handle deferred deletions, so they are sent explicitly; without
        // this the pointer might never become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return panel.isNull();
}

} // namespace hintpaneltest_detail

using hintpaneltest_detail::FormWithControl;

TEST(HintPanel, CentredOverAControlWithinItsCaps)
{
    // The caps are the control's width less 40 and its height less 20, so 250 x 60 allows 210 x
    // 40. The panel is centred and then moved 5 to the left: 100 + (250 - 210) / 2 - 5 = 115, and
    // 50 + (60 - 40) / 2 = 60.
    const struct {
        int controlWidth, controlHeight, ww, hh;
        QRect expected;
    } cases[] = {
        {250, 60, 300, 70, QRect(115, 60, 210, 40)}, // both capped
        {250, 60, 210, 40, QRect(115, 60, 210, 40)}, // exactly at the caps
        {250, 60, 100, 30, QRect(170, 65, 100, 30)},
        {400, 200, 300, 70, QRect(145, 115, 300, 70)},
    };
    for (const auto& c : cases) {
        // Each case gets its own form, because a reused panel would keep the size of the case
        // before.
        FormWithControl f(c.controlWidth, c.controlHeight);
        THintPanel* panel = TxHintPanel::ShowHintPanel_Center(f.control, c.ww, c.hh, u"已保存"_qs, 64, 1500);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), f.form.get());
        EXPECT_EQ(panel->geometry(), c.expected)
            << c.controlWidth << "x" << c.controlHeight << " " << c.ww << "x" << c.hh;
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->Text(), u"已保存"_qs);
        EXPECT_EQ(panel->Color(), TxHintPanel::SkyBlue());
        EXPECT_EQ(panel->TimerInterval(), 1500u);
        EXPECT_TRUE(panel->Font().bold());
    }
}

TEST(HintPanel, CentredOnAFormAboveItsVisibleButtonPanel)
{
    // The button panel takes its 50 pixels from the area only while it is visible: (250 - 70) / 2
    // - 10 = 80, otherwise (300 - 70) / 2 - 10 = 105.
    for (const bool buttonsVisible : {true, false}) {
        QWidget form;
        form.resize(400, 300);
        auto* buttons = new QWidget(&form);
        buttons->setObjectName(u"pnlOKCancel"_qs);
        buttons->setGeometry(0, 250, 400, 50);
        buttons->setVisible(buttonsVisible);
        form.show();
        THintPanel* panel = TxHintPanel::ShowHintPanel_Center(&form, 300, 70, u"t"_qs, 48, 1500);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), &form);
        // left (400 - 300) / 2 - 5; top (area - 70) / 2 - 10
        EXPECT_EQ(panel->geometry(), QRect(45, buttonsVisible ? 80 : 105, 300, 70)) << buttonsVisible;
    }
}

TEST(HintPanel, AReportListCentresOverItsColumns)
{
    QWidget form;
    form.resize(600, 400);
    auto* list = new QTreeWidget(&form);
    list->setColumnCount(2);
    // A stretched last section would fill the list, and the columns would no longer add up to 150.
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, 100);
    list->setColumnWidth(1, 50);
    list->setGeometry(20, 10, 400, 200);
    form.show();
    THintPanel* panel = TxHintPanel::ShowHintPanel_Center(list, 300, 70, u"t"_qs, 64, 1500);
    ASSERT_NE(panel, nullptr);
    // reference width 150: the panel is 110 wide at (150 - 110) / 2 + 20 - 5
    EXPECT_EQ(panel->geometry(), QRect(35, 75, 110, 70));
}

TEST(HintPanel, IconsAndTextAlignment)
{
    // A flag with no special meaning, such as 900 here, still brings an icon; an icon also
    // switches the text from centred to left-aligned.
    for (const int flag : {16, 48, 64, 900}) {
        FormWithControl f(400, 200);
        THintPanel* panel = TxHintPanel::ShowHintPanel_Center(f.control, 300, 70, u"t"_qs, flag, 1500);
        EXPECT_TRUE(panel->HasIcon()) << flag;
        EXPECT_EQ(panel->IconWidth(), 32) << flag;
        EXPECT_EQ(panel->TextAlignment(), Qt::AlignLeft | Qt::AlignVCenter) << flag;
    }

    FormWithControl f(400, 200);
    THintPanel* panel = TxHintPanel::ShowHintPanel_Center(f.control, 300, 70, u"t"_qs, 32, 1500);
    EXPECT_FALSE(panel->HasIcon()) << "32 has no picture";
    EXPECT_EQ(panel->TextAlignment(), Qt::AlignCenter);

    // The panel made with flag 32 is reused, so the pointer from the first call shows the new
    // icon. Reuse with flag 0 takes the icon away again but does not bring back the centred text.
    TxHintPanel::ShowHintPanel_Center(f.control, 300, 70, u"t"_qs, 64, 1500);
    EXPECT_TRUE(panel->HasIcon());
    EXPECT_EQ(TxHintPanel::ShowHintPanel_Center(f.control, 300, 70, u"u"_qs, 0, 1500), panel);
    EXPECT_FALSE(panel->HasIcon());
    EXPECT_EQ(panel->TextAlignment(), Qt::AlignLeft | Qt::AlignVCenter) << "stays left-justified";
    EXPECT_EQ(panel->Text(), u"u"_qs);
}

// A panel lower than its picture (over a low control, or at a place with its
// first size) still shows the whole icon: shrunk, never cut off.
TEST(HintPanel, TheIconIsWholeOnALowPanel)
{
    // A panel can hold more than one label, so the picture is found by its non-null pixmap.
    auto shownPicture = [](THintPanel* APanel) -> QLabel* {
        for (QLabel* label : APanel->findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                return label;
        return nullptr;
    };
    FormWithControl f(250, 60);
    // The first panel is capped to a height of 40 by the low control, and the second has the
    // created height of 41.
    for (THintPanel* panel : {TxHintPanel::ShowHintPanel_Center(f.control, 300, 70, u"已保存"_qs, 48, 1500),
             TxHintPanel::ShowHintPanel_At(f.form.get(), 7, 9, u"已保存"_qs, 16)}) {
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE(panel->height());
        QLabel* picture = shownPicture(panel);
        ASSERT_NE(picture, nullptr);
        EXPECT_LE(picture->pixmap().height(), picture->contentsRect().height());
        EXPECT_LE(picture->pixmap().width(), picture->contentsRect().width());
        EXPECT_TRUE(panel->rect().contains(picture->geometry()));
        // The lower bound keeps the icon from being shrunk needlessly: on a panel 40 high it must
        // still be at least 20 high.
        EXPECT_GE(picture->pixmap().height(), panel->height() - 20) << "only as small as it must be";
    }
}

TEST(HintPanel, WaitingPanelsOfOneControlAreOneAndCloseOnce)
{
    FormWithControl f(400, 200);
    THintPanel* first = TxHintPanel::ShowWaitingPanel_Center(f.control, 400, 70, u"正在查询…"_qs);
    // The second call asks for 100 x 30, but the width stays at the 400 - 40 = 360 of the first;
    // only the text changes.
    THintPanel* second = TxHintPanel::ShowWaitingPanel_Center(f.control, 100, 30, u"仍在查询…"_qs);
    EXPECT_EQ(first, second);
    EXPECT_EQ(hintpaneltest_detail::PanelCount(f.form.get()), 1);
    EXPECT_EQ(second->Text(), u"仍在查询…"_qs);
    EXPECT_EQ(second->width(), 360) << "a panel that is up keeps its size";
    EXPECT_EQ(second->TimerInterval(), 0u);
    EXPECT_EQ(TxHintPanel::FindHintPanel(f.control), second);

    EXPECT_TRUE(TxHintPanel::CloseHintPanel(f.control));
    // The first close has already marked the panel as closing, so it is no longer found and the
    // second call reports false.
    EXPECT_FALSE(TxHintPanel::CloseHintPanel(f.control));
    EXPECT_EQ(hintpaneltest_detail::PanelCount(f.form.get()), 0);
    EXPECT_FALSE(TxHintPanel::CloseHintPanel(nullptr));
    EXPECT_EQ(TxHintPanel::ShowWaitingPanel_Center(nullptr, 1, 1, u"t"_qs), nullptr);
}

TEST(HintPanel, TheTimeOutRemovesThePanel)
{
    FormWithControl f(400, 200);
    QPointer<THintPanel> panel = TxHintPanel::ShowHintPanel_Center(f.control, 300, 70, u"t"_qs, 64, 1);
    ASSERT_TRUE(hintpaneltest_detail::WaitUntilDestroyed(panel));
    EXPECT_EQ(TxHintPanel::FindHintPanel(f.control), nullptr);

    // A waiting panel turned into a hint panel goes at the hint's time-out.
    QPointer<THintPanel> waiting = TxHintPanel::ShowWaitingPanel_Center(f.control, 300, 70, u"w"_qs);
    // The call returns the same panel with a new interval of 1 ms, so the waiting panel gains a
    // time-out it did not have.
    EXPECT_EQ(TxHintPanel::ShowHintPanel_Center(f.control, 300, 70, u"h"_qs, 64, 1), waiting.data());
    EXPECT_TRUE(hintpaneltest_detail::WaitUntilDestroyed(waiting));
}

TEST(HintPanel, AtAPlaceKeepsTheCreatedSizeAndMovesAReusedPanel)
{
    FormWithControl f(400, 200);
    // The place is given in the form's coordinates: with a control at 100, 50 the panel still
    // lands at 7, 9. No size is passed, so it keeps 185 x 41.
    THintPanel* panel = TxHintPanel::ShowHintPanel_At(f.control, 7, 9, u"t"_qs, 64);
    EXPECT_EQ(panel->parentWidget(), f.form.get());
    EXPECT_EQ(panel->geometry(), QRect(7, 9, 185, 41));
    EXPECT_EQ(panel->TimerInterval(), TxHintPanel::DefaultMilliseconds);
    EXPECT_EQ(TxHintPanel::ShowWaitingPanel_At(f.control, 20, 30, u"w"_qs), panel);
    EXPECT_EQ(panel->pos(), QPoint(20, 30));
    // Turning the hint into a waiting panel also switches off the time-out that was still running.
    EXPECT_EQ(panel->TimerInterval(), 0u);
}

TEST(HintPanel, FullFormPanelsCoverTheFormAndStack)
{
    QWidget form;
    form.resize(320, 240);
    form.show();
    // Full-form panels are not reused: the second call puts a new one on top, and both cover the
    // whole form.
    THintPanel* a = TxHintPanel::ShowHintPanel_FullForm(&form, u"a"_qs, 64);
    THintPanel* b = TxHintPanel::ShowWaitingPanel_FullForm(&form, u"b"_qs);
    EXPECT_NE(a, b);
    EXPECT_EQ(hintpaneltest_detail::PanelCount(&form), 2);
    EXPECT_EQ(a->geometry(), QRect(0, 0, 320, 240));
    EXPECT_EQ(b->geometry(), QRect(0, 0, 320, 240));
    EXPECT_EQ(b->TimerInterval(), 0u);
}

TEST(HintPanel, HintTextGoesThroughTheUiServices)
{
    {
        // While the ScriptedUi is alive it receives the hint and no panel appears. The inner block
        // ends its life, after which the desktop's services answer again.
        FormWithControl f(250, 60);
        ScriptedUi ui;
        TClassHelperProcedure::ShowHintText(f.control, u"已复制"_qs, 64);
        EXPECT_EQ(ui.Hints, QStringList {u"已复制"_qs});
        EXPECT_EQ(ui.HintControls, QList<QWidget*> {f.control});
        EXPECT_EQ(TxHintPanel::FindHintPanel(f.control), nullptr);
    }
    // The desktop's services show the centred 300 x 70 panel.
    FormWithControl f(250, 60);
    TClassHelperProcedure::ShowHintText(f.control, u"已复制"_qs, 64);
    THintPanel* panel = TxHintPanel::FindHintPanel(f.control);
    ASSERT_NE(panel, nullptr);
    // The requested 300 x 70 is capped by the 250 x 60 control to 210 x 40.
    EXPECT_EQ(panel->size(), QSize(210, 40));
    EXPECT_EQ(panel->TimerInterval(), 1500u);
}

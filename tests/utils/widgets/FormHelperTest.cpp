/*
 * Checks the helpers that scale, place and close forms and that rearrange tab pages, status bar
 * panels and memo limits. Each test builds small widgets, calls one helper and reads the resulting
 * geometry, visibility, parent or modal result. Tests of real modal dialogs queue the closing call
 * before exec(), since exec() blocks until the dialog ends. The form class declared here needs moc
 * output, which is included at the end.
 */
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace formhelpertest {

// A form that scales pixel-based contents of its own and records the calls.
class TScalingForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // ScaleForDpi receives a plain QWidget pointer, and Q_INVOKABLE makes this method reachable by
    // name through the meta-object. A form lacking it must be accepted too, as the last lines of
    // the scaling test check.
    Q_INVOKABLE void ScaleControlsForDpi(int APixelsPerInch) { Calls << APixelsPerInch; }
    QList<int> Calls;
};

TEST(FormHelperTest, ScaleForDpiGrowsAboutTheCentre)
{
    // The size grows by ppi / 96 and half the growth is taken off the position. At 120, 400 x 300
    // becomes 500 x 375, so 300 moves left by 50 to 250 and 200 moves up by 38 to 162. Zero and
    // negative values leave the geometry alone.
    struct Case {
        TWect before;
        int ppi;
        TWect after;
    } cases[] = {
        {{10, 10, 400, 300}, 144, {0, 0, 600, 450}}, // 10 - 100 clipped at the screen edge
        {{10, 10, 400, 300}, 96, {10, 10, 400, 300}},
        {{300, 200, 400, 300}, 120, {250, 162, 500, 375}}, // dy = 37.5 rounds to the even 38
        {{10, 10, 400, 300}, 0, {10, 10, 400, 300}},
        {{10, 10, 400, 300}, -144, {10, 10, 400, 300}},
    };
    for (const Case& c : cases) {
        TScalingForm form;
        TFormHelper::SetWect(&form, c.before);
        TFormHelper::ScaleForDpi(&form, c.ppi);
        EXPECT_EQ(TFormHelper::GetWect(&form), c.after) << c.ppi;
        EXPECT_EQ(form.Calls, QList<int>({c.ppi})); // asked in every case
    }
    QWidget plain; // a form without own scaling is fine too
    TFormHelper::ScaleForDpi(&plain, 144);
}

TEST(FormHelperTest, TopRightOfTheWorkArea)
{
    QWidget form;
    form.resize(300, 200);
    // The first number is the distance from the top and the second the distance from the right
    // edge, so the left side is the work width less 300 and less 20.
    TFormHelper::SetPosition_TopRight(&form, 15, 20);
    const int workWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_EQ(TFormHelper::GetWect(&form), (TWect {workWidth - 300 - 20, 15, 300, 200}));
}

TEST(FormHelperTest, CloseModalDialogs)
{
    QDialog ok;
    // The zero timer fires only once exec() runs its event loop, so the dialog is already modal
    // when CloseAsOK is called.
    QTimer::singleShot(0, &ok, [&ok] { EXPECT_TRUE(TFormHelper::CloseAsOK(&ok)); });
    EXPECT_EQ(ok.exec(), TFormHelper::mrOk);
    EXPECT_FALSE(ok.isVisible());

    QDialog cancel;
    QTimer::singleShot(0, &cancel, [&cancel] { EXPECT_TRUE(TFormHelper::CloseAsCancel(&cancel)); });
    EXPECT_EQ(cancel.exec(), TFormHelper::mrCancel);
    EXPECT_EQ(TFormHelper::GetModalResult(&cancel), TFormHelper::mrCancel);

    // Not running modally: Cancel records the result and leaves the form on screen.
    QDialog modeless;
    modeless.show();
    TFormHelper::CloseAsCancel(&modeless);
    EXPECT_TRUE(modeless.isVisible());
    EXPECT_EQ(TFormHelper::GetModalResult(&modeless), TFormHelper::mrCancel);
    // OK differs from Cancel here: it hides the form even when it is not running modally.
    TFormHelper::CloseAsOK(&modeless);
    EXPECT_FALSE(modeless.isVisible());

    QWidget form; // a form that is no dialog keeps its result in a property
    form.show();
    TFormHelper::CloseAsCancel(&form);
    EXPECT_TRUE(form.isVisible());
    TFormHelper::CloseAsOK(&form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(TFormHelper::GetModalResult(&form), TFormHelper::mrOk);
}

TEST(FormHelperTest, PagesHiddenActivatedAndMoved)
{
    QTabWidget pages;
    for (int i = 0; i < 3; ++i)
        pages.addTab(new QWidget, QStringLiteral("p%1").arg(i));
    TPageControlHelper::HideAllPages(&pages);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(pages.isTabVisible(i));
        // The page widget is checked besides its tab, because hiding a tab alone says nothing
        // about the page's own state.
        EXPECT_TRUE(pages.widget(i)->isHidden());
    }
    TPageControlHelper::ActivateFirstVisiblePage(&pages); // none visible: nothing to do
    pages.setTabVisible(1, true);
    pages.setTabVisible(2, true);
    pages.setCurrentIndex(2);
    // Page 2 is current and visible, yet page 1 wins because it is the first visible one; page 0
    // is still hidden and is skipped.
    TPageControlHelper::ActivateFirstVisiblePage(&pages);
    EXPECT_EQ(pages.currentIndex(), 1);
}

TEST(FormHelperTest, MovePagesToPanel)
{
    QWidget form;
    auto* pages = new QTabWidget(&form);
    auto* panel = new QFrame(&form);
    // The page is created as the parent of its only control and is reached later through
    // parentWidget().
    auto* first = new QLineEdit(new QWidget);
    pages->addTab(first->parentWidget(), QStringLiteral("a"));
    auto* crowded = new QWidget;
    new QLabel(crowded);
    new QLabel(crowded);
    pages->addTab(crowded, QStringLiteral("b"));
    auto* third = new QPushButton(new QWidget);
    pages->addTab(third->parentWidget(), QStringLiteral("c"));
    form.show();

    // Only a page with a single control gives it up to the panel. The page with two labels stays
    // whole, so the result is false and the tab widget remains visible. Moved controls arrive
    // hidden and have to be shown by the caller.
    EXPECT_FALSE(TPageControlHelper::MovePagesToPanel(pages, panel));
    EXPECT_EQ(first->parentWidget(), panel);
    EXPECT_EQ(third->parentWidget(), panel);
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(crowded->findChildren<QLabel*>().size(), 2);
    EXPECT_TRUE(pages->isVisible());

    QTabWidget single;
    auto* only = new QLineEdit(new QWidget);
    single.addTab(only->parentWidget(), QStringLiteral("x"));
    single.show();
    // Every page could be moved this time, so the result is true and the emptied tab widget is
    // hidden.
    EXPECT_TRUE(TPageControlHelper::MovePagesToPanel(&single, panel));
    EXPECT_EQ(only->parentWidget(), panel);
    EXPECT_FALSE(single.isVisible());
}

TEST(FormHelperTest, StatusBarPanelFillsTheRest)
{
    QStatusBar bar;
    bar.resize(500, 20);
    QList<QLabel*> panels;
    for (int i = 0; i < 3; ++i) {
        panels << new QLabel;
        bar.addWidget(panels.last());
    }
    // The other panels get fixed widths so that the rest is exact: 500 - 100 - 150 = 250 for panel
    // 1.
    panels[0]->setFixedWidth(100);
    panels[2]->setFixedWidth(150);
    panels[1]->resize(10, 20);
    TStatusBarHelper::FitPanelWidth(&bar, 1);
    EXPECT_EQ(panels[1]->width(), 250);
    TStatusBarHelper::FitPanelWidth(&bar, 3); // outside: nothing
    TStatusBarHelper::FitPanelWidth(&bar, -1);
    EXPECT_EQ(panels[0]->width(), 100);
}

TEST(FormHelperTest, MemoLengthsFromTheirFields)
{
    QWidget form;
    // This memo sits inside a group box, so the helper has to search below the form's direct
    // children.
    auto* remark = new QPlainTextEdit(new QGroupBox(&form));
    remark->setObjectName(QStringLiteral("memRemark"));
    auto* unbound = new QPlainTextEdit(&form);
    auto* limited = new QPlainTextEdit(&form);
    limited->setObjectName(QStringLiteral("memLimited"));
    TCustomMemoHelper::SetMaxLength(*limited, 10);

    // The callback supplies the length for a memo, and 0 stands for no limit. It would give 200
    // for the limited memo as well, which is how the test shows that an existing limit is not
    // overwritten.
    TFormHelper::SetDBMemoMaxLengths(
        &form, [](const QPlainTextEdit& memo) { return memo.objectName().isEmpty() ? 0 : 200; });
    EXPECT_EQ(TCustomMemoHelper::MaxLength(*remark), 200);
    EXPECT_EQ(remark->toolTip(), QStringLiteral("最多可输入200个字符或汉字"));
    EXPECT_EQ(TCustomMemoHelper::MaxLength(*unbound), 0);
    EXPECT_EQ(TCustomMemoHelper::MaxLength(*limited), 10); // a set limit stays
}

} // namespace formhelpertest

#include "FormHelperTest.moc"

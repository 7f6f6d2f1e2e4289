/*
 * Checks that TApplicationHelper shows one form per class under a main form, closes MDI children,
 * and switches redraw and closes the main form itself. The fixture registers a fresh main form
 * before each test, and forms shown by the helper become its children, so they are destroyed with
 * it. A last test covers TTimerHelper::Restart. The small widget classes differ only in
 * inheritance, registration and their answer to a close request.
 */
#include "utils/system/TimerHelper.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ApplicationFormHelper.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

class TAppFormTestFormA : public QWidget {
    Q_OBJECT
public:
    TAppFormTestFormA() = default;
};

// Derives from form A so that a lookup accepting descendants would wrongly find it for A.
class TAppFormTestFormB : public TAppFormTestFormA {
    Q_OBJECT
public:
    TAppFormTestFormB() = default;
};

class TAppFormTestRegistered : public QWidget {
    Q_OBJECT
public:
    TAppFormTestRegistered() = default;
};
PP_REGISTER_CLASS(TAppFormTestRegistered);

// Differs from TAppFormTestRegistered only in having no registration, so creating it from its meta
// object must give null.
class TAppFormTestUnregistered : public QWidget {
    Q_OBJECT
public:
    TAppFormTestUnregistered() = default;
};

// A child window with unsaved work: it refuses to close.
class TAppFormTestStubborn : public QWidget {
    Q_OBJECT
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The fixture owns the main form. TearDown detaches it from the helper first; the form itself is
// destroyed later, together with the fixture.
class ApplicationFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainForm = std::make_unique<QWidget>();
        TApplicationHelper::SetMainForm(mainForm.get());
    }
    void TearDown() override { TApplicationHelper::SetMainForm(nullptr); }

    std::unique_ptr<QWidget> mainForm;
};

// ShowForm returns the existing instance when the main form already has a child of exactly that
// class, and creates one otherwise. The repeated calls must therefore give the same pointers.
TEST_F(ApplicationFormTest, OneFormPerExactClassOwnedByTheMainForm)
{
    auto* a = TApplicationHelper::ShowForm<TAppFormTestFormA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parentWidget(), mainForm.get());
    EXPECT_TRUE(a->isWindow());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(TApplicationHelper::ShowForm<TAppFormTestFormA>(), a);

    auto* b = TApplicationHelper::ShowForm<TAppFormTestFormB>();
    EXPECT_NE(static_cast<TAppFormTestFormA*>(b), a) << "a descendant class is another form";
    EXPECT_EQ(TApplicationHelper::ShowForm<TAppFormTestFormB>(), b);
    EXPECT_EQ(TApplicationHelper::ShowForm<TAppFormTestFormA>(), a);

    // The last one owned wins, and it loses its stay-on-top style.
    auto* later = new TAppFormTestFormA();
    // Passing Qt::Window keeps the widget a separate window although it has a parent. It joins the
    // main form's children after the first A, which makes it the last candidate.
    later->setParent(mainForm.get(), Qt::Window | Qt::WindowStaysOnTopHint);
    EXPECT_EQ(TApplicationHelper::ShowForm<TAppFormTestFormA>(), later);
    EXPECT_FALSE(later->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(later->isVisible());
}

TEST_F(ApplicationFormTest, FormsCreatedThroughTheClassRegistry)
{
    // With only a meta object there is no type to construct at compile time, so the form has to
    // come from the class registry.
    QWidget* form = TApplicationHelper::ShowForm(TAppFormTestRegistered::staticMetaObject);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->metaObject(), &TAppFormTestRegistered::staticMetaObject);
    EXPECT_EQ(form->parentWidget(), mainForm.get());
    EXPECT_EQ(TApplicationHelper::ShowForm(TAppFormTestUnregistered::staticMetaObject), nullptr);
}

TEST_F(ApplicationFormTest, ClosingTheMultipleDocumentChildren)
{
    auto* area = new QMdiArea(mainForm.get());
    for (int i = 0; i < 3; ++i)
        area->addSubWindow(new QWidget())->show();
    EXPECT_TRUE(TApplicationHelper::CloseAllMDIChildren());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // Updates must be on again after the sweep, whether it closed everything or, as further down,
    // was refused.
    EXPECT_TRUE(mainForm->updatesEnabled());

    area->addSubWindow(new QWidget())->show();
    // The stubborn window stands between two willing ones. Both neighbours must go, which shows
    // that a refusal does not end the sweep, while the result still reports false.
    QMdiSubWindow* stubborn = area->addSubWindow(new TAppFormTestStubborn());
    stubborn->show();
    area->addSubWindow(new QWidget())->show();
    EXPECT_FALSE(TApplicationHelper::CloseAllMDIChildren());
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow*> {stubborn}) << "unsaved work is kept";
    EXPECT_TRUE(mainForm->updatesEnabled());
}

TEST_F(ApplicationFormTest, MainFormRedrawAndClose)
{
    TApplicationHelper::SetMainFormRedraw(false);
    EXPECT_FALSE(mainForm->updatesEnabled());
    TApplicationHelper::SetMainFormRedraw(true);
    EXPECT_TRUE(mainForm->updatesEnabled());

    mainForm->show();
    EXPECT_TRUE(TApplicationHelper::CloseMainForm());
    EXPECT_FALSE(mainForm->isVisible());

    // The form is destroyed without telling the helper. MainForm must then give null rather than a
    // dangling pointer, closing the main form reports false, and closing zero children counts as
    // success.
    mainForm.reset();
    EXPECT_EQ(TApplicationHelper::MainForm(), nullptr) << "a destroyed main form is gone";
    EXPECT_FALSE(TApplicationHelper::CloseMainForm());
    EXPECT_TRUE(TApplicationHelper::CloseAllMDIChildren());
}

TEST(TimerHelper, RestartRunsTheTimerWithItsInterval)
{
    QTimer timer;
    // An interval of a minute keeps the timer from firing during the test; only its active state
    // and interval matter.
    timer.setInterval(60000);
    TTimerHelper::Restart(timer);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 60000);
}

#include "ApplicationFormTest.moc"

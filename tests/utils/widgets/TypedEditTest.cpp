// A number field keeps what was typed and its save says what it could not
// read: the spin box with an up-down control (a plain spin box dropped the
// letters while typing and put its old value back on leaving or when its
// page was hidden), also on a tab page the user is not looking at.

#include "utils/widgets/TypedEdit.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(TypedSpinBox, KeepsWhatWasTypedAndReadsItOnSave)
{
    struct Case {
        const char* Typed;
        const char* Shown; // after the focus left
        bool Read;
        int Value;
        const char* Error;
    };
    const Case cases[] = {
        {"12", "12", true, 12, ""},
        {"12abc", "12abc", false, 0, "打印份数“12abc”不是数字，请重新输入。"},
        {"1,5", "1,5", false, 0, "打印份数“1,5”不是数字，请重新输入。"},
        {"20000", "20000", false, 0, "打印份数“20000”超出范围，只能在1到10000之间，请重新输入。"},
        {"", "", false, 0, "请输入打印份数。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new TTypedSpinBox(QStringLiteral("打印份数"));
        box->setRange(1, 10000);
        box->setValue(3);
        auto* other = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window); // the focus moves as on a desktop
        typedkeys::Retype(box, QString::fromUtf8(c.Typed));
        if (!*c.Typed)
            typedkeys::Key(box, Qt::Key_Backspace);
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.Shown));
        int v = 0;
        QString error;
        EXPECT_EQ(box->Read(v, error), c.Read);
        EXPECT_EQ(v, c.Value);
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
    }
}

// Enter on a text that does not read goes on to the dialog's default
// button, whose save refuses it with the field's name and brings the field
// forward, on its tab page, text selected.
TEST(TypedSpinBox, EnterReachesTheSaveWhichNamesTheFieldOnItsPage)
{
    ScriptedUi ui;
    QDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    auto* tabs = new QTabWidget;
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QStringLiteral("基本"));
    tabs->addTab(second, QStringLiteral("份数"));
    auto* box = new TTypedSpinBox(QStringLiteral("打印份数"), second);
    box->setRange(1, 10000);
    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setDefault(true);
    layout->addWidget(tabs);
    layout->addWidget(ok);
    int saved = 0;
    bool refused = false;
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
        int copies = 0;
        if (box->ReadOrRefuse(copies))
            saved = copies;
        else
            refused = true;
    });
    dlg.show();
    tabs->setCurrentWidget(second);
    typedkeys::Retype(box, QStringLiteral("3份"));
    typedkeys::Enter(box);
    QApplication::processEvents();
    EXPECT_TRUE(refused);
    EXPECT_EQ(saved, 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("打印份数“3份”不是数字，请重新输入。"));
    EXPECT_EQ(box->text(), QStringLiteral("3份"));

    // From another page the save brings the field back into view.
    tabs->setCurrentWidget(first);
    ok->click();
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(tabs->currentWidget(), second);
    EXPECT_EQ(box->text(), QStringLiteral("3份"));
    EXPECT_EQ(dlg.focusWidget(), box);

    typedkeys::Retype(box, QStringLiteral("3"));
    ok->click();
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(box->value(), 3);
}

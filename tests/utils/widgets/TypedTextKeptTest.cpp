// What is typed into a box that offers a list stays as typed: the list
// offers its values, it never writes one over the typing. Boxes made after
// the start and boxes made editable later follow the same rule; the list is
// still there for the arrow keys.

#include "support/TypedKeys.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace typedtextkepttest_detail {

// A shown, active dialog with one box, as a window of the program.
struct TBoxDialog {
    QDialog Dialog;
    QComboBox* Box = new QComboBox(&Dialog);
    QLineEdit* Beside = new QLineEdit(&Dialog);
    QPushButton* Ok = new QPushButton(QStringLiteral("确定"), &Dialog);
    QString Entered; // the text the box had when Enter reached the dialog
    explicit TBoxDialog(bool AEditableLater)
    {
        auto* layout = new QVBoxLayout(&Dialog);
        layout->addWidget(Box);
        layout->addWidget(Beside);
        layout->addWidget(Ok);
        Ok->setDefault(true);
        QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
        if (!AEditableLater)
            Box->setEditable(true);
        Box->addItems({QStringLiteral("10"), QStringLiteral("72"), QStringLiteral("Rent Dec"),
            QStringLiteral("BankX"), QStringLiteral("/home/shop")});
        Box->setCurrentIndex(-1);
        QObject::connect(&Dialog, &QDialog::accepted, &Dialog, [this] { Entered = Box->currentText(); });
        Dialog.show();
        Dialog.activateWindow();
        QApplication::processEvents();
        if (AEditableLater) {
            Box->setEditable(true);
            Box->setEditText(QString());
        }
    }
};

} // namespace typedtextkepttest_detail

using namespace typedtextkepttest_detail;

TEST(TypedTextKept, AValueTypedIntoABoxWithAListIsKeptAsTyped)
{
    struct Case {
        const char* Typed;
        const char* How; // "enter", "tab"
    };
    const Case cases[] = {
        {"1", "enter"},
        {"7", "tab"},
        {"Rent", "enter"},
        {"rent dec", "enter"},
        {"BANKX", "tab"},
        {"/home", "enter"},
    };
    for (const bool later : {false, true}) {
        for (const Case& c : cases) {
            const QString typed = QString::fromUtf8(c.Typed);
            SCOPED_TRACE(typed.toStdString() + (later ? " (made editable when shown)" : ""));
            TBoxDialog d(later);
            ASSERT_TRUE(d.Dialog.isActiveWindow());
            typedkeys::Type(d.Box, typed);
            EXPECT_EQ(d.Box->currentText().toStdString(), c.Typed);
            if (QLatin1String(c.How) == QLatin1String("enter")) {
                typedkeys::Enter(d.Box);
                EXPECT_EQ(d.Entered.toStdString(), c.Typed);
            } else {
                typedkeys::Tab(d.Box);
                EXPECT_TRUE(d.Beside->hasFocus());
            }
            EXPECT_EQ(d.Box->currentText().toStdString(), c.Typed);
        }
    }
}

// The list still offers its values: Down chooses the next one.
TEST(TypedTextKept, TheArrowKeysStillChooseFromTheList)
{
    TBoxDialog d(false);
    d.Box->setCurrentIndex(1);
    typedkeys::Type(d.Box, QString());
    typedkeys::Key(d.Box, Qt::Key_Down);
    EXPECT_EQ(d.Box->currentText().toStdString(), "Rent Dec");
}

// A completer on a plain line edit offers its matches beside the box.
TEST(TypedTextKept, ALineEditsCompleterOffersWithoutWritingIntoTheText)
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* completer = new QCompleter(QStringList {QStringLiteral("Rent Dec")}, edit);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    edit->setCompleter(completer);
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    typedkeys::Type(edit, QStringLiteral("Rent"));
    EXPECT_EQ(edit->text().toStdString(), "Rent");
}

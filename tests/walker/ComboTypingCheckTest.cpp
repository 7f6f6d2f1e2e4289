// The walker's check that what is typed into an editable combo box is kept:
// on small windows made here, a box that writes a listed value over the
// typing, or swaps it for an item of other case, is named with its path;
// a box of the program's own kind passes. The same for date and time boxes.

#include "WindowWalker.h"

#include "support/ScriptedUi.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace combotypingchecktest_detail {

QComboBox* NewBox(QDialog& ADialog, const QString& ALabel)
{
    auto* box = new QComboBox(&ADialog);
    box->setEditable(true);
    box->addItems({QStringLiteral("10"), QStringLiteral("Rent Dec")});
    box->setEditText(QStringLiteral("旧值"));
    static_cast<QFormLayout*>(ADialog.layout())->addRow(ALabel, box);
    return box;
}

// Writes the first item that begins with what was typed over the typing.
void CompleteByHand(QComboBox* ABox)
{
    QObject::connect(ABox->lineEdit(), &QLineEdit::textEdited, ABox, [ABox](const QString& AText) {
        for (int i = 0; i < ABox->count(); ++i)
            if (ABox->itemText(i).startsWith(AText) && ABox->itemText(i) != AText) {
                ABox->lineEdit()->setText(ABox->itemText(i));
                return;
            }
    });
}

// On leaving, takes an item equal to the text ignoring case.
void SwapForItemOfOtherCase(QComboBox* ABox)
{
    QObject::connect(ABox->lineEdit(), &QLineEdit::editingFinished, ABox, [ABox] {
        const int i = ABox->findText(ABox->currentText(), Qt::MatchFixedString);
        if (i >= 0)
            ABox->setCurrentIndex(i);
    });
}

} // namespace combotypingchecktest_detail

using namespace combotypingchecktest_detail;

TEST(ComboTypingCheck, NamesABoxThatDoesNotKeepWhatWasTyped)
{
    const struct {
        const char* Why;
        std::function<void(QComboBox*)> Make;
        QString Fault; // "" for none
    } cases[] = {
        {"a box as the program makes it", [](QComboBox*) {}, QString()},
        {"a box that completes", CompleteByHand,
            QStringLiteral("单据：可编辑的下拉框「分组内容」键入「1」后显示「10」")},
        {"a box that swaps the case", SwapForItemOfOtherCase,
            QStringLiteral("单据：可编辑的下拉框「分组内容」键入「rENT dEC」后按Tab离开，显示「Rent Dec」")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        ScriptedUi ui;
        TWindowWalker walker(ui);
        QString shownAtEsc;
        walker.Visit(QStringLiteral("单据"), 1, [&] {
            QDialog d;
            d.setWindowTitle(QStringLiteral("单据"));
            new QFormLayout(&d);
            QComboBox* box = NewBox(d, QStringLiteral("分组内容"));
            static_cast<QFormLayout*>(d.layout())->addRow(QStringLiteral("备注"), new QLineEdit(&d));
            c.Make(box);
            QObject::connect(&d, &QDialog::finished, &d, [&] {
                if (shownAtEsc.isNull())
                    shownAtEsc = box->currentText();
            });
            d.exec();
        });
        if (c.Fault.isEmpty())
            EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
        else
            EXPECT_EQ(walker.Faults.join(u'\n').toStdString(), c.Fault.toStdString());
        // Closed by Esc after the check, the box showed what it showed before.
        EXPECT_EQ(shownAtEsc.toStdString(), "旧值");
    }
}

TEST(ComboTypingCheck, NamesADateBoxThatDoesNotKeepWhatWasTyped)
{
    const struct {
        const char* Why;
        bool MovesToTheFirst;
        QString Fault; // "" for none
    } cases[] = {
        {"date and time boxes as the program makes them", false, QString()},
        {"a box that moves the date typed to the first of its month", true,
            QStringLiteral("单据：日期框「开票日期」键入「2023-06-11」后按Tab离开，显示「2023-06-01」")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        ScriptedUi ui;
        TWindowWalker walker(ui);
        QDateTime shownAtEsc;
        walker.Visit(QStringLiteral("单据"), 1, [&] {
            QDialog d;
            d.setWindowTitle(QStringLiteral("单据"));
            auto* form = new QFormLayout(&d);
            auto* day = new QDateEdit(QDate(2024, 5, 10), &d);
            day->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            form->addRow(QStringLiteral("开票日期"), day);
            for (const char* format : {"yyyy-MM-dd HH:mm", "HH:mm:ss", "yyyy年 MM月 dd日"}) {
                auto* box = new QDateTimeEdit(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)), &d);
                box->setDisplayFormat(QString::fromUtf8(format));
                form->addRow(QString::fromUtf8(format), box);
            }
            if (c.MovesToTheFirst)
                QObject::connect(day, &QDateEdit::editingFinished, day,
                    [day] { day->setDate(QDate(day->date().year(), day->date().month(), 1)); });
            QObject::connect(&d, &QDialog::finished, &d, [&] {
                if (shownAtEsc.isNull())
                    shownAtEsc = day->dateTime();
            });
            d.exec();
        });
        if (c.Fault.isEmpty())
            EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
        else
            EXPECT_EQ(walker.Faults.join(u'\n').toStdString(), c.Fault.toStdString());
        // Closed by Esc after the check, a box that keeps typing held its value as before.
        if (c.Fault.isEmpty()) {
            EXPECT_EQ(shownAtEsc.date(), QDate(2024, 5, 10));
        }
    }
}

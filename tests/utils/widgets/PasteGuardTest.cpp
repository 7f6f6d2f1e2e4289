// An X11 clipboard nobody owns answers with data of no format, and Qt's text
// boxes crash inserting it. Every way a user pastes (keys, the middle button,
// a button that pastes) must leave the box as it was; with text, it pastes.

#include "utils/widgets/PasteGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace pasteguardtest_detail {

void Key(QWidget* ABox, Qt::Key AKey, Qt::KeyboardModifiers AModifiers)
{
    QKeyEvent e(QEvent::KeyPress, AKey, AModifiers);
    QApplication::sendEvent(ABox, &e);
}

void MiddleClick(QAbstractScrollArea* ABox)
{
    const QPointF at(5, 5);
    QWidget* viewport = ABox->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::MiddleButton,
            type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
}

QString Text(QAbstractScrollArea* ABox)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(ABox))
        return plain->toPlainText();
    return static_cast<QTextEdit*>(ABox)->toPlainText();
}

void SetText(QAbstractScrollArea* ABox, const QString& AText)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(ABox)) {
        plain->setPlainText(AText);
        plain->moveCursor(QTextCursor::End);
    } else {
        auto* rich = static_cast<QTextEdit*>(ABox);
        rich->setPlainText(AText);
        rich->moveCursor(QTextCursor::End);
    }
}

} // namespace pasteguardtest_detail

TEST(PasteGuard, EveryWayOfPastingAnEmptyClipboardLeavesTheBoxAsItWas)
{
    using namespace pasteguardtest_detail;
    TPasteGuard::Install();
    QPlainTextEdit plain;
    QTextEdit rich;
    QPushButton button(QStringLiteral("粘贴"));
    QAbstractScrollArea* target = nullptr;
    QObject::connect(&button, &QPushButton::clicked, [&target] { TPasteGuard::Paste(target); });

    const struct {
        const char* way;
        std::function<void(QAbstractScrollArea*)> paste;
        bool selection; // pastes the X11 selection, which not every platform has
    } ways[] = {
        {"Ctrl+V", [](QAbstractScrollArea* b) { Key(b, Qt::Key_V, Qt::ControlModifier); }, false},
        {"Shift+Insert", [](QAbstractScrollArea* b) { Key(b, Qt::Key_Insert, Qt::ShiftModifier); }, false},
        {"middle button", [](QAbstractScrollArea* b) { MiddleClick(b); }, true},
        {"paste button", [&button](QAbstractScrollArea*) { button.click(); }, false},
    };
    for (QAbstractScrollArea* box :
        {static_cast<QAbstractScrollArea*>(&plain), static_cast<QAbstractScrollArea*>(&rich)}) {
        target = box;
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.way) + (box == &plain ? " plain" : " rich"));
            SetText(box, QStringLiteral("张三"));
            QApplication::clipboard()->setMimeData(new QMimeData);
            w.paste(box);
            EXPECT_EQ(Text(box), QStringLiteral("张三"));
            if (w.selection && !QApplication::clipboard()->supportsSelection())
                continue;
            QApplication::clipboard()->setText(
                QStringLiteral("李四"), w.selection ? QClipboard::Selection : QClipboard::Clipboard);
            w.paste(box);
            EXPECT_EQ(Text(box), QStringLiteral("张三李四"));
        }
    }
    QApplication::clipboard()->clear();
}

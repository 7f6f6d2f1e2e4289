#pragma once
// A user's mouse clicks and keys on a data grid, and the tick marks it shows.

#include "GridTexts.h"

#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "support/TypedKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QtGlobal>

namespace gridinput {

// The first data grid inside AParent. The grid class has no meta-object of
// its own, so findChild<TDBGridEh*> would take any child for one.
inline TDBGridEh* GridIn(const QObject* AParent)
{
    for (QTableView* view : AParent->findChildren<QTableView*>())
        if (auto* grid = dynamic_cast<TDBGridEh*>(view))
            return grid;
    return nullptr;
}

inline int SectionOf(TDBGridEh* AGrid, const QString& AFieldName)
{
    for (int s = 0; s < AGrid->model()->columnCount(); ++s)
        if (const TColumnEh* c = AGrid->ColumnOfSection(s);
            c && c->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return s;
    return -1;
}

// A left click on a cell of the list, as the mouse gives it.
inline void ClickCell(TDBGridEh* AGrid, int ARow, const QString& AFieldName)
{
    const QPoint at = AGrid->visualRect(AGrid->model()->index(ARow, SectionOf(AGrid, AFieldName))).center();
    QWidget* port = AGrid->viewport();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, port->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);
}

// A right click on a row, as the mouse gives it: the row is made current
// and the list pops up AMenu. Its shown items, top to bottom, by caption
// (separators left out); the menu is closed again.
struct TShownMenu {
    QStringList Captions;
    QMap<QString, QAction*> Items;
    // The captions with "-" where a separator line shows (as the menu
    // draws them: none first or last, runs of them as one).
    QStringList Lines;
};
inline TShownMenu RightClickRow(TDBGridEh* AGrid, int ARow, QMenu* AMenu)
{
    int section = 0;
    while (section < AGrid->model()->columnCount() && AGrid->isColumnHidden(section))
        ++section;
    const QPoint at = AGrid->visualRect(AGrid->model()->index(ARow, section)).center();
    QWidget* port = AGrid->viewport();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QMouseEvent press(
            QEvent::MouseButtonPress, at, port->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(port, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, at, port->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &release);
    }
    TShownMenu shown;
    if (!AMenu->isVisible())
        return shown;
    for (QAction* a : AMenu->actions()) {
        if (!a->isVisible())
            continue;
        if (a->isSeparator()) {
            if (!shown.Lines.isEmpty() && shown.Lines.last() != QLatin1String("-"))
                shown.Lines << QStringLiteral("-");
            continue;
        }
        shown.Captions << a->text();
        shown.Lines << a->text();
        shown.Items.insert(a->text(), a);
    }
    if (!shown.Lines.isEmpty() && shown.Lines.last() == QLatin1String("-"))
        shown.Lines.removeLast();
    AMenu->hide();
    return shown;
}

inline void PressKey(QWidget* AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    typedkeys::Key(AWidget, AKey, QString(), AModifiers);
}

// Text typed key by key into the widget that has the keyboard.
inline void TypeText(QWidget* AWidget, const QString& AText)
{
    typedkeys::Keys(AWidget, AText);
}

// The text of a widget replaced by keys, as a user selects it and types.
inline void TypeOver(QWidget* AWidget, const QString& AText)
{
    AWidget->setFocus();
    PressKey(AWidget, Qt::Key_A, Qt::ControlModifier);
    TypeText(AWidget, AText);
}

// A barcode typed into the scanner's edit and taken with the button beside
// it (the scanner's own Enter reaches the dialog's default button too).
inline void Scan(TJxcFrameDetailEditor* AEditor, const QString& ACode)
{
    TypeOver(AEditor->edtBarCode, ACode);
    AEditor->btnBarCodeEnter->click();
}

// A double-click on a cell, as the mouse gives it (each event to the widget
// under the pointer, an editor already open there included); the cell's
// editor, or null when none opened.
inline QWidget* DoubleClickCell(TDBGridEh* AGrid, int ARow, const QString& AFieldName)
{
    const QModelIndex cell = AGrid->model()->index(ARow, SectionOf(AGrid, AFieldName));
    AGrid->scrollTo(cell);
    const QPoint at = AGrid->visualRect(cell).center();
    QWidget* port = AGrid->viewport();
    const auto send = [&](QEvent::Type AType, Qt::MouseButtons AButtons) {
        QWidget* under = port->childAt(at);
        QWidget* target = under ? under : port;
        const QPoint local = target->mapFrom(port, at);
        QMouseEvent e(AType, local, target->mapToGlobal(local), Qt::LeftButton, AButtons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    return AGrid->indexWidget(cell);
}

// Qt's warnings while a cell is typed into, e.g. that the view was handed
// an editor no longer its own (one committed twice).
inline QStringList& TypingWarnings()
{
    static QStringList warnings;
    return warnings;
}

// Text typed over the open editor's (select all, type), then AKey (Enter,
// Tab or Esc) to it; what the loop has queued then runs. False when no
// editor is open or Qt warned meanwhile.
inline bool TypeIntoEditor(QWidget* AEditor, const QString& AText, int AKey)
{
    TypingWarnings().clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType AType, const QMessageLogContext&, const QString& AText) {
              if (AType == QtWarningMsg && !AText.contains(QLatin1String("does not support raise")))
                  TypingWarnings() << AText;
          });
    if (AEditor) {
        PressKey(AEditor, Qt::Key_A, Qt::ControlModifier);
        TypeText(AEditor, AText);
        PressKey(AEditor, AKey);
        QApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    return AEditor && TypingWarnings().isEmpty();
}

// A cell typed into the way a user does: double-click it, then as
// TypeIntoEditor.
inline bool TypeIntoCell(
    TDBGridEh* AGrid, int ARow, const QString& AFieldName, const QString& AText, int AKey = Qt::Key_Return)
{
    return TypeIntoEditor(DoubleClickCell(AGrid, ARow, AFieldName), AText, AKey);
}

// The grid's current cell opened with F2, then as TypeIntoEditor.
inline bool TypeIntoCurrentCell(TDBGridEh* AGrid, const QString& AText, int AKey = Qt::Key_Return)
{
    AGrid->setFocus();
    PressKey(AGrid, Qt::Key_F2);
    const QModelIndex at = AGrid->currentIndex();
    return TypeIntoEditor(at.isValid() ? AGrid->indexWidget(at) : nullptr, AText, AKey);
}

// The texts of the tick column, top to bottom.
inline QStringList Ticks(TDBGridEh* AGrid)
{
    return gridtexts::Column(AGrid, QStringLiteral("Calc_Checked"));
}

} // namespace gridinput

#pragma once
// A user's mouse clicks and keys on a data grid, and the tick marks it shows.

#include "GridTexts.h"

#include "data/widgets/DBGridEh.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>

namespace gridinput {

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
    for (QAction* a : AMenu->actions())
        if (a->isVisible() && !a->isSeparator()) {
            shown.Captions << a->text();
            shown.Items.insert(a->text(), a);
        }
    AMenu->hide();
    return shown;
}

inline void PressKey(QWidget* AWidget, int AKey)
{
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
}

// The texts of the tick column, top to bottom.
inline QStringList Ticks(TDBGridEh* AGrid)
{
    return gridtexts::Column(AGrid, QStringLiteral("Calc_Checked"));
}

} // namespace gridinput

#pragma once
// A user's mouse clicks and keys on a data grid, and the tick marks it shows.

#include "GridTexts.h"

#include "data/widgets/DBGridEh.h"

#include <QApplication>
#include <QKeyEvent>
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

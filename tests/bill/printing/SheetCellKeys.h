#pragma once
// A cell of the free-format batch table typed as a user types it.

#include "bill/printing/FrameExpressP2.h"
#include "data/widgets/DBGridEh.h"
#include "support/TypedKeys.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QString>

namespace sheetcellkeys {

// AText typed over the cell of ARow (0-based) under AFieldName, key by key,
// and Enter.
inline void TypeCell(QWidget& AWindow, TBaseFrameExpressP2Grid& AGrid, int ARow, const QString& AFieldName,
    const QString& AText)
{
    AWindow.activateWindow();
    QApplication::processEvents();
    TDBGridEh* grid = AGrid.Grid;
    const int section = grid->SectionOfColumn(grid->FieldColumn(AFieldName));
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(grid->model()->index(ARow, section));
    typedkeys::AtCaret(AText + QStringLiteral("\r"));
    QApplication::processEvents(); // the delegate commits on the next turn
}

} // namespace sheetcellkeys

/*
 * Holds the user in a cell editor until the typed text passes CheckTyped. RememberCell ties the
 * editor to its cell, the event filter catches the keys that would leave it, and CheckLeaving runs
 * the check. The m_checking flag spans the check, so events arriving meanwhile neither start a
 * second one nor close the editor.
 */
#include "utils/widgets/CheckedCellDelegate.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QVariant>
#include <QWidget>

namespace checkedcelldelegate_detail {

constexpr const char* CellProperty = "CheckedCell";

bool IsLeavingKey(const QEvent* AEvent)
{
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(AEvent)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace checkedcelldelegate_detail

namespace d_checked = checkedcelldelegate_detail;

void TCheckedCellDelegate::RememberCell(QWidget* AEditor, const QModelIndex& AIndex)
{
    // A persistent index follows its cell when rows are inserted or removed, and turns invalid
    // when the cell is gone.
    if (AEditor)
        AEditor->setProperty(d_checked::CellProperty, QVariant::fromValue(QPersistentModelIndex(AIndex)));
}

QModelIndex TCheckedCellDelegate::CellOf(const QWidget* AEditor)
{
    return AEditor ? QModelIndex(AEditor->property(d_checked::CellProperty).value<QPersistentModelIndex>())
                   : QModelIndex();
}

bool TCheckedCellDelegate::CheckLeaving(QWidget* AEditor)
{
    // A key reaching the editor while its message box is open leaves nothing.
    if (m_checking)
        return false;
    const QModelIndex cell = CellOf(AEditor);
    // Without a remembered, still existing cell there is nothing to check, so leaving is allowed.
    if (!AEditor || !cell.isValid())
        return true;
    m_checking = true;
    const bool ok = CheckTyped(AEditor, cell);
    m_checking = false;
    // The message box may have taken the focus; it goes back to the editor for correction.
    if (!ok)
        AEditor->setFocus(Qt::OtherFocusReason);
    return ok;
}

bool TCheckedCellDelegate::eventFilter(QObject* AObject, QEvent* AEvent)
{
    auto* editor = qobject_cast<QWidget*>(AObject);
    if (!editor)
        return QStyledItemDelegate::eventFilter(AObject, AEvent);
    // A message box open over the editor takes the focus: that is no
    // leaving of the cell, and the text stays unwritten.
    if (m_checking && (AEvent->type() == QEvent::FocusOut || d_checked::IsLeavingKey(AEvent)))
        return true;
    // Returning true swallows the key, so the base class never sees it and neither commits nor
    // closes.
    if (d_checked::IsLeavingKey(AEvent) && !CheckLeaving(editor))
        return true;
    return QStyledItemDelegate::eventFilter(AObject, AEvent);
}

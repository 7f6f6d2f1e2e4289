#pragma once
// A cell editor whose text is checked before it is written. Enter or Tab on
// a text that cannot be stored leaves the editor open with what was typed,
// for mending, after the check has told the user why; the focus going to
// that message does not write the text either. Esc still drops the edit.

#include <QStyledItemDelegate>

class TCheckedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell an editor edits, kept on the editor by createEditor.
    static void RememberCell(QWidget* AEditor, const QModelIndex& AIndex);
    static QModelIndex CellOf(const QWidget* AEditor);

    // The check Enter and Tab run, for a view whose own filter on the editor
    // sees those keys first and writes the text itself: true when it may be
    // written; otherwise the user has been told and the editor keeps the
    // focus with what was typed.
    bool CheckLeaving(QWidget* AEditor);

protected:
    // True when the editor's text may be written to its cell; otherwise
    // false, the user having been told why.
    virtual bool CheckTyped(QWidget* AEditor, const QModelIndex& AIndex) const = 0;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    bool m_checking = false;
};

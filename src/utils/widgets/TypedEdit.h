#pragma once
// Number fields keep the text as the user typed it (no validator eats a
// letter, a sign or a comma) and read it when the edit ends or the save
// runs, through TTypedNumber. What cannot be read is said with what was
// typed, and the field is brought forward to mend it.

#include <QSpinBox>
#include <QString>

class QWidget;

namespace TTypedEdit {

// The text of a line edit, an editable combo box or a spin box.
QString TextOf(const QWidget* AField);
// AError in a box over the field's window; then the field's tab page is
// made current and the field focused with its text selected.
void Refuse(QWidget* AField, const QString& AError);
// AQuestion (none: true at once) as a 是/否 box over the field's window
// whose Enter answers 否; 否 brings the field forward as Refuse does.
// True for 是: what was typed may be stored.
bool Confirm(QWidget* AField, const QString& AQuestion);
// The field's text read as TTypedNumber reads it; refused, as Refuse.
bool ReadDecimal(QWidget* AField, const QString& AFieldName, double& AValue);
bool ReadInteger(QWidget* AField, const QString& AFieldName, int AMin, int AMax, int& AValue);

} // namespace TTypedEdit

// An edit with an up-down control that keeps what was typed: a text that is
// no whole number within the range stays as it is (a spin box would drop
// the letters while typing and put its old value back on leaving), and the
// save reads it with Read, refusing it with the field's name.
class TTypedSpinBox : public QSpinBox {
public:
    explicit TTypedSpinBox(const QString& AFieldName, QWidget* AParent = nullptr);

    QString FieldName() const { return FFieldName; }
    // The text as a whole number within the range; AError says why not.
    bool Read(int& AValue, QString& AError) const;
    // As Read; refused, the user is told and the box focused (TTypedEdit::Refuse).
    bool ReadOrRefuse(int& AValue);

protected:
    QValidator::State validate(QString& AText, int& APos) const override;
    void fixup(QString& AText) const override;
    int valueFromText(const QString& AText) const override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    // A whole number within the range: what the box may take over.
    bool IsReadable() const;
    QString FFieldName;
};

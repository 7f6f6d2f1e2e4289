#include "inventory/documents/screens/JxcListFrameParts.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "utils/widgets/ComboBoxHelper.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

bool TJxcListFrameParts::Define(
    TDataSet& ADataSet, const QString& ATable, const std::vector<TJxcCalcFieldDef>& ACalc)
{
    TAnyDB* db = &AnyDB();
    if (!db->IsConnected())
        return false;
    TDataSet columns;
    db->ClearSqlTextAndParams();
    if (!db->OpenDataSet_NoRecord(&columns, ATable) || columns.FieldCount() == 0)
        return false;
    ADataSet.Close();
    ADataSet.ClearFields();
    for (int i = 0; i < columns.FieldCount(); ++i) {
        const TField* f = columns.Fields(i);
        TField* field = ADataSet.AddField(f->FieldName(), f->DataType(), f->Size());
        if (field && f->DataType() == ftBCD)
            field->SetPrecision(f->Precision());
    }
    for (const TJxcCalcFieldDef& c : ACalc)
        ADataSet.AddCalcField(QString::fromLatin1(c.Name), c.Type, c.Size);
    return true;
}

QToolButton* TJxcListFrameParts::NewToolButton(QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(QString::fromLatin1(AName));
    b->setText(ACaption);
    b->setAutoRaise(true);
    return b;
}

QAction* TJxcListFrameParts::AddMenuItem(QMenu* AMenu, const char* AName, const QString& ACaption)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(QString::fromLatin1(AName));
    return a;
}

QToolButton* TJxcListFrameParts::AddToolButton(
    QWidget* AParent, const QWidget* ABefore, const char* AName, const QString& ACaption)
{
    QToolButton* b = NewToolButton(AParent, AName, ACaption);
    b->move(ABefore->x() - 1, 0);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TControlHelper::SetAlign(b, alLeft);
    return b;
}

QComboBox* TJxcDialogParts::NewComboBox(QWidget* AParent, const char* AName, int AMaxLength)
{
    auto* c = new QComboBox(AParent);
    c->setObjectName(QString::fromLatin1(AName));
    c->setEditable(true);
    c->setMaxVisibleItems(30);
    c->lineEdit()->setMaxLength(AMaxLength);
    return c;
}

void TJxcDialogParts::Fill(QComboBox* ABox, const QStringList& AItems, bool AFixed)
{
    const QString current = ABox->currentText();
    ABox->clear();
    ABox->addItems(AItems);
    ABox->setEditable(!AFixed);
    ABox->setCurrentText(current);
}

void TJxcDialogParts::SetValue(QComboBox* ABox, const QString& AValue)
{
    TDBComboBoxHelper::AddCurrentValueToItems(*ABox, AValue);
    const int i = ABox->findText(AValue);
    if (i >= 0)
        ABox->setCurrentIndex(i);
    else if (ABox->isEditable())
        ABox->setEditText(AValue);
}

// The inventory model's members that fill or relabel a widget; the model
// declares them, the screens define them so the model links no widgets.
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcIndustry.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>

void TJxcAccountChangeComboBox::FillAccountName(QComboBox* ACombo)
{
    if (!ACombo)
        return;
    ACombo->clear();
    ACombo->setMaxVisibleItems(30);
    TStringList names;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.DoSelect_Strings(QStringLiteral("select distinct AccountName from t_Jxc_Account_Change"), names);
    TStringsHelper::DeleteEmptyLines(names);
    if (names.Count() > 0)
        names.Insert(0, QString());
    names.Add(QString());
    for (const QString& name : DefaultAccountNames().split(QLatin1Char(',')))
        names.Add(name);
    for (int i = 0; i < names.Count(); ++i)
        ACombo->addItem(names.Strings(i));
}

void TJxcAccountChangeComboBox::FillReason(QComboBox* ACombo, int AAction)
{
    if (!ACombo)
        return;
    TStringList reasons;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.DoSelect_Strings(QStringLiteral("select distinct Reason from t_Jxc_Account_Change "
                                       "where AccountChangeAction=:AccountChangeAction"),
        reasons, QStringLiteral("AccountChangeAction"), AAction);
    reasons.SetCaseSensitive(false);
    reasons.Sort();
    reasons.Insert(0, QString());
    reasons.Add(QString());
    for (int i = 0; i < reasons.Count(); ++i)
        ACombo->addItem(reasons.Strings(i));
}

void TJxcFriendUtils::ReplaceFriendToChs(QWidget* AControl, int AFriendKind)
{
    if (!AControl)
        return;
    auto r = [AFriendKind](const QString& s) { return ReplaceFriendToChs(s, AFriendKind); };
    if (auto* l = qobject_cast<QLabel*>(AControl))
        l->setText(r(l->text()));
    else if (auto* b = qobject_cast<QAbstractButton*>(AControl))
        b->setText(r(b->text()));
    else if (auto* g = qobject_cast<QGroupBox*>(AControl))
        g->setTitle(r(g->title()));
    AControl->setToolTip(r(AControl->toolTip()));
    AControl->setWindowTitle(r(AControl->windowTitle()));
    if (auto* t = qobject_cast<QTabWidget*>(AControl))
        for (int i = 0; i < t->count(); ++i)
            t->setTabText(i, r(t->tabText(i)));
    if (auto* tv = qobject_cast<QTableView*>(AControl)) {
        if (QAbstractItemModel* m = tv->model())
            for (int i = 0; i < m->columnCount(); ++i)
                m->setHeaderData(i, Qt::Horizontal, r(m->headerData(i, Qt::Horizontal).toString()));
    }
    if (auto* tw = qobject_cast<QTreeWidget*>(AControl))
        if (QTreeWidgetItem* h = tw->headerItem())
            for (int i = 0; i < h->columnCount(); ++i)
                h->setText(i, r(h->text(i)));
    for (QAction* a : AControl->actions())
        a->setText(r(a->text()));
}

void TJxcFriendComboBox::FillCbo(QComboBox* ACombo, int AFriendKind, bool AClearOld)
{
    if (!ACombo)
        return;
    if (AClearOld)
        ACombo->clear();
    TJxcFriendList* list = JxcFriendList();
    if (!list)
        return;
    list->LoadFromDB_All();
    for (int i = 0; i < list->Count(); ++i)
        if (const TJxcFriend* f = list->Items(i); f->FriendKind == AFriendKind)
            ACombo->addItem(f->FriendName, f->FriendID);
}

void TJxcFriendComboBox::FillCboWithAll(QComboBox* ACombo, int AFriendKind)
{
    FillCbo(ACombo, AFriendKind, true);
    if (ACombo)
        ACombo->insertItem(0, QStringLiteral("[全部]"), 0);
}

void TJxcFriendComboBox::FillCboWithNull(QComboBox* ACombo, int AFriendKind)
{
    FillCbo(ACombo, AFriendKind, true);
    if (ACombo)
        ACombo->insertItem(0, QStringLiteral("无"), 0);
}

void TJxcGoodsUtils::FillCbo_GoodsUnits(QComboBox* ACombo)
{
    if (!ACombo || !JxcGoodsList())
        return;
    TStringList units;
    JxcGoodsList()->GetGoodsUnitStrings(units);
    for (int i = 0; i < units.Count(); ++i)
        ACombo->addItem(units.Strings(i));
    QStringList seen;
    for (int i = ACombo->count() - 1; i >= 0; --i) {
        const QString t = ACombo->itemText(i);
        if (t.isEmpty())
            ACombo->removeItem(i);
    }
    for (int i = 0; i < ACombo->count();) {
        if (seen.contains(ACombo->itemText(i))) {
            ACombo->removeItem(i);
        } else {
            seen << ACombo->itemText(i);
            ++i;
        }
    }
}

void TJxcIndustryProcedure::SetIndustryFieldsVisible(TDBGridEh* AGrid)
{
    if (!AGrid || !AGrid->DataSet())
        return;
    const QStringList fields = GoodsFieldNames();
    for (const QString& f : fields)
        if (!AGrid->DataSet()->FindField(f))
            return;
    AGrid->BeginColumnsUpdate();
    for (const QString& f : fields)
        if (TColumnEh* c = AGrid->FieldColumn(f))
            c->SetVisible(IsGoodsFieldSelected(f));
    AGrid->EndColumnsUpdate();
}

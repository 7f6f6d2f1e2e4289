#include "bill/screens/FormHotData.h"

#include "app/Procedure.h"
#include "bill/model/HotDataEntry.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/TableEntities.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

namespace formhotdata_detail {

const QString kTable = QStringLiteral("t_Hot_Data");
const QString kKey = QStringLiteral("HotID");

QToolButton* ToolButton(QWidget* AParent, const QString& AName, const QString& AText)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(AText);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setGeometry(0, 0, 100, 33);
    TControlHelper::SetAlignWithMargins(b, true);
    TControlHelper::SetAlign(b, alLeft);
    return b;
}

} // namespace formhotdata_detail

namespace fhd = formhotdata_detail;

TFormHotData::TFormHotData(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("FormHotData"));
    setWindowTitle(QStringLiteral("数据维护"));
    resize(640, 440);
    btnDelete = fhd::ToolButton(pnlToolbar, QStringLiteral("btnDelete"), QStringLiteral("删除当前记录"));
    btnDeleteAll
        = fhd::ToolButton(pnlToolbar, QStringLiteral("btnDeleteAll"), QStringLiteral("删除全部记录"));
    btnAdd = fhd::ToolButton(pnlToolbar, QStringLiteral("btnAdd"), QStringLiteral("增加"));
    btnModify = fhd::ToolButton(pnlToolbar, QStringLiteral("btnModify"), QStringLiteral("修改"));
    connect(btnDelete, &QToolButton::clicked, this, &TFormHotData::btnDeleteClick);
    connect(btnDeleteAll, &QToolButton::clicked, this, &TFormHotData::btnDeleteAllClick);
    connect(btnAdd, &QToolButton::clicked, this, &TFormHotData::btnAddClick);
    connect(btnModify, &QToolButton::clicked, this, &TFormHotData::btnModifyClick);

    lblNote = new QLabel(QStringLiteral("注：删除数据之后，请关闭软件，然后重新打开软件。"), this);
    lblNote->setGeometry(0, 0, width(), 28);
    lblNote->setContentsMargins(8, 0, 8, 0);
    TControlHelper::SetAlign(lblNote, alBottom);
    Grid1 = new TDBGridEh(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TControlHelper::SetAlign(Grid1, alClient);
}

TFormHotData::~TFormHotData()
{
    Grid1->SetDataSet(nullptr);
}

bool TFormHotData::Init_(int ABillID, const QString& AInnerName, const QString& AChsName)
{
    FBillID = ABillID;
    FInnerName = AInnerName;
    FChsName = AChsName;
    setWindowTitle(QStringLiteral("数据维护 - %1").arg(AChsName));
    Reload();
    return true;
}

void TFormHotData::Reload(int AKeepHotID)
{
    Grid1->SetDataSet(nullptr);
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddWhereParam(QStringLiteral("BillID"), FBillID);
    db.AddWhereParam(QStringLiteral("InnerName"), FInnerName);
    // A value added by hand, never printed, has no last print time to show.
    FDataSet = db.DoSelect_DataSet(
        QStringLiteral("select HotID, BillID, InnerName, InnerValue, PrintedCount, "
                       "case when PrintedCount>0 then PrintedDateTime end as PrintedDateTime "
                       "from t_Hot_Data where BillID=:BillID and InnerName=:InnerName order by HotID"));
    // The grid shows the fields the rules make visible, under their titles.
    TDataSetTranslator translator;
    translator.SetDataSet(FDataSet.get());
    TStringList rules;
    for (const QString& line :
        {QStringLiteral("HotID,编号,8,center"), QStringLiteral("/BillID,单据,8,center"),
            QStringLiteral("/InnerName,字段,12,left"), QStringLiteral("InnerValue,%1,40,left").arg(FChsName),
            QStringLiteral("PrintedCount,打印次数,10,center"),
            QStringLiteral("PrintedDateTime,最后打印时间,20,center")})
        rules.Add(line);
    translator.SetLangStrings1(rules);
    translator.TranslateDataSet();
    Grid1->SetDataSet(FDataSet.get());
    Grid1->RebuildColumnsFromFields();
    TDBGridEhHelper::SetColumnOrder(Grid1, translator.FieldOrder().join(QLatin1Char(',')));
    int row = 0;
    if (AKeepHotID > 0 && FDataSet->Active())
        for (int i = 0; i < FDataSet->RecordCount(); ++i)
            if (FDataSet->ValueAt(i, &FDataSet->FieldByName(fhd::kKey)).toInt() == AKeepHotID)
                row = i;
    if (FDataSet->Active() && FDataSet->RecordCount() > 0)
        FDataSet->SetRecNo(row + 1);
}

QStringList TFormHotData::Values() const
{
    QStringList values;
    if (FDataSet && FDataSet->Active())
        for (int i = 0; i < FDataSet->RecordCount(); ++i)
            values << FDataSet->DisplayTextAt(i, &FDataSet->FieldByName(QStringLiteral("InnerValue")));
    return values;
}

int TFormHotData::CurrentHotID() const
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->RecordCount() == 0)
        return 0;
    return FDataSet->FieldByName(fhd::kKey).AsInteger();
}

QString TFormHotData::CurrentValue() const
{
    return FDataSet->FieldByName(QStringLiteral("InnerValue")).AsString();
}

void TFormHotData::btnAddClick()
{
    QString value;
    int id = 0;
    if (Ask(QStringLiteral("增加"), value, [&](QString& AError) {
            return THotDataEntry::Add(FBillID, FInnerName, FChsName, value, id, AError);
        })) {
        IsChanged = true;
        Reload(id);
    }
}

void TFormHotData::btnModifyClick()
{
    const int id = CurrentHotID();
    if (id <= 0) {
        TProcedure::ShowHintText(Grid1, QStringLiteral("没有记录，不能修改！"), 16);
        return;
    }
    QString value = CurrentValue();
    if (Ask(QStringLiteral("修改"), value,
            [&](QString& AError) { return THotDataEntry::Modify(id, FChsName, value, AError); })) {
        IsChanged = true;
        Reload(id);
    }
}

bool TFormHotData::Ask(
    const QString& ACaption, QString& AValue, const std::function<THotDataEntry::TResult(QString&)>& AStore)
{
    // A value too long is said and asked again with the typed text, to be shortened.
    for (;;) {
        if (!Ui().InputBox(ACaption, FChsName, AValue))
            return false;
        QString error;
        switch (AStore(error)) {
        case THotDataEntry::TResult::Stored:
            return true;
        case THotDataEntry::TResult::Nothing:
            return false;
        case THotDataEntry::TResult::TooLong:
            TProcedure::MsgBox(this, error, QString(), 48);
            continue;
        case THotDataEntry::TResult::Failed:
            TProcedure::MsgBox(this, error, QString(), 16);
            return false;
        }
    }
}

void TFormHotData::btnDeleteClick()
{
    const int id = CurrentHotID();
    if (id <= 0) {
        TProcedure::ShowHintText(Grid1, QStringLiteral("一条记录也没有！"), 16);
        return;
    }
    if (TProcedure::MsgBox(this, QStringLiteral("真的要删除当前记录吗？\r\n\r\n") + CurrentValue(),
            QStringLiteral("删除确认"), MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return;
    QString error;
    if (!THotDataEntry::Delete({id}, error)) {
        TProcedure::MsgBox(this, error, QString(), 16);
        return;
    }
    IsChanged = true;
    Reload();
}

void TFormHotData::btnDeleteAllClick()
{
    if (TProcedure::MsgBox(this, QStringLiteral("真的要删除全部记录吗？"), QString(),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return;
    if (!FDataSet || !FDataSet->Active())
        return;
    QList<int> ids;
    for (int i = FDataSet->RecordCount() - 1; i >= 0; --i)
        ids << FDataSet->ValueAt(i, &FDataSet->FieldByName(fhd::kKey)).toInt();
    QString error;
    if (!THotDataEntry::Delete(ids, error)) {
        TProcedure::MsgBox(this, error, QString(), 16);
        return;
    }
    IsChanged = true;
    Reload();
}

bool TFormHotData_UI::Show(QWidget* AOwner, int ABillID, const QString& AInnerName, const QString& AChsName)
{
    TFormHotData form(AOwner);
    form.Init_(ABillID, AInnerName, AChsName);
    form.exec();
    return form.IsChanged;
}

bool TFormHotData_UI::Show_Express_GoodsName(QWidget* AOwner)
{
    return Show(AOwner, 1001, QStringLiteral("货物内容"), QStringLiteral("货物内容"));
}

bool TFormHotData_UI::Show_Ewb_GoodsName(QWidget* AOwner)
{
    return Show(AOwner, 1002, QStringLiteral("Ewb-GoodsName"), QStringLiteral("货物名称"));
}

bool TFormHotData_UI::Show_Ewb_Remark(QWidget* AOwner)
{
    return Show(AOwner, 1002, QStringLiteral("Ewb-Remark"), QStringLiteral("备注内容"));
}

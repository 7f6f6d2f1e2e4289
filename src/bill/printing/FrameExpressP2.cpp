#include "bill/printing/FrameExpressP2.h"

#include "address/screens/DlgPasteAddress.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "bill/printing/model/ExpressBatch.h"
#include "data/DataSetHelper.h"
#include "data/DataSetModel.h"
#include "data/SimpleMaker.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DlgExcelExport.h"
#include "utils/system/UiServices.h"
#include "utils/text/xStringConvert.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace frameexpressp2_detail {

constexpr int FieldRole = Qt::UserRole + 1;

// Rows added by hand are typed into the grid; the printed mark is the
// printing's own. A double-click prints, so it opens no editor.
class AddressGridView : public TDBGridEh {
public:
    explicit AddressGridView(QWidget* AParent)
        : TDBGridEh(AParent)
    {
        Model()->SetEditable(true);
        setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed);
    }

protected:
    bool edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) override
    {
        const TField* field = AIndex.isValid() ? Model()->FieldOfColumn(AIndex.column()) : nullptr;
        if (field && field->FieldName().compare(QLatin1String("IsPrinted"), Qt::CaseInsensitive) == 0)
            return false;
        return TDBGridEh::edit(AIndex, ATrigger, AEvent);
    }
};

} // namespace frameexpressp2_detail

// ---------------------------------------------------------------- the table

TBaseFrameExpressP2Grid::TBaseFrameExpressP2Grid(QWidget* AParent)
    : QWidget(AParent)
    , m_table(std::make_unique<TDataSet>(QStringLiteral("ExpressP2")))
{
    setObjectName(QStringLiteral("frmGrid"));
    FDataSet = m_table.get();
    TExpressP2Table::DefineFields(*FDataSet);
    TExpressP2Table::Prepare(*FDataSet, FNextID);
    Grid = new frameexpressp2_detail::AddressGridView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid);
    FDataSet->Open();
    Grid->SetDataSet(FDataSet);
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (OnDblClick)
            OnDblClick();
    });
}

TBaseFrameExpressP2Grid::~TBaseFrameExpressP2Grid()
{
    Grid->SetDataSet(nullptr);
}

void TBaseFrameExpressP2Grid::Sub_LoadDataSetFromFile()
{
    QString warning;
    Grid->SetDataSet(nullptr);
    TExpressP2Table::LoadFromFile(*FDataSet, TExpressP2Files::TablePath(), warning);
    FNextID = TExpressP2Table::NextIdOf(*FDataSet);
    if (TField* id = FDataSet->FindField(QStringLiteral("ID")))
        id->SetVisible(false);
    Grid->SetDataSet(FDataSet);
    if (!warning.isEmpty())
        TProcedure::MsgBox(this, warning, QString(), MsgFlags::IconWarning);
}

bool TBaseFrameExpressP2Grid::SaveDataSetToFile()
{
    const bool ok = TExpressP2Table::SaveToFile(*FDataSet, TExpressP2Files::TablePath());
    if (!ok)
        TProcedure::MsgBox(this,
            QStringLiteral("批量打印的地址表无法保存：\r\n%1").arg(TExpressP2Files::TablePath()), QString(),
            MsgFlags::IconStop);
    return ok;
}

void TBaseFrameExpressP2Grid::Sub_CreateEmptyDataSet()
{
    FDataSet->CheckBrowseMode();
    FDataSet->SetFiltered(false);
    FDataSet->EmptyDataSet();
    if (TField* id = FDataSet->FindField(QStringLiteral("ID")))
        id->SetVisible(false);
}

void TBaseFrameExpressP2Grid::TransFieldsTitle()
{
    TExpressP2Table::TransFieldsTitle(*FDataSet);
}

void TBaseFrameExpressP2Grid::HideExtendColumns_ByNames(const QString& ANames)
{
    TExpressP2Table::ShowFields_ByNames(*FDataSet, ANames, false);
    Grid->RebuildColumnsFromFields();
}

void TBaseFrameExpressP2Grid::ShowExtendColumns_ByNames(const QString& ANames)
{
    TExpressP2Table::ShowFields_ByNames(*FDataSet, ANames, true);
    Grid->RebuildColumnsFromFields();
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        TColumnEh* c = Grid->Column(i);
        if (ANames.contains(QLatin1Char('[') + c->FieldName() + QLatin1Char(']'), Qt::CaseInsensitive))
            c->Title.FontColor = Qt::red;
    }
}

void TBaseFrameExpressP2Grid::SetFilter(const QString& AFieldName, const QString& AValue)
{
    if (AFieldName.compare(QLatin1String("Group1"), Qt::CaseInsensitive) == 0)
        TExpressP2Table::SetGroupFilter(*FDataSet, AValue);
}

void TBaseFrameExpressP2Grid::ClearFilter()
{
    TExpressP2Table::ClearFilter(*FDataSet);
}

QStringList TBaseFrameExpressP2Grid::GetGroup1Strings()
{
    return TExpressP2Table::Group1Strings(*FDataSet);
}

TAddressRecord TBaseFrameExpressP2Grid::ReceiverAddressRecord() const
{
    return TExpressP2Table::ReceiverAddressRecord(*FDataSet);
}

void TBaseFrameExpressP2Grid::SetReceiverAddressRecord(const TAddressRecord& ARecord)
{
    TExpressP2Table::SetReceiverAddressRecord(*FDataSet, ARecord);
}

void TBaseFrameExpressP2Grid::Sub_AddRecord_Manual()
{
    FDataSet->Append();
    TDataSetHelper::SetNullFieldsToDefault(*FDataSet);
}

void TBaseFrameExpressP2Grid::Sub_AddRecord_Paste()
{
    TAddressRecord r;
    if (!TDlgPasteAddress_UI::Show(this, false, r))
        return;
    FDataSet->Append();
    TDataSetHelper::SetNullFieldsToDefault(*FDataSet);
    SetReceiverAddressRecord(r);
    FDataSet->Post();
}

void TBaseFrameExpressP2Grid::Sub_DeleteAllRecords()
{
    if (FDataSet->IsEmpty())
        return;
    if (TProcedure::MsgBox(this, QStringLiteral("真的要删除全部记录吗？"), QString(),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return;
    FDataSet->DisableControls();
    while (FDataSet->First() && !FDataSet->IsEmpty())
        FDataSet->Delete();
    FDataSet->EnableControls();
    TProcedure::ShowHintText(this, QStringLiteral("已经全部删除！"), MsgFlags::IconInformation);
}

void TBaseFrameExpressP2Grid::Sub_AdjustFieldsWidth()
{
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField* f = FDataSet->Fields(i);
        int width = std::max(12, int(TxStringConvert::AnsiLength(f->DisplayLabel())) + 2);
        for (int r = 0; r < FDataSet->RecordCount() && r < 2000; ++r)
            width = std::max(width, int(TxStringConvert::AnsiLength(FDataSet->DisplayTextAt(r, f))) + 2);
        f->SetDisplayWidth(width);
    }
    Grid->RebuildColumnsFromFields();
}

void TBaseFrameExpressP2Grid::Sub_Export()
{
    TExportLayout layout = TExportLayout::FromDataSet(*FDataSet);
    layout.Footer = QStringLiteral("欢迎使用岚杉快递单打印软件  ") + TCopyright::DefaultCompanyWebsite();
    TExcelExport_UI::Show_DlgExport(QStringLiteral("导出打印记录（共%1条记录）").arg(FDataSet->RecordCount()),
        QStringLiteral("批量打印记录"), TExcelExport_UI::DataSetExportProc(*FDataSet, layout),
        TSoftware::GetOptionsIniFileFullPath());
}

// ---------------------------------------------------------------- the field tree

TBaseFrameExpressP2TreeView::TBaseFrameExpressP2TreeView(QWidget* AParent)
    : QTreeWidget(AParent)
{
    setObjectName(QStringLiteral("frmTree"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    TKeyboardHelper::SpaceClicksTick(this, [this](const QModelIndex& AIndex) {
        QTreeWidgetItem* item = itemFromIndex(AIndex);
        if (item && !item->data(0, frameexpressp2_detail::FieldRole).toString().isEmpty())
            ToggleByUser(item);
    });
}

void TBaseFrameExpressP2TreeView::BuildFieldsTree()
{
    clear();
    QString group;
    bool first = true;
    const TExpressP2Fields& fields = ExpressP2Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TExpressP2Field& f = fields.Items(i);
        if (!f.IsExtendField)
            continue;
        if (!first && f.GroupName != group)
            addTopLevelItem(new QTreeWidgetItem(QStringList {QString()}));
        first = false;
        group = f.GroupName;
        auto* item = new QTreeWidgetItem(QStringList {f.FieldTitle});
        item->setData(0, frameexpressp2_detail::FieldRole, f.FieldName);
        item->setCheckState(0, Qt::Unchecked);
        addTopLevelItem(item);
    }
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

bool TBaseFrameExpressP2TreeView::IsChecked(QTreeWidgetItem* AItem) const
{
    return AItem && AItem->data(0, Qt::CheckStateRole).isValid() && AItem->checkState(0) == Qt::Checked;
}

void TBaseFrameExpressP2TreeView::SetChecked(QTreeWidgetItem* AItem, bool AChecked)
{
    AItem->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
}

QString TBaseFrameExpressP2TreeView::FieldsName(bool AChecked) const
{
    QStringList names;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        const QString name = item->data(0, frameexpressp2_detail::FieldRole).toString();
        if (!name.isEmpty() && IsChecked(item) == AChecked)
            names << QLatin1Char('[') + name + QLatin1Char(']');
    }
    return names.join(QLatin1Char(','));
}

QString TBaseFrameExpressP2TreeView::CheckedFieldsName() const
{
    return FieldsName(true);
}

QString TBaseFrameExpressP2TreeView::GetUnCheckedFieldsName() const
{
    return FieldsName(false);
}

void TBaseFrameExpressP2TreeView::SetCheckedFieldsName(const QString& AValue)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        const QString name = item->data(0, frameexpressp2_detail::FieldRole).toString();
        if (!name.isEmpty()
            && AValue.contains(QLatin1Char('[') + name + QLatin1Char(']'), Qt::CaseInsensitive))
            SetChecked(item, true);
    }
}

void TBaseFrameExpressP2TreeView::LoadCheckedFieldsName_FromIni()
{
    SetCheckedFieldsName(TExpressP2Files::ReadCheckedFieldsName());
}

bool TBaseFrameExpressP2TreeView::SaveCheckedFieldsName_ToIni() const
{
    return TExpressP2Files::WriteCheckedFieldsName(CheckedFieldsName());
}

void TBaseFrameExpressP2TreeView::ToggleByUser(QTreeWidgetItem* AItem)
{
    setCurrentItem(AItem);
    SetChecked(AItem, !IsChecked(AItem));
    // Stored at once: the next batch prints what is ticked now, even
    // after a crash.
    if (!SaveCheckedFieldsName_ToIni())
        TProcedure::MsgBox(this,
            QStringLiteral("勾选的字段无法保存，下次打开时不会保留：\r\n%1")
                .arg(QDir::toNativeSeparators(TExpressP2Files::IniPath())),
            QString(), MsgFlags::IconWarning);
    if (OnChecked)
        OnChecked();
}

void TBaseFrameExpressP2TreeView::mousePressEvent(QMouseEvent* AEvent)
{
    QTreeWidgetItem* item = itemAt(AEvent->position().toPoint());
    if (item && !item->data(0, frameexpressp2_detail::FieldRole).toString().isEmpty()) {
        ToggleByUser(item);
        return;
    }
    QTreeWidget::mousePressEvent(AEvent);
}

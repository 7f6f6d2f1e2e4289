#include "ui/FrameEditGrid.h"

#include "app/Procedure.h"
#include "data/DataSetHelper.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "ui/BaseBasicForm.h"
#include "ui/GridLayout.h"
#include "ui/LayoutUtils.h"
#include "ui/OptionsUtils.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/CheckedCellDelegate.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/MenuItemHelper.h"
#include "utils/widgets/PopupMenuHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace frameeditgrid_detail {

// Cells open their editor only in columns made editable. Enter and Tab in
// an editor give its text to the line at once and close it, then reach the
// grid, which moves on without opening the next cell: the delegate would
// commit Enter only on the next turn of the event loop, after the cell had
// already moved, and an editor left open on the next cell would be
// committed into whatever row the program moves to next.
class EditGridView : public TDBGridEh {
public:
    using TDBGridEh::TDBGridEh;

protected:
    bool edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) override
    {
        const TColumnEh* c = ColumnOfSection(AIndex.column());
        if (AIndex.isValid() && (!c || !c->TextEditing))
            return false;
        if (!TDBGridEh::edit(AIndex, ATrigger, AEvent))
            return false;
        // Installed after the delegate's filter, so it sees the keys first.
        if (QWidget* editor = indexWidget(AIndex))
            editor->installEventFilter(this);
        return true;
    }
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress)
            return TDBGridEh::eventFilter(AWatched, AEvent);
        const auto* k = static_cast<QKeyEvent*>(AEvent);
        const int key = k->key();
        const QModelIndex at = currentIndex();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab) || !at.isValid()
            || indexWidget(at) != AWatched)
            return TDBGridEh::eventFilter(AWatched, AEvent);
        auto* editor = static_cast<QWidget*>(AWatched);
        QAbstractItemDelegate* delegate = itemDelegateForIndex(at);
        // The delegate's check of the typed text, which this filter runs
        // before: a refused text stays in its open editor, to be mended.
        if (auto* checked = dynamic_cast<TCheckedCellDelegate*>(delegate);
            checked && !checked->CheckLeaving(editor))
            return true;
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        QKeyEvent again(QEvent::KeyPress, key, k->modifiers());
        QCoreApplication::sendEvent(this, &again);
        return true;
    }
};

QAction* NewItem(QMenu* AMenu, const QString& AName, const QString& ACaption)
{
    QAction* a = ACaption == QLatin1String("-") ? AMenu->addSeparator() : AMenu->addAction(ACaption);
    a->setObjectName(AName);
    return a;
}

void StyleToolbar(
    QWidget* APanel, int AHeight, int ATop, int ABottom, int ACaptionExtra, int AGlyphExtra, int AOuter)
{
    auto* panel = qobject_cast<QFrame*>(APanel);
    if (!APanel)
        return;
    if (panel)
        panel->setFrameShape(QFrame::NoFrame);
    APanel->setFixedHeight(AHeight);
    const QWidget* form = APanel->window();
    const QFontMetrics metrics(form ? form->font() : APanel->font());
    for (QToolButton* b : APanel->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        const TAlign align = TControlHelper::GetAlign(b);
        if (align != alLeft && align != alRight)
            continue;
        b->setContentsMargins(align == alLeft ? AOuter : 0, ATop, align == alRight ? AOuter : 0, ABottom);
        b->setCursor(Qt::PointingHandCursor);
        int w = 0;
        if (!b->icon().isNull())
            w += b->iconSize().width() + AGlyphExtra;
        if (!b->text().isEmpty())
            w += metrics.horizontalAdvance(b->text()) + ACaptionExtra;
        if (w > 0)
            b->setFixedWidth(w);
    }
}

// Enter that no control of the dialog used (a header edit passes it on)
// reaches the dialog, which would press its default button: an order must
// only be saved by a click or a button's own key. Its own meta-object lets
// Init_Dialog find a filter already there by its class.
class EnterKeptFromDialog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AWatched == parent() && AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                AEvent->accept();
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }
};

} // namespace frameeditgrid_detail

// --- TFrameEditGrid ---

TFrameEditGrid::TFrameEditGrid(QWidget* AParent)
    : TFrame(AParent)
{
    using frameeditgrid_detail::NewItem;
    resize(677, 249);
    Grid1 = new frameeditgrid_detail::EditGridView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    TControlHelper::SetAlign(Grid1, alClient);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A click on the current cell opens it too (the viewport's filter);
    // moving the current cell does not, nor does the program moving rows.
    Grid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->SetFooterColor(clInfoBkEh());
    Grid1->installEventFilter(this);
    Grid1->viewport()->installEventFilter(this);
    // The editor closed: the line is written at once. Esc takes the typing
    // back, also one the line refused before and still holds.
    connect(Grid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this](QWidget*, QAbstractItemDelegate::EndEditHint AHint) {
            if (AHint == QAbstractItemDelegate::RevertModelCache && FDataSetDetail
                && FDataSetDetail->State() == dsEdit) {
                FDataSetDetail->Cancel();
                return;
            }
            PostLine();
        });

    TimerDelayUpdateSummary = new QTimer(this);
    TimerDelayUpdateSummary->setObjectName(QStringLiteral("TimerDelayUpdateSummary"));
    TimerDelayUpdateSummary->setInterval(50);
    TimerDelayUpdateSummary->setSingleShot(true);
    connect(TimerDelayUpdateSummary, &QTimer::timeout, this, [this] {
        TimerDelayUpdateSummary->stop();
        if (FProcedure_UpdateSumValuesToMaster)
            FProcedure_UpdateSumValuesToMaster();
    });

    PopupMenu_Base_More = new QMenu(this);
    PopupMenu_Base_More->setObjectName(QStringLiteral("PopupMenu_Base_More"));
    auto* m = PopupMenu_Base_More;
    mniBase_ImportOldQuotationDetails
        = NewItem(m, QStringLiteral("mniBase_ImportOldQuotationDetails"), QStringLiteral("导入旧报价单"));
    mniBase_ImportOldSalesDetails
        = NewItem(m, QStringLiteral("mniBase_ImportOldSalesDetails"), QStringLiteral("导入旧销售单"));
    mniBase_ImportOldPurchaseDetails
        = NewItem(m, QStringLiteral("mniBase_ImportOldPurchaseDetails"), QStringLiteral("导入旧采购单"));
    for (QAction* a :
        {mniBase_ImportOldQuotationDetails, mniBase_ImportOldSalesDetails, mniBase_ImportOldPurchaseDetails})
        a->setVisible(false);
    MenuItem51 = NewItem(m, QStringLiteral("MenuItem51"), QStringLiteral("-"));
    mniCurrentRecord_MoveToFirst = NewItem(
        m, QStringLiteral("mniCurrentRecord_MoveToFirst"), QStringLiteral("当前记录 - 上移到最前面"));
    mniCurrentRecord_MoveUp
        = NewItem(m, QStringLiteral("mniCurrentRecord_MoveUp"), QStringLiteral("当前记录 - 上移"));
    mniCurrentRecord_MoveDown
        = NewItem(m, QStringLiteral("mniCurrentRecord_MoveDown"), QStringLiteral("当前记录 - 下移"));
    mniCurrentRecord_MoveToLast = NewItem(
        m, QStringLiteral("mniCurrentRecord_MoveToLast"), QStringLiteral("当前记录 - 下移到最后面"));
    N2 = NewItem(m, QStringLiteral("N2"), QStringLiteral("-"));
    mniBase_ResetGridWidth
        = NewItem(m, QStringLiteral("mniBase_ResetGridWidth"), QStringLiteral("表格宽度复位"));
    N1 = NewItem(m, QStringLiteral("N1"), QStringLiteral("-"));
    mniBase_ExportXls = NewItem(m, QStringLiteral("mniBase_ExportXls"), QStringLiteral("导出Excel文件"));
    connect(
        mniCurrentRecord_MoveToFirst, &QAction::triggered, this, &TFrameEditGrid::MoveCurrentRecordToFirst);
    connect(mniCurrentRecord_MoveUp, &QAction::triggered, this, &TFrameEditGrid::MoveCurrentRecordUp);
    connect(mniCurrentRecord_MoveDown, &QAction::triggered, this, &TFrameEditGrid::MoveCurrentRecordDown);
    connect(mniCurrentRecord_MoveToLast, &QAction::triggered, this, &TFrameEditGrid::MoveCurrentRecordToLast);
    connect(mniBase_ResetGridWidth, &QAction::triggered, this, &TFrameEditGrid::ResetGridWidths);
    connect(mniBase_ExportXls, &QAction::triggered, this, &TFrameEditGrid::mniBase_ExportXlsClick);

    if (TDataSet* detail = FindDetailDataSet(TComponentHelper::GetOwner(this)))
        Init_ByDataSet(detail);
}

TFrameEditGrid::~TFrameEditGrid()
{
    SaveWidths();
    if (FDataSetDetail) {
        FDataSetDetail->RemoveObserver(this);
        Grid1->SetDataSet(nullptr);
    }
}

void TFrameEditGrid::DataSetDestroyed(TDataSet& ADataSet)
{
    if (&ADataSet != FDataSetDetail)
        return;
    SaveWidths();
    Grid1->SetDataSet(nullptr);
    FDataSetDetail = nullptr;
}

TDataSet* TFrameEditGrid::FindDetailDataSet(const QObject* AOwner)
{
    if (!AOwner)
        return nullptr;
    QList<TDataSet*> sets;
    for (QObject* c : TComponentHelper::GetComponents(AOwner))
        if (auto* m = qobject_cast<TDataSetModel*>(c); m && m->DataSet() && !sets.contains(m->DataSet()))
            sets << m->DataSet();
    if (sets.size() == 1)
        return sets.first();
    for (TDataSet* ds : sets)
        if (ds->Name().endsWith(QLatin1String("Detail"), Qt::CaseInsensitive))
            return ds;
    return nullptr;
}

TDataSetModel* TFrameEditGrid::FindDataSource(const QObject* AOwner, const TDataSet* ADataSet)
{
    for (QObject* c : AOwner&& ADataSet ? TComponentHelper::GetComponents(AOwner) : QList<QObject*>())
        if (auto* m = qobject_cast<TDataSetModel*>(c); m && m->DataSet() == ADataSet)
            return m;
    return nullptr;
}

TDataSetTranslator* TFrameEditGrid::FindTranslator(const QObject* AOwner, const TDataSet* ADataSet)
{
    for (QObject* c : AOwner&& ADataSet ? TComponentHelper::GetComponents(AOwner) : QList<QObject*>())
        if (auto* t = qobject_cast<TDataSetTranslator*>(c); t && t->DataSet() == ADataSet)
            return t;
    return nullptr;
}

void TFrameEditGrid::Init_Auto()
{
    const QObject* owner = TComponentHelper::GetOwner(this);
    TDataSet* ds = FindDetailDataSet(owner);
    TDataSetModel* source = FindDataSource(owner, ds);
    TDataSetTranslator* translator = FindTranslator(owner, ds);
    if (source && translator)
        Init_ByDataSet3(ds, source, translator);
}

void TFrameEditGrid::Init_ByDataSet(TDataSet* ADataSetDetail)
{
    const QObject* owner = TComponentHelper::GetOwner(this);
    TDataSetModel* source = FindDataSource(owner, ADataSetDetail);
    TDataSetTranslator* translator = FindTranslator(owner, ADataSetDetail);
    if (source && translator)
        Init_ByDataSet3(ADataSetDetail, source, translator);
}

void TFrameEditGrid::Init_ByDataSet3(
    TDataSet* ADataSetDetail, TDataSetModel* ADataSource, TDataSetTranslator* ATranslator)
{
    if (!ADataSetDetail || !ADataSource || !ATranslator)
        return;
    if (FDataSetDetail)
        FDataSetDetail->RemoveObserver(this);
    FDataSetDetail = ADataSetDetail;
    FDataSetDetail->AddObserver(this);
    FDataSource = ADataSource;
    FTranslator = ATranslator;
    auto restart = [this](TDataSet&) { RestartSummaryTimer(); };
    if (!FDataSetDetail->AfterDelete)
        FDataSetDetail->AfterDelete = restart;
    if (!FDataSetDetail->AfterOpen)
        FDataSetDetail->AfterOpen = restart;
    if (!FDataSetDetail->AfterPost)
        FDataSetDetail->AfterPost = restart;

    FTranslator->TranslateDataSet();
    Grid1->SetDataSet(FDataSetDetail);
    Grid1->Model()->SetEditable(!m_readOnly);
    Grid1->RebuildColumnsFromFields();
    Grid1->BeginColumnsUpdate();
    for (int i = 0; i < Grid1->ColumnCount(); ++i) {
        TColumnEh* c = Grid1->Column(i);
        if (const TField* f = c->Field())
            c->SetVisible(f->Visible());
    }
    Grid1->EndColumnsUpdate();
    TDBGridEhHelper::SetColumnOrder(Grid1, FTranslator->FieldOrder().join(QLatin1Char(',')));

    FOriginalWidthsText = TGridLayoutUtils::CaptureWidths(Grid1, TGridLayoutUtils::ScreenScale(Grid1));
    m_widthsRead = false;
    if (isVisible())
        ReadStoredWidths();

    Grid1->BeginColumnsUpdate();
    for (int i = 0; i < Grid1->ColumnCount(); ++i) {
        TColumnEh* c = Grid1->Column(i);
        c->Layout = Qt::AlignVCenter;
        c->Title.Alignment = Qt::AlignHCenter;
        c->TextEditing = false;
        c->Color = clInfoBkEh();
        c->WordWrap = false;
        // A value wider than its cell is shown cut with "…", never silently.
        c->EndEllipsis = true;
    }
    Grid1->EndColumnsUpdate();
}

void TFrameEditGrid::Init_MoveRecordParams(
    bool AAllowMove, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    FMoveRecordParams.AllowMove = AAllowMove;
    FMoveRecordParams.KeyFieldName = AKeyFieldName;
    FMoveRecordParams.RowNoFieldName = ARowNoFieldName;
}

void TFrameEditGrid::ReadStoredWidths()
{
    if (m_widthsRead || !IsBound())
        return;
    m_widthsRead = true;
    // The dialogs build their line grids inside their base classes'
    // constructors, when the dialog and the editor do not know their own
    // classes yet; by the first show they do, so each kind of document keeps
    // its own widths. Kept: a dialog being destroyed no longer knows its class.
    m_gridKey = TGridLayoutUtils::GetEditGridKey(Grid1);
    FLastWidthsText = TOptionsUtils_EditGridColumnWidths::ReadWidths(m_gridKey);
    if (!FLastWidthsText.isEmpty())
        TGridLayoutUtils::ApplyWidths_Checked(
            Grid1, FLastWidthsText, FOriginalWidthsText, TGridLayoutUtils::ScreenScale(Grid1));
}

void TFrameEditGrid::showEvent(QShowEvent* AEvent)
{
    ReadStoredWidths();
    TFrame::showEvent(AEvent);
}

bool TFrameEditGrid::IsBound() const
{
    return FDataSetDetail && FDataSource && FTranslator && Grid1->DataSet();
}

QString TFrameEditGrid::GridKey() const
{
    return m_widthsRead && !m_gridKey.isEmpty() ? m_gridKey : TGridLayoutUtils::GetEditGridKey(Grid1);
}

bool TFrameEditGrid::Check_IsNoRecords()
{
    return TDBGridEhHelper::IsEmptyWithHint(Grid1);
}

void TFrameEditGrid::RestartSummaryTimer()
{
    TimerDelayUpdateSummary->start();
}

bool TFrameEditGrid::PostLine()
{
    CloseOpenEditor();
    // A number typed that could not be read: the save stops, the grid says why.
    if (Grid1->TypedEditRefused())
        return false;
    if (!FDataSetDetail || !TDataSetHelper::IsEditingOrInserting(*FDataSetDetail))
        return true;
    if (TDataSetHelper::TryPost(*FDataSetDetail, false))
        return true;
    if (m_refusalShown)
        return false;
    // The refusal is shown once: the focus moving while its box is open, or
    // the rest of the same user action, tries the line again silently.
    m_refusalShown = true;
    TDataSetHelper::TryPost(*FDataSetDetail, true);
    QTimer::singleShot(0, this, [this] { m_refusalShown = false; });
    return false;
}

void TFrameEditGrid::CloseOpenEditor()
{
    // Moving the focus does not reach the editor while the window is not
    // active, and a button that takes no focus leaves the editor open.
    const QModelIndex at = Grid1->currentIndex();
    QWidget* editor = at.isValid() ? Grid1->indexWidget(at) : nullptr;
    if (!editor || m_closingEditor)
        return;
    m_closingEditor = true;
    QAbstractItemDelegate* delegate = Grid1->itemDelegateForIndex(at);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_closingEditor = false;
}

bool TFrameEditGrid::CommitOpenEditor()
{
    return PostLine();
}

void TFrameEditGrid::MoveCurrentRecordUp()
{
    MoveCurrent(Move::Up);
}
void TFrameEditGrid::MoveCurrentRecordDown()
{
    MoveCurrent(Move::Down);
}
void TFrameEditGrid::MoveCurrentRecordToFirst()
{
    MoveCurrent(Move::First);
}
void TFrameEditGrid::MoveCurrentRecordToLast()
{
    MoveCurrent(Move::Last);
}

void TFrameEditGrid::MoveCurrent(Move AMove)
{
    TDataSet* ds = FDataSetDetail;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    const QString keyName = FMoveRecordParams.KeyFieldName.trimmed();
    const QString rowName = FMoveRecordParams.RowNoFieldName.trimmed();
    if (keyName.isEmpty() || rowName.isEmpty()) {
        TProcedure::ShowHintText(Grid1, QStringLiteral("未设置KeyFieldName、RowNoFieldName"), 0);
        return;
    }
    if (!PostLine())
        return;
    const TField* keyField = ds->FindField(keyName);
    const TField* rowField = ds->FindField(rowName);
    if (!keyField || !rowField)
        return;
    const QVariant key = keyField->AsVariant();
    struct Line {
        QVariant Key;
        int RowNo;
    };
    // The lines as the user sees them: by row number (ties in dataset order).
    QList<Line> lines;
    {
        std::unique_ptr<TDataSet> clone = ds->Clone();
        for (clone->First(); !clone->Eof(); clone->Next())
            lines << Line {clone->FieldByName(keyName).AsVariant(), clone->FieldByName(rowName).AsInteger()};
    }
    std::stable_sort(
        lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.RowNo < b.RowNo; });
    int at = -1;
    for (int i = 0; i < lines.size() && at < 0; ++i)
        if (TField::SameValue(lines.at(i).Key, key))
            at = i;
    if (at < 0)
        return;
    const bool up = AMove == Move::Up || AMove == Move::First;
    if (up && at == 0) {
        TProcedure::ShowHintText(Grid1, QStringLiteral("当前记录是第一条记录，不能再上移了！"), 48);
        return;
    }
    if (!up && at == lines.size() - 1) {
        TProcedure::ShowHintText(Grid1, QStringLiteral("当前记录是最后一条记录，不能再下移了！"), 48);
        return;
    }
    switch (AMove) {
    case Move::Up:
        lines.swapItemsAt(at, at - 1);
        break;
    case Move::Down:
        lines.swapItemsAt(at, at + 1);
        break;
    case Move::First:
        lines.move(at, 0);
        break;
    case Move::Last:
        lines.move(at, lines.size() - 1);
        break;
    }
    ds->DisableControls();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).RowNo == i + 1)
            continue;
        if (!ds->Locate(keyName, lines.at(i).Key))
            continue;
        if (!ds->Edit())
            continue;
        ds->FieldByName(rowName).SetAsInteger(i + 1);
        if (!TDataSetHelper::TryPost(*ds, true))
            ds->Cancel();
    }
    // A list ordered by its row numbers takes the new order.
    if (!ds->IndexFieldNames().isEmpty())
        ds->SetIndexFieldNames(ds->IndexFieldNames());
    ds->Locate(keyName, key);
    ds->EnableControls();
}

void TFrameEditGrid::ResetGridWidths()
{
    const double s = TGridLayoutUtils::ScreenScale(Grid1);
    if (TGridLayoutUtils::SameLayoutText(TGridLayoutUtils::CaptureWidths(Grid1, s), FOriginalWidthsText)) {
        TProcedure::ShowHintText(Grid1, QStringLiteral("表格宽度是原始宽度，不需要复位！"), 48);
        return;
    }
    TGridLayoutUtils::ApplyWidths(Grid1, FOriginalWidthsText, s);
}

void TFrameEditGrid::SetColumn_BackgroudColor(const QString& AFieldName, const QColor& AColor)
{
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, AFieldName)) {
        c->Color = AColor;
        c->Changed();
    }
}

void TFrameEditGrid::SetColumn_TextColor(const QString& AFieldName, const QColor& AColor)
{
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, AFieldName)) {
        c->FontColor = AColor;
        c->Changed();
    }
}

void TFrameEditGrid::SetColumn_TextEditing(const QString& AFieldName)
{
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, AFieldName)) {
        c->TextEditing = true;
        c->Color = Qt::white;
        c->Changed();
    }
}

void TFrameEditGrid::SetReadOnly(bool AReadOnly)
{
    m_readOnly = AReadOnly;
    Grid1->SetRowSelect(AReadOnly);
    // The model refuses every edit, so no view opens a cell.
    if (Grid1->Model())
        Grid1->Model()->SetEditable(!AReadOnly);
}

void TFrameEditGrid::Sub_CalcAllRecords_Loop()
{
    TDataSet* ds = FDataSetDetail;
    if (!ds || !ds->Active())
        return;
    TBookmark mark;
    TDataSetHelper::SaveBookmarkAndDisableControls(*ds, mark);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (!ds->Edit())
            continue;
        TDataSetHelper::TryPost(*ds, true);
    }
    TDataSetHelper::RestoreBookmarkAndEnableControls(*ds, mark);
}

void TFrameEditGrid::Sub_PopupMenu_EditGrid_More(QObject* Sender)
{
    const bool names
        = !FMoveRecordParams.KeyFieldName.isEmpty() && !FMoveRecordParams.RowNoFieldName.isEmpty();
    for (QAction* a : {mniCurrentRecord_MoveToFirst, mniCurrentRecord_MoveUp, mniCurrentRecord_MoveDown,
             mniCurrentRecord_MoveToLast}) {
        a->setVisible(FMoveRecordParams.AllowMove);
        a->setEnabled(names);
    }
    TPopupMenuHelper::PopupUnderSender(PopupMenu_Base_More, Sender);
}

void TFrameEditGrid::mniBase_ExportXlsClick()
{
    FExportModuleName.clear();
    for (QObject* o = TComponentHelper::GetOwner(this); o; o = TComponentHelper::GetOwner(o)) {
        if (auto* a = qobject_cast<QAction*>(TComponentHelper::FindComponent_ByName(
                o, QStringLiteral("ActionCallBack_EditGrid_SetExportModuleName"))))
            TActionHelper::ExecuteEvent(a, this);
        if (TComponentHelper::IsForm(o))
            break;
    }
    if (!FDataSetDetail || !FDataSetDetail->Active() || FDataSetDetail->IsEmpty())
        return;
    QString path;
    TDBGridEhHelper::ExportWithTimeStampName(
        Grid1, FExportModuleName.isEmpty() ? QStringLiteral("导出记录") : FExportModuleName, path);
}

void TFrameEditGrid::SaveWidths()
{
    // A grid never shown was neither read nor changed by the user.
    if (m_saved || !m_widthsRead || !IsBound())
        return;
    m_saved = true;
    const QString widths = TGridLayoutUtils::WidthsDifference(
        Grid1, FOriginalWidthsText, TGridLayoutUtils::ScreenScale(Grid1));
    if (widths != FLastWidthsText)
        TOptionsUtils_EditGridColumnWidths::SaveWidths(m_gridKey, widths);
}

bool TFrameEditGrid::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == Grid1) {
        if (AEvent->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(AEvent);
            // Esc takes back a typing the line refused (the next Esc is the window's).
            if (k->key() == Qt::Key_Escape && FDataSetDetail && FDataSetDetail->State() == dsEdit) {
                FDataSetDetail->Cancel();
                return true;
            }
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // A line that refused its typing keeps its cell current: what
                // is typed after the message mends that cell, never the next.
                if (!PostLine())
                    return true;
                // Enter moves on like Tab.
                if (k->key() != Qt::Key_Tab) {
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QCoreApplication::sendEvent(Grid1, &tab);
                    return true;
                }
            }
        } else if (AEvent->type() == QEvent::FocusOut) {
            auto* f = static_cast<QFocusEvent*>(AEvent);
            // An editor of the grid taking the focus is no leaving. Nor is
            // 取消 taking it: the document is dropped whole, and a refusal
            // shown on the press would swallow the click and keep the window.
            QWidget* now = QApplication::focusWidget();
            const bool cancelling
                = now && now->objectName() == QLatin1String("btnCancel") && now->window() == window();
            if (f->reason() != Qt::PopupFocusReason && !(now && Grid1->isAncestorOf(now)) && !cancelling)
                PostLine();
        }
    } else if (AWatched == Grid1->viewport()) {
        if (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(AEvent);
            // A click into a line that refused its typing, to mend it, is no
            // leaving it: the refusal is not shown again.
            const QModelIndex current = Grid1->currentIndex();
            const bool editorOpen = current.isValid() && Grid1->indexWidget(current);
            const bool mending = !editorOpen && FDataSetDetail && FDataSetDetail->State() == dsEdit
                && Grid1->indexAt(m->position().toPoint()).row() == current.row();
            if (!mending)
                PostLine();
            // A click on a cell switches the grid into editor mode.
            if (AEvent->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
                const QModelIndex at = Grid1->indexAt(m->position().toPoint());
                if (at.isValid() && at == Grid1->currentIndex())
                    Grid1->edit(at);
            }
            if (AEvent->type() == QEvent::MouseButtonRelease && m->button() == Qt::RightButton) {
                const QObject* owner = TComponentHelper::GetOwner(this);
                if (auto* menu = qobject_cast<QMenu*>(TComponentHelper::FindComponent_ByName(
                        owner, QStringLiteral("PopupMenu_EditGrid_Right"))))
                    TPopupMenuHelper::PopupAtCursor(menu);
            }
        }
    }
    return TFrame::eventFilter(AWatched, AEvent);
}

// --- TJxcMasterDetailEditorUtils ---

void TJxcMasterDetailEditorUtils::SetMasterToolbar(QWidget* APanel)
{
    frameeditgrid_detail::StyleToolbar(APanel, 36, 3, 2, 8, 6, 4);
}

void TJxcMasterDetailEditorUtils::SetDetailTopToolbar(QWidget* APanel)
{
    frameeditgrid_detail::StyleToolbar(APanel, 32, 2, 2, 6, 6, 2);
}

void TJxcMasterDetailEditorUtils::SetDetailBottomToolbar(QWidget* APanel)
{
    frameeditgrid_detail::StyleToolbar(APanel, 25, 2, 1, 6, 6, 2);
}

void TJxcMasterDetailEditorUtils::Init_Dialog(QWidget* ADialog)
{
    if (!ADialog)
        return;
    auto find = [ADialog](const char* AName) {
        return qobject_cast<QWidget*>(TComponentHelper::FindComponent_ByName(ADialog, QLatin1String(AName)));
    };
    if (auto* form = qobject_cast<TBaseBasicForm*>(ADialog))
        form->SetIsRememberWect(true);
    ADialog->setMinimumHeight(400);
    ADialog->setMinimumWidth(qMax(0, ADialog->width() - 5));
    if (QWidget* p = find("pnlMasterToolbar")) {
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0)); // money green
        p->setPalette(pal);
        SetMasterToolbar(p);
    }
    if (QWidget* p = find("pnlDetailTopToolbar"))
        SetDetailTopToolbar(p);
    if (QWidget* p = find("pnlDetailBottomToolbar"))
        SetDetailBottomToolbar(p);
    if (auto* p = qobject_cast<QFrame*>(find("layoutMaster")))
        p->setFrameShape(QFrame::NoFrame);
    if (QWidget* p = find("layoutDetail")) {
        if (auto* f = qobject_cast<QFrame*>(p))
            f->setFrameShape(QFrame::NoFrame);
        TControlHelper::SetAlign(p, alClient);
        p->setContentsMargins(3, 0, 3, 0);
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(find("PageControlSummary"))) {
        TRzPageControlHelper::PadShortCaptions(tabs, 2);
        if (tabs->count() > 0)
            tabs->setCurrentIndex(0);
        tabs->setContentsMargins(3, 8, 3, 0);
    }
    if (QWidget* memo = find("MemoRemarkForSelf"))
        TControlHelper::SetAlign(memo, alClient);
    for (QPushButton* b : ADialog->findChildren<QPushButton*>())
        if (b->objectName().compare(QLatin1String("btnOK"), Qt::CaseInsensitive) == 0) {
            b->setDefault(false);
            b->setAutoDefault(false);
        }
    // A second guard: an Enter no control used never reaches a default button.
    if (!ADialog->findChild<frameeditgrid_detail::EnterKeptFromDialog*>(
            QString(), Qt::FindDirectChildrenOnly))
        ADialog->installEventFilter(new frameeditgrid_detail::EnterKeptFromDialog(ADialog));
    if (!ADialog->focusWidget())
        if (QWidget* detail = find("layoutDetail"))
            detail->setFocus();
    for (const char* name : {"DataSetTranslatorMaster", "TranslatorMaster"})
        if (auto* t = qobject_cast<TDataSetTranslator*>(
                TComponentHelper::FindComponent_ByName(ADialog, QLatin1String(name))))
            t->TranslateDataSet();
    // A document is sized as the user likes, up to the whole screen, and
    // comes back so (maximised included).
    if (auto* dialog = qobject_cast<QDialog*>(ADialog)) {
        dialog->setWindowFlags(
            (dialog->windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) | Qt::WindowMaximizeButtonHint);
        dialog->setSizeGripEnabled(true);
    }
}

// --- TDataControlsUtils ---

int TDataControlsUtils::RemoveOtherDataControls(QObject* AParentComponent, TDataSet* AHoldDataSet)
{
    if (!AParentComponent || !AHoldDataSet)
        return 0;
    int freed = 0;
    QList<QObject*> owned = TComponentHelper::GetComponents(AParentComponent);
    for (qsizetype i = owned.size() - 1; i >= 0; --i) {
        QObject* c = owned.at(i);
        bool drop = false;
        if (auto* m = qobject_cast<TDataSetModel*>(c))
            drop = m->DataSet() != AHoldDataSet;
        else if (auto* t = qobject_cast<TDataSetTranslator*>(c))
            drop = t->DataSet() != AHoldDataSet;
        if (drop) {
            qDebug().noquote() << QStringLiteral("RemoveOtherDataControls:") << c->objectName();
            delete c;
            ++freed;
        }
    }
    return freed;
}

// --- TDBDateTimePicker ---

TDBDateTimePicker::TDBDateTimePicker(QWidget* AParent)
    : QDateTimeEdit(AParent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &TDBDateTimePicker::UserChanged);
}

TDBDateTimePicker::~TDBDateTimePicker()
{
    if (m_dataSet)
        m_dataSet->RemoveObserver(this);
}

void TDBDateTimePicker::SetDataField(const QString& AField)
{
    m_dataField = AField;
    DataChange();
}

void TDBDateTimePicker::SetDataSource(TDataSetModel* ASource)
{
    if (m_dataSet)
        m_dataSet->RemoveObserver(this);
    m_dataSource = ASource;
    m_dataSet = ASource ? ASource->DataSet() : nullptr;
    if (m_dataSet)
        m_dataSet->AddObserver(this);
    DataChange();
}

TField* TDBDateTimePicker::Field() const
{
    return m_dataSet && m_dataSet->Active() ? m_dataSet->FindField(m_dataField.trimmed()) : nullptr;
}

void TDBDateTimePicker::DataChange()
{
    const TField* f = Field();
    m_showing = true;
    if (!f || f->IsNull())
        setDateTime(dtv::ToQDateTime(0));
    else if (FAllowChange)
        setDateTime(dtv::ToQDateTime(f->AsDateTime()));
    m_showing = false;
}

void TDBDateTimePicker::UserChanged(const QDateTime& AValue)
{
    if (m_showing)
        return;
    TField* f = Field();
    if (!f)
        return;
    FAllowChange = false;
    if (!TDataSetHelper::IsEditingOrInserting(*m_dataSet))
        m_dataSet->Edit();
    f->SetAsDateTime(dtv::FromQDateTime(AValue));
    FAllowChange = true;
}

void TDBDateTimePicker::focusOutEvent(QFocusEvent* AEvent)
{
    if (m_dataSet && TDataSetHelper::IsEditingOrInserting(*m_dataSet)
        && !TDataSetHelper::TryPost(*m_dataSet, true)) {
        setFocus();
        return;
    }
    QDateTimeEdit::focusOutEvent(AEvent);
}

void TDBDateTimePicker::DataSetEvent(TDataSet&, TDataSetEvent AEvent)
{
    if (AEvent != deDataSetScroll || FAllowChange)
        DataChange();
}

void TDBDateTimePicker::DataSetDestroyed(TDataSet& ADataSet)
{
    if (&ADataSet == m_dataSet)
        m_dataSet = nullptr;
}

#include "FrameEditGrid.moc"

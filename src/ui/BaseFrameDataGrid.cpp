/*
 * Shows a dataset in a grid with a toolbar, a search bar, check marks, sorting, menus and
 * drag-out. The constructor builds the widgets; AfterConstruction then binds the dataset found
 * through DataSource1, builds the columns and records their designed layout. The first show
 * applies the user's stored layout, and the end of the frame or of its dataset stores it again.
 * Dataset events and tick changes restart delay timers instead of doing follow-up work on the
 * spot. FDataSet, m_constructed and m_layoutRead tell the methods how far this life has come, and
 * many return early on them.
 */
#include "ui/BaseFrameDataGrid.h"

#include "app/Employee.h"
#include "app/LangDataSet.h"
#include "app/Procedure.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSetHelper.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "ui/LayoutUtils.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/IntegerWithCountList.h"
#include "utils/system/StringWithCountList.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/MenuItemHelper.h"
#include "utils/widgets/PopupMenuHelper.h"
#include "utils/widgets/xVclComponent.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>

namespace baseframedatagrid_detail {

// QObject::isSignalConnected is protected. Naming it through a derived class is allowed and yields
// a pointer to the QObject member, which can then be called on an object of another class.
struct Probe : QObject {
    static bool IsConnected(const QObject* AObject, const QMetaMethod& ASignal)
    {
        constexpr auto probe = &Probe::isSignalConnected;
        return (AObject->*probe)(ASignal);
    }
};

const QString CheckedField = QStringLiteral("Calc_Checked");

// The search bar's OK button. A list connects its search to it in its own
// constructor, which may run after the base has decided on 查找 (the return
// and detail lists do): the decision is told of every click handler added.
class TSearchOKButton final : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Called after each connection to clicked(), also for connections made while the frame is
    // still being constructed; the receiver has to sort those out itself.
    std::function<void()> OnClickHandlerAdded;

protected:
    void connectNotify(const QMetaMethod& ASignal) override
    {
        QPushButton::connectNotify(ASignal);
        if (ASignal == QMetaMethod::fromSignal(&QPushButton::clicked) && OnClickHandlerAdded)
            OnClickHandlerAdded();
    }
};

QToolButton* NewButton(QWidget* AParent, const QString& AName, const QString& ACaption, TAlign AAlign)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(ACaption);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TControlHelper::SetAlign(b, AAlign);
    return b;
}

// A single provider serves all frames of the process. Keeping it inside a function has it
// constructed on first use, so callers do not depend on the order in which globals are
// initialised.
TBaseFrameDataGrid::TTextProvider& TextProvider()
{
    static TBaseFrameDataGrid::TTextProvider provider;
    return provider;
}

std::function<void(TDBGridEh*)>& ColumnsHook()
{
    static std::function<void(TDBGridEh*)> hook;
    return hook;
}

// While this is empty, DB_ChangeGroupID_AfterDrag accepts any group ID above 0.
std::function<bool(int)>& GroupExists()
{
    static std::function<bool(int)> test;
    return test;
}

quint32 Ticks()
{
    // The clock starts at the first call, so the values are good for differences only and are no
    // time of day.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // Never 0: a press time of 0 means "no press", so the first press of the
    // run could not start a drag.
    return quint32(clock.elapsed()) + 1;
}

// Turns each of the separators into a comma, then splits, drops question marks and blanks, and
// leaves out empty parts. With the separators "|/\", the text "Price|?Cost/ ,Memo" gives Price,
// Cost and Memo.
QStringList SplitNames(const QString& ANames, const QString& ASeparators)
{
    QString s = ANames;
    for (QChar c : ASeparators)
        s.replace(c, QLatin1Char(','));
    QStringList out;
    for (QString n : s.split(QLatin1Char(','))) {
        n.remove(QLatin1Char('?'));
        n = n.trimmed();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

} // namespace baseframedatagrid_detail

// The frame hears when its dataset goes, so it never reads a dead one.
class TBaseFrameDataGrid_Observer : public TDataSetObserver {
public:
    explicit TBaseFrameDataGrid_Observer(TBaseFrameDataGrid* AFrame)
        : m_frame(AFrame)
    {
    }
    void DataSetEvent(TDataSet&, TDataSetEvent) override { }
    void DataSetDestroyed(TDataSet& ADataSet) override
    {
        // The frame may have been bound to another dataset since; that one must stay attached.
        if (m_frame->FDataSet != &ADataSet)
            return;
        // The layout has to be saved while FDataSet is still set, because SaveColumnLayout returns
        // at once without a dataset.
        if (m_frame->AllowComfortWidths())
            m_frame->SaveColumnLayout();
        m_frame->Grid1->SetDataSet(nullptr);
        m_frame->FDataSet = nullptr;
    }

private:
    TBaseFrameDataGrid* m_frame;
};

// Builds widgets and connections without touching a dataset: FDataSet is bound later, in
// AfterConstruction, when descendants have created their DataSource1. Until then the handlers
// connected here must cope with a null FDataSet.
TBaseFrameDataGrid::TBaseFrameDataGrid(QWidget* AParent)
    : TBaseFrameDataControl(AParent)
    , FCachedMenuItemList(std::make_unique<TCachedMenuItemList>())
    , FRowAlternation(std::make_unique<TDBGridRowAlternation>())
{
    using baseframedatagrid_detail::NewButton;
    btnBaseRefresh
        = NewButton(pnlBasicToolBar, QStringLiteral("btnBaseRefresh"), QStringLiteral("刷新"), alLeft);
    btnBaseTools
        = NewButton(pnlBasicToolBar, QStringLiteral("btnBaseTools"), QStringLiteral("工具箱"), alLeft);
    btnBaseSearch
        = NewButton(pnlBasicToolBar, QStringLiteral("btnBaseSearch"), QStringLiteral("查找"), alLeft);
    btnBaseBusinessRecords = NewButton(
        pnlBasicToolBar, QStringLiteral("btnBaseBusinessRecords"), QStringLiteral("查看"), alLeft);
    btnBaseClose
        = NewButton(pnlBasicToolBar, QStringLiteral("btnBaseClose"), QStringLiteral("关闭返回"), alRight);
    btnBaseClose->hide();

    pnlSearch = new QFrame(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    pnlSearch->setFixedHeight(40);
    pnlSearch->move(0, 41);
    TControlHelper::SetAlign(pnlSearch, alTop);
    auto* searchLayout = new QHBoxLayout(pnlSearch);
    searchLayout->setContentsMargins(8, 4, 8, 4);
    lblKeywords = new QLabel(QStringLiteral("关键词："), pnlSearch);
    lblKeywords->setObjectName(QStringLiteral("lblKeywords"));
    searchLayout->addWidget(lblKeywords);
    pnlSearchComboBox = new QFrame(pnlSearch);
    pnlSearchComboBox->setObjectName(QStringLiteral("pnlSearchComboBox"));
    pnlSearchComboBox->setFrameShape(QFrame::NoFrame);
    auto* comboLayout = new QHBoxLayout(pnlSearchComboBox);
    comboLayout->setContentsMargins(0, 0, 0, 0);
    cboKey = new QComboBox(pnlSearchComboBox);
    cboKey->setObjectName(QStringLiteral("cboKey"));
    cboKey->setEditable(true);
    cboKey->setMinimumWidth(240);
    comboLayout->addWidget(cboKey);
    auto* searchOK = new baseframedatagrid_detail::TSearchOKButton(QStringLiteral("查找"), pnlSearchComboBox);
    // Shows the toolbar's search button when a search is connected after AfterConstruction hid it
    // for lack of one. Before m_constructed is set nothing happens, as AfterConstruction makes
    // that decision itself. The flag is cleared, so further connections do not show a button that
    // a descendant has hidden since.
    searchOK->OnClickHandlerAdded = [this] {
        if (m_constructed && m_searchHiddenForNoHandler) {
            m_searchHiddenForNoHandler = false;
            btnBaseSearch->setVisible(true);
        }
    };
    btnSearchOK = searchOK;
    btnSearchOK->setObjectName(QStringLiteral("btnSearchOK"));
    btnSearchOK->setStyleSheet(QStringLiteral("color: blue;"));
    comboLayout->addWidget(btnSearchOK);
    btnSearchCancel = new QPushButton(QStringLiteral("取消"), pnlSearchComboBox);
    btnSearchCancel->setObjectName(QStringLiteral("btnSearchCancel"));
    comboLayout->addWidget(btnSearchCancel);
    searchLayout->addWidget(pnlSearchComboBox);
    searchLayout->addStretch();
    pnlSearch->hide();

    Grid1 = new TDBGridEh(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    TControlHelper::SetAlign(Grid1, alClient);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->SetRowSelect(true);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->verticalHeader()->setDefaultSectionSize(18);
    Grid1->verticalHeader()->setMinimumSectionSize(18);
    // Fixed sections keep the user from dragging single rows to another height.
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The title row is at least 18 pixels high, but grows when the header's font asks for more.
    Grid1->horizontalHeader()->setFixedHeight(qMax(18, Grid1->horizontalHeader()->sizeHint().height()));
    Grid1->horizontalHeader()->setSectionsClickable(true);
    Grid1->SetSumListActive(true);
    // Mouse events of an item view arrive at its viewport and key events at the view itself, so
    // eventFilter has to watch both.
    Grid1->viewport()->installEventFilter(this);
    Grid1->installEventFilter(this);

    // Scrolling waits 100 ms and the work after ticking, posting or deleting 30 ms. The intervals
    // are set here; the code below just resets the tick counts.
    FAfterScrollTimer = new TEventDelayTimer(this);
    FAfterScrollTimer->SetInterval(100);
    FLoopCheckTimer = new TEventDelayTimer(this);
    FLoopCheckTimer->SetInterval(30);
    FLoopPostTimer = new TEventDelayTimer(this);
    FLoopPostTimer->SetInterval(30);
    FLoopDeleteTimer = new TEventDelayTimer(this);
    FLoopDeleteTimer->SetInterval(30);

    connect(btnBaseRefresh, &QToolButton::clicked, this, &TBaseFrameDataGrid::btnBaseRefreshClick);
    connect(btnBaseTools, &QToolButton::clicked, this, &TBaseFrameDataGrid::btnBaseToolsClick);
    connect(btnBaseSearch, &QToolButton::clicked, this, &TBaseFrameDataGrid::btnBaseSearchClick);
    connect(btnBaseBusinessRecords, &QToolButton::clicked, this,
        &TBaseFrameDataGrid::btnBaseBusinessRecordsClick);
    connect(btnBaseClose, &QToolButton::clicked, this, &TBaseFrameDataGrid::btnBaseCloseClick);
    connect(btnSearchCancel, &QPushButton::clicked, this, &TBaseFrameDataGrid::btnSearchCancelClick);
    // Enter in the search box acts as a click on the OK button, so a list needs to connect its
    // search to the button alone.
    connect(cboKey->lineEdit(), &QLineEdit::returnPressed, btnSearchOK, &QPushButton::click);
    // The view reports double-clicks on data cells only.
    connect(Grid1, &QAbstractItemView::doubleClicked, this, [this] { RunDoubleClick(); });
    // A click anywhere in the mark column ticks the row. The column is found by field name, since
    // its position changes with the user's column order.
    connect(Grid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& AIndex) {
        const TColumnEh* c = Grid1->ColumnOfSection(AIndex.column());
        if (c && c->FieldName().compare(baseframedatagrid_detail::CheckedField, Qt::CaseInsensitive) == 0)
            ToggleCheckedOfCurrent();
    });
    connect(Grid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int ASection) { Grid1TitleBtnClick(Grid1->ColumnOfSection(ASection)); });
    Grid1->OnGetCellParams = [this](int ARow, const TColumnEh*, QColor& ABackground) {
        // An invalid colour means the row has none of its own, and the background passed in stays
        // as it is.
        const QColor c = FRowAlternation->RowColor(FDataSet, ARow);
        if (c.isValid())
            ABackground = c;
    };
    SetBasicToolbar_AsMaster();
}

// Runs its work once, on the first show after AfterConstruction. An earlier show returns without
// setting m_layoutRead, so a later one tries again.
void TBaseFrameDataGrid::ReadColumnLayout()
{
    if (!m_constructed || m_layoutRead || !FDataSet)
        return;
    // Set before the test of FAllowComfortWidths: when that is off at the first show, the stored
    // layout is not read later either. m_gridKey then stays empty, which also keeps
    // SaveColumnLayout from writing.
    m_layoutRead = true;
    if (!FAllowComfortWidths)
        return;
    // Frames are mostly built inside their base classes' constructors, when
    // neither the frame nor its form knows its own class yet; by the first
    // show both do, and the key tells the sales list from the purchase list.
    // The key is kept: while the form is being destroyed it no longer knows its class.
    m_gridKey = TGridLayoutUtils::GetListGridKey(Grid1);
    FLastOrdersText = TOptionsUtils_DBGridColumnOrders::ReadOrders(m_gridKey);
    FLastWidthsText = TOptionsUtils_DBGridColumnWidths::ReadWidths(m_gridKey);
    TGridLayoutUtils::ApplyOrders(Grid1, FLastOrdersText);
    TGridLayoutUtils::ApplyWidths_Checked(
        Grid1, FLastWidthsText, FOriginalWidthsText, TGridLayoutUtils::ScreenScale(Grid1));
}

void TBaseFrameDataGrid::showEvent(QShowEvent* AEvent)
{
    // Comes before the base handler, so the columns already have the user's order and widths when
    // the grid appears.
    ReadColumnLayout();
    TBaseFrameDataControl::showEvent(AEvent);
}

// Detaches everything that leads back here. The grid is a child widget and is deleted after this
// class's members, so callbacks left in it or in the dataset would reach into a frame that is half
// gone.
TBaseFrameDataGrid::~TBaseFrameDataGrid()
{
    if (FDataSet) {
        if (FAllowComfortWidths)
            SaveColumnLayout();
        // Must happen before m_observer is freed with the members; the dataset would otherwise
        // notify a dead observer.
        if (m_observer)
            FDataSet->RemoveObserver(m_observer.get());
        // Handlers that point at this frame go with it.
        FDataSet->AfterOpen = nullptr;
        FDataSet->AfterClose = nullptr;
        FDataSet->AfterDelete = nullptr;
        FDataSet->AfterPost = nullptr;
        FDataSet->AfterScroll = nullptr;
        Grid1->SetDataSet(nullptr);
        FDataSet = nullptr;
    }
    // The callback reads FRowAlternation, which is gone before the grid is.
    Grid1->OnGetCellParams = nullptr;
}

// --- construction ---

void TBaseFrameDataGrid::AfterConstruction()
{
    // Does the binding once, and a second call returns. It works in a fixed order: find the
    // dataset, attach to it, build the columns, record their design, then prepare menus and
    // buttons. A list without DataSource1, or with one that has no dataset, ends in an
    // EListFrameError.
    if (m_constructed)
        return;
    auto* source = qobject_cast<TDataSetModel*>(
        TComponentHelper::FindComponent_ByName(this, QStringLiteral("DataSource1")));
    if (!source)
        throw EListFrameError(QStringLiteral("找不到DataSource1"));
    if (!source->DataSet())
        throw EListFrameError(
            QStringLiteral("%1.DataSource1.DataSet=nil，请绑定").arg(TComponentHelper::ClassName(this)));
    FDataSet = source->DataSet();
    m_observer = std::make_unique<TBaseFrameDataGrid_Observer>(this);
    FDataSet->AddObserver(m_observer.get());

    FDesignTimeSQL.Clear();
    InstallDataSetEvents();
    // The parts of the statement are kept so that LoadRecords_NoRecord can put its own condition
    // behind the select and from parts. For a dataset that is no query they stay cleared.
    if (auto* query = dynamic_cast<TFbQuery*>(FDataSet))
        FDesignTimeSQL.BreakSqlText(query->SQL());
    Grid1->SetDataSet(FDataSet);

    if (auto* translator = qobject_cast<TDataSetTranslator*>(
            TComponentHelper::FindComponent_ByName(this, QStringLiteral("DataSetTranslator1")))) {
        // A translator that a descendant has bound to another dataset keeps it.
        if (!translator->DataSet())
            translator->SetDataSet(FDataSet);
        translator->TranslateDataSet_ForFrameGrid();
    }
    ApplyFieldTitles();
    // The descendant's turn to hide or reorder fields. It has to come before BuildColumns, which
    // copies each field's visibility to its column.
    AdjustFields_Show_Hide_ReOrder();
    BuildColumns();

    // Records the layout as designed, before any stored layout is applied. Saving, resetting and
    // switching off comfort widths all compare with these two texts or go back to them.
    FOriginalOrdersText = TGridLayoutUtils::CaptureOrders(Grid1);
    FOriginalWidthsText = TGridLayoutUtils::CaptureWidths(Grid1, TGridLayoutUtils::ScreenScale(Grid1));
    PresentColumns();

    TRightMenuBuilder::TryCopyBusinessRecordsMenu(this);
    TCachedMenuItemUtils::TryBuildMenu_TopViewBusinessRecords(this);
    // Backed up after the menus above were added, so that their entries are part of the backup.
    FCachedMenuItemList->BackupMenus(this);
    TCachedMenuItemUtils::TrySetEvent_PopupMenuRight_OnPopup(
        this, [this](QMenu* AMenu) { PopupMenuRightPopup(AMenu); });

    auto* business = qobject_cast<QMenu*>(
        TComponentHelper::FindComponent_ByName(this, QStringLiteral("PopupMenu_BusinessRecords")));
    if (!business)
        business = qobject_cast<QMenu*>(
            TComponentHelper::FindComponent_ByName(this, QStringLiteral("PopupMenuBusinessRecords")));
    // Without a menu, or with an empty one, a click would do nothing, so the button is hidden.
    btnBaseBusinessRecords->setVisible(business && !business->actions().isEmpty());
    // Shown when the list searches; a search connected later shows it then.
    m_searchHiddenForNoHandler = !baseframedatagrid_detail::Probe::IsConnected(
        btnSearchOK, QMetaMethod::fromSignal(&QPushButton::clicked));
    btnBaseSearch->setVisible(!m_searchHiddenForNoHandler);
    if (auto* pop = qobject_cast<QAction*>(
            TComponentHelper::FindComponent_ByName(this, QStringLiteral("popRefresh")))) {
        // An action that already has a handler is left alone; a second one would make the list
        // refresh twice.
        if (!TMenuItemClick::HasHandler(pop))
            connect(pop, &QAction::triggered, this, &TBaseFrameDataGrid::btnBaseRefreshClick);
    }
    // Styled again now that the visibility of the buttons is decided.
    SetBasicToolbar_AsMaster();
    // Set last: ReadColumnLayout, RebuildGridColumns and the search button's callback hold back
    // until the design is recorded and the buttons are settled.
    m_constructed = true;
}

// Fills the handlers that are still empty. One set by a descendant before AfterConstruction stays,
// and that descendant must then do the follow-up work itself, for example by calling
// AfterDataSetChange.
void TBaseFrameDataGrid::InstallDataSetEvents()
{
    TDataSet* ds = FDataSet;
    if (!ds->AfterClose)
        ds->AfterClose = [this](TDataSet&) { AfterDataSetChange(true, true); };
    if (!ds->AfterOpen)
        ds->AfterOpen = [this](TDataSet&) {
            // A list whose fields came with its first select gets its columns now.
            if (Grid1->ColumnCount() == 0 && FDataSet->FieldCount() > 0) {
                // Happens when the grid has no columns yet; later opens keep the columns, and with
                // them the widths and order the user gave them.
                BuildColumns();
                PresentColumns();
            }
            AfterDataSetChange(true, true);
        };
    if (!ds->AfterDelete)
        ds->AfterDelete = [this](TDataSet&) {
            FLoopDeleteTimer->ResetTickCount();
            AfterDataSetChange(true, true);
        };
    if (!ds->AfterPost)
        ds->AfterPost = [this](TDataSet&) {
            // A post keeps the same rows, so the cached row colours stay, while open, close and
            // delete clear them.
            AfterDataSetChange(true, false);
            FLoopPostTimer->ResetTickCount();
        };
    if (!ds->AfterScroll)
        ds->AfterScroll = [this](TDataSet&) { FAfterScrollTimer->ResetTickCount(); };
}

void TBaseFrameDataGrid::AfterDataSetChange(bool ARecordCountAction, bool AClearColours)
{
    // Restarted for each kind of change, since a different record may be the current one now.
    FAfterScrollTimer->ResetTickCount();
    if (ARecordCountAction && FAction_DisplayRecordCount)
        TActionHelper::ExecuteEvent(FAction_DisplayRecordCount, this);
    if (AClearColours)
        FRowAlternation->ClearCache();
}

// Takes the field titles from the language data, looked up under the names of form, frame and
// dataset. The form is left out of the names when there is none apart from the frame. Without
// language data or a dataset the titles stay as designed.
void TBaseFrameDataGrid::ApplyFieldTitles()
{
    const TLangDataSetMan* lang = LangDataSetMan();
    if (!lang || !FDataSet)
        return;
    TLangOwnerNames names;
    if (const QWidget* form = TxVclComponent::GetOwnerForm(this); form && form != this)
        names.FormClassName = TComponentHelper::ClassName(form);
    names.FrameName = objectName();
    names.FrameClassName = TComponentHelper::ClassName(this);
    names.DataSetName = FDataSet->Name();
    QStringList order;
    // The field order that comes with the titles is kept in a dynamic property, where BuildColumns
    // picks it up. ReOrderFields_ByText writes the same property, so the later of the two decides.
    if (lang->TranslateDataSet(FDataSet, names, &order))
        setProperty("pp_field_order", order.join(QLatin1Char(',')));
}

// Makes the columns anew from the dataset's fields, then sets visibility and order. Changes made
// to the old columns are lost, which is why callers run PresentColumns afterwards.
void TBaseFrameDataGrid::BuildColumns()
{
    Grid1->RebuildColumnsFromFields();
    Grid1->BeginColumnsUpdate();
    for (int i = 0; i < Grid1->ColumnCount(); ++i) {
        TColumnEh* c = Grid1->Column(i);
        if (const TField* f = c->Field())
            c->SetVisible(f->Visible());
    }
    Grid1->EndColumnsUpdate();
    // Applied first, so an order in pp_field_order has the last word over the translator's order.
    if (auto* translator = qobject_cast<TDataSetTranslator*>(
            TComponentHelper::FindComponent_ByName(this, QStringLiteral("DataSetTranslator1"))))
        TDBGridEhHelper::SetColumnOrder(Grid1, translator->FieldOrder().join(QLatin1Char(',')));
    if (!property("pp_field_order").toString().isEmpty())
        TDBGridEhHelper::SetColumnOrder(Grid1, property("pp_field_order").toString());
    // Also for lists whose fields are defined after construction.
    if (const auto& hook = baseframedatagrid_detail::ColumnsHook())
        hook(Grid1);
}

void TBaseFrameDataGrid::PresentColumns()
{
    Grid1->BeginColumnsUpdate();
    for (int i = 0; i < Grid1->ColumnCount(); ++i) {
        TColumnEh* c = Grid1->Column(i);
        const TField* f = c->Field();
        if (f && c->Visible()) {
            // Concerns the title, not the cells. A text field with a display width of 20 gets a
            // centred title; with 21 the title follows the field's own horizontal alignment.
            const bool centred = TField::IsNumericType(f->DataType()) || f->DisplayWidth() <= 20;
            c->Title.Alignment = centred ? Qt::AlignHCenter : (f->Alignment() & Qt::AlignHorizontal_Mask);
        }
        c->EndEllipsis = true;
        c->WordWrap = false;
    }
    Grid1->EndColumnsUpdate();
}

// --- properties ---

void TBaseFrameDataGrid::SetAllowComfortWidths(bool AValue)
{
    // Turning the setting off after the stored layout was applied puts the designed layout back.
    // Turned off before the first show, it just keeps ReadColumnLayout from applying anything.
    if (!AValue && FAllowComfortWidths && m_layoutRead) {
        if (FLastOrdersText != FOriginalOrdersText || FLastWidthsText != FOriginalWidthsText) {
            TGridLayoutUtils::ApplyOrders(Grid1, FOriginalOrdersText);
            // Designed widths are kept in 96-dpi pixels, as the reset applies them.
            TGridLayoutUtils::ApplyWidths(Grid1, FOriginalWidthsText, TGridLayoutUtils::ScreenScale(Grid1));
        }
    }
    FAllowComfortWidths = AValue;
}

// Returns 0 for "no record": without a key field name, with a closed or empty dataset, or when the
// field gives no number. Callers test for values above 0.
int TBaseFrameDataGrid::CurrentKeyID() const
{
    return F_KeyFieldName.isEmpty() ? 0 : CurrentIntegerOf(F_KeyFieldName);
}

int TBaseFrameDataGrid::CurrentIntegerOf(const QString& AFieldName) const
{
    // A closed dataset has no current record to read, so the default is returned before the field
    // is looked up.
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return 0;
    return TDataSetHelper::GetFieldAsIntegerDef(*FDataSet, AFieldName, 0);
}

QString TBaseFrameDataGrid::CurrentTextOf(const QString& AFieldName) const
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return QString();
    return TDataSetHelper::GetFieldAsStringDef(*FDataSet, AFieldName, QString());
}

double TBaseFrameDataGrid::CurrentPrice() const
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return 0;
    return TDataSetHelper::GetFieldAsFloatDef(*FDataSet, QStringLiteral("Price"), 0);
}

bool TBaseFrameDataGrid::CurrentIsChecked() const
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return false;
    const TField* f = FDataSet->FindField(baseframedatagrid_detail::CheckedField);
    return f && f->AsBoolean();
}

// Changes the mark without posting, so the record stays in edit. ToggleCheckedOfCurrent, by
// contrast, posts and restarts the check timer.
void TBaseFrameDataGrid::SetCurrentIsChecked(bool AValue)
{
    TField* f = FDataSet ? FDataSet->FindField(baseframedatagrid_detail::CheckedField) : nullptr;
    if (!f || FDataSet->IsEmpty() || !TDataSetHelper::TryEdit(*FDataSet))
        return;
    f->SetAsBoolean(AValue);
}

bool TBaseFrameDataGrid::RecNoVisible() const
{
    return !Grid1->verticalHeader()->isHidden();
}

void TBaseFrameDataGrid::SetRecNoVisible(bool AValue)
{
    Grid1->verticalHeader()->setVisible(AValue);
}

QString TBaseFrameDataGrid::FilterString() const
{
    return Grid1->FilterText();
}

void TBaseFrameDataGrid::SetFilterString(const QString& AValue)
{
    TDBGridEhHelper::SetFilterText(Grid1, AValue);
    // The footers must follow the rows that the new filter leaves.
    Grid1->RecalcFooters();
}

int TBaseFrameDataGrid::LastWhereFriendID_Or_CurrentFriendID() const
{
    // The ID of the last search condition wins over the current row. With 7 in the condition and
    // 12 in the row the result is 7; with 0 in the condition it is 12.
    const int id = FLastWhere.GetFriendID();
    return id > 0 ? id : CurrentFriendID();
}

int TBaseFrameDataGrid::LastWhereGroupID_Or_CurrentGroupID() const
{
    const int id = FLastWhere.GetGroupID();
    return id > 0 ? id : CurrentGroupID();
}

void TBaseFrameDataGrid::SetModelTextProvider(TTextProvider AProvider)
{
    baseframedatagrid_detail::TextProvider() = std::move(AProvider);
}

void TBaseFrameDataGrid::SetColumnsHook(std::function<void(TDBGridEh*)> AHook)
{
    baseframedatagrid_detail::ColumnsHook() = std::move(AHook);
}

bool TBaseFrameDataGrid::HasColumnsHook()
{
    return bool(baseframedatagrid_detail::ColumnsHook());
}

void TBaseFrameDataGrid::SetGroupExistsTest(std::function<bool(int)> ATest)
{
    baseframedatagrid_detail::GroupExists() = std::move(ATest);
}

// False means that no provider is set and AText is untouched. True says nothing about the text
// itself, which may be empty.
bool TBaseFrameDataGrid::ModelText(const QString& AWhat, QString& AText) const
{
    const auto& provider = baseframedatagrid_detail::TextProvider();
    if (!provider)
        return false;
    AText = provider(this, AWhat);
    return true;
}

QString TBaseFrameDataGrid::CurrentFriendName() const
{
    // A visible name column of the list comes first, then the provider. A hidden column does not
    // count, even when it holds a name.
    for (const char* name : {"FriendName", "Calc_FriendName"})
        if (FDataSet && FDataSet->FindField(QLatin1String(name))
            && FDataSet->FindField(QLatin1String(name))->Visible())
            return CurrentTextOf(QLatin1String(name));
    QString text;
    return ModelText(QStringLiteral("FriendName"), text) ? text : QString();
}

QString TBaseFrameDataGrid::CurrentGoodsName() const
{
    if (FDataSet && FDataSet->FindField(QStringLiteral("GoodsName"))
        && FDataSet->FindField(QStringLiteral("GoodsName"))->Visible())
        return CurrentTextOf(QStringLiteral("GoodsName"));
    QString text;
    return ModelText(QStringLiteral("GoodsName"), text) ? text : QString();
}

namespace baseframedatagrid_detail {
// The model's text, else the record's column of that name or its "Calc_" form.
QString ModelOrColumn(const TBaseFrameDataGrid* AFrame, const QString& AWhat, const QString& AColumn)
{
    // A provider that is set decides alone: when it returns an empty text, the columns are not
    // tried.
    if (const auto& provider = TextProvider())
        return provider(AFrame, AWhat);
    const TDataSet* ds = AFrame->FDataSet;
    if (ds && ds->FindField(AColumn))
        return AFrame->CurrentTextOf(AColumn);
    if (ds && ds->FindField(QStringLiteral("Calc_") + AColumn))
        return AFrame->CurrentTextOf(QStringLiteral("Calc_") + AColumn);
    return QString();
}
} // namespace baseframedatagrid_detail

QString TBaseFrameDataGrid::CurrentGoodsNameAndSpecs() const
{
    return baseframedatagrid_detail::ModelOrColumn(
        this, QStringLiteral("GoodsNameAndSpecs"), QStringLiteral("GoodsNameAndSpecs"));
}

QString TBaseFrameDataGrid::CurrentSalesIDString() const
{
    return baseframedatagrid_detail::ModelOrColumn(
        this, QStringLiteral("SalesIDString"), QStringLiteral("SalesIDString"));
}

QString TBaseFrameDataGrid::CurrentPurchaseIDString() const
{
    return baseframedatagrid_detail::ModelOrColumn(
        this, QStringLiteral("PurchaseIDString"), QStringLiteral("PurchaseIDString"));
}

QString TBaseFrameDataGrid::CurrentProductionIDString() const
{
    return baseframedatagrid_detail::ModelOrColumn(
        this, QStringLiteral("ProductionIDString"), QStringLiteral("ProductionIDString"));
}

QString TBaseFrameDataGrid::CurrentGroupName() const
{
    return baseframedatagrid_detail::ModelOrColumn(
        this, QStringLiteral("GroupName"), QStringLiteral("GroupName"));
}

QString TBaseFrameDataGrid::CurrentGroupFullName() const
{
    return baseframedatagrid_detail::ModelOrColumn(
        this, QStringLiteral("GroupFullName"), QStringLiteral("GroupFullName"));
}

// --- refresh and positioning ---

void TBaseFrameDataGrid::MarkSearchShown(std::function<void()> AShowList)
{
    // Being non-empty, this function marks that search hits are on display, and calling it brings
    // the full list back.
    FShowListAfterSearch = std::move(AShowList);
}

// Called when the full list loads. It keeps the way to load that list again and ends the search
// state.
void TBaseFrameDataGrid::RememberListLoad(std::function<void()> AReload)
{
    FShowListAfterSearch = nullptr;
    FListReload = std::move(AReload);
}

bool TBaseFrameDataGrid::LoadSearchHits(const std::function<bool()>& ALoadHits)
{
    // The hits may load through the list's own loader, which remembers them.
    std::function<void()> list = FListReload;
    // ALoadHits may call RememberListLoad, which puts the loader of the hits into FListReload. The
    // copy taken before restores the real list's loader, and it also becomes the way back from the
    // search. This happens even when the hits failed to load.
    const bool loaded = ALoadHits();
    FListReload = list;
    FShowListAfterSearch = std::move(list);
    return loaded;
}

// Returns true when search hits were on display and the list has replaced them. Without a
// remembered loader it returns false, and the caller does its own refresh.
bool TBaseFrameDataGrid::ShowListAfterSearch()
{
    if (!FShowListAfterSearch)
        return false;
    // Taken first: showing the list loads and forgets.
    const std::function<void()> show = std::exchange(FShowListAfterSearch, nullptr);
    show();
    return true;
}

// A refresh while search hits are shown goes back to the full list and ends there. Otherwise the
// dataset is closed and opened again, ending on the last record.
void TBaseFrameDataGrid::RefreshAllRecords_Manual()
{
    if (ShowListAfterSearch() || !FDataSet)
        return;
    FDataSet->Close();
    // Handling waiting events lets the emptied grid paint before the pause, so the user sees that
    // the list is loaded anew.
    QCoreApplication::processEvents();
    QThread::msleep(100);
    FDataSet->Open();
    FDataSet->Last();
}

// Reloads without visible movement: ticks, current record and scroll position are taken before the
// close and put back afterwards. A closed dataset stays closed. Search hits remain the shown
// content, unlike with RefreshAllRecords_Manual.
void TBaseFrameDataGrid::RefreshAllRecords_Silent()
{
    if (!FDataSet || !FDataSet->Active())
        return;
    const int key = F_KeyFieldName.isEmpty() ? 0 : CurrentKeyID();
    const int scroll = Grid1->verticalScrollBar()->value();
    // Painting stays off until the scroll position is back, otherwise the emptied and rewound list
    // would flash up.
    Grid1->setUpdatesEnabled(false);
    FDataSet->DisableControls();
    // The user's ticks are no data: they go back onto the same orders by key.
    const QSet<int> ticked = TickedKeys();
    // Reopening re-runs the select of a query; a memory table just re-reads.
    FDataSet->Close();
    FDataSet->Open();
    // Ticks go back before the record is located and while the controls are disabled, so the grid
    // does not follow each post.
    RestoreTicks(ticked);
    if (key > 0)
        FDataSet->Locate(F_KeyFieldName, key);
    FDataSet->EnableControls();
    Grid1->RecalcFooters();
    // Set after EnableControls, because attaching the grid to the data again can scroll it.
    Grid1->verticalScrollBar()->setValue(scroll);
    Grid1->setUpdatesEnabled(true);
    Grid1->viewport()->update();
    // Enabling the controls may have moved the current record; in that case it is located a second
    // time.
    if (key > 0 && CurrentKeyID() != key)
        FDataSet->Locate(F_KeyFieldName, key);
}

void TBaseFrameDataGrid::ReopenDataSet_First()
{
    if (!FDataSet)
        return;
    FDataSet->Close();
    FDataSet->Open();
}

void TBaseFrameDataGrid::ReopenDataSet_Last()
{
    ReopenDataSet_First();
    if (FDataSet)
        FDataSet->Last();
}

void TBaseFrameDataGrid::ReopenDataSet_HoldOld()
{
    // The key must be read before the dataset closes; afterwards it would be 0. Without a key the
    // list simply stays on its last record.
    const int key = CurrentKeyID();
    ReopenDataSet_Last();
    if (key > 0 && FDataSet)
        FDataSet->Locate(F_KeyFieldName, key);
}

// Meant for a record that has just been added: the list is reopened so that the new row is loaded,
// then the row is looked up by its key.
void TBaseFrameDataGrid::ReopenDataSet_LocateNew(int ANewID)
{
    ReopenDataSet_Last();
    if (FDataSet && !F_KeyFieldName.isEmpty())
        FDataSet->Locate(F_KeyFieldName, ANewID);
}

// The pause and the event handling come only after a real close; for a dataset that is closed
// already the method returns at once.
void TBaseFrameDataGrid::CloseDataSetAndDelay100ms()
{
    if (!FDataSet || !FDataSet->Active())
        return;
    FDataSet->Close();
    QCoreApplication::processEvents();
    QThread::msleep(100);
}

bool TBaseFrameDataGrid::LoadRecords_NoRecord()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(FDesignTimeSQL.FSelect);
    db.AddSqlText(FDesignTimeSQL.FFrom);
    // The condition is false for each row, so the list opens with its columns and without records.
    // It needs the select and from parts that AfterConstruction took from the query.
    db.AddSqlText(QStringLiteral("where 1=2 "));
    db.OpenDataSet(FDataSet);
    if (FDataSet)
        FDataSet->Last();
    return true;
}

// Begins a pair with EnableControlAndGoToBookMark, for loops that move the list's own cursor.
// FBookMark holds a single position, so pairs must not be nested: the inner one would overwrite
// the outer position.
void TBaseFrameDataGrid::DisableControlAndSaveBookMark()
{
    if (!FDataSet)
        return;
    FBookMark = FDataSet->GetBookmark();
    FDataSet->DisableControls();
}

void TBaseFrameDataGrid::EnableControlAndGoToBookMark()
{
    if (!FDataSet)
        return;
    // The bookmarked record may have been deleted or filtered out by the loop; the cursor then
    // stays where the loop left it.
    if (!FBookMark.IsEmpty() && FDataSet->BookmarkValid(FBookMark))
        FDataSet->GotoBookmark(FBookMark);
    // Emptied, so that a later call without a new bookmark does not jump to an old position.
    FBookMark = TBookmark();
    FDataSet->EnableControls();
}

bool TBaseFrameDataGrid::Check_IsNoRecords()
{
    return TDBGridEhHelper::IsEmptyWithHint(Grid1);
}

void TBaseFrameDataGrid::ClearFilter()
{
    if (FDataSet)
        FDataSet->SetFiltered(false);
    Grid1->SetFilterTextValue(QString());
}

void TBaseFrameDataGrid::ReFilter()
{
    if (FDataSet)
        TDataSetHelper::Refilter(*FDataSet);
}

void TBaseFrameDataGrid::ClearLastWhere()
{
    FLastWhere.Clear();
}

void TBaseFrameDataGrid::ClearLastWhereAndTextColor()
{
    ClearLastWhere();
    TDBGridEhHelper::ResetColumnFontColors(Grid1);
    TDBGridEhHelper::ResetTitleFontColors(Grid1);
}

// Removes the arrows and the sort order together; a marker left behind would show an order that
// the data no longer has.
void TBaseFrameDataGrid::ClearSortMarker()
{
    for (int i = 0; i < Grid1->ColumnCount(); ++i)
        TColumnEhHelper::ClearSortMarker(Grid1->Column(i));
    Grid1->horizontalHeader()->setSortIndicatorShown(false);
    if (FDataSet)
        FDataSet->SetIndexFieldNames(QString());
}

// --- check marks ---

void TBaseFrameDataGrid::ForClone(const std::function<void(TDataSet&)>& AStep)
{
    // Walks a clone with a cursor of its own, so the current record of the list does not move and
    // no bookmark is needed. The step gets the clone and must read and write through it, not
    // through FDataSet.
    if (!FDataSet || !FDataSet->Active())
        return;
    std::unique_ptr<TDataSet> clone = FDataSet->Clone();
    for (clone->First(); !clone->Eof(); clone->Next())
        AStep(*clone);
}

int TBaseFrameDataGrid::Chk_GetCheckedRecordCount()
{
    int count = 0;
    // A list without the mark field counts as 0 ticked records.
    if (FDataSet && FDataSet->Active() && !FDataSet->IsEmpty()
        && FDataSet->FindField(baseframedatagrid_detail::CheckedField))
        ForClone([&count](TDataSet& c) {
            if (c.FieldByName(baseframedatagrid_detail::CheckedField).AsBoolean())
                ++count;
        });
    return count;
}

double TBaseFrameDataGrid::Chk_GetCheckedSumValue(const QString& AFieldName)
{
    double sum = 0;
    // Both fields are checked up front, because FieldByName in the loop relies on them being
    // there. A missing field gives a sum of 0.
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty()
        || !FDataSet->FindField(baseframedatagrid_detail::CheckedField) || !FDataSet->FindField(AFieldName))
        return 0;
    ForClone([&sum, &AFieldName](TDataSet& c) {
        if (c.FieldByName(baseframedatagrid_detail::CheckedField).AsBoolean())
            sum += c.FieldByName(AFieldName).AsFloat();
    });
    return sum;
}

void TBaseFrameDataGrid::Chk_SetCheckState(bool AChecked)
{
    if (FDataSet && FDataSet->Active() && !FDataSet->IsEmpty()
        && FDataSet->FindField(baseframedatagrid_detail::CheckedField)) {
        FDataSet->DisableControls();
        ForClone([AChecked](TDataSet& c) {
            TField& f = c.FieldByName(baseframedatagrid_detail::CheckedField);
            // Rows that already have the wanted state are skipped. An empty mark counts as
            // different, so unticking all writes an explicit false into rows that were not set
            // before.
            if (f.IsNull() || f.AsBoolean() != AChecked) {
                if (c.Edit()) {
                    f.SetAsBoolean(AChecked);
                    c.Post();
                }
            }
        });
        FDataSet->EnableControls();
    }
    // Restarted even when no row was changed, so whatever waits for the ticks to settle runs in
    // either case.
    FLoopCheckTimer->ResetTickCount();
}

void TBaseFrameDataGrid::Chk_Reverse()
{
    if (FDataSet && FDataSet->Active() && !FDataSet->IsEmpty()
        && FDataSet->FindField(baseframedatagrid_detail::CheckedField)) {
        FDataSet->DisableControls();
        ForClone([](TDataSet& c) {
            TField& f = c.FieldByName(baseframedatagrid_detail::CheckedField);
            // An empty mark counts as unticked, so reversing it ticks the row.
            const bool now = !f.IsNull() && f.AsBoolean();
            if (c.Edit()) {
                f.SetAsBoolean(!now);
                c.Post();
            }
        });
        FDataSet->EnableControls();
    }
    FLoopCheckTimer->ResetTickCount();
}

// Leaves exactly the matching rows ticked among those it can edit: earlier ticks on other rows are
// removed. The comparison ignores case, so "abc" also ticks "ABC". It moves the list's own cursor,
// hence the bookmark pair around the loop.
void TBaseFrameDataGrid::Chk_SetChecked_IfSameText(const QString& AFieldName, const QString& AValue)
{
    TField* mark = FDataSet ? FDataSet->FindField(baseframedatagrid_detail::CheckedField) : nullptr;
    TField* field = FDataSet ? FDataSet->FindField(AFieldName) : nullptr;
    if (mark && field && FDataSet->Active()) {
        DisableControlAndSaveBookMark();
        for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
            // A record that cannot be edited is left as it is, and the loop still goes on to the
            // next one.
            if (!FDataSet->Edit())
                continue;
            mark->SetAsBoolean(false);
            if (field->AsString().compare(AValue, Qt::CaseInsensitive) == 0)
                mark->SetAsBoolean(true);
            FDataSet->Post();
        }
        EnableControlAndGoToBookMark();
    }
    FLoopCheckTimer->ResetTickCount();
}

// Same course as Chk_SetChecked_IfSameText, with a whole number compared instead of a text.
void TBaseFrameDataGrid::Chk_SetChecked_IfSameValue(const QString& AFieldName, int AValue)
{
    TField* mark = FDataSet ? FDataSet->FindField(baseframedatagrid_detail::CheckedField) : nullptr;
    TField* field = FDataSet ? FDataSet->FindField(AFieldName) : nullptr;
    if (mark && field && FDataSet->Active()) {
        DisableControlAndSaveBookMark();
        for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
            if (!FDataSet->Edit())
                continue;
            mark->SetAsBoolean(false);
            if (field->AsInteger() == AValue)
                mark->SetAsBoolean(true);
            FDataSet->Post();
        }
        EnableControlAndGoToBookMark();
    }
    FLoopCheckTimer->ResetTickCount();
}

// Collects the keys of the ticked rows for RestoreTicks. Without a key field, a mark field or an
// open dataset the set is empty, and RestoreTicks then does nothing.
QSet<int> TBaseFrameDataGrid::TickedKeys() const
{
    QSet<int> keys;
    if (F_KeyFieldName.isEmpty() || !FDataSet || !FDataSet->Active()
        || !FDataSet->FindField(baseframedatagrid_detail::CheckedField)
        || !FDataSet->FindField(F_KeyFieldName))
        return keys;
    std::unique_ptr<TDataSet> rows = FDataSet->Clone();
    // Switched off on the clone alone: ticks on rows that the filter hides are collected too,
    // while the list keeps its filter.
    rows->SetFiltered(false);
    for (rows->First(); !rows->Eof(); rows->Next())
        if (rows->FieldByName(baseframedatagrid_detail::CheckedField).AsBoolean())
            keys.insert(rows->FieldByName(F_KeyFieldName).AsInteger());
    return keys;
}

// Relies on TickedKeys: a set with keys in it means that both fields exist. Keys whose rows are
// gone after the reload are passed over, and new rows stay unticked.
void TBaseFrameDataGrid::RestoreTicks(const QSet<int>& AKeys)
{
    if (AKeys.isEmpty() || !FDataSet->Active())
        return;
    std::unique_ptr<TDataSet> rows = FDataSet->Clone();
    rows->SetFiltered(false);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        if (AKeys.contains(rows->FieldByName(F_KeyFieldName).AsInteger()) && rows->Edit()) {
            rows->FieldByName(baseframedatagrid_detail::CheckedField).SetAsBoolean(true);
            rows->Post();
        }
    }
}

// Serves both the click on the mark column and the space key. It posts at once, so the tick counts
// without the user leaving the row.
void TBaseFrameDataGrid::ToggleCheckedOfCurrent()
{
    TField* mark = FDataSet ? FDataSet->FindField(baseframedatagrid_detail::CheckedField) : nullptr;
    if (!mark || FDataSet->IsEmpty() || !FDataSet->Edit())
        return;
    mark->SetAsBoolean(!mark->AsBoolean());
    FDataSet->Post();
    FLoopCheckTimer->ResetTickCount();
}

// --- columns and fields ---

void TBaseFrameDataGrid::HideColumns(const QString& AFieldNames)
{
    // Names without a column in the grid are ignored, so one list of names can serve several
    // grids.
    Grid1->BeginColumnsUpdate();
    for (const QString& name : baseframedatagrid_detail::SplitNames(AFieldNames, QStringLiteral("|/\\")))
        if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, name))
            c->SetVisible(false);
    Grid1->EndColumnsUpdate();
}

void TBaseFrameDataGrid::HideFooter()
{
    Grid1->SetFooterRowCount(0);
}

void TBaseFrameDataGrid::HideIndicator()
{
    TDBGridEhHelper::HideIndicator(Grid1);
    // The vertical header is also what RecNoVisible reports on, so record numbers read as hidden
    // from here on.
    Grid1->verticalHeader()->hide();
}

void TBaseFrameDataGrid::SetColumnTextColor_Red(const QString& AFieldNames)
{
    TDBGridEhHelper::SetColumnsFontColor(Grid1, AFieldNames, QColor(255, 0, 0));
}

void TBaseFrameDataGrid::SetColumnTextColor_Blue(const QString& AFieldNames)
{
    TDBGridEhHelper::SetColumnsFontColor(Grid1, AFieldNames, QColor(0, 0, 255));
}

void TBaseFrameDataGrid::SetColumnFontColor_Red(const QString& AFieldName)
{
    SetColumnTextColor_Red(AFieldName);
    TDBGridEhHelper::SetColumnTitleFontColor(Grid1, AFieldName, QColor(255, 0, 0));
}

void TBaseFrameDataGrid::SetColumnTextAndTitleColor_Blue(const QString& AFieldName)
{
    SetColumnTextColor_Blue(AFieldName);
    TDBGridEhHelper::SetColumnTitleFontColor(Grid1, AFieldName, QColor(0, 0, 255));
}

// Puts fields next to each other in the order of the text. The first name stays where it is and
// the following ones line up behind it; with a leading "/" it goes to the front. "A...C" stands
// for all fields from A to C in the present order, and names starting with "-" are skipped. Fields
// that are not named keep their order among themselves.
void TBaseFrameDataGrid::ReOrderFields_ByText(const QString& AText)
{
    if (!FDataSet)
        return;
    // Our datasets keep their field order; the order is kept here and the
    // grid's columns follow it.
    QStringList order;
    // The grid's present order is the starting point, so repeated calls build on each other.
    // Without columns the dataset's own order is used.
    if (Grid1->ColumnCount() > 0) {
        for (int i = 0; i < Grid1->ColumnCount(); ++i)
            order << Grid1->Column(i)->FieldName();
    } else {
        order = FDataSet->FieldNames();
    }
    auto indexOf = [&order](const QString& AName) {
        for (int i = 0; i < order.size(); ++i)
            if (order.at(i).compare(AName, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    QStringList names;
    for (QString part : AText.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part.isEmpty() || part.startsWith(QLatin1Char('-')))
            continue;
        const qsizetype dots = part.indexOf(QStringLiteral("..."));
        if (dots >= 0) {
            const int a = indexOf(part.left(dots).trimmed());
            const int b = indexOf(part.mid(dots + 3).trimmed());
            // A range with an unknown end, or with its ends the wrong way round, adds no names.
            if (a >= 0 && b >= a)
                for (int i = a; i <= b; ++i)
                    names << order.at(i);
            continue;
        }
        names << part;
    }
    QString previous;
    for (int k = 0; k < names.size(); ++k) {
        QString name = names.at(k);
        if (name.isEmpty() || name.startsWith(QLatin1Char('-')))
            continue;
        // The slash has this meaning on the first name only. From A, B, C the text "/C,B" makes C,
        // A, B and then C, B, A.
        if (k == 0 && name.startsWith(QLatin1Char('/'))) {
            name = name.mid(1).trimmed();
            const int at = indexOf(name);
            if (at < 0)
                break;
            order.move(at, 0);
            previous = order.at(0);
            continue;
        }
        // An unknown name ends the reordering; the moves made before it are kept and still stored
        // below.
        const TField* f = FDataSet->FindField(name);
        if (!f)
            break;
        // A hidden field is neither moved nor used as the place behind which the next one goes.
        if (!f->Visible())
            continue;
        const int at = indexOf(name);
        if (at < 0)
            break;
        if (!previous.isEmpty()) {
            const int prev = indexOf(previous);
            // Taking a field away from before the anchor shifts the anchor one to the left. With
            // A, B, C, D and anchor B, D moves from 3 to 2 and gives A, B, D, C, while A moves
            // from 0 to 1 and gives B, A, C, D.
            int to = at > prev ? prev + 1 : prev;
            order.move(at, to);
        }
        previous = order.at(indexOf(name));
    }
    // Kept as well as applied, so that a later BuildColumns gives the new columns the same order.
    setProperty("pp_field_order", order.join(QLatin1Char(',')));
    if (Grid1->ColumnCount() > 0)
        TDBGridEhHelper::SetColumnOrder(Grid1, order.join(QLatin1Char(',')));
}

// Returns 1 for the sales side, 2 for the purchase side and 0 when nothing tells. The fields of
// the dataset come before the class name, and SalesID before PurchaseID when both exist.
int TBaseFrameDataGrid::GuessFriendKind3() const
{
    if (FDataSet && FDataSet->FindField(QStringLiteral("SalesID")))
        return 1;
    if (FDataSet && FDataSet->FindField(QStringLiteral("PurchaseID")))
        return 2;
    const QString cls = TComponentHelper::ClassName(this);
    const QPair<const char*, int> rules[] = {{"Sales", 1}, {"StockOut", 1}, {"Purchase", 2}, {"StockIn", 2}};
    // The first matching rule decides, so a class name with both "Sales" and "Purchase" in it
    // gives 1.
    for (const auto& [text, kind] : rules)
        if (cls.contains(QLatin1String(text), Qt::CaseInsensitive))
            return kind;
    return 0;
}

// Tells whether a record passes the keyword filter. With filtering off or a blank keyword each
// record passes; a missing field lets none through. Case and surrounding blanks of the keyword do
// not matter, so " ab " finds "xABy".
bool TBaseFrameDataGrid::FilterRecord_ByFieldText(
    TDataSet& ADataSet, const QString& AFieldName, const QString& AKeywords) const
{
    if (!ADataSet.Filtered())
        return true;
    const QString key = AKeywords.trimmed();
    if (key.isEmpty())
        return true;
    const TField* f = ADataSet.FindField(AFieldName);
    return f && f->AsString().contains(key, Qt::CaseInsensitive);
}

// Fills the list from all records the dataset's cursor reaches, passing over 0 and negative
// values. False means that no list was given; a missing field or a closed dataset returns true
// with an empty list.
bool TBaseFrameDataGrid::PickIntegerWithCountList(const QString& AFieldName, TIntegerWithCountList* AList)
{
    if (!AList)
        return false;
    AList->Clear();
    const TField* f = FDataSet ? FDataSet->FindField(AFieldName) : nullptr;
    if (!f || !FDataSet->Active())
        return true;
    DisableControlAndSaveBookMark();
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
        if (f->AsInteger() > 0)
            AList->AddOne(f->AsInteger());
    EnableControlAndGoToBookMark();
    return true;
}

std::unique_ptr<TIntegerWithCountList> TBaseFrameDataGrid::PickIntegerWithCountList_ReturnList(
    const QString& AFieldName)
{
    auto list = std::make_unique<TIntegerWithCountList>();
    PickIntegerWithCountList(AFieldName, list.get());
    return list;
}

// The text counterpart of PickIntegerWithCountList, with the same return values; empty texts are
// passed over.
bool TBaseFrameDataGrid::PickStringWithCountList(const QString& AFieldName, TStringWithCountList* AList)
{
    if (!AList)
        return false;
    AList->Clear();
    const TField* f = FDataSet ? FDataSet->FindField(AFieldName) : nullptr;
    if (!f || !FDataSet->Active())
        return true;
    DisableControlAndSaveBookMark();
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
        if (!f->AsString().isEmpty())
            AList->AddOne(f->AsString());
    EnableControlAndGoToBookMark();
    return true;
}

std::unique_ptr<TStringWithCountList> TBaseFrameDataGrid::PickStringWithCountList_ReturnList(
    const QString& AFieldName)
{
    auto list = std::make_unique<TStringWithCountList>();
    PickStringWithCountList(AFieldName, list.get());
    return list;
}

// --- layout ---

QString TBaseFrameDataGrid::GridKey() const
{
    // The key kept at the first show is preferred. Before that, or when comfort widths were off
    // then, it is worked out from the grid at each call.
    return m_layoutRead && !m_gridKey.isEmpty() ? m_gridKey : TGridLayoutUtils::GetListGridKey(Grid1);
}

void TBaseFrameDataGrid::RebuildGridColumns()
{
    ApplyFieldTitles();
    BuildColumns();
    PresentColumns();
    // A list whose fields came after construction (a memory table filled
    // later) gets its design now, and its stored layout once it is read.
    if (!m_constructed || !FOriginalOrdersText.isEmpty() || !FOriginalWidthsText.isEmpty())
        return;
    const double s = TGridLayoutUtils::ScreenScale(Grid1);
    // The design is recorded once. On later rebuilds the two texts are filled already and the
    // method has returned above, so widths changed by the user are not mistaken for designed ones.
    FOriginalOrdersText = TGridLayoutUtils::CaptureOrders(Grid1);
    FOriginalWidthsText = TGridLayoutUtils::CaptureWidths(Grid1, s);
    if (m_layoutRead && FAllowComfortWidths) {
        TGridLayoutUtils::ApplyOrders(Grid1, FLastOrdersText);
        TGridLayoutUtils::ApplyWidths_Checked(Grid1, FLastWidthsText, FOriginalWidthsText, s);
    }
}

// Puts the designed order and widths back, or just says that nothing was changed. Nothing is
// written here; the next SaveColumnLayout stores the result.
void TBaseFrameDataGrid::ResetGrid_OrdersAndWidths()
{
    const double s = TGridLayoutUtils::ScreenScale(Grid1);
    const QString orders = TGridLayoutUtils::CaptureOrders(Grid1);
    const QString widths = TGridLayoutUtils::CaptureWidths(Grid1, s);
    if (TGridLayoutUtils::SameLayoutText(orders, FOriginalOrdersText)
        && TGridLayoutUtils::SameLayoutText(widths, FOriginalWidthsText)) {
        TProcedure::ShowHintText(Grid1, QStringLiteral("表格宽度未调整，不需要复位"), 48);
        return;
    }
    TGridLayoutUtils::ApplyOrders(Grid1, FOriginalOrdersText);
    TGridLayoutUtils::ApplyWidths(Grid1, FOriginalWidthsText, s);
    TProcedure::ShowHintText(Grid1, QStringLiteral("表格宽度已经复位"), 64);
}

void TBaseFrameDataGrid::SaveColumnLayout()
{
    // A grid never shown was neither read nor changed by the user.
    if (!m_layoutRead || m_gridKey.isEmpty() || !FDataSet)
        return;
    const QString key = m_gridKey;
    // What is stored is the difference from the design, not the whole layout. The options are
    // written only when that text differs from the one last read or saved.
    const QString orders = TGridLayoutUtils::OrdersDifference(Grid1, FOriginalOrdersText);
    if (orders != FLastOrdersText)
        TOptionsUtils_DBGridColumnOrders::SaveOrders(key, orders);
    const QString widths = TGridLayoutUtils::WidthsDifference(
        Grid1, FOriginalWidthsText, TGridLayoutUtils::ScreenScale(Grid1));
    if (widths != FLastWidthsText)
        TOptionsUtils_DBGridColumnWidths::SaveWidths(key, widths);
    // Remembered, so that a second save without further changes writes nothing.
    FLastOrdersText = orders;
    FLastWidthsText = widths;
}

// --- commands ---

bool TBaseFrameDataGrid::DeleteCurrentRecord_AfterConfirm(const QString& AFieldName)
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return false;
    return TFDDataSetHelper::DeleteWithConfirm(*FDataSet, AFieldName);
}

bool TBaseFrameDataGrid::DB_ChangeGroupID_AfterDrag(int ANewGroupID)
{
    // When a test is set, it alone decides which groups exist. Without one, IDs of 0 and below are
    // refused.
    const auto& exists = baseframedatagrid_detail::GroupExists();
    if (exists ? !exists(ANewGroupID) : ANewGroupID <= 0)
        return false;
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return false;
    const TField* group = FDataSet->FindField(QStringLiteral("GroupID"));
    // Dropping a record on the group it is already in changes nothing, so neither the database nor
    // the list is touched.
    if (!group || group->AsInteger() == ANewGroupID)
        return false;
    const int key = CurrentKeyID();
    // The update addresses one row by table name and key; without either there is nothing to store
    // to.
    if (key <= 0 || F_TableName.isEmpty())
        return false;
    TAnyDBTransaction::TFailure failure;
    if (!TAnyDBTransaction::StoreField(
            AnyDB(), F_TableName, F_KeyFieldName, key, QStringLiteral("GroupID"), ANewGroupID, &failure)) {
        TProcedure::MsgBox(this, QStringLiteral("移动失败，请重试！\r\n\r\n%1").arg(failure.Reason),
            QStringLiteral("移动到"), 16);
        return false;
    }
    // The new group is written straight to the database, so the list has to be read again to show
    // it. A record that no longer belongs to the shown group can vanish from the list here.
    RefreshAllRecords_Silent();
    return true;
}

bool TBaseFrameDataGrid::Sub_ExportToFile()
{
    // The permission is asked for first, so a user without it learns nothing about the content of
    // the list.
    if (!TEmployeePermissionUI::Check_AllowExportExcel(this))
        return false;
    if (Check_IsNoRecords())
        return false;
    return Sub_ExportToFile_ByModuleName(
        FExportXlsModuleName.isEmpty() ? QStringLiteral("导出记录") : FExportXlsModuleName);
}

// Checks the dataset itself, without a hint, because it can be called without going through
// Sub_ExportToFile. An empty module name falls back to the general one.
bool TBaseFrameDataGrid::Sub_ExportToFile_ByModuleName(const QString& AModuleName)
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return false;
    QString path;
    TDBGridEhHelper::ExportWithTimeStampName(
        Grid1, AModuleName.isEmpty() ? QStringLiteral("导出记录") : AModuleName, path);
    return true;
}

void TBaseFrameDataGrid::DisableDoubleClick()
{
    m_doubleClickDisabled = true;
}

// --- handlers ---

void TBaseFrameDataGrid::btnBaseRefreshClick()
{
    // A manual refresh ends a running filter first, so the reloaded list is complete.
    if (FDataSet)
        FDataSet->SetFiltered(false);
    RefreshAllRecords_Manual();
}

void TBaseFrameDataGrid::btnBaseSearchClick()
{
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false while a
    // parent is not shown, and the toggle would then go wrong.
    pnlSearch->setVisible(pnlSearch->isHidden());
    if (!pnlSearch->isHidden()) {
        if (cboKey->isEnabled())
            cboKey->setFocus();
    } else if (FDataSet) {
        // Closing the bar ends the filter but keeps loaded search hits; btnSearchCancelClick also
        // brings the full list back.
        FDataSet->SetFiltered(false);
    }
}

void TBaseFrameDataGrid::btnSearchCancelClick()
{
    pnlSearch->hide();
    if (FDataSet)
        FDataSet->SetFiltered(false);
    ShowListAfterSearch();
}

void TBaseFrameDataGrid::btnBaseToolsClick()
{
    DmBaseDataGrid_ToolsBox().ShowFor(this, btnBaseTools);
}

void TBaseFrameDataGrid::btnBaseBusinessRecordsClick()
{
    // Looked up at each click, under either of the two names, so a menu filled after construction
    // is found as well.
    auto* menu = qobject_cast<QMenu*>(TComponentHelper::FindComponent_ByNames(
        this, QStringLiteral("PopupMenu_BusinessRecords/PopupMenuBusinessRecords")));
    if (menu && !menu->actions().isEmpty())
        TPopupMenuHelper::PopupUnderControl(menu, btnBaseBusinessRecords);
}

void TBaseFrameDataGrid::btnBaseCloseClick()
{
    if (QWidget* form = window()) {
        TFormHelper::CloseAsCancel(form);
        form->close();
    }
}

// Checks the mouse position itself. The grid's own doubleClicked signal is connected straight to
// RunDoubleClick, as it comes from data cells.
void TBaseFrameDataGrid::Grid1DblClick()
{
    if (TDBGridEhHelper::IsMouseInDataArea(Grid1))
        RunDoubleClick();
}

// Opens the current record through the first command found: the list's own target, then a modify
// action, then a button named btnModify. Nothing happens without a current record or when
// double-clicks are turned off.
void TBaseFrameDataGrid::RunDoubleClick()
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty() || FDataSet->RecNo() < 1
        || !FAllowDoubleClick)
        return;
    if (m_doubleClickDisabled)
        return;
    if (FDoubleClickTarget) {
        TxActionAndButtons::Execute(FDoubleClickTarget);
        return;
    }
    if (auto* action = qobject_cast<QAction*>(TComponentHelper::FindComponent_ByNames(
            this, QStringLiteral("ActionModify/ActionBasic_Modify")))) {
        // Ends here even when the action's handler does nothing; btnModify is tried only in lists
        // without such an action.
        TActionHelper::ExecuteEvent(action, this);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(
            TComponentHelper::FindComponent_ByName(this, QStringLiteral("btnModify"))))
        button->click();
}

void TBaseFrameDataGrid::Grid1TitleBtnClick(TColumnEh* AColumn)
{
    if (!AColumn || !FDataSet)
        return;
    TColumnEh* marked = TDBGridEhHelper::GetSortMarkedColumn(Grid1);
    // Repeated clicks on one title go from down to up to none and then to down again. A click on
    // another title starts with down.
    TSortMarkerEh next = smDownEh;
    if (marked && marked->FieldName().compare(AColumn->FieldName(), Qt::CaseInsensitive) == 0)
        next = marked->Title.SortMarker == smDownEh
            ? smUpEh
            : (marked->Title.SortMarker == smUpEh ? smNoneEh : smDownEh);
    // All markers are cleared first, so the list is sorted by one column at a time.
    for (int i = 0; i < Grid1->ColumnCount(); ++i)
        Grid1->Column(i)->Title.SortMarker = smNoneEh;
    AColumn->Title.SortMarker = next;
    AColumn->Changed();
    // ApplySort takes 1 for the down marker, 2 for the up marker and 0 for no sorting.
    const int marker = next == smDownEh ? 1 : (next == smUpEh ? 2 : 0);
    TDBGridSortRecord::ApplySort(FDataSet, AColumn->FieldName(), marker);
    QHeaderView* header = Grid1->horizontalHeader();
    const int section = Grid1->SectionOfColumn(AColumn);
    header->setSortIndicatorShown(marker != 0 && section >= 0);
    // The title shows a down arrow for descending, an up arrow for
    // ascending; Qt's header draws Qt::AscendingOrder as the down arrow.
    if (marker != 0 && section >= 0)
        header->setSortIndicator(section, marker == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The names are the keys under which UpdateMenuItems_ByValues gets the texts of the current
// record. They are collected each time the menu opens, so the entries fit the row clicked last.
TMenuValueList TBaseFrameDataGrid::CurrentMenuValues() const
{
    return {
        {QStringLiteral("GoodsName"), CurrentGoodsName()},
        {QStringLiteral("GoodsNameAndSpecs"), CurrentGoodsNameAndSpecs()},
        {QStringLiteral("SalesIDString"), CurrentSalesIDString()},
        {QStringLiteral("PurchaseIDString"), CurrentPurchaseIDString()},
        {QStringLiteral("ProductionIDString"), CurrentProductionIDString()},
        {QStringLiteral("FriendName"), CurrentFriendName()},
        {QStringLiteral("AccountName"), CurrentAccountName()},
    };
}

void TBaseFrameDataGrid::PopupMenuRightPopup(QMenu* AMenu)
{
    // A closed or unbound dataset counts as 0 records, so the menu can still be brought up to
    // date.
    const int count = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
    // A row without its customer or supplier (an order taken without one)
    // has no records of theirs to open, whatever name it shows.
    QStringList missing;
    if (FDataSet && FDataSet->FindField(QStringLiteral("FriendID")) && CurrentFriendID() <= 0)
        missing << QStringLiteral("FriendName");
    FCachedMenuItemList->UpdateMenuItems_ByValues(AMenu, CurrentMenuValues(), count, missing);
}

void TBaseFrameDataGrid::ShowRightMenu()
{
    if (!FAllowRightMenu)
        return;
    auto* menu = qobject_cast<QMenu*>(
        TComponentHelper::FindComponent_ByName(this, QStringLiteral("PopupMenuRight")));
    if (!menu)
        return;
    if (FDataSet && FDataSet->Active() && FDataSet->RecordCount() < 0)
        return;
    TPopupMenuHelper::PopupAtCursor(menu);
}

// A drag starts after more than 5 pixels in either direction within 2 seconds of the press. 6
// across after 100 ms starts one; 5 across and 5 down does not, nor does 10 across after 2000 ms.
bool TBaseFrameDataGrid::IsDragStart(int ADx, int ADy, quint32 AElapsedMs)
{
    return (qAbs(ADx) > 5 || qAbs(ADy) >= 6) && AElapsedMs < 2000;
}

bool TBaseFrameDataGrid::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == Grid1 && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // Ctrl+Delete would delete through the grid; lists delete by their commands only.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier))
            return true;
        // Space ticks the current row, as a click on its mark does.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const TColumnEh* mark
                = TDBGridEhHelper::FindColumnByFieldName(Grid1, baseframedatagrid_detail::CheckedField);
            // Without a visible mark column the space key goes on to the grid, as there would be
            // no tick to see.
            if (mark && mark->Visible()) {
                ToggleCheckedOfCurrent();
                return true;
            }
        }
    }
    if (AWatched == Grid1->viewport()) {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(AEvent);
            // A press of another button also ends a left press that was being tracked.
            m_leftDown = m->button() == Qt::LeftButton;
            // Viewport points lie below the title row already.
            const int y = m->position().toPoint().y() + Grid1->horizontalHeader()->height();
            if (m_leftDown && FAllowDragOut && y >= qMax(15, Grid1->horizontalHeader()->height())) {
                FMouseDownInfoForDrag.X = m->position().toPoint().x();
                FMouseDownInfoForDrag.Y = y;
                FMouseDownInfoForDrag.TickCount = baseframedatagrid_detail::Ticks();
            } else {
                // 0 means that there is no press to start a drag from, so the move branch ignores
                // what follows.
                FMouseDownInfoForDrag.TickCount = 0;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(AEvent);
            if (FAllowDragOut && m_leftDown && (m->buttons() & Qt::LeftButton)
                && FMouseDownInfoForDrag.TickCount != 0) {
                const int dx = m->position().toPoint().x() - FMouseDownInfoForDrag.X;
                // The title height is added here as it was at the press, so it cancels out and dy
                // is the plain distance moved.
                const int dy = m->position().toPoint().y() + Grid1->horizontalHeader()->height()
                    - FMouseDownInfoForDrag.Y;
                // The difference of two unsigned tick values stays right even when the counter has
                // wrapped around between press and move.
                if (IsDragStart(
                        dx, dy, baseframedatagrid_detail::Ticks() - FMouseDownInfoForDrag.TickCount)) {
                    // Both are cleared before the drag, because exec() runs its own event loop and
                    // takes the mouse release; the state would otherwise still say that the button
                    // is down.
                    FMouseDownInfoForDrag.TickCount = 0;
                    m_leftDown = false;
                    // Sent before exec(), which returns only when the drag is over.
                    emit DragOutStarted();
                    auto* drag = new QDrag(this);
                    auto* mime = new QMimeData;
                    // The drop target gets the key of the current record as decimal text, "0" when
                    // there is none.
                    mime->setData(
                        QStringLiteral("application/x-pp-list-frame"), QByteArray::number(CurrentKeyID()));
                    // The drag takes ownership of the mime data.
                    drag->setMimeData(mime);
                    drag->exec(Qt::MoveAction);
                    // The move is used up here, so the grid does not also change its selection
                    // with it.
                    return true;
                }
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(AEvent);
            m_leftDown = false;
            // Opens on release and not on press, when the grid has already dealt with the press
            // and its current row.
            if (m->button() == Qt::RightButton)
                ShowRightMenu();
            break;
        }
        default:
            break;
        }
    }
    return TBaseFrameDataControl::eventFilter(AWatched, AEvent);
}

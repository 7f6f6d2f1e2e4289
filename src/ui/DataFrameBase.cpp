/*
 * Provides the base for frames that show data under a toolbar, a read-only text frame built on it,
 * the factories that put such frames into a parent or onto a new tab sheet, and a splitter that
 * cuts an SQL text into its clauses. A frame starts with its toolbar set up as master; the factory
 * creates it first and hands it the master frame afterwards, and a non-null master switches the
 * toolbar to detail. A detail frame then asks its master for the current key each time it needs
 * it, so no copy of the key can go stale.
 */
#include "ui/DataFrameBase.h"

#include "app/Procedure.h"
#include "ui/LayoutUtils.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/MenuItemHelper.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

#include <cmath>

namespace dataframebase_detail {

// Also the search key by which SetProcessingText finds a label that already exists in the frame.
const QString ProcessingPanelName = QStringLiteral("pnlProcessing_2020_03_20");

// Case is ignored, so the opening fragment of "SELECT a from t" still counts as a select clause.
bool StartsWithKeyword(const QString& ALine, const QString& AKeyword)
{
    return ALine.startsWith(AKeyword, Qt::CaseInsensitive);
}

// The object name matters beyond styling: the base frame's methods that hide or show single
// buttons pick them by name.
QToolButton* NewToolButton(QWidget* AParent, const QString& AName, const QString& ACaption, TAlign AAlign)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(ACaption);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TControlHelper::SetAlign(b, AAlign);
    return b;
}

} // namespace dataframebase_detail

// --- TDesignTimeSQL ---

void TDesignTimeSQL::Clear()
{
    FAllSQL.clear();
    FSelect.clear();
    FFrom.clear();
    FWhere.clear();
    FGroupBy.clear();
    FOrderBy.clear();
}

// Fills the clause fields from one statement. FAllSQL keeps the text exactly as given, line ends
// included; only the working copy is changed.
void TDesignTimeSQL::BreakSqlText(const QString& ASQLText)
{
    using dataframebase_detail::StartsWithKeyword;
    Clear();
    FAllSQL = ASQLText;
    QString s = ASQLText;
    // Line ends of either platform become blanks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    // The break goes in before the keyword, and the blank after it is kept: "select a from t where
    // b=1" becomes "select a", "from t" and "where b=1". The opening "select" has no blank before
    // it and needs no break, since it already begins the text.
    for (const char* k : {" select ", " from ", " where ", " group by ", " order by "}) {
        const QString key = QLatin1String(k);
        s.replace(key, QStringLiteral("\r\n") + key.mid(1));
    }
    const QStringList lines = s.split(QStringLiteral("\r\n"));
    for (QString line : lines) {
        line.remove(QLatin1Char('?'));
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        struct Slot {
            const char* Key;
            QString* Field;
        };
        const Slot clauses[] = {{"select", &FSelect}, {"from", &FFrom}, {"where", &FWhere},
            {"group by", &FGroupBy}, {"order by", &FOrderBy}};
        // The first fragment for a keyword wins. A later one, such as the "from" of a second
        // query, finds its field filled and is left out, though it remains in FAllSQL.
        for (const Slot& slot : clauses)
            if (slot.Field->isEmpty() && StartsWithKeyword(line, QLatin1String(slot.Key))) {
                *slot.Field = line;
                break;
            }
    }
}

// --- TBaseFrameDataControl ---

TBaseFrameDataControl::TBaseFrameDataControl(QWidget* AParent)
    : TFrame(AParent)
{
    resize(1140, 500);
    pnlBasicToolBar = new QFrame(this);
    pnlBasicToolBar->setObjectName(QStringLiteral("pnlBasicToolBar"));
    pnlBasicToolBar->setFrameShape(QFrame::StyledPanel);
    pnlBasicToolBar->setFrameShadow(QFrame::Raised);
    pnlBasicToolBar->setFixedHeight(41);
    TControlHelper::SetAlign(pnlBasicToolBar, alTop);
    SetBasicToolbar_AsMaster();
}

TBaseFrameDataControl::~TBaseFrameDataControl() = default;

// A null master only clears the link; the toolbar keeps the look it had.
void TBaseFrameDataControl::SetFMaster(TBaseFrameDataControl* AMaster)
{
    F_FrameMaster = AMaster;
    if (AMaster)
        SetBasicToolbar_AsDetail();
}

// Returns 0 when there is no master, so callers have to treat 0 as "no master record".
int TBaseFrameDataControl::GetMasterKeyID() const
{
    return F_FrameMaster ? F_FrameMaster->CurrentKeyID_Virtual() : 0;
}

void TBaseFrameDataControl::DoAction_AfterModify()
{
    if (FAction_AfterModify)
        TActionHelper::ExecuteEvent(FAction_AfterModify, this);
}

void TBaseFrameDataControl::HideToolbars()
{
    pnlBasicToolBar->hide();
}

// Only buttons placed directly on the toolbar are hidden; one nested in another widget there keeps
// its own state.
void TBaseFrameDataControl::HideToolButtons_All()
{
    for (QToolButton* b : pnlBasicToolBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->hide();
}

// Names must match in full, apart from case. The two exempt buttons are merely left alone, so one
// that was hidden before stays hidden.
void TBaseFrameDataControl::HideToolButtons_HoldToolsBox()
{
    for (QToolButton* b :
        pnlBasicToolBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = b->objectName();
        if (name.compare(QLatin1String("btnBaseRefresh"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("btnBaseTools"), Qt::CaseInsensitive) != 0)
            b->hide();
    }
}

// Searches the whole frame at every depth, unlike the hiding methods, and shows the first match.
// Without a match nothing happens.
void TBaseFrameDataControl::ShowToolButton_btnBaseClose()
{
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().compare(QLatin1String("btnBaseClose"), Qt::CaseInsensitive) == 0) {
            w->show();
            return;
        }
}

void TBaseFrameDataControl::SetBasicToolbar_AsMaster()
{
    TLayoutUtils::SetToolBarAsMaster(pnlBasicToolBar);
}

void TBaseFrameDataControl::SetBasicToolbar_AsDetail()
{
    TLayoutUtils::SetToolBarAsDetail(pnlBasicToolBar);
}

// Shows a message over the frame, or hides it when the text is empty. The label is made on the
// first call and reused from then on.
void TBaseFrameDataControl::SetProcessingText(const QString& AText)
{
    using dataframebase_detail::ProcessingPanelName;
    if (!m_processing)
        m_processing = findChild<QLabel*>(ProcessingPanelName, Qt::FindDirectChildrenOnly);
    if (!m_processing) {
        m_processing = new QLabel(this);
        m_processing->setObjectName(ProcessingPanelName);
        m_processing->setFrameShape(QFrame::NoFrame);
        m_processing->setAlignment(Qt::AlignCenter);
        m_processing->setAutoFillBackground(true);
        m_processing->setWordWrap(true);
        // Centred across, with 40% of the free height above it: a frame of 1140 x 500 gives left
        // 390 and top 172. This is worked out only at creation, so a later resize does not move
        // the label.
        const int left = int(std::nearbyint(0.5 * (width() - 360)));
        const int top = int(std::nearbyint(0.4 * (height() - 70)));
        m_processing->setGeometry(left, top, 360, 70);
        m_processing->hide();
    }
    if (AText.isEmpty()) {
        m_processing->clear();
        m_processing->hide();
        return;
    }
    m_processing->setText(AText);
    m_processing->show();
    m_processing->raise();
    // Paints at once instead of waiting for the event loop, so the message appears even if the
    // caller goes straight on with long work.
    m_processing->repaint();
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the chain checked is frame, page,
// stack, tab widget. The result is null unless the frame sits directly on a page, and callers can
// therefore rely on indexOf(parentWidget()) being valid.
QTabWidget* TBaseFrameDataControl::ParentPageControl() const
{
    QWidget* page = parentWidget();
    QWidget* stack = page ? page->parentWidget() : nullptr;
    if (!qobject_cast<QStackedWidget*>(stack))
        return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

bool TBaseFrameDataControl::TabVisible() const
{
    QTabWidget* tabs = ParentPageControl();
    return tabs && tabs->isTabVisible(tabs->indexOf(parentWidget()));
}

// Does nothing off a tab page or when the state already matches, so a page is activated only on a
// real change from hidden to visible.
void TBaseFrameDataControl::SetTabVisible(bool AValue)
{
    QTabWidget* tabs = ParentPageControl();
    if (!tabs)
        return;
    const int index = tabs->indexOf(parentWidget());
    if (tabs->isTabVisible(index) == AValue)
        return;
    tabs->setTabVisible(index, AValue);
    if (AValue)
        TRzPageControlHelper::ActivateFirstVisiblePage(tabs);
}

void TBaseFrameDataControl::showEvent(QShowEvent* AEvent)
{
    TFrame::showEvent(AEvent);
    if (FIsFirstShow) {
        // Cleared before the call, so a further show event raised from within AfterFirstShow
        // cannot run it a second time.
        FIsFirstShow = false;
        AfterFirstShow();
    }
}

// --- TBaseFrameDataMemo ---

TBaseFrameDataMemo::TBaseFrameDataMemo(QWidget* AParent)
    : TBaseFrameDataControl(AParent)
{
    using dataframebase_detail::NewToolButton;
    btnBaseRefresh1
        = NewToolButton(pnlBasicToolBar, QStringLiteral("btnBaseRefresh1"), QStringLiteral("刷新"), alLeft);
    btnBaseCopySelected1 = NewToolButton(
        pnlBasicToolBar, QStringLiteral("btnBaseCopySelected1"), QStringLiteral("复制选中"), alLeft);
    btnBaseCopyAll1 = NewToolButton(
        pnlBasicToolBar, QStringLiteral("btnBaseCopyAll1"), QStringLiteral("复制全部"), alLeft);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    TControlHelper::SetAlign(Memo1, alClient);
    Memo1->clear();
    connect(btnBaseRefresh1, &QToolButton::clicked, this, &TBaseFrameDataMemo::Refresh_Manual);
    connect(btnBaseCopySelected1, &QToolButton::clicked, this, &TBaseFrameDataMemo::Sub_Copy_Selected);
    connect(btnBaseCopyAll1, &QToolButton::clicked, this, &TBaseFrameDataMemo::Sub_Copy_All);
    // Repeated here because the base constructor made the same call while the toolbar still had no
    // buttons.
    SetBasicToolbar_AsMaster();
}

void TBaseFrameDataMemo::Clear()
{
    Memo1->clear();
}
void TBaseFrameDataMemo::ClearMemo()
{
    Memo1->clear();
}
void TBaseFrameDataMemo::Display_None()
{
    Memo1->clear();
}

// Handling pending events lets the empty memo be painted, and the pause keeps it empty long enough
// for a refresh to be noticed even if the same text returns. Other waiting events are handled here
// too, and the pause blocks the calling thread.
void TBaseFrameDataMemo::ClearAndDelay100ms()
{
    Memo1->clear();
    QCoreApplication::processEvents();
    QThread::msleep(100);
}

void TBaseFrameDataMemo::Refresh_Manual()
{
    ClearAndDelay100ms();
    Display_Current();
}

void TBaseFrameDataMemo::Sub_Copy_All()
{
    if (Memo1->toPlainText().isEmpty()) {
        TProcedure::ShowHintText(Memo1, QStringLiteral("内容空白，复制失败！"), 16);
        return;
    }
    Memo1->selectAll();
    // The focus is moved only when the memo can take it; the copy itself does not depend on it.
    if (Memo1->isVisible() && Memo1->isEnabled())
        Memo1->setFocus();
    QApplication::clipboard()->setText(Memo1->toPlainText());
    TProcedure::ShowHintText(Memo1, QStringLiteral("复制成功！"), 64);
}

void TBaseFrameDataMemo::Sub_Copy_Selected()
{
    // Qt separates the lines of a selection with U+2029 rather than a line feed, so two selected
    // lines "a" and "b" must be converted to reach the clipboard as "a\nb".
    const QString selected
        = Memo1->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (selected.isEmpty()) {
        TProcedure::ShowHintText(Memo1, QStringLiteral("复制失败，请先选中要复制的文字！"), 16);
        return;
    }
    QApplication::clipboard()->setText(selected);
    TProcedure::ShowHintText(Memo1, QStringLiteral("复制成功！"), 64);
}

// Without a selection the whole text is selected first, and that selection remains visible
// afterwards.
void TBaseFrameDataMemo::Sub_Copy_SelectedOrAll()
{
    if (!Memo1->textCursor().hasSelection())
        Memo1->selectAll();
    QApplication::clipboard()->setText(
        Memo1->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    TProcedure::ShowHintText(Memo1, QStringLiteral("复制成功！"), 64);
}

// --- factories ---

TBaseFrameDataControl* TDataFrameFactory::CreateAt(
    const TFrameClass& ADataFrameClass, QWidget* AParent, TBaseFrameDataControl* AMaster)
{
    TFrame* frame = TFrameFactory::CreateAndShow(ADataFrameClass, AParent, alClient);
    auto* data = qobject_cast<TBaseFrameDataControl*>(frame);
    if (!data) {
        // The class made a frame of another kind; it is deleted here, so the caller gets either a
        // usable data frame or null with nothing to free.
        delete frame;
        return nullptr;
    }
    // Comes after construction, so a frame's constructor cannot use the master yet; GetMasterKeyID
    // would still give 0 there.
    data->SetFMaster(AMaster);
    return data;
}

TBaseFrameDataControl* TDataFrameFactory::CreateAtPageControl(const TFrameClass& ADataFrameClass,
    QTabWidget* APageControl, TBaseFrameDataControl* AMaster, const QString& ASheetCaption)
{
    if (!APageControl)
        return nullptr;
    // Read before the sheet is added, because QTabWidget makes the first page added to an empty
    // control current by itself and the answer would be lost.
    const bool hadActive = APageControl->currentIndex() >= 0;
    QWidget* sheet = TRzPageControlHelper::AddTabSheet(APageControl, ASheetCaption, false);
    if (!hadActive)
        APageControl->setCurrentWidget(sheet);
    // The sheet is passed as the frame's parent, which is the arrangement ParentPageControl looks
    // for.
    return CreateAt(ADataFrameClass, sheet, AMaster);
}

// Each call adds another sheet to the same page control under the same master. The result is null
// if no page control is set.
TBaseFrameDataControl* TDataFrameFactory_ForRzPageControl::CreateOne(
    const TFrameClass& ADataFrameClass, const QString& ASheetCaption)
{
    return TDataFrameFactory::CreateAtPageControl(ADataFrameClass, FRzPageControl, FMaster, ASheetCaption);
}

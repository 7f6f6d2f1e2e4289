/*
 * Keeps a single modeless window that lists today's print records and stores the waybill number
 * typed into the last column. DisplayGrids reloads the records, rebuilds the rows and opens the
 * editor on the wanted number cell. A typed number reaches SaveExpressNoOfRow through the
 * delegate's CheckTyped or through itemChanged; it is checked, written in a transaction, and
 * undone in record and cell when that fails. Rows find their records by the track ID kept in the
 * first column, not by position, and FFilling marks the code's own cell writes so that they are
 * not taken for typing. Show creates or reuses the window through one shared QPointer, which the
 * destructor clears.
 */
#include "bill/printing/FormRecentExpressTrack.h"

#include "app/Options.h"
#include "app/Procedure.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/model/ExpressNoGuesser.h"
#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "ui/DmBusinessModules.h"
#include "ui/ShellRegistry.h"
#include "utils/text/xString.h"
#include "utils/widgets/CheckedCellDelegate.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace formrecentexpresstrack_detail {

// Hands out a reference to the one shared pointer, so callers can both test and assign it. Being a
// QPointer it turns null when the window is destroyed by any route, including the deletion on
// close.
QPointer<TFormRecentExpressTrack>& TheWindow()
{
    static QPointer<TFormRecentExpressTrack> window;
    return window;
}

// Both values sit on the item of the first column. Code that starts from another cell of the row
// has to go to that column first.
constexpr int TrackIDRole = Qt::UserRole + 1;
constexpr int TemplateIDRole = Qt::UserRole + 2;

QToolButton* ToolButton(QWidget* AParent, const QString& AName, const QString& AText)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(AText);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setGeometry(0, 0, 80, 33);
    TControlHelper::SetAlignWithMargins(b, true);
    TControlHelper::SetAlign(b, alLeft);
    return b;
}

// The number column's editor: an editable combo whose drop-down holds the
// guesses for the row's record. Enter or Tab stores the number; one that
// cannot be stored stays in the editor with the reason, for mending.
class TExpressNoDelegate final : public TCheckedCellDelegate {
public:
    explicit TExpressNoDelegate(TFormRecentExpressTrack* AForm)
        : TCheckedCellDelegate(AForm)
        , m_form(AForm)
    {
    }
    // The index is that of the number cell, which carries no keys, so the template and track IDs
    // are read from the first cell of the same row. The combo needs both to ask for guesses later.
    QWidget* createEditor(
        QWidget* AParent, const QStyleOptionViewItem&, const QModelIndex& AIndex) const override
    {
        const QModelIndex first = AIndex.siblingAtColumn(TFormRecentExpressTrack::colNo);
        auto* combo = new TRecentExpressNoCombo(
            AParent, first.data(TemplateIDRole).toInt(), first.data(TrackIDRole).toInt());
        combo->setObjectName(QStringLiteral("cboExpressNo"));
        RememberCell(combo, AIndex);
        return combo;
    }
    // Sets the edit text instead of choosing a list entry, because the combo's list is still empty
    // until its drop-down is opened.
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(AEditor))
            combo->setEditText(AIndex.data(Qt::EditRole).toString());
    }
    // The text is trimmed as in SaveExpressNoOfRow. When CheckTyped has already stored the number,
    // the itemChanged that follows finds cell and record equal and does not write a second time.
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(AEditor))
            AModel->setData(AIndex, combo->currentText().trimmed(), Qt::EditRole);
    }

protected:
    // True without a database write when the number is unchanged or the row has no record;
    // otherwise the answer is whether the number was stored.
    [[nodiscard]] bool CheckTyped(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        auto* combo = qobject_cast<QComboBox*>(AEditor);
        const TExpressTrack* track = m_form->TrackOfRow(AIndex.row());
        if (!combo || !track || track->ExpressNo == combo->currentText().trimmed())
            return true;
        return m_form->SaveExpressNoOfRow(AIndex.row(), combo->currentText());
    }

private:
    TFormRecentExpressTrack* m_form;
};

QString TimeText(TDateTime dt)
{
    return dtv::ToQTime(dt).toString(QStringLiteral("hh:mm"));
}

// Each part is trimmed before it is joined, so a field holding nothing but spaces reaches the
// joining call as an empty string.
QString ReceiverText(const TExpressTrack& t)
{
    QString s;
    for (const QString& part :
        {t.ReceiverName, t.ReceiverPhoneMobileNo, t.ReceiverDetailedAddress, t.ReceiverCompanyName})
        s = TxString::CatNoEmptyStr(s, part.trimmed(), QStringLiteral("， "));
    return s;
}

// Gives an empty text while there is no company list, so the grid can still be filled.
QString CompanyName(int ATemplateID)
{
    const TBillCompanyList* companies = BillCompanyList();
    return companies ? companies->GetCompanyName_ByTemplateID(ATemplateID) : QString();
}

void SaveOption(bool AValue) // not a write: the option is stored with the others
{
    // Without an options object the value is dropped; the window's destructor comes through here
    // too.
    if (TOptions* options = Options())
        options->Express.AutoPopupRecentExpressTrack = AValue;
}

} // namespace formrecentexpresstrack_detail

namespace fret = formrecentexpresstrack_detail;

// --- TRecentExpressNoCombo ---

TRecentExpressNoCombo::TRecentExpressNoCombo(QWidget* AParent, int ATemplateID, int ATrackID)
    : QComboBox(AParent)
    , FTemplateID(ATemplateID)
    , FTrackID(ATrackID)
{
    // Editable, because the right number need not be among the guesses. NoInsert stops Enter from
    // adding the typed text to the list.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void TRecentExpressNoCombo::showPopup()
{
    // Only the list changes: the typed text stays.
    const QString text = currentText();
    // Refilling disturbs the edit text: the first item added to an empty combo becomes current and
    // its text is shown. That is why the typed text is saved before and put back after. The
    // guesses are fetched at each opening, so numbers stored since the last one can count.
    clear();
    QStringList candidates;
    TExpressNoGuesser guesser;
    guesser.GetNearestExpressNos(FTemplateID, FTrackID, candidates);
    addItems(candidates);
    setEditText(text);
    QComboBox::showPopup();
}

// --- TFormRecentExpressTrack ---

TFormRecentExpressTrack::TFormRecentExpressTrack(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("FormRecentExpressTrack"));
    setWindowTitle(QStringLiteral("补填单号"));
    // Its own task-bar button; closing the main window still ends the program.
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    // Closing frees the object, so the next Show builds a new window, which is placed at the
    // corner again.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    resize(680, 300);

    btnRefresh = fret::ToolButton(pnlToolbar, QStringLiteral("btnRefresh"), QStringLiteral("刷新"));
    // 0 names no record, so a refresh goes to the first record without a number.
    connect(btnRefresh, &QToolButton::clicked, this, [this] { DisplayGrids(0); });

    auto* pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 0, width(), 56);
    TControlHelper::SetAlign(pnlBottom, alBottom);
    lblGuess = new QLabel(QStringLiteral("智能猜测单号，根据最近的快递单号来猜测下一个快递单号"), pnlBottom);
    lblGuess->setObjectName(QStringLiteral("lblGuess"));
    lblGuess->setGeometry(8, 4, 560, 22);
    chkAutoPopup = new QCheckBox(QStringLiteral("打印快递之后，自动弹出本窗口"), pnlBottom);
    chkAutoPopup->setObjectName(QStringLiteral("chkAutoPopup"));
    chkAutoPopup->setGeometry(8, 28, 360, 22);
    const TOptions* options = Options();
    // Set before the signal is connected, so taking over the stored option does not write it back.
    chkAutoPopup->setChecked(options && options->Express.AutoPopupRecentExpressTrack);
    // Written at once too, so the option is right whenever the options are saved.
    connect(chkAutoPopup, &QCheckBox::toggled, this, [](bool AOn) { fret::SaveOption(AOn); });

    Grid1 = new QTableWidget(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setColumnCount(ColCount);
    Grid1->setHorizontalHeaderLabels({QString(), QStringLiteral("时间"), QStringLiteral("发件人"),
        QStringLiteral("收件人"), QStringLiteral("快递公司"), QStringLiteral("快递单号")});
    // Pixels, 655 in all, which fits the 680 wide window. The last value is just a start, as the
    // last section stretches to fill the rest.
    const int widths[ColCount] = {30, 50, 57, 283, 89, 146};
    for (int c = 0; c < ColCount; ++c)
        Grid1->setColumnWidth(c, widths[c]);
    Grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->verticalHeader()->setVisible(false);
    Grid1->verticalHeader()->setDefaultSectionSize(24);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With CurrentChanged the editor opens as soon as the cursor reaches a number cell, so numbers
    // can be typed one after another without a click or key press to start editing.
    Grid1->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
        | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    // The number column alone gets this delegate; DisplayGrids takes the editable flag from the
    // items of the other columns.
    Grid1->setItemDelegateForColumn(colExpressNo, new fret::TExpressNoDelegate(this));
    Grid1->setRowCount(0);
    TControlHelper::SetAlign(Grid1, alClient);
    connect(Grid1, &QTableWidget::itemChanged, this, &TFormRecentExpressTrack::itemChanged);

    // A modal loop of another window may have disabled this one: numbers
    // can still be typed while the main window shows a print dialog.
    FEnableTimer = new QTimer(this);
    FEnableTimer->setInterval(100);
    connect(FEnableTimer, &QTimer::timeout, this, [this] {
        if (!isEnabled())
            setEnabled(true);
    });
    FEnableTimer->start();
}

// The shared pointer is cleared here by hand, so that Window() cannot return a half-destroyed form
// while the base classes are still being torn down. The comparison keeps a different window
// registered.
TFormRecentExpressTrack::~TFormRecentExpressTrack()
{
    fret::SaveOption(chkAutoPopup->isChecked());
    if (fret::TheWindow() == this)
        fret::TheWindow() = nullptr;
}

void TFormRecentExpressTrack::PlaceAtRightBottom()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The right edge comes from the whole screen, the bottom from the work area. With a 1920x1080
    // screen, a 40 pixel task bar at the bottom and a 700x340 frame, x is 1919 + 1 - 700 = 1220
    // and y is 1039 + 1 - 10 - 340 = 690. The + 1 is needed because QRect's right() and bottom()
    // name the last pixel inside.
    const QRect work = screen->availableGeometry();
    const QRect whole = screen->geometry();
    // The whole frame inside the work area, the title bar included, also
    // before the window manager has framed the window.
    const QSize frame = size().grownBy(TFormHelper::FrameMargins(this));
    TFormHelper::MoveFrameTo(
        this, QPoint(whole.right() + 1 - frame.width(), work.bottom() + 1 - 10 - frame.height()));
}

// std::exchange returns the old flag while setting it, so the corner placement runs at the first
// show and is skipped at later ones.
void TFormRecentExpressTrack::FormShow()
{
    TBaseFormSizable_WithTopToolBar::FormShow();
    // After the base form's own placement, which centres it.
    if (!std::exchange(FPlaced, true))
        PlaceAtRightBottom();
}

// Goes by the stored track ID. The record belongs to FTrackList, so do not keep the pointer across
// a DisplayGrids, which reloads that list.
TExpressTrack* TFormRecentExpressTrack::TrackOfRow(int ARow) const
{
    const QTableWidgetItem* item = Grid1->item(ARow, colNo);
    return item ? FTrackList.Find_ByTrackID(item->data(fret::TrackIDRole).toInt()) : nullptr;
}

// An ID of 0 or below matches no row, so "no record" cannot hit an item by chance.
int TFormRecentExpressTrack::RowOfTrack(int ATrackID) const
{
    for (int r = 0; r < Grid1->rowCount(); ++r)
        if (const QTableWidgetItem* item = Grid1->item(r, colNo))
            if (ATrackID > 0 && item->data(fret::TrackIDRole).toInt() == ATrackID)
                return r;
    return -1;
}

void TFormRecentExpressTrack::DisplayGrids(int ACurrentTrackID)
{
    // Setting items makes the table emit itemChanged; the flag keeps that slot out until the rows
    // are complete. It has to be reset before the early return for an empty list.
    FFilling = true;
    FTrackList.LoadFromDB_Today();
    setWindowTitle(QStringLiteral("补填单号，今天共 %1 个打印记录").arg(FTrackList.Count()));
    // Rows beyond today's records would keep another day's keys: the grid
    // holds exactly the records, no empty row when there are none.
    Grid1->clearContents();
    Grid1->setRowCount(FTrackList.Count());
    // The tooltip colour marks the read-only cells, the normal base colour the number cells that
    // can be edited.
    const QColor info = palette().color(QPalette::ToolTipBase);
    const QColor window = palette().color(QPalette::Base);
    int currentRow = -1;
    int firstEmptyRow = -1;
    for (int i = 0; i < FTrackList.Count(); ++i) {
        const TExpressTrack& t = *FTrackList.Items(i);
        const QString texts[ColCount] = {QString::number(i + 1), fret::TimeText(t.PrintedDateTime),
            t.SenderName, fret::ReceiverText(t), fret::CompanyName(t.TemplateID), t.ExpressNo};
        for (int c = 0; c < ColCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(
                (c == colSender || c == colReceiver ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
            if (c == colExpressNo) {
                item->setBackground(window);
            } else {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(info);
            }
            if (c == colNo) {
                item->setData(fret::TrackIDRole, t.TrackID);
                item->setData(fret::TemplateIDRole, t.TemplateID);
            }
            if (c == colReceiver)
                item->setToolTip(texts[c]);
            Grid1->setItem(i, c, item);
        }
        if (t.TrackID == ACurrentTrackID && ACurrentTrackID > 0)
            currentRow = i;
        if (firstEmptyRow < 0 && t.ExpressNo.isEmpty())
            firstEmptyRow = i;
    }
    FFilling = false;
    if (FTrackList.Count() == 0)
        return;
    // The wanted record wins, then the first without a number, then the last row. Of three records
    // where just the second lacks its number, 0 as the wanted ID gives row 1; with all three
    // filled it gives row 2.
    const int row = currentRow >= 0 ? currentRow
        : firstEmptyRow >= 0        ? firstEmptyRow
                                    : FTrackList.Count() - 1;
    Grid1->setCurrentCell(row, colExpressNo);
    Grid1->scrollToItem(Grid1->item(row, colExpressNo));
    // Moving the cursor may have opened the editor already.
    if (!Grid1->indexWidget(Grid1->model()->index(row, colExpressNo)))
        Grid1->editItem(Grid1->item(row, colExpressNo));
}

bool TFormRecentExpressTrack::SaveExpressNoOfRow(int ARow, const QString& AExpressNo)
{
    TExpressTrack* track = TrackOfRow(ARow);
    if (!track)
        return false;
    // Kept for the failure path, since the record is changed before the write: DB_Update_ExpressNo
    // takes no argument and works on the record itself.
    const QString old = track->ExpressNo;
    const QString number = AExpressNo.trimmed();
    QString error;
    bool ok = TExpressTrack::Check_ExpressNoFits(number, error);
    if (ok) {
        track->ExpressNo = number;
        ok = TAnyDBTransaction::Run(AnyDB(), [track] { return track->DB_Update_ExpressNo(); });
        if (!ok)
            error = QStringLiteral("快递单号没有保存，原因如下：\n\n%1").arg(track->LastErrorText);
    }
    if (!ok) {
        track->ExpressNo = old;
        if (QTableWidgetItem* item = Grid1->item(ARow, colExpressNo)) {
            // Putting the old text back would raise itemChanged as well; the flag stops it from
            // being handled as a new number.
            FFilling = true;
            item->setText(old);
            FFilling = false;
        }
        // Told last, when record and cell agree again, because other events can be handled while
        // the box is open.
        TProcedure::MsgBox(this, error, QStringLiteral("提示"), 48);
    }
    return ok;
}

// Handles changes that did not come from filling the grid. A cell that equals the record after
// trimming needs no write, such as one just stored through CheckTyped.
void TFormRecentExpressTrack::itemChanged(QTableWidgetItem* AItem)
{
    if (FFilling || !AItem || AItem->column() != colExpressNo)
        return;
    const TExpressTrack* track = TrackOfRow(AItem->row());
    if (!track || track->ExpressNo == AItem->text().trimmed())
        return;
    (void)SaveExpressNoOfRow(AItem->row(), AItem->text()); // told inside, the cell shows what is stored
}

// --- TFormRecentExpressTrack_UI ---

void TFormRecentExpressTrack_UI::Show(QWidget*, int ATrackID, int)
{
    QPointer<TFormRecentExpressTrack>& window = fret::TheWindow();
    if (!window)
        window = new TFormRecentExpressTrack(nullptr);
    // Shown before the grid is filled, so the editor that DisplayGrids opens appears in a visible
    // window.
    window->show();
    window->DisplayGrids(ATrackID);
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    // Enables the window at once instead of at the timer's next tick, up to 100 ms later.
    window->setEnabled(true);
}

bool TFormRecentExpressTrack_UI::PopupAfterPrint(int ATrackID)
{
    const TOptions* options = Options();
    if (!options || !options->Express.AutoPopupRecentExpressTrack)
        return false;
    Show(nullptr, ATrackID, 1);
    return true;
}

TFormRecentExpressTrack* TFormRecentExpressTrack_UI::Window()
{
    return fret::TheWindow().data();
}

// Deleting null does nothing, so this may run when the window was closed long ago; the destructor
// clears the shared pointer.
void TFormRecentExpressTrack_UI::FreeWindow()
{
    delete fret::TheWindow().data();
}

void TFormRecentExpressTrack_UI::Install()
{
    TBusinessModules::RegisterOpener(
        QStringLiteral("Show_SlipPrinter_RecentExpressTrack"), [] { Show(nullptr, 0, 0); });
    TShellRegistry::RegisterDestroyStep([] { FreeWindow(); });
}

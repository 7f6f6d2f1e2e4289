/*
 * Lets the user search, pick, add, change, delete and copy saved addresses, one side (sender or
 * receiver) at a time. The list dialog shows a TMyFaceList, whose rows hold plain pointers to
 * entries of the shared book that ExpressAddressList() returns; after the book is reloaded the
 * rows must be built again before use. The edit dialog writes to the database in a transaction and
 * changes the book only when that succeeds, after which the list appends or repaints the row. The
 * copy dialog works on a plain address record and needs no book.
 */
#include "address/screens/DlgExpressAddress.h"

#include "address/AddressExtracter.h"
#include "address/AddressPictures.h"
#include "address/ExpressAddress.h"
#include "address/screens/DlgImportExpressAddress.h"
#include "address/screens/DlgPasteAddress.h"
#include "app/Procedure.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "utils/system/UiServices.h"
#include "utils/text/xCompare.h"
#include "utils/text/xDateTime.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace dlgexpressaddress_detail {

// These follow the Windows message box flags. IconWarningYesNo below is the warning icon plus the
// Yes/No buttons: 48 + 4 = 52.
constexpr int IconError = 16;
constexpr int IconWarning = 48;
constexpr int IconInfo = 64;
// Enter answers 否: a delete is never one stray key away.
constexpr int IconWarningYesNo = 52 | MsgFlags::DefaultNo;
// The deletes below go on only for this answer; any other result leaves the data alone.
constexpr int ResultYes = 6;
// 2000-01-01 00:00 as days since 1899-12-30.
constexpr double Year2000 = 36526.0;

QString SideWord(bool AIsSender)
{
    return AIsSender ? QStringLiteral("发件人") : QStringLiteral("收件人");
}

QPushButton* AddButton(
    QWidget* AParent, const char* AName, const QString& ACaption, int ALeft, int ATop, int AWidth = 76)
{
    // The parent owns the button, so callers keep only a plain pointer.
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QLatin1String(AName));
    b->setGeometry(ALeft, ATop, AWidth, 28);
    return b;
}

// The label spans x 10 to 100 and the edit starts at 106, so all edits line up. ALabelOut is for a
// caption that changes later, as lblName does with the side.
QLineEdit* AddEdit(QWidget* AParent, const char* AName, const QString& ALabel, int ATop, int AWidth,
    int AMaxLength, QLabel** ALabelOut = nullptr)
{
    auto* label = new QLabel(ALabel, AParent);
    label->setGeometry(10, ATop, 90, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (ALabelOut)
        *ALabelOut = label;
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setGeometry(106, ATop, AWidth, 24);
    TCustomEditHelper::SetMaxLength(*edit, AMaxLength); // the column's width
    return edit;
}

} // namespace dlgexpressaddress_detail

// ---- TMyFaceList ----

TMyFaceList::TMyFaceList(QObject* AParent)
    : QAbstractTableModel(AParent)
{
}

void TMyFaceList::SetIsSender(bool AIsSender)
{
    FIsSender = AIsSender;
    // Only the name column's heading depends on the side. The rows still belong to the old side
    // until Build runs.
    emit headerDataChanged(Qt::Horizontal, colName, colName);
}

int TMyFaceList::CheckedCount() const
{
    return int(std::count_if(FFaces.begin(), FFaces.end(), [](const TMyFace& f) { return f.IsChecked; }));
}

// Filters the book by side and key, then sorts. The faces are made anew, so every tick is lost,
// and the model reset also drops the view's selection. A missing book gives an empty list.
void TMyFaceList::Build(const QString& AKey, bool ASortByName)
{
    // The reset spans both the filter and the sort, because a view must not read the rows while
    // they are half built.
    beginResetModel();
    FFaces.clear();
    const QString key = AKey.trimmed();
    if (TExpressAddressList* book = ExpressAddressList()) {
        FFaces.reserve(size_t(book->Count()));
        for (int i = 0; i < book->Count(); ++i) {
            TExpressAddress* e = book->Items(i);
            if (e->IsSender != FIsSender)
                continue;
            // An empty key keeps the whole side. Otherwise one hit is enough: in the entry's own
            // match, the group name or the remark.
            if (!key.isEmpty() && !e->IsMatchByKey(key) && !e->GroupName.contains(key, Qt::CaseInsensitive)
                && !e->Remark.contains(key, Qt::CaseInsensitive))
                continue;
            FFaces.push_back({e, false});
        }
    }
    if (ASortByName) {
        // Sort keys once per face: locale comparison stays fast on large books.
        const QCollator& collator = TxCompareASC::NameCollator(Qt::CaseSensitive);
        // Each pair holds a sort key and the face's old position. QCollatorSortKey has no public
        // default constructor, so the pairs are appended here and not assigned into a sized vector
        // as the times are below.
        std::vector<std::pair<QCollatorSortKey, size_t>> keys;
        keys.reserve(FFaces.size());
        for (size_t i = 0; i < FFaces.size(); ++i)
            keys.emplace_back(collator.sortKey(FFaces[i].FAddress->Name), i);
        // Stable, so people of the same name keep the order of the book.
        std::stable_sort(keys.begin(), keys.end(),
            [](const auto& A, const auto& B) { return A.first.compare(B.first) < 0; });
        std::vector<TMyFace> sorted;
        sorted.reserve(FFaces.size());
        for (const auto& k : keys)
            sorted.push_back(FFaces[k.second]);
        FFaces.swap(sorted);
    } else {
        // The times taken out once: the sort then reads no entry.
        std::vector<std::pair<double, size_t>> keys(FFaces.size());
        for (size_t i = 0; i < FFaces.size(); ++i)
            keys[i] = {FFaces[i].FAddress->LastPrintedDateTime, i};
        // The greater-than puts the latest print first, and equal times keep the book's order.
        // Times 3, 0, 5 give the pairs (5,2), (3,0), (0,1), so the old faces 2, 0, 1 follow each
        // other.
        std::stable_sort(
            keys.begin(), keys.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
        std::vector<TMyFace> sorted;
        sorted.reserve(FFaces.size());
        for (const auto& k : keys)
            sorted.push_back(FFaces[k.second]);
        FFaces.swap(sorted);
    }
    endResetModel();
}

// The new row goes to the end whatever the sort order and search key are, so the user sees it at
// once; the next Build puts it in its place or filters it out.
void TMyFaceList::Append(TExpressAddress* AEntry)
{
    // Taken before the push, so it is the index of the new row, and the view is told before the
    // vector changes.
    const int row = Count();
    beginInsertRows({}, row, row);
    FFaces.push_back({AEntry, false});
    endInsertRows();
}

// Drops the row only. Callers have already taken the entry out of the book, so its pointer must
// not be followed here.
void TMyFaceList::RemoveAt(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    beginRemoveRows({}, AIndex, AIndex);
    FFaces.erase(FFaces.begin() + AIndex);
    endRemoveRows();
}

// AMode 1 ticks, 2 inverts and any other value unticks. No signal is sent, here or in
// ToggleChecked, so the caller must ask for a repaint.
void TMyFaceList::SetAllChecked(int AMode)
{
    for (TMyFace& f : FFaces)
        f.IsChecked = AMode == 2 ? !f.IsChecked : AMode == 1;
}

void TMyFaceList::ToggleChecked(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        FFaces[size_t(AIndex)].IsChecked = !FFaces[size_t(AIndex)].IsChecked;
}

// Compares the pointers and not the contents; -1 means the entry is not among the rows shown.
int TMyFaceList::IndexOfEntry(const TExpressAddress* AEntry) const
{
    for (size_t i = 0; i < FFaces.size(); ++i)
        if (FFaces[i].FAddress == AEntry)
            return int(i);
    return -1;
}

void TMyFaceList::Repaint()
{
    // With no rows the last index would be row -1, which is invalid, so nothing is sent.
    if (!FFaces.empty())
        emit dataChanged(index(0, 0), index(Count() - 1, colCount - 1));
}

int TMyFaceList::rowCount(const QModelIndex& AParent) const
{
    // Qt asks for the children of cells too. A flat table must answer 0 for a valid parent, or it
    // would look like a tree.
    return AParent.isValid() ? 0 : Count();
}

int TMyFaceList::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : colCount;
}

QString TMyFaceList::PrintedTimeText(double ADateTime)
{
    // Times up to and including 2000-01-01 00:00 (36526.0) show as blank; 36526.5, noon of that
    // day, is already printed.
    if (ADateTime <= dlgexpressaddress_detail::Year2000)
        return QString();
    return TxDateTime::ToChsReadable_LanshanPrint_20120910(ADateTime);
}

QVariant TMyFaceList::data(const QModelIndex& AIndex, int ARole) const
{
    // The row test guards FFaces against an index kept from a longer list.
    if (!AIndex.isValid() || AIndex.row() >= Count())
        return {};
    const TMyFace& f = FFaces[size_t(AIndex.row())];
    const TExpressAddress* e = f.FAddress;
    if (ARole == Qt::DecorationRole) {
        if (AIndex.column() == colTick)
            return TAddressPictures::TickIcon(f.IsChecked);
        if (AIndex.column() == colName)
            return TAddressPictures::SideIcon(FIsSender);
        return {};
    }
    // The tooltip gives the same text as the cell, so an address cut off by the column width can
    // still be read in full.
    if (ARole != Qt::DisplayRole && ARole != Qt::ToolTipRole)
        return {};
    switch (AIndex.column()) {
    case colName:
        return e->Name;
    case colAddress:
        // The company shares the address column; without one no trailing comma is left behind.
        return e->CompanyName.isEmpty() ? e->DetailedAddress
                                        : e->DetailedAddress + QStringLiteral("，") + e->CompanyName;
    case colPhone:
        return e->PhoneMobileNo;
    case colPostCode:
        return e->PostCode;
    case colPrinted:
        return PrintedTimeText(e->LastPrintedDateTime);
    case colRemark:
        return e->Remark;
    default:
        return {};
    }
}

QVariant TMyFaceList::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // Row headings and roles such as alignment are left to the base class.
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    switch (ASection) {
    case colName:
        return FIsSender ? QStringLiteral("发件人姓名") : QStringLiteral("收件人姓名");
    case colAddress:
        return QStringLiteral("详细地址,单位名称");
    case colPhone:
        return QStringLiteral("手机电话");
    case colPostCode:
        return QStringLiteral("邮编");
    case colPrinted:
        return QStringLiteral("最近打印时间");
    case colRemark:
        return QStringLiteral("备注");
    default:
        return QString();
    }
}

// ---- TDlgExpressAddressList ----

TDlgExpressAddressList::TDlgExpressAddressList(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    using namespace dlgexpressaddress_detail;
    setObjectName(QStringLiteral("DlgExpressAddressList"));
    setWindowTitle(QStringLiteral("查找选择收件人"));
    resize(828, 560);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setGeometry(0, 0, 828, 44);
    ImageHeader = new QLabel(top);
    ImageHeader->setObjectName(QStringLiteral("ImageHeader"));
    ImageHeader->setGeometry(8, 6, 32, 32);
    lblKey = new QLabel(QStringLiteral("模糊查找："), top);
    lblKey->setGeometry(46, 10, 70, 24);
    cboKey = new QComboBox(top);
    cboKey->setObjectName(QStringLiteral("cboKey"));
    // Must come before the lineEdit() call below, because a combo box that is not editable has no
    // line edit.
    cboKey->setEditable(true);
    cboKey->setGeometry(118, 10, 240, 24);
    // Keys may reach the combo box or its inner line edit, so both are watched and eventFilter
    // treats them alike.
    cboKey->installEventFilter(this);
    cboKey->lineEdit()->installEventFilter(this);
    btnSearch = AddButton(top, "btnSearch", QStringLiteral("查找 "), 364, 8, 70);
    rbSortByName = new QRadioButton(QStringLiteral("按姓名排序"), top);
    rbSortByName->setObjectName(QStringLiteral("rbSortByName"));
    rbSortByName->setGeometry(450, 10, 110, 24);
    rbSortByPrintedDateTime = new QRadioButton(QStringLiteral("按最近打印时间排序"), top);
    rbSortByPrintedDateTime->setObjectName(QStringLiteral("rbSortByPrintedDateTime"));
    rbSortByPrintedDateTime->setGeometry(564, 10, 160, 24);
    // Set before the toggled signals are connected; otherwise RefreshRows would run here, while
    // FFaceList does not exist yet.
    rbSortByPrintedDateTime->setChecked(true);

    FFaceList = new TMyFaceList(this);
    lvMain = new QTableView(this);
    lvMain->setObjectName(QStringLiteral("lvMain"));
    lvMain->setGeometry(0, 44, 828, 420);
    lvMain->setModel(FFaceList);
    lvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMain->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMain->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without tracking, moves arrive only while a button is held, and the focus on hover in
    // eventFilter would not work.
    lvMain->setMouseTracking(true);
    lvMain->verticalHeader()->setVisible(false);
    lvMain->verticalHeader()->setDefaultSectionSize(22);
    lvMain->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvMain->horizontalHeader()->setHighlightSections(false);
    lvMain->setWordWrap(false);
    // One width per column, in column order; a new column needs its own entry here, as the loop
    // runs to colCount. The sum is 1066 in a view 828 wide, so the list scrolls sideways.
    const int widths[] = {25, 75, 350, 170, 60, 86, 300};
    for (int i = 0; i < TMyFaceList::colCount; ++i)
        lvMain->setColumnWidth(i, widths[i]);
    // Key events go to the view and mouse events to its viewport, so eventFilter needs both.
    lvMain->installEventFilter(this);
    lvMain->viewport()->installEventFilter(this);
    // Space on a row ticks it as a click on its tick does.
    TKeyboardHelper::SpaceClicksTick(lvMain, [this](const QModelIndex& AIndex) { ToggleTick(AIndex.row()); });

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setGeometry(0, 464, 828, 44);
    btnBatch = AddButton(bottom, "btnBatch", QStringLiteral("批处理"), 8, 8);
    btnAdd = AddButton(bottom, "btnAdd", QStringLiteral("增 加"), 92, 8);
    btnModify = AddButton(bottom, "btnModify", QStringLiteral("修 改"), 176, 8);
    btnDelete = AddButton(bottom, "btnDelete", QStringLiteral("删 除"), 260, 8);
    btnCopy = AddButton(bottom, "btnCopy", QStringLiteral("复 制"), 344, 8);
    btnImportExport = AddButton(bottom, "btnImportExport", QStringLiteral("导入收件人"), 428, 8, 90);

    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    PopupMenuRight->addAction(QStringLiteral("增加"), this, &TDlgExpressAddressList::Action_AddRecord);
    PopupMenuRight->addAction(QStringLiteral("修改"), this, &TDlgExpressAddressList::Action_ModifyRecord);
    PopupMenuRight->addAction(QStringLiteral("删除"), this, &TDlgExpressAddressList::Action_DeleteRecord);
    PopupMenuRight->addAction(
        QStringLiteral("复制到剪贴板"), this, &TDlgExpressAddressList::Action_CopyToClipboard);
    popImport = PopupMenuRight->addAction(
        QStringLiteral("从Excel导入收件人资料"), this, &TDlgExpressAddressList::Action_ImportFromExcel);
    popImport->setObjectName(QStringLiteral("popImport"));

    PopupMenu_Batch = new QMenu(this);
    PopupMenu_Batch->setObjectName(QStringLiteral("PopupMenu_Batch"));
    PopupMenu_Batch->addAction(QStringLiteral("全部打勾"), this, [this] {
        FFaceList->SetAllChecked(1);
        DelayRepaint();
    });
    PopupMenu_Batch->addAction(QStringLiteral("取消打勾"), this, [this] {
        FFaceList->SetAllChecked(0);
        DelayRepaint();
    });
    PopupMenu_Batch->addAction(QStringLiteral("反向打勾"), this, [this] {
        FFaceList->SetAllChecked(2);
        DelayRepaint();
    });
    PopupMenu_Batch->addSeparator();
    // The caption stays empty here because it names the side; the click on btnBatch sets it just
    // before the menu opens.
    popDeleteCheckedAddress
        = PopupMenu_Batch->addAction(QString(), this, &TDlgExpressAddressList::DeleteChecked);
    popDeleteCheckedAddress->setObjectName(QStringLiteral("popDeleteCheckedAddress"));
    popDeleteAllAddress = PopupMenu_Batch->addAction(QString(), this, &TDlgExpressAddressList::DeleteAll);
    popDeleteAllAddress->setObjectName(QStringLiteral("popDeleteAllAddress"));

    // Started by FormShow: a row selected before exec is scrolled into view once the window is up.
    tmrMakeVisible = new QTimer(this);
    tmrMakeVisible->setInterval(50);
    tmrMakeVisible->setSingleShot(true);
    // Starting a running timer restarts it, so several changes within 10 ms end in one repaint.
    TimerDelayRepaint = new QTimer(this);
    TimerDelayRepaint->setInterval(10);
    TimerDelayRepaint->setSingleShot(true);

    connect(tmrMakeVisible, &QTimer::timeout, this, [this] {
        if (SelectedIndex() >= 0)
            lvMain->scrollTo(FFaceList->index(SelectedIndex(), 0));
    });
    connect(TimerDelayRepaint, &QTimer::timeout, this, [this] { FFaceList->Repaint(); });
    // The list is rebuilt at every change of the key, so ticks do not survive typing. The search
    // button and Enter only repeat that work.
    connect(cboKey, &QComboBox::editTextChanged, this, [this] { RefreshRows(); });
    connect(btnSearch, &QPushButton::clicked, this, &TDlgExpressAddressList::RefreshRows);
    // A switch between the two radio buttons fires toggled on both, one off and one on. Acting on
    // the one switched on rebuilds the list once.
    connect(rbSortByName, &QRadioButton::toggled, this, [this](bool AOn) {
        if (AOn)
            RefreshRows();
    });
    connect(rbSortByPrintedDateTime, &QRadioButton::toggled, this, [this](bool AOn) {
        if (AOn)
            RefreshRows();
    });
    connect(btnAdd, &QPushButton::clicked, this, &TDlgExpressAddressList::Action_AddRecord);
    connect(btnModify, &QPushButton::clicked, this, &TDlgExpressAddressList::Action_ModifyRecord);
    connect(btnDelete, &QPushButton::clicked, this, &TDlgExpressAddressList::Action_DeleteRecord);
    connect(btnCopy, &QPushButton::clicked, this, &TDlgExpressAddressList::Action_CopyToClipboard);
    connect(btnImportExport, &QPushButton::clicked, this, &TDlgExpressAddressList::Action_ImportFromExcel);
    connect(btnBatch, &QPushButton::clicked, this, [this] {
        const QString side = dlgexpressaddress_detail::SideWord(FIsSender);
        popDeleteCheckedAddress->setText(QStringLiteral("删除打勾的") + side);
        popDeleteAllAddress->setText(QStringLiteral("删除全部") + side);
        PopupMenu_Batch->popup(btnBatch->mapToGlobal(QPoint(0, btnBatch->height())));
    });
    connect(lvMain, &QTableView::customContextMenuRequested, this, [this](const QPoint& APos) {
        const QModelIndex at = lvMain->indexAt(APos);
        // While a row is selected, a right click in the tick column opens no menu. Without a
        // selection it does, as does a click beside the rows.
        if (SelectedIndex() >= 0 && at.isValid() && at.column() == TMyFaceList::colTick)
            return;
        PopupMenuRight->popup(lvMain->viewport()->mapToGlobal(APos));
    });
    // Comes last because it uses the model, the header image and the import menu item made above.
    Init_IsSender(false);
}

// Switches headings, icons and the import commands, which exist for receivers only. The rows are
// not rebuilt: call RefreshRows afterwards.
void TDlgExpressAddressList::Init_IsSender(bool AIsSender)
{
    FIsSender = AIsSender;
    FFaceList->SetIsSender(AIsSender);
    ImageHeader->setPixmap(TAddressPictures::SidePixmap(AIsSender, 32));
    setWindowIcon(TAddressPictures::SideIcon(AIsSender));
    btnImportExport->setVisible(!AIsSender);
    popImport->setText(
        AIsSender ? QStringLiteral("从Excel导入发件人资料") : QStringLiteral("从Excel导入收件人资料"));
    popImport->setVisible(!AIsSender);
}

int TDlgExpressAddressList::SelectedIndex() const
{
    // Asks for the selection and not the current index, because clearSelection leaves the current
    // index where it was.
    const QModelIndexList rows = lvMain->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The pointer leads into the model's vector, so it holds only until the next Build, Append or
// RemoveAt. Without a selected row the result is null.
TMyFace* TDlgExpressAddressList::SelectedFace()
{
    const int i = SelectedIndex();
    return i < 0 || i >= FFaceList->Count() ? nullptr : &FFaceList->Items(i);
}

TExpressAddress* TDlgExpressAddressList::SelectedAddress()
{
    TMyFace* f = SelectedFace();
    return f ? f->FAddress : nullptr;
}

TAddressRecord TDlgExpressAddressList::SelectedAddressRecord()
{
    TExpressAddress* e = SelectedAddress();
    return e ? e->AddressRecord() : TAddressRecord();
}

void TDlgExpressAddressList::SetSelectedAddressRecord(const TAddressRecord& AValue)
{
    // A record without name and address gives nothing to look for, so the selection stays as it
    // is.
    if (AValue.Name().isEmpty() && AValue.DetailedAddress().isEmpty())
        return;
    // The first pass also compares the post code, so of two entries that differ only there the
    // right one wins. The second ignores it: an old record with no post code still finds the entry
    // stored with 200000. If both passes fail the selection is unchanged.
    for (bool withPostCode : {true, false}) {
        for (int i = 0; i < FFaceList->Count(); ++i) {
            if (zAddressRecord::IsSameAddressRecord(
                    FFaceList->Items(i).FAddress->AddressRecord(), AValue, withPostCode)) {
                SelectRow(i);
                return;
            }
        }
    }
}

void TDlgExpressAddressList::SelectRow(int ARow)
{
    // Done before the range test, so an index out of range means "select nothing". Callers rely on
    // it: RefreshRows passes 0 for an empty list and a delete may pass -1.
    lvMain->clearSelection();
    if (ARow < 0 || ARow >= FFaceList->Count())
        return;
    const QModelIndex at = FFaceList->index(ARow, TMyFaceList::colName);
    // Moves the current index and the selection together, so arrow keys go on from the selected
    // row.
    lvMain->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvMain->scrollTo(at);
}

void TDlgExpressAddressList::UpdateCaption()
{
    setWindowTitle(QStringLiteral("选择/查找%1   [共%2条记录]")
                       .arg(dlgexpressaddress_detail::SideWord(FIsSender))
                       .arg(FFaceList->Count()));
}

void TDlgExpressAddressList::RefreshRows()
{
    // Build resets the model and with it the selection, so the caption and the first row are set
    // after it.
    FFaceList->Build(cboKey->currentText(), rbSortByName->isChecked());
    UpdateCaption();
    SelectRow(0);
}

void TDlgExpressAddressList::DelayRepaint()
{
    TimerDelayRepaint->start();
}

bool TDlgExpressAddressList::CheckAndSave()
{
    // Show reads the selected record after OK; without a selected row it would hand the caller an
    // empty one.
    if (!SelectedAddress()) {
        TProcedure::ShowHintText(
            lvMain, QStringLiteral("请选择一个%1！").arg(dlgexpressaddress_detail::SideWord(FIsSender)), 16);
        return false;
    }
    return true;
}

void TDlgExpressAddressList::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    tmrMakeVisible->start();
}

void TDlgExpressAddressList::Action_AddRecord()
{
    const int id = TDlgExpressAddressInfo_UI::Show_ForAdd(this, FIsSender);
    TExpressAddressList* book = ExpressAddressList();
    // The edit dialog has already put the entry into the book, so it is fetched by its ID. A
    // cancelled dialog returns 0 and leaves the list as it was.
    TExpressAddress* e = id > 0 && book ? book->Find_ByAddressID(id) : nullptr;
    if (!e)
        return;
    FFaceList->Append(e);
    UpdateCaption();
    SelectRow(FFaceList->Count() - 1);
}

void TDlgExpressAddressList::Action_ModifyRecord()
{
    TExpressAddress* e = SelectedAddress();
    if (!e) {
        TProcedure::ShowHintText(
            lvMain, QStringLiteral("请先选择要修改的记录！"), dlgexpressaddress_detail::IconWarning);
        return;
    }
    // The edit dialog assigns the new values into the very entry the row points to, so a repaint
    // is enough. The row keeps its place even if its name or match with the key has changed.
    if (TDlgExpressAddressInfo_UI::Show_ForModify(this, e->AddressID))
        FFaceList->Repaint();
}

void TDlgExpressAddressList::Action_DeleteRecord()
{
    using namespace dlgexpressaddress_detail;
    const int row = SelectedIndex();
    if (row < 0) {
        const QString hint = FFaceList->Count() == 0
            ? QStringLiteral("一条记录也没有！\r\n请先选中一条记录！")
            : QStringLiteral("请先选中一条记录！");
        TProcedure::ShowHintText(lvMain, hint, IconWarning);
        return;
    }
    // Brings the row into view before the question about it appears.
    lvMain->scrollTo(FFaceList->index(row, 0));
    TExpressAddress* e = FFaceList->Items(row).FAddress;
    if (TProcedure::MsgBox(this,
            QStringLiteral("真的删除选中的记录吗？\r\n\r\n") + e->AddressRecord().ToString_MsgBox(),
            QStringLiteral("删除确认"), IconWarningYesNo)
        != ResultYes)
        return;
    TExpressAddressList* book = ExpressAddressList();
    QString error;
    // The database and the book come first; the row goes only after success, so a failed delete
    // leaves the list as it was.
    if (!book || !book->DB_Delete_Remove(std::vector<TExpressAddress*> {e}, error)) {
        TProcedure::MsgBox(this, QStringLiteral("删除失败！\r\n\r\n") + error, QString(), IconError);
        return;
    }
    FFaceList->RemoveAt(row);
    UpdateCaption();
    // The next entry has moved up to the same index. Deleting row 4 of 5 selects min(4, 3) = 3,
    // and deleting the only row gives min(0, -1) = -1, no selection.
    SelectRow(std::min(row, FFaceList->Count() - 1));
    DelayRepaint();
}

void TDlgExpressAddressList::Action_CopyToClipboard()
{
    TExpressAddress* e = SelectedAddress();
    if (!e) {
        TProcedure::ShowHintText(
            lvMain, QStringLiteral("请先选择要复制的记录！"), dlgexpressaddress_detail::IconWarning);
        return;
    }
    TDlgCopyAddressRecord_UI::Show(this, e->AddressRecord());
}

void TDlgExpressAddressList::Action_ImportFromExcel()
{
    if (!TDlgImportExpressAddressFromExcel_UI::Show(this, FIsSender))
        return;
    // The rows point into the book, so they are built again right after the reload and before
    // anything reads them.
    if (TExpressAddressList* book = ExpressAddressListSlot())
        book->Reload();
    // Built with an empty key, so the imported entries appear whatever the search box holds.
    FFaceList->Build(QString(), rbSortByName->isChecked());
    UpdateCaption();
    SelectRow(0);
    DelayRepaint();
}

void TDlgExpressAddressList::DeleteChecked()
{
    using namespace dlgexpressaddress_detail;
    if (FFaceList->Count() == 0) {
        TProcedure::ShowHintText(lvMain, QStringLiteral("一条记录也没有！"), IconWarning);
        return;
    }
    // Counted before the question, so that the user sees how many entries will go.
    const int checked = FFaceList->CheckedCount();
    if (checked == 0) {
        TProcedure::ShowHintText(lvMain, QStringLiteral("一个打勾记录也没有，请先打勾！"), IconWarning);
        return;
    }
    if (TProcedure::MsgBox(this, QStringLiteral("真的要删除打勾的 %1 条记录吗？").arg(checked),
            QStringLiteral("删除确认"), IconWarningYesNo)
        != ResultYes)
        return;
    DeleteRows(true);
}

void TDlgExpressAddressList::DeleteAll()
{
    using namespace dlgexpressaddress_detail;
    if (TProcedure::MsgBox(
            this, QStringLiteral("真的要删除全部记录吗？"), QStringLiteral("删除确认"), IconWarningYesNo)
        != ResultYes)
        return;
    // Works on the rows of the list: entries of the other side, or left out by the search key,
    // stay.
    DeleteRows(false);
}

void TDlgExpressAddressList::DeleteRows(bool ACheckedOnly)
{
    using namespace dlgexpressaddress_detail;
    TExpressAddressList* book = ExpressAddressList();
    if (!book)
        return;
    // All the rows shown (or ticked) go, or none.
    std::vector<TExpressAddress*> entries;
    QList<int> rows;
    // Runs from the last row to the first, so rows is in descending order and each RemoveAt below
    // leaves the remaining indexes right. Ticked rows 1, 3, 4 are removed as 4, 3, 1; removing 1
    // first would shift 3 to 2.
    for (int i = FFaceList->Count() - 1; i >= 0; --i)
        if (!ACheckedOnly || FFaceList->Items(i).IsChecked) {
            entries.push_back(FFaceList->Items(i).FAddress);
            rows << i;
        }
    QString error;
    // All entries go in one call. On failure the method returns before a row is touched, and the
    // ticks are still there for another try.
    if (!book->DB_Delete_Remove(entries, error)) {
        TProcedure::MsgBox(this, QStringLiteral("删除失败！\r\n\r\n") + error, QString(), IconError);
        return;
    }
    for (int i : rows)
        FFaceList->RemoveAt(i);
    TProcedure::ShowHintText(lvMain, QStringLiteral("成功删除了 %1 条记录！").arg(rows.size()), IconInfo);
    UpdateCaption();
    DelayRepaint();
}

void TDlgExpressAddressList::ToggleTick(int ARow)
{
    FFaceList->ToggleChecked(ARow);
    DelayRepaint();
}

// Adds the shortcuts of the search box and the list. Returning true consumes the event: an Enter
// in the search box would otherwise travel on to the dialog, where Qt may press the default
// button.
bool TDlgExpressAddressList::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const bool inKey = AWatched == cboKey || AWatched == cboKey->lineEdit();
    if (AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (inKey && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            RefreshRows();
            return true;
        }
        if (inKey && key->key() == Qt::Key_Down) {
            lvMain->setFocus();
            // A row already selected is kept, so Down does not lose the user's place.
            if (SelectedIndex() < 0)
                SelectRow(0);
            return true;
        }
        if (AWatched == lvMain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Goes through the button, so Enter takes the same way as a click on it.
            btnOK->click();
            return true;
        }
        if (AWatched == lvMain && key->key() == Qt::Key_Backspace) {
            // Changing the text fires editTextChanged, which rebuilds the list with all entries of
            // the side.
            cboKey->setEditText(QString());
            cboKey->setFocus();
            return true;
        }
    }
    if (AWatched == lvMain->viewport()) {
        // Focus follows the mouse, so the keys above work on the list without a click. The move
        // itself goes on to the view.
        if (AEvent->type() == QEvent::MouseMove && !lvMain->hasFocus())
            lvMain->setFocus();
        // The press is not consumed, so the view also selects the row whose tick was changed.
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(AEvent);
            const QModelIndex at = lvMain->indexAt(m->position().toPoint());
            if (m->button() == Qt::LeftButton && at.isValid() && at.column() == TMyFaceList::colTick)
                ToggleTick(at.row());
        }
        if (AEvent->type() == QEvent::MouseButtonDblClick) {
            auto* m = static_cast<QMouseEvent*>(AEvent);
            const QModelIndex at = lvMain->indexAt(m->position().toPoint());
            // In the tick column a double click is no choice, so quick ticking does not close the
            // dialog.
            if (at.isValid() && at.column() != TMyFaceList::colTick) {
                // Both branches act on the selected row, so the row that was clicked must be
                // selected first.
                SelectRow(at.row());
                if (m->modifiers() & Qt::ControlModifier)
                    Action_ModifyRecord();
                else
                    btnOK->click();
                return true;
            }
        }
    }
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

bool TDlgExpressAddressList_UI::Show(
    QWidget* AOwner, bool AIsSender, const TAddressRecord& AOldAddress, TAddressRecord& ANewAddress)
{
    // The reload comes before the dialog is filled, because its rows will point into the book.
    if (TExpressAddressList* book = ExpressAddressListSlot())
        book->Reload();
    TDlgExpressAddressList dlg(AOwner);
    // The side must be set before RefreshRows, since Build filters by it.
    dlg.Init_IsSender(AIsSender);
    dlg.RefreshRows();
    // RefreshRows has selected row 0. Clearing that means an old address not in the book leaves
    // nothing selected, and OK cannot return the first entry by accident.
    dlg.lvMain->clearSelection();
    dlg.SetSelectedAddressRecord(AOldAddress);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    // Written only after OK; on cancel the caller's record keeps its value.
    ANewAddress = dlg.SelectedAddressRecord();
    return true;
}

// ---- TDlgExpressAddressInfo ----

TDlgExpressAddressInfo::TDlgExpressAddressInfo(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    using namespace dlgexpressaddress_detail;
    setObjectName(QStringLiteral("DlgExpressAddressInfo"));
    setWindowTitle(QStringLiteral("常用地址"));
    resize(560, 330);
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(6, 6, 548, 270);
    // The pages are made without a parent because addTab takes them over.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral(" 快递信息"));
    PageControl1->addTab(TabSheet2, QStringLiteral("  备注 "));

    // The caption is empty until SetTitles names the side, which is why this label is kept. Each
    // edit takes its length limit from the TExpressAddress constants.
    EditName = AddEdit(TabSheet1, "EditName", QString(), 12, 200, TExpressAddress::NameLength, &lblName);
    EditDetailedAddress = AddEdit(TabSheet1, "EditDetailedAddress", QStringLiteral("详细地址"), 44, 420,
        TExpressAddress::DetailedAddressLength);
    EditCompanyName = AddEdit(
        TabSheet1, "EditCompanyName", QStringLiteral("单位名称"), 76, 420, TExpressAddress::NameLength);
    EditPhoneMobileNo = AddEdit(
        TabSheet1, "EditPhoneMobileNo", QStringLiteral("电话手机"), 108, 420, TExpressAddress::PhoneLength);
    EditPostCode = AddEdit(
        TabSheet1, "EditPostCode", QStringLiteral("邮政编码"), 140, 120, TExpressAddress::PostCodeLength);
    auto* note = new QLabel(QStringLiteral("注：多个电话号码、手机号码用逗号分隔"), TabSheet1);
    note->setGeometry(106, 172, 400, 22);
    note->setStyleSheet(QStringLiteral("color: gray;"));
    btnPasteSender = AddButton(TabSheet1, "btnPasteSender", QStringLiteral("粘贴"), 330, 8, 70);
    btnCopySender = AddButton(TabSheet1, "btnCopySender", QStringLiteral("复制"), 406, 8, 70);

    Memo1 = new QPlainTextEdit(TabSheet2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 526, 190);
    lblCharCount = new QLabel(QStringLiteral("注：最多500个字符"), TabSheet2);
    lblCharCount->setObjectName(QStringLiteral("lblCharCount"));
    lblCharCount->setGeometry(8, 204, 526, 22);

    connect(Memo1, &QPlainTextEdit::textChanged, this, &TDlgExpressAddressInfo::UpdateCharCount);
    connect(btnPasteSender, &QPushButton::clicked, this, [this] {
        TAddressRecord r;
        QString leftOver;
        if (!TDlgPasteAddress_UI::Show(this, FIsSender, r, leftOver))
            return;
        // The edits hold no more than their columns: a value beyond that is
        // refused whole rather than cut on the way in.
        QString error;
        // The check must come before SetAddressRecord: setText would cut a longer value to the
        // edit's limit, and CheckAndSave could no longer notice.
        if (!TExpressAddress::CheckFits(r, dlgexpressaddress_detail::SideWord(FIsSender), error)) {
            TProcedure::MsgBox(this, error, QString(), dlgexpressaddress_detail::IconWarning);
            return;
        }
        SetAddressRecord(r);
        // Nothing pasted is lost: the rest of the text goes with the entry
        // (a remark grown too long is refused at 确定, with the counter red).
        const QString remark
            = TAddressExtracterProcedure::RemarkWith(Memo1->toPlainText(), QString(), leftOver);
        // setPlainText also resets the cursor and the undo history, so a remark that gained
        // nothing is left alone.
        if (remark != Memo1->toPlainText().trimmed())
            Memo1->setPlainText(remark);
    });
    connect(btnCopySender, &QPushButton::clicked, this, [this] {
        // Copies what the edits hold now, saved or not.
        QApplication::clipboard()->setText(AddressRecord().ToString_ForCopy());
        TProcedure::ShowHintText(btnCopySender, QStringLiteral("成功复制到剪贴板!"), IconInfo);
    });
    // The empty memo has sent no textChanged yet, so the counter is set once by hand.
    UpdateCharCount();
    SetTitles(true, false);
}

void TDlgExpressAddressInfo::SetTitles(bool AIsSender, bool AModify)
{
    // The paste check, the messages and Save_ForAdd all read the side from here.
    FIsSender = AIsSender;
    const QString side = dlgexpressaddress_detail::SideWord(AIsSender);
    setWindowTitle((AModify ? QStringLiteral("修改") : QStringLiteral("增加")) + side);
    PageControl1->setTabText(0, QStringLiteral(" %1信息 ").arg(side));
    lblName->setText(side + QStringLiteral("姓名"));
    setWindowIcon(TAddressPictures::SideIcon(AIsSender));
}

void TDlgExpressAddressInfo::Init_ForAdd(bool AIsSender)
{
    // 0 marks a new entry; CheckAndSave picks the save method by this number.
    FModifyingAddressID = 0;
    SetTitles(AIsSender, false);
}

// Returns false when the ID is not in the book, and then nothing has been filled in.
bool TDlgExpressAddressInfo::Init_ForModify(int AAddressID)
{
    TExpressAddressList* book = ExpressAddressList();
    TExpressAddress* e = book ? book->Find_ByAddressID(AAddressID) : nullptr;
    if (!e)
        return false;
    // Only the ID is kept; Save_ForModify looks the entry up again instead of holding a pointer
    // while the dialog is open.
    FModifyingAddressID = AAddressID;
    SetTitles(e->IsSender, true);
    EditName->setText(e->Name.trimmed());
    EditCompanyName->setText(e->CompanyName.trimmed());
    EditDetailedAddress->setText(e->DetailedAddress.trimmed());
    EditPhoneMobileNo->setText(e->PhoneMobileNo.trimmed());
    EditPostCode->setText(e->PostCode.trimmed());
    Memo1->setPlainText(e->Remark);
    // Read back from the memo because QPlainTextEdit turns line ends into a single LF: a stored
    // "a" CR LF "b" comes back one character shorter. Compared with the stored remark, an
    // untouched one would look edited.
    FShownRemark = Memo1->toPlainText();
    return true;
}

// The check, the copy and both saves read the edits through here, so they see the same trimmed
// values.
TAddressRecord TDlgExpressAddressInfo::AddressRecord() const
{
    TAddressRecord r;
    r.SetName(EditName->text().trimmed());
    r.SetCompanyName(EditCompanyName->text().trimmed());
    r.SetDetailedAddress(EditDetailedAddress->text().trimmed());
    r.SetPhoneMobileNo(EditPhoneMobileNo->text().trimmed());
    r.SetPostCode(EditPostCode->text().trimmed());
    return r;
}

void TDlgExpressAddressInfo::SetAddressRecord(const TAddressRecord& AValue)
{
    EditName->setText(AValue.Name().trimmed());
    EditCompanyName->setText(AValue.CompanyName().trimmed());
    EditDetailedAddress->setText(AValue.DetailedAddress().trimmed());
    EditPhoneMobileNo->setText(AValue.PhoneMobileNo().trimmed());
    EditPostCode->setText(AValue.PostCode().trimmed());
}

// Only warns; the memo accepts any length, and CheckAndSave refuses a remark that does not fit.
// The count is in UTF-16 units, so an emoji outside the basic plane counts as 2. Exactly
// MaxRemarkLength is still green, with 0 left.
void TDlgExpressAddressInfo::UpdateCharCount()
{
    const int length = int(Memo1->toPlainText().size());
    if (length > MaxRemarkLength) {
        lblCharCount->setText(QStringLiteral("备注太长！！最长 %1 个字符，您已输入 %2 个字符")
                                  .arg(MaxRemarkLength)
                                  .arg(length));
        lblCharCount->setStyleSheet(QStringLiteral("color: red;"));
    } else {
        lblCharCount->setText(QStringLiteral("已输入 %1 个字符，还可输入 %2 个字符  （最长%3个字符）")
                                  .arg(length)
                                  .arg(MaxRemarkLength - length)
                                  .arg(MaxRemarkLength));
        lblCharCount->setStyleSheet(QStringLiteral("color: green;"));
    }
}

bool TDlgExpressAddressInfo::CheckAndSave()
{
    // The detailed address is the only field that must be filled; the name and the others may be
    // blank.
    if (EditDetailedAddress->text().trimmed().isEmpty()) {
        TProcedure::ShowHintText(
            EditDetailedAddress, QStringLiteral("请输入地址信息！"), dlgexpressaddress_detail::IconError);
        EditName->setFocus();
        return false;
    }
    // Nothing is stored shorter than it is shown.
    QString error;
    // Kept apart from the remark's check to know which tab to open. If the address fails, the
    // remark is not checked, so error still holds the message about the address.
    const bool addressFits
        = TExpressAddress::CheckFits(AddressRecord(), dlgexpressaddress_detail::SideWord(FIsSender), error);
    if (!addressFits
        || !TColumnFit::Check(
            QStringLiteral("备注"), Memo1->toPlainText(), TExpressAddress::RemarkLength, error)) {
        TProcedure::MsgBox(this, error, QString(), dlgexpressaddress_detail::IconWarning);
        PageControl1->setCurrentWidget(addressFits ? TabSheet2 : TabSheet1);
        if (addressFits)
            Memo1->setFocus();
        return false;
    }
    const bool saved = FModifyingAddressID > 0 ? Save_ForModify() : Save_ForAdd();
    if (!saved)
        TProcedure::MsgBox(this, QStringLiteral("保存失败！\r\n\r\n") + AnyDB().LastExceptionMessage,
            QString(), dlgexpressaddress_detail::IconError);
    return saved;
}

bool TDlgExpressAddressInfo::Save_ForAdd()
{
    TExpressAddressList* book = ExpressAddressList();
    if (!book)
        return false;
    // The unique_ptr owns the entry until it is stored, so a failed insert frees it and the book
    // is unchanged.
    auto e = std::make_unique<TExpressAddress>();
    e->SetAddressRecord(AddressRecord());
    e->Remark = Memo1->toPlainText();
    e->IsSender = FIsSender;
    e->LastPrintedDateTime = TExpressAddress::NeverPrinted;
    TExpressAddress* row = e.get();
    if (!TAnyDBTransaction::Run(AnyDB(), [row] { return row->DB_Insert(); }))
        return false;
    // Read after the insert, and before release() empties e. Action_AddRecord finds the new entry
    // by this ID.
    FNewAddressID = e->AddressID;
    // The entry now belongs to the book.
    book->Add(e.release());
    return true;
}

bool TDlgExpressAddressInfo::Save_ForModify()
{
    TExpressAddressList* book = ExpressAddressList();
    TExpressAddress* e = book ? book->Find_ByAddressID(FModifyingAddressID) : nullptr;
    if (!e)
        return false;
    // The update runs on a copy, so if it fails the book's entry keeps its old values. The copy
    // also carries over the fields this dialog does not show, such as the last print time.
    TExpressAddress changed = *e;
    changed.SetAddressRecord(AddressRecord());
    // An untouched remark keeps its stored form, line ends included.
    if (Memo1->toPlainText() != FShownRemark)
        changed.Remark = Memo1->toPlainText();
    const bool ok = TAnyDBTransaction::Run(AnyDB(), [&changed] { return changed.DB_Update(); });
    // Assigned into the existing object and not replaced by a new one, because rows of the list
    // point to it.
    if (ok)
        *e = changed;
    return ok;
}

int TDlgExpressAddressInfo_UI::Show_ForAdd(QWidget* AOwner, bool AIsSender)
{
    TDlgExpressAddressInfo dlg(AOwner);
    dlg.Init_ForAdd(AIsSender);
    // 0 tells the caller that nothing was added.
    if (dlg.exec() != TFormHelper::mrOk)
        return 0;
    return dlg.NewAddressID();
}

bool TDlgExpressAddressInfo_UI::Show_ForModify(QWidget* AOwner, int AAddressID)
{
    TDlgExpressAddressInfo dlg(AOwner);
    // An ID no longer in the book ends here with false, without opening a window.
    if (!dlg.Init_ForModify(AAddressID))
        return false;
    return dlg.exec() == TFormHelper::mrOk;
}

// ---- TDlgCopyAddressRecord ----

TDlgCopyAddressRecord::TDlgCopyAddressRecord(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgCopyAddressRecord"));
    setWindowTitle(QStringLiteral("复制"));
    // The dialog needs no OK button: a copy closes it.
    pnlOKCancel->setVisible(false);
    const auto makeMemo = [this](const char* AName, int ATop, int AHeight) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QLatin1String(AName));
        m->setReadOnly(true);
        m->setGeometry(8, ATop, 440, AHeight);
        return m;
    };
    Memo1 = makeMemo("Memo1", 8, 110);
    Memo2 = makeMemo("Memo2", 126, 110);
    Memo3 = makeMemo("Memo3", 244, 50);
    btnCopy1 = dlgexpressaddress_detail::AddButton(this, "btnCopy1", QStringLiteral("复制"), 456, 8, 70);
    btnCopy2
        = dlgexpressaddress_detail::AddButton(this, "btnCopy2", QStringLiteral("复制"), 456, Memo2->y(), 70);
    btnCopy3
        = dlgexpressaddress_detail::AddButton(this, "btnCopy3", QStringLiteral("复制"), 456, Memo3->y(), 70);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. Memo3 covers 244 to
    // 293, so the height is 293 + 1 + 10 = 304.
    setFixedSize(534, Memo3->geometry().bottom() + 1 + 10);
    connect(btnCopy1, &QPushButton::clicked, this, [this] { CopyMemo(Memo1); });
    connect(btnCopy2, &QPushButton::clicked, this, [this] { CopyMemo(Memo2); });
    connect(btnCopy3, &QPushButton::clicked, this, [this] { CopyMemo(Memo3); });
}

// Drops the empty values at the front only; later ones keep their commas, so the positions stay
// readable. With just an address A and a phone 1 the result is "A，，1，". If all are empty, mid()
// starts past the end and the text is empty.
QString TDlgCopyAddressRecord::OneLineText(const TAddressRecord& ARecord)
{
    const QStringList values = {ARecord.Name(), ARecord.DetailedAddress(), ARecord.CompanyName(),
        ARecord.PhoneMobileNo(), ARecord.PostCode()};
    int first = 0;
    while (first < values.size() && values.at(first).isEmpty())
        ++first;
    return values.mid(first).join(QStringLiteral("，"));
}

void TDlgCopyAddressRecord::Init_(const TAddressRecord& ARecord)
{
    // The arg() with several strings fills all places in one pass, so a "%2" inside a name is not
    // taken for a place. Chained calls would replace it.
    Memo1->setPlainText(QStringLiteral("姓名：%1\n地址：%2\n单位：%3\n电话：%4\n邮编：%5")
                            .arg(ARecord.Name(), ARecord.DetailedAddress(), ARecord.CompanyName(),
                                ARecord.PhoneMobileNo(), ARecord.PostCode()));
    Memo2->setPlainText(QStringList({ARecord.Name(), ARecord.DetailedAddress(), ARecord.CompanyName(),
                                        ARecord.PhoneMobileNo(), ARecord.PostCode()})
                            .join(QLatin1Char('\n')));
    Memo3->setPlainText(OneLineText(ARecord));
}

void TDlgCopyAddressRecord::CopyMemo(QPlainTextEdit* AMemo)
{
    // The selection only shows the user what was copied; the clipboard gets the whole text below.
    AMemo->selectAll();
    AMemo->setFocus();
    QApplication::clipboard()->setText(AMemo->toPlainText());
    // Draws the selection at once, before the hint appears.
    repaint();
    TProcedure::ShowHintText(AMemo, QStringLiteral("成功复制到剪贴版！"), dlgexpressaddress_detail::IconInfo);
    // The delay leaves time to read the hint. With this as context the call is dropped if the
    // dialog is destroyed earlier.
    QTimer::singleShot(800, this, [this] { TFormHelper::CloseAsOK(this); });
}

bool TDlgCopyAddressRecord_UI::Show(QWidget* AOwner, const TAddressRecord& ARecord)
{
    TDlgCopyAddressRecord dlg(AOwner);
    dlg.Init_(ARecord);
    // CopyMemo ends the dialog as OK, so the result tells a finished copy from a window that was
    // just dismissed.
    return dlg.exec() == TFormHelper::mrOk;
}

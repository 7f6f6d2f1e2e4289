#include "inventory/screens/JxcDlgSelectFriendAddress.h"

#include "address/FriendAddressPicker.h"

#include "app/Procedure.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "utils/widgets/ControlHelper.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxcdlgselectfriendaddress_detail {

constexpr int IconWarning = 48;

QIcon KindIcon(int AFriendKind)
{
    return QIcon(AFriendKind == fkJxcSupplier ? QStringLiteral(":/res/JxcFriendSupplier_Bmp")
                                              : QStringLiteral(":/res/JxcFriendCustomer_Bmp"));
}

} // namespace jxcdlgselectfriendaddress_detail

TAddressRecord JxcFriendAddressRecord(const TJxcFriend& AFriend)
{
    TAddressRecord r;
    r.SetName(AFriend.ContactName);
    r.SetCompanyName(AFriend.FriendName);
    r.SetPhoneMobileNo(AFriend.PhoneNumbers);
    r.SetDetailedAddress(AFriend.Address);
    r.SetPostCode(AFriend.PostCode);
    return r;
}

// ---------------------------------------------------------------------------
// TJxcFriendAddressModel

TJxcFriendAddressModel::TJxcFriendAddressModel(TJxcFriendList* AList, QObject* AParent)
    : QAbstractTableModel(AParent)
    , m_list(AList)
{
}

int TJxcFriendAddressModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : m_list->Count();
}

int TJxcFriendAddressModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : 7;
}

QVariant TJxcFriendAddressModel::data(const QModelIndex& AIndex, int ARole) const
{
    const TJxcFriend* f = m_list->Items(AIndex.row());
    if (!f)
        return {};
    if (ARole == Qt::DecorationRole && AIndex.column() == 0)
        return jxcdlgselectfriendaddress_detail::KindIcon(f->FriendKind);
    if (ARole != Qt::DisplayRole)
        return {};
    switch (AIndex.column()) {
    case 1:
        return f->FriendIDString();
    case 2:
        return f->FriendName;
    case 3:
        return f->Address;
    case 4:
        return f->ContactName;
    case 5:
        return f->PhoneNumbers;
    case 6:
        return f->Remark;
    default:
        return {};
    }
}

QVariant TJxcFriendAddressModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    static const char* const captions[]
        = {"", "Friend编号", "Friend名称", "详细地址", "联系人", "联系电话", "备注"};
    if (ASection < 0 || ASection >= 7)
        return {};
    return TJxcFriendUtils::ReplaceFriendToChs(QString::fromUtf8(captions[ASection]), m_kind);
}

void TJxcFriendAddressModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// ---------------------------------------------------------------------------
// TJxcDlgSelectFriendAddress

TJxcDlgSelectFriendAddress::TJxcDlgSelectFriendAddress(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
    , FFriendList(std::make_unique<TJxcFriendList>(false))
{
    setObjectName(QStringLiteral("JxcDlgSelectFriendAddress"));
    resize(820, 520);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    TControlHelper::SetAlign(body, alClient);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(8, 8, 8, 4);

    auto* bar = new QHBoxLayout;
    imgHeader = new QLabel(body);
    imgHeader->setObjectName(QStringLiteral("imgHeader"));
    imgHeader->setFixedSize(32, 32);
    bar->addWidget(imgHeader);
    lblKey = new QLabel(QStringLiteral("模糊查找："), body);
    lblKey->setObjectName(QStringLiteral("lblKey"));
    bar->addWidget(lblKey);
    edtKey = new QLineEdit(body);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    edtKey->setMinimumWidth(220);
    bar->addWidget(edtKey);
    btnSearch = new QPushButton(QStringLiteral("查找 "), body);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoDefault(false);
    bar->addWidget(btnSearch);
    btnCancelSearch = new QPushButton(QStringLiteral("取消查找"), body);
    btnCancelSearch->setObjectName(QStringLiteral("btnCancelSearch"));
    btnCancelSearch->setAutoDefault(false);
    bar->addWidget(btnCancelSearch);
    bar->addStretch(1);
    v->addLayout(bar);

    FModel = new TJxcFriendAddressModel(FFriendList.get(), this);
    lvFriend = new QTableView(body);
    lvFriend->setObjectName(QStringLiteral("lvFriend"));
    lvFriend->setModel(FModel);
    lvFriend->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFriend->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFriend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFriend->verticalHeader()->hide();
    lvFriend->verticalHeader()->setDefaultSectionSize(22);
    lvFriend->setShowGrid(false);
    lvFriend->setAlternatingRowColors(true);
    const int widths[] = {24, 0, 180, 260, 80, 130, 120};
    for (int i = 0; i < 7; ++i)
        lvFriend->setColumnWidth(i, widths[i]);
    lvFriend->setColumnHidden(1, true); // the number column has width 0
    lvFriend->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(lvFriend, 1);

    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("增加Friend"), body);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnModify = new QPushButton(QStringLiteral("修 改"), body);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnDelete = new QPushButton(QStringLiteral("删 除"), body);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    for (QPushButton* b : {btnAdd, btnModify, btnDelete}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    v->addLayout(buttons);

    connect(btnSearch, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnSearchClick);
    connect(btnCancelSearch, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnCancelSearchClick);
    connect(btnAdd, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnAddClick);
    connect(btnModify, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnDeleteClick);
    connect(lvFriend, &QTableView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        if (AIndex.isValid() && lvFriend->selectionModel()->isRowSelected(AIndex.row(), QModelIndex()))
            btnOK->click();
    });
    edtKey->installEventFilter(this);
    lvFriend->installEventFilter(this);
}

TJxcDlgSelectFriendAddress::~TJxcDlgSelectFriendAddress() = default;

void TJxcDlgSelectFriendAddress::SetFriendKind(int AFriendKind)
{
    FFriendKind = AFriendKind == fkJxcSupplier ? fkJxcSupplier : fkJxcCustomer;
    const QIcon icon = jxcdlgselectfriendaddress_detail::KindIcon(FFriendKind);
    setWindowIcon(icon);
    imgHeader->setPixmap(icon.pixmap(32, 32));
    btnAdd->setText(TJxcFriendUtils::ReplaceFriendToChs(QStringLiteral("增加Friend"), FFriendKind));
    FModel->SetFriendKind(FFriendKind);
}

void TJxcDlgSelectFriendAddress::BuildList(const QString& AKey)
{
    const QString key = AKey.trimmed();
    FFriendList->Clear();
    if (TJxcFriendList* all = JxcFriendList()) {
        for (int i = 0; i < all->Count(); ++i) {
            TJxcFriend* f = all->Items(i);
            if (f->FriendKind == FFriendKind && f->IsMatchByKey(key))
                FFriendList->Add(f);
        }
    }
    FModel->Reset();
    ShowCount();
}

void TJxcDlgSelectFriendAddress::ShowCount()
{
    setWindowTitle((FFriendKind == fkJxcSupplier ? QStringLiteral("选择/查找供应商   [共%1条记录]")
                                                 : QStringLiteral("选择/查找客户   [共%1条记录]"))
                       .arg(FFriendList->Count()));
}

void TJxcDlgSelectFriendAddress::SelectRow(int ARow)
{
    if (ARow < 0 || ARow >= FFriendList->Count()) {
        lvFriend->clearSelection();
        lvFriend->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = FModel->index(ARow, 2);
    lvFriend->setCurrentIndex(index);
    lvFriend->selectRow(ARow);
    lvFriend->scrollTo(index);
}

bool TJxcDlgSelectFriendAddress::Init_ByAddressRecord(int AFriendKind, const TAddressRecord& AOldAddress)
{
    SetFriendKind(AFriendKind);
    BuildList(QString());
    int row = -1;
    for (int i = 0; i < FFriendList->Count() && row < 0; ++i) {
        if (JxcFriendAddressRecord(*FFriendList->Items(i)).IsSameWith_IngorePostCode(AOldAddress))
            row = i;
    }
    SelectRow(row);
    return true;
}

bool TJxcDlgSelectFriendAddress::Init_ByFriendID(int AFriendKind, int AOldFriendID)
{
    SetFriendKind(AFriendKind);
    BuildList(QString());
    int row = -1;
    for (int i = 0; i < FFriendList->Count() && row < 0; ++i) {
        if (FFriendList->Items(i)->FriendID == AOldFriendID)
            row = i;
    }
    SelectRow(row);
    return true;
}

TJxcFriend* TJxcDlgSelectFriendAddress::GetSelectedFriend() const
{
    const QModelIndexList rows = lvFriend->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : FFriendList->Items(rows.first().row());
}

int TJxcDlgSelectFriendAddress::GetSelectedFriendID() const
{
    const TJxcFriend* f = GetSelectedFriend();
    return f ? f->FriendID : 0;
}

TAddressRecord TJxcDlgSelectFriendAddress::GetSelectedAddressRecord() const
{
    const TJxcFriend* f = GetSelectedFriend();
    return f ? JxcFriendAddressRecord(*f) : TAddressRecord();
}

void TJxcDlgSelectFriendAddress::btnSearchClick()
{
    BuildList(edtKey->text());
    SelectRow(0);
    lvFriend->setFocus();
}

void TJxcDlgSelectFriendAddress::btnCancelSearchClick()
{
    BuildList(QString());
}

void TJxcDlgSelectFriendAddress::btnAddClick()
{
    const int id = TJxcDlgFriend_UI::Show_ForAdd(btnAdd, FFriendKind);
    TJxcFriend* f = id > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(id) : nullptr;
    if (!f)
        return;
    FFriendList->Add(f);
    FModel->Reset();
    ShowCount();
    SelectRow(FFriendList->Count() - 1);
}

void TJxcDlgSelectFriendAddress::btnModifyClick()
{
    const TJxcFriend* f = GetSelectedFriend();
    if (!f) {
        TProcedure::ShowHintText(lvFriend, QStringLiteral("请先选择要修改的记录！"),
            jxcdlgselectfriendaddress_detail::IconWarning);
        return;
    }
    TJxcDlgFriend_UI::Show_ForModify(this, f->FriendID);
    lvFriend->viewport()->update();
}

void TJxcDlgSelectFriendAddress::btnDeleteClick()
{
    TJxcFriend* f = GetSelectedFriend();
    if (!f) {
        TProcedure::ShowHintText(lvFriend, QStringLiteral("请先选择要删除的记录！"),
            jxcdlgselectfriendaddress_detail::IconWarning);
        return;
    }
    const int row = lvFriend->selectionModel()->selectedRows().first().row();
    // The row leaves the list before the cache frees the friend.
    const int id = f->FriendID;
    if (!TJxcFriendUtils::MsgBox_DeleteFriend(this, id))
        return;
    FFriendList->Remove(f);
    FModel->Reset();
    ShowCount();
    SelectRow(qMin(row, FFriendList->Count() - 1));
}

bool TJxcDlgSelectFriendAddress::CheckAndSave()
{
    if (FFriendList->Count() > 0 && GetSelectedFriend())
        return true;
    TProcedure::ShowHintText(
        lvFriend, QStringLiteral("请先选择一条记录！"), jxcdlgselectfriendaddress_detail::IconWarning);
    return false;
}

bool TJxcDlgSelectFriendAddress::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (AWatched == edtKey && enter) {
            btnSearchClick();
            return true;
        }
        if (AWatched == lvFriend && enter) {
            btnOK->click();
            return true;
        }
        if (AWatched == lvFriend && key->key() == Qt::Key_Backspace) {
            edtKey->clear();
            edtKey->setFocus();
            return true;
        }
    }
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

bool TJxcDlgSelectFriendAddress_UI::Show_ForAddressRecord(
    QWidget* AOwner, int AFriendKind, TAddressRecord& ANewAddress, const TAddressRecord& AOldAddress)
{
    TJxcDlgSelectFriendAddress dlg(AOwner);
    dlg.Init_ByAddressRecord(AFriendKind, AOldAddress);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ANewAddress = dlg.GetSelectedAddressRecord();
    return true;
}

void TJxcDlgSelectFriendAddress_UI::Install()
{
    TFriendAddressPicker::Slot()
        = [](QWidget* AOwner, int AFriendKind, const TAddressRecord& AOld, TAddressRecord& ANew) {
              return Show_ForAddressRecord(AOwner, AFriendKind, ANew, AOld);
          };
}

// ---------------------------------------------------------------------------
// TJxcFrameFriendMemo

TJxcFrameFriendMemo::TJxcFrameFriendMemo(QWidget* AParent)
    : TBaseFrameDataMemo(AParent)
{
    setObjectName(QStringLiteral("JxcFrameFriendMemo"));
    btnModifyFriend = new QToolButton(pnlBasicToolBar);
    btnModifyFriend->setObjectName(QStringLiteral("btnModifyFriend"));
    btnModifyFriend->setText(QStringLiteral("修改Friend"));
    btnModifyFriend->setAutoRaise(true);
    btnModifyFriend->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TControlHelper::SetAlign(btnModifyFriend, alLeft);
    connect(btnModifyFriend, &QToolButton::clicked, this, &TJxcFrameFriendMemo::btnModifyFriendClick);
    SetFriendKind(fkJxcCustomer);
}

void TJxcFrameFriendMemo::SetFriendKind(int AFriendKind)
{
    FFriendKind = AFriendKind == fkJxcSupplier ? fkJxcSupplier : fkJxcCustomer;
    btnModifyFriend->setText(TJxcFriendUtils::ReplaceFriendToChs(QStringLiteral("修改Friend"), FFriendKind));
    btnModifyFriend->setIcon(jxcdlgselectfriendaddress_detail::KindIcon(FFriendKind));
}

void TJxcFrameFriendMemo::Display_ByFriendID(int AFriendID)
{
    FFriendID = AFriendID;
    Memo1->clear();
    const QStringList lines = TJxcFriendMemoText::Lines_ByFriendID(AFriendID);
    if (!lines.isEmpty())
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TJxcFrameFriendMemo::Display_Current()
{
    Display_ByFriendID(FFriendID);
}

void TJxcFrameFriendMemo::btnModifyFriendClick()
{
    if (FFriendID > 0 && TJxcDlgFriend_UI::Show_ForModify(this, FFriendID))
        Display_ByFriendID(FFriendID);
}

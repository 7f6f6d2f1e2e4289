/*
 * Edits one purchase order: its supplier, header, lines, states and remarks. FOrder holds the
 * order in memory; ShowOrder writes it to the controls and the master row, ReadControls brings the
 * typed entries back, and SumsChanged carries the line totals from the master row into it. One of
 * the Init_ methods must fill FOrder and set FModifyingPurchaseID, where 0 means not stored yet,
 * before the dialog is shown. A change of supplier passes AllowChangeFriend, updates FOrder and
 * repaints the dialog. On saving, SaveOrder gathers totals, controls and lines and passes them to
 * TJxcPurchaseEdit::Save.
 */
#include "inventory/documents/screens/JxcDlgPurchase.h"

#include "address/screens/DlgPasteAddress.h"
#include "app/Procedure.h"
#include "data/DataSet.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/documents/model/JxcPurchaseEdit.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/NumberState.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ComboBoxHelper.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

#include <functional>

namespace jxcdlgpurchase_detail {

// Filled by position, so the values must follow the field order of TJxcDlgOrderKind. The base
// class keeps only a reference to it, which is why it has static storage. The hooks are given as a
// function, so they are fetched when asked for and not during static initialization.
const TJxcDlgOrderKind Kind {"JxcDlgPurchase", "采购单", "供应商", "供应商", "采购单号", "采购时间",
    "EditPurchaseIDString", 660, 140, "QueryPurchase", "PurchaseID", "Calc_PurchaseIDString",
    "GoodsQty,GoodsMoney,GoodsWeight", nullptr, "PopupMenu_MasterToolbar_More",
    []() -> TJxcOrderGridHooks& { return JxcPurchaseGridHooks(); }};

// Shows a value even when it is not among the preset choices. The box has to be editable, because
// setEditText does nothing on a combo box without a line edit.
void SetValue(QComboBox* ABox, const QString& AValue)
{
    TDBComboBoxHelper::AddCurrentValueToItems(*ABox, AValue);
    ABox->setEditText(AValue);
}

// "部分付款 2026-12-01"
QString StateLine(const QString& AText, TDateTime ADate)
{
    QString s = AText.trimmed();
    // A date of 0 means none is set; the line is then the state text alone.
    if (ADate > 0)
        s += u' ' + dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADate);
    return s;
}

} // namespace jxcdlgpurchase_detail

namespace dlgpurchase_d = jxcdlgpurchase_detail;

// The base part is complete when Build runs, so Build can use the base's helpers. The two
// constructors differ only in how the owner is given.
TJxcDlgPurchase::TJxcDlgPurchase(QWidget* AOwner)
    : TJxcDlgOrder(dlgpurchase_d::Kind, AOwner)
{
    Build();
}

TJxcDlgPurchase::TJxcDlgPurchase(TBySender ASender)
    : TJxcDlgOrder(dlgpurchase_d::Kind, ASender)
{
    Build();
}

TJxcDlgPurchase::~TJxcDlgPurchase() = default;

// The order of calls matters: BuildTop creates the header boxes filled right after it, the pages
// appear as tabs in the order they are added, and FinishBuild comes once the pages exist.
void TJxcDlgPurchase::Build()
{
    using namespace dlgpurchase_d;
    EditPurchaseIDString
        = BuildTop({&btnPasteFriend, "btnPasteFriend", "粘贴"}, {&btnSort, "btnSort", "排序"});
    cboTransactionMode->addItems(TJxcPurchaseEdit::TransactionModes());
    cboLogisticsName->addItems(TJxcPurchaseEdit::LogisticsNames());
    frmDetail = new TJxcFrameDetailEditorForPurchase;
    AddDetailEditor(frmDetail);
    {
        auto [w, l] = AddPage(QStringLiteral(" 常规 "));
        EditGoodsMoney = new QLineEdit(w);
        EditGoodsMoney->setObjectName(QStringLiteral("EditGoodsMoney"));
        EditGoodsMoney->setReadOnly(true);
        cboRemarkForPrint = TJxcDialogParts::NewComboBox(w, "cboRemarkForPrint", 100);
        cboRemarkForPrint->addItems(TJxcPurchaseEdit::RemarksForPrint());
        l->addWidget(new QLabel(QStringLiteral("商品金额"), w), 0, 0);
        l->addWidget(EditGoodsMoney, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("打印备注"), w), 1, 0);
        l->addWidget(cboRemarkForPrint, 1, 1, 1, 3);
        l->setColumnStretch(2, 1);
    }
    {
        auto [w, l] = AddPage(QStringLiteral(" 状态 "));
        // Holds the addresses of the member pointers, so the loop below can create each widget and
        // store it in its member.
        struct Group {
            const char* Title;
            QLabel** State;
            std::array<std::pair<const char*, QLineEdit**>, 3> Fields;
        };
        const Group groups[] = {
            {"付款状态", &lblPaymentState,
                {{{"应付金额", &EditPaymentMoney1}, {"已付款", &EditPaymentMoney2},
                    {"未付款", &EditPaymentMoney3}}}},
            {"入库状态", &lblStockInState,
                {{{"商品数量", &EditStockInQty1}, {"已入库", &EditStockInQty2},
                    {"未入库", &EditStockInQty3}}}},
            {"发票状态", &lblInvoiceState,
                {{{"采购金额", &EditInvoiceMoney1}, {"已收发票", &EditInvoiceMoney2},
                    {"未收发票", &EditInvoiceMoney3}}}},
        };
        int column = 0;
        for (const Group& gr : groups) {
            auto* box = new QGroupBox(QString::fromUtf8(gr.Title), w);
            auto* bl = new QGridLayout(box);
            bl->setContentsMargins(6, 4, 6, 4);
            *gr.State = new QLabel(box);
            bl->addWidget(*gr.State, 0, 0, 1, 2);
            // Row 0 holds the state label across both columns, so the three fields take rows 1 to
            // 3.
            int row = 1;
            for (const auto& [caption, edit] : gr.Fields) {
                *edit = new QLineEdit(box);
                (*edit)->setReadOnly(true);
                (*edit)->setAlignment(Qt::AlignRight);
                (*edit)->setFixedWidth(100);
                bl->addWidget(new QLabel(QString::fromUtf8(caption), box), row, 0);
                bl->addWidget(*edit, row++, 1);
            }
            l->addWidget(box, 0, column++);
        }
        // The labels exist only after the loop, so their names are set here and not in the table.
        lblPaymentState->setObjectName(QStringLiteral("lblPaymentState"));
        lblStockInState->setObjectName(QStringLiteral("lblStockInState"));
        lblInvoiceState->setObjectName(QStringLiteral("lblInvoiceState"));
        chkNoInvoice = new QCheckBox(QStringLiteral("不需要供应商开具发票"), w);
        chkNoInvoice->setObjectName(QStringLiteral("chkNoInvoice"));
        // The three groups used columns 0 to 2, so column is now 3 for the tick box, and column 4
        // takes up the spare width.
        l->addWidget(chkNoInvoice, 0, column, Qt::AlignTop);
        l->setColumnStretch(column + 1, 1);
    }
    AddRemarkPage();
    FinishBuild(0);

    // Typed entries go into FOrder first, as a change of supplier repaints the controls from it.
    // An id of 0 or the supplier already set changes nothing: with supplier 12 in the order,
    // picking 12 again ends here.
    auto pick = [this] {
        ReadControls();
        const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, fkJxcSupplier, FOrder.FriendID);
        if (id > 0 && id != FOrder.FriendID)
            ChangeFriend(id);
    };
    connect(btnSelectFriend, &QToolButton::clicked, this, pick);
    connect(btnSelectFriendSmall, &QToolButton::clicked, this, pick);
    // The new-supplier button also drops down both ways of making one.
    ActionFriendAdd1 = new QAction(QStringLiteral("新建供应商"), this);
    ActionFriendAdd1->setObjectName(QStringLiteral("ActionFriendAdd1"));
    ActionFriendAdd2Paste = new QAction(QStringLiteral("新建供应商(粘贴方式)"), this);
    ActionFriendAdd2Paste->setObjectName(QStringLiteral("ActionFriendAdd2Paste"));
    // Permission is asked before the supplier is made, so no new one is created that this order
    // could not take. A returned key below 1 is ignored by DisplayFriendInfo_ByFriendID.
    connect(ActionFriendAdd1, &QAction::triggered, this, [this] {
        ReadControls();
        if (AllowChangeFriend())
            DisplayFriendInfo_ByFriendID(TJxcDlgFriend_UI::Show_ForAdd(this, fkJxcSupplier));
    });
    connect(ActionFriendAdd2Paste, &QAction::triggered, this, [this] {
        ReadControls();
        if (AllowChangeFriend())
            DisplayFriendInfo_ByFriendID(TDlgPasteAddress_UI::ShowForAddFriend(fkJxcSupplier));
    });
    PopupMenuFriendAdd = new QMenu(this);
    PopupMenuFriendAdd->setObjectName(QStringLiteral("PopupMenuFriendAdd"));
    PopupMenuFriendAdd->addAction(ActionFriendAdd1);
    PopupMenuFriendAdd->addAction(ActionFriendAdd2Paste);
    btnNewFriend->setMenu(PopupMenuFriendAdd);
    // In this mode the arrow opens the menu and the main part of the button still emits clicked,
    // which triggers the plain way of adding.
    btnNewFriend->setPopupMode(QToolButton::MenuButtonPopup);
    connect(btnNewFriend, &QToolButton::clicked, ActionFriendAdd1, &QAction::trigger);
    connect(btnPasteFriend, &QToolButton::clicked, ActionFriendAdd2Paste, &QAction::trigger);
    // The order keeps the same supplier key here, so AllowChangeFriend is not asked; the order
    // only takes over the supplier's edited data.
    connect(btnModifyFriend, &QToolButton::clicked, this, [this] {
        ReadControls();
        if (FOrder.FriendID > 0 && TJxcDlgFriend_UI::Show_ForModify(this, FOrder.FriendID))
            DisplayFriendInfo_ByFriendID(FOrder.FriendID);
    });
    connect(btnSort, &QToolButton::clicked, this, [this] { frmDetail->Sub_SortRecords(); });
}

// Overwrites the controls from FOrder, so a caller that wants to keep typed entries must run
// ReadControls first.
void TJxcDlgPurchase::ShowOrder()
{
    using namespace dlgpurchase_d;
    // Makes SumsChanged return at once while the master row is half written. Otherwise, a call
    // after GoodsQty is set would copy the row's old GoodsMoney into FOrder, and since P refers to
    // FOrder, that old sum would then be written back.
    m_showing = true;
    const TJxcPurchase& P = FOrder;
    EditFriendName->setText(P.FriendName);
    EditAddress->setText(P.Address);
    EditPhoneNumbers->setText(P.PhoneNumbers);
    EditContactName->setText(P.ContactName);
    EditPurchaseIDString->setText(P.PurchaseIDString());
    SetValue(cboTransactionMode, P.TransactionMode);
    SetValue(cboLogisticsName, P.LogisticsName);
    SetValue(cboRemarkForPrint, P.RemarkForPrint);
    dtpCreationDateTime->setDate(dtv::ToQDate(P.CreationDateTime));
    chkNoInvoice->setChecked(P.IsNoInvoiceRequired);
    MemoRemarkForSelf->setPlainText(P.RemarkForSelf);
    EditGoodsMoney->setText(TJxcDecimal::Text2(P.GoodsMoney));
    lblPaymentState->setText(
        StateLine(TNumberStateUtils::GetPaymentStateString(P.PaymentState), P.PaymentDateTime));
    // In each group 1 is the whole, 2 the part done and 3 the part open. SumsChanged does not
    // touch these boxes, so they keep the figures of the last ShowOrder while lines are edited.
    EditPaymentMoney1->setText(TJxcDecimal::Text2(P.PaymentMoney1()));
    EditPaymentMoney2->setText(TJxcDecimal::Text2(P.PaymentMoney2()));
    EditPaymentMoney3->setText(TJxcDecimal::Text2(P.PaymentMoney3()));
    lblStockInState->setText(
        StateLine(TNumberStateUtils::GetStockInStateString(P.StockInState), P.StockInDateTime));
    EditStockInQty1->setText(TJxcDecimal::TextQty(P.StockInQty1()));
    EditStockInQty2->setText(TJxcDecimal::TextQty(P.StockInQty2()));
    EditStockInQty3->setText(TJxcDecimal::TextQty(P.StockInQty3()));
    lblInvoiceState->setText(
        StateLine(TNumberStateUtils::GetPurchaseInvoiceStateString(P.InvoiceState), P.InvoiceDateTime));
    EditInvoiceMoney1->setText(TJxcDecimal::Text2(P.InvoiceMoney1()));
    EditInvoiceMoney2->setText(TJxcDecimal::Text2(P.InvoiceMoney2()));
    EditInvoiceMoney3->setText(TJxcDecimal::Text2(P.InvoiceMoney3()));
    // The master row mirrors the order's key, supplier, number and sums. Field values may be set
    // only between Edit and Post.
    TDataSet& m = *m_master;
    m.Edit();
    m.FieldByName(QStringLiteral("PurchaseID")).SetAsInteger(P.PurchaseID);
    m.FieldByName(QStringLiteral("FriendID")).SetAsInteger(P.FriendID);
    m.FieldByName(QStringLiteral("FriendName")).SetAsString(P.FriendName);
    m.FieldByName(QStringLiteral("Calc_PurchaseIDString")).SetAsString(P.PurchaseIDString());
    m.FieldByName(QStringLiteral("GoodsQty")).SetAsFloat(P.GoodsQty);
    m.FieldByName(QStringLiteral("GoodsMoney")).SetAsFloat(P.GoodsMoney);
    m.Post();
    m_showing = false;
}

// Takes the line totals the editor wrote into the master row over into FOrder and refreshes the
// amount shown.
void TJxcDlgPurchase::SumsChanged()
{
    // Without an open data set and a row there is nothing to read, and during ShowOrder the values
    // flow the other way.
    if (m_showing || !m_master->Active() || m_master->IsEmpty())
        return;
    FOrder.GoodsQty = m_master->FieldByName(QStringLiteral("GoodsQty")).AsFloat();
    FOrder.GoodsMoney = m_master->FieldByName(QStringLiteral("GoodsMoney")).AsFloat();
    EditGoodsMoney->setText(TJxcDecimal::Text2(FOrder.GoodsMoney));
}

void TJxcDlgPurchase::ReadControls()
{
    TJxcPurchase& P = FOrder;
    // Trimmed before cutting, so leading blanks do not use up the limit: 3 blanks and 25
    // characters give the first 20 of those characters.
    P.TransactionMode = cboTransactionMode->currentText().trimmed().left(20);
    P.LogisticsName = cboLogisticsName->currentText().trimmed().left(20);
    ReadCommonControls(P);
}

// Key 0 marks the order as new, which also lets AllowChangeFriend pass without asking the
// database.
bool TJxcDlgPurchase::Init_ForAdd(int AFriendID)
{
    FModifyingPurchaseID = 0;
    TJxcPurchaseEdit::NewOrder(FOrder, AFriendID);
    return InitNew(QStringLiteral("采购单"), true);
}

// Only the content is copied: the key stays 0, so SaveOrder does not pass on the source order's
// key. The header is copied while the arguments are evaluated, before InitNew starts; if that
// fails, its false reaches InitNew as AMade. The lines follow through the import function.
bool TJxcDlgPurchase::Init_ForAdd_CopyFromPurchase(int APurchaseID)
{
    FModifyingPurchaseID = 0;
    return InitNew(QStringLiteral("采购单 - 重复采购"),
        TJxcPurchaseEdit::CopyFromPurchase(FOrder, APurchaseID),
        [this, APurchaseID] { return frmDetail->ImportDetailsRecords_ByPurchaseID(APurchaseID); });
}

bool TJxcDlgPurchase::Init_ForModify(int APurchaseID, int ADetailID)
{
    // Loaded into a local first, so a key below 1 or a failed load leaves FOrder and the dialog
    // untouched.
    TJxcPurchase stored;
    if (APurchaseID < 1 || !stored.LoadFromDB_ByPurchaseID(APurchaseID))
        return false;
    FModifyingPurchaseID = APurchaseID;
    // Assigns only the entity part that both objects share, not members TJxcPurchase may add to
    // it.
    static_cast<TEntity_Jxc_Purchase&>(FOrder) = stored;
    ShowOrder();
    if (!frmDetail->LoadDetailRecords_ByPurchaseID(APurchaseID))
        return false;
    // The result of Locate is not used, so the dialog still opens when the wanted line no longer
    // exists.
    if (ADetailID > 0 && frmDetail->FDataSetDetail)
        frmDetail->FDataSetDetail->Locate(QStringLiteral("DetailID"), ADetailID);
    setWindowTitle(QStringLiteral("采购单  %1").arg(FOrder.PurchaseIDString()));
    return true;
}

// Puts the supplier's data into FOrder and repaints. Returns true even when the key is below 1 or
// the supplier could not be applied; the order is then not repainted.
bool TJxcDlgPurchase::DisplayFriendInfo_ByFriendID(int AFriendID)
{
    if (AFriendID > 0 && TJxcPurchaseEdit::ApplyFriend(FOrder, AFriendID)) {
        // Reads the modes, remarks, tick and date once more, so the repaint shows what stands in
        // the controls and not older values from FOrder.
        ReadControls();
        ShowOrder();
    }
    return true;
}

bool TJxcDlgPurchase::AllowChangeFriend()
{
    // Only a stored order has payments whose supplier would move.
    return FModifyingPurchaseID <= 0 || TJxcPurchaseDB::CheckAllowChangeFriend(FModifyingPurchaseID, this);
}

// Asks only now, after the pick, because choosing from the existing suppliers has created nothing
// that would be left over.
void TJxcDlgPurchase::ChangeFriend(int AFriendID)
{
    if (AllowChangeFriend())
        DisplayFriendInfo_ByFriendID(AFriendID);
}

bool TJxcDlgPurchase::SaveOrder(QString& AError)
{
    // Fetches the totals once more, so FOrder agrees with the master row even if no change notice
    // came after the last edit.
    SumsChanged();
    ReadControls();
    TJxcPurchaseDetailList lines;
    // The lines are read with the order's key, which is 0 for an order not stored yet.
    frmDetail->ReadLines(lines, FModifyingPurchaseID);
    return TJxcPurchaseEdit::Save(FOrder, lines, FModifyingPurchaseID, AError);
}

// Hands out the live FOrder, not a copy: typed entries show in it only after ReadControls, and the
// reference ends with the dialog.
const TKestBaseEntityInfo& TJxcDlgPurchase::Document() const
{
    return FOrder;
}

// Returns the new order's key, or 0 when the dialog could not be set up or was closed without a
// save.
int TJxcDlgPurchase_UI::Show_ForAdd(QWidget* AOwner, int AFriendID)
{
    return TJxcDlgOrder::ShowNew<TJxcDlgPurchase>(
        AOwner, [AFriendID](TJxcDlgPurchase& D) { return D.Init_ForAdd(AFriendID); });
}

// The source key is captured by value and used before the dialog is shown; the result is the key
// of the copy, never that of the source.
int TJxcDlgPurchase_UI::Show_ForAdd_CopyFromPurchase(QWidget* AOwner, int APurchaseID)
{
    return TJxcDlgOrder::ShowNew<TJxcDlgPurchase>(
        AOwner, [APurchaseID](TJxcDlgPurchase& D) { return D.Init_ForAdd_CopyFromPurchase(APurchaseID); });
}

// A false result covers both an order that could not be loaded and a dialog closed without saving.
bool TJxcDlgPurchase_UI::Show_ForModify(QObject* ASender, int APurchaseID, int ADetailID)
{
    return TJxcDlgOrder::ShowModify<TJxcDlgPurchase>(ASender, APurchaseID, ADetailID);
}

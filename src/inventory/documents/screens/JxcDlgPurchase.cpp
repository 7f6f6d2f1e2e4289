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

constexpr int RemarkForSelfMax = 500;

QComboBox* EditableCombo(QWidget* AParent, const char* AName, int AMaxLength, const QStringList& AItems)
{
    auto* c = new QComboBox(AParent);
    c->setObjectName(QString::fromLatin1(AName));
    c->setEditable(true);
    c->setMaxVisibleItems(30);
    c->lineEdit()->setMaxLength(AMaxLength);
    c->addItems(AItems);
    return c;
}

void SetValue(QComboBox* ABox, const QString& AValue)
{
    TDBComboBoxHelper::AddCurrentValueToItems(*ABox, AValue);
    ABox->setEditText(AValue);
}

// "部分付款 2026-12-01"
QString StateLine(const QString& AText, TDateTime ADate)
{
    QString s = AText.trimmed();
    if (ADate > 0)
        s += u' ' + dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADate);
    return s;
}

} // namespace jxcdlgpurchase_detail

namespace dlgpurchase_d = jxcdlgpurchase_detail;

TJxcDlgPurchase::TJxcDlgPurchase(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    Build();
}

TJxcDlgPurchase::TJxcDlgPurchase(TBySender ASender)
    : TBaseDlgOKCancel(ASender)
{
    Build();
}

TJxcDlgPurchase::~TJxcDlgPurchase() = default;

void TJxcDlgPurchase::Build()
{
    using namespace dlgpurchase_d;
    setObjectName(QStringLiteral("JxcDlgPurchase"));
    setWindowTitle(QStringLiteral("采购单"));
    resize(1000, 660);

    m_master = std::make_unique<TDataSet>(QStringLiteral("QueryPurchase"));
    m_master->AddField(QStringLiteral("PurchaseID"), ftInteger);
    m_master->AddField(QStringLiteral("FriendID"), ftInteger);
    m_master->AddField(QStringLiteral("FriendName"), ftString, 50);
    m_master->AddField(QStringLiteral("Calc_PurchaseIDString"), ftString, 30);
    for (const char* f : {"GoodsQty", "GoodsMoney", "GoodsWeight"})
        m_master->AddField(QString::fromLatin1(f), ftFloat);
    m_master->Open();
    m_master->Append();
    m_master->Post();

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(6, 4, 6, 0);

    auto* bar = new QWidget(body);
    bar->setObjectName(QStringLiteral("pnlMasterToolbar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    auto tool = [](QWidget* AParent, const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::NewToolButton(AParent, AName, ACaption);
    };
    btnSelectFriend = tool(bar, "btnSelectFriend", QStringLiteral("选择供应商"));
    btnNewFriend = tool(bar, "btnNewFriend", QStringLiteral("新建供应商"));
    btnPasteFriend = tool(bar, "btnPasteFriend", QStringLiteral("粘贴"));
    btnModifyFriend = tool(bar, "btnModifyFriend", QStringLiteral("修改"));
    btnSave = tool(bar, "btnSave", QStringLiteral("保存采购单"));
    btnPrintOrder = tool(bar, "btnPrintOrder", QStringLiteral("打印采购单"));
    btnPrintExpress = tool(bar, "btnPrintExpress", QStringLiteral("打印快递单"));
    btnSort = tool(bar, "btnSort", QStringLiteral("排序"));
    btnMore = tool(bar, "btnMore", QStringLiteral("更多功能..."));
    for (QToolButton* b : {btnSelectFriend, btnNewFriend, btnPasteFriend, btnModifyFriend})
        barLayout->addWidget(b);
    barLayout->addStretch(1);
    for (QToolButton* b : {btnSave, btnPrintOrder, btnPrintExpress, btnSort, btnMore})
        barLayout->addWidget(b);
    v->addWidget(bar);

    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("pnlHeader"));
    auto* g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);
    auto readOnly = [header](const char* AName) {
        auto* e = new QLineEdit(header);
        e->setObjectName(QString::fromLatin1(AName));
        e->setReadOnly(true);
        return e;
    };
    EditFriendName = readOnly("EditFriendName");
    btnSelectFriendSmall = tool(header, "btnSelectFriendSmall", QStringLiteral("..."));
    auto* friendBox = new QHBoxLayout;
    friendBox->addWidget(EditFriendName, 1);
    friendBox->addWidget(btnSelectFriendSmall);
    EditAddress = readOnly("EditAddress");
    EditPhoneNumbers = readOnly("EditPhoneNumbers");
    EditContactName = readOnly("EditContactName");
    EditPurchaseIDString = readOnly("EditPurchaseIDString");
    cboTransactionMode
        = EditableCombo(header, "cboTransactionMode", 20, TJxcPurchaseEdit::TransactionModes());
    cboLogisticsName = EditableCombo(header, "cboLogisticsName", 20, TJxcPurchaseEdit::LogisticsNames());
    dtpCreationDateTime = new QDateEdit(header);
    dtpCreationDateTime->setObjectName(QStringLiteral("dtpCreationDateTime"));
    dtpCreationDateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpCreationDateTime->setCalendarPopup(true);
    const QList<std::pair<QString, QWidget*>> left
        = {{QStringLiteral("供应商"), nullptr}, {QStringLiteral("详细地址"), EditAddress},
            {QStringLiteral("联系电话"), EditPhoneNumbers}, {QStringLiteral("联 系 人"), EditContactName}};
    const QList<std::pair<QString, QWidget*>> right = {{QStringLiteral("采购单号"), EditPurchaseIDString},
        {QStringLiteral("交易方式"), cboTransactionMode}, {QStringLiteral("物流公司"), cboLogisticsName},
        {QStringLiteral("采购时间"), dtpCreationDateTime}};
    for (int r = 0; r < 4; ++r) {
        g->addWidget(new QLabel(left[r].first, header), r, 0);
        if (left[r].second)
            g->addWidget(left[r].second, r, 1);
        else
            g->addLayout(friendBox, r, 1);
        g->addWidget(new QLabel(right[r].first, header), r, 2);
        g->addWidget(right[r].second, r, 3);
    }
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(header);

    frmDetail = new TJxcFrameDetailEditorForPurchase(body);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    frmDetail->SetDataSetMaster(m_master.get());
    v->addWidget(frmDetail, 1);

    PageControlSummary = new QTabWidget(body);
    PageControlSummary->setObjectName(QStringLiteral("PageControlSummary"));
    PageControlSummary->setMaximumHeight(140);
    auto page = [this](const QString& ACaption) {
        auto* w = new QWidget;
        PageControlSummary->addTab(w, ACaption);
        auto* grid = new QGridLayout(w);
        grid->setContentsMargins(6, 6, 6, 6);
        return std::pair<QWidget*, QGridLayout*>(w, grid);
    };
    {
        auto [w, l] = page(QStringLiteral(" 常规 "));
        EditGoodsMoney = new QLineEdit(w);
        EditGoodsMoney->setObjectName(QStringLiteral("EditGoodsMoney"));
        EditGoodsMoney->setReadOnly(true);
        cboRemarkForPrint = EditableCombo(w, "cboRemarkForPrint", 100, TJxcPurchaseEdit::RemarksForPrint());
        l->addWidget(new QLabel(QStringLiteral("商品金额"), w), 0, 0);
        l->addWidget(EditGoodsMoney, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("打印备注"), w), 1, 0);
        l->addWidget(cboRemarkForPrint, 1, 1, 1, 3);
        l->setColumnStretch(2, 1);
    }
    {
        auto [w, l] = page(QStringLiteral(" 状态 "));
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
        lblPaymentState->setObjectName(QStringLiteral("lblPaymentState"));
        lblStockInState->setObjectName(QStringLiteral("lblStockInState"));
        lblInvoiceState->setObjectName(QStringLiteral("lblInvoiceState"));
        chkNoInvoice = new QCheckBox(QStringLiteral("不需要供应商开具发票"), w);
        chkNoInvoice->setObjectName(QStringLiteral("chkNoInvoice"));
        l->addWidget(chkNoInvoice, 1, 2);
        l->setColumnStretch(3, 1);
    }
    {
        auto [w, l] = page(QStringLiteral("内部备注"));
        MemoRemarkForSelf = new QPlainTextEdit(w);
        MemoRemarkForSelf->setObjectName(QStringLiteral("MemoRemarkForSelf"));
        l->addWidget(MemoRemarkForSelf, 0, 0);
    }
    PageControlSummary->setCurrentIndex(0);
    v->addWidget(PageControlSummary);
    TControlHelper::SetAlign(body, alClient);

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
    btnNewFriend->setPopupMode(QToolButton::MenuButtonPopup);
    connect(btnNewFriend, &QToolButton::clicked, ActionFriendAdd1, &QAction::trigger);
    connect(btnPasteFriend, &QToolButton::clicked, ActionFriendAdd2Paste, &QAction::trigger);
    connect(btnModifyFriend, &QToolButton::clicked, this, [this] {
        ReadControls();
        if (FOrder.FriendID > 0 && TJxcDlgFriend_UI::Show_ForModify(this, FOrder.FriendID))
            DisplayFriendInfo_ByFriendID(FOrder.FriendID);
    });
    connect(btnSave, &QToolButton::clicked, this, [this] {
        if (Sub_Save())
            Ui().ShowHintOver(this, QStringLiteral("保存成功！"), 1, 1500);
    });
    connect(btnPrintOrder, &QToolButton::clicked, this, [this] {
        if (Sub_Save() && JxcPurchaseGridHooks().PrintOrder)
            JxcPurchaseGridHooks().PrintOrder(this, FModifyingPurchaseID);
    });
    auto* more = new QMenu(this);
    more->setObjectName(QStringLiteral("PopupMenu_MasterToolbar_More"));
    QAction* exportOrder = more->addAction(QStringLiteral("导出采购单"));
    exportOrder->setObjectName(QStringLiteral("popExportOrder"));
    connect(exportOrder, &QAction::triggered, this, [this] {
        if (!JxcPurchaseGridHooks().ExportOrder)
            return;
        // The order as it stands in the dialog, saved or not.
        frmDetail->UpdateSumValuesToMaster();
        ReadControls();
        const std::unique_ptr<TDataSet> order = TJxcOrderToExcelRun::DocumentDataSet(FOrder, m_master.get());
        JxcPurchaseGridHooks().ExportOrder(this, order.get(), frmDetail->FDataSetDetail);
    });
    connect(btnMore, &QToolButton::clicked, this, [this, more] {
        btnOK->setFocus();
        more->popup(btnMore->mapToGlobal(QPoint(0, btnMore->height())));
    });
    connect(btnPrintExpress, &QToolButton::clicked, this, [this] {
        if (Sub_Save() && JxcPurchaseGridHooks().PrintExpress)
            JxcPurchaseGridHooks().PrintExpress(btnPrintExpress, m_master.get(), frmDetail->FDataSetDetail);
    });
    connect(btnSort, &QToolButton::clicked, this, [this] { frmDetail->Sub_SortRecords(); });

    // The editor writes the line sums into the master row; the dialog shows them.
    m_observer = std::make_unique<TJxcDataSetChangeWatcher>(*m_master, [this] { SumsChanged(); });
}

void TJxcDlgPurchase::FormActivate()
{
    const bool first = IsFirstActive;
    TBaseDlgOKCancel::FormActivate();
    if (first)
        frmDetail->Grid1->setFocus();
}

void TJxcDlgPurchase::ShowOrder()
{
    using namespace dlgpurchase_d;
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

void TJxcDlgPurchase::SumsChanged()
{
    if (m_showing || !m_master->Active() || m_master->IsEmpty())
        return;
    FOrder.GoodsQty = m_master->FieldByName(QStringLiteral("GoodsQty")).AsFloat();
    FOrder.GoodsMoney = m_master->FieldByName(QStringLiteral("GoodsMoney")).AsFloat();
    EditGoodsMoney->setText(TJxcDecimal::Text2(FOrder.GoodsMoney));
}

void TJxcDlgPurchase::ReadControls()
{
    TJxcPurchase& P = FOrder;
    P.TransactionMode = cboTransactionMode->currentText().trimmed().left(20);
    P.LogisticsName = cboLogisticsName->currentText().trimmed().left(20);
    P.RemarkForPrint = cboRemarkForPrint->currentText().trimmed().left(100);
    P.RemarkForSelf = MemoRemarkForSelf->toPlainText().left(dlgpurchase_d::RemarkForSelfMax);
    P.IsNoInvoiceRequired = chkNoInvoice->isChecked();
    // The purchase date is the day picked; the save stores it.
    P.CreationDateTime
        = TJxcDocumentDate::WithPickedDay(P.CreationDateTime, dtv::FromQDate(dtpCreationDateTime->date()));
}

bool TJxcDlgPurchase::Init_ForAdd(int AFriendID)
{
    FModifyingPurchaseID = 0;
    setWindowTitle(QStringLiteral("采购单"));
    TJxcPurchaseEdit::NewOrder(FOrder, AFriendID);
    ShowOrder();
    frmDetail->LoadDetailRecords_NoRecord();
    return true;
}

bool TJxcDlgPurchase::Init_ForAdd_CopyFromPurchase(int APurchaseID)
{
    FModifyingPurchaseID = 0;
    setWindowTitle(QStringLiteral("采购单 - 重复采购"));
    if (!TJxcPurchaseEdit::CopyFromPurchase(FOrder, APurchaseID))
        return false;
    ShowOrder();
    frmDetail->LoadDetailRecords_NoRecord();
    return frmDetail->ImportDetailsRecords_ByPurchaseID(APurchaseID);
}

bool TJxcDlgPurchase::Init_ForModify(int APurchaseID, int ADetailID)
{
    TJxcPurchase stored;
    if (APurchaseID < 1 || !stored.LoadFromDB_ByPurchaseID(APurchaseID))
        return false;
    FModifyingPurchaseID = APurchaseID;
    static_cast<TEntity_Jxc_Purchase&>(FOrder) = stored;
    ShowOrder();
    if (!frmDetail->LoadDetailRecords_ByPurchaseID(APurchaseID))
        return false;
    if (ADetailID > 0 && frmDetail->FDataSetDetail)
        frmDetail->FDataSetDetail->Locate(QStringLiteral("DetailID"), ADetailID);
    setWindowTitle(QStringLiteral("采购单  %1").arg(FOrder.PurchaseIDString()));
    return true;
}

bool TJxcDlgPurchase::DisplayFriendInfo_ByFriendID(int AFriendID)
{
    if (AFriendID > 0 && TJxcPurchaseEdit::ApplyFriend(FOrder, AFriendID)) {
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

void TJxcDlgPurchase::ChangeFriend(int AFriendID)
{
    if (AllowChangeFriend())
        DisplayFriendInfo_ByFriendID(AFriendID);
}

bool TJxcDlgPurchase::Sub_Save()
{
    // A price or quantity still in its cell editor is saved, not the one before it.
    btnOK->setFocus();
    if (!frmDetail->frmEditGrid->CommitOpenEditor())
        return false;
    frmDetail->UpdateSumValuesToMaster();
    SumsChanged();
    ReadControls();
    TJxcPurchaseDetailList lines;
    frmDetail->ReadLines(lines, FModifyingPurchaseID);
    QString error;
    if (!TJxcPurchaseEdit::Save(FOrder, lines, FModifyingPurchaseID, error)) {
        TProcedure::MsgBox(this, QStringLiteral("保存采购单失败！\r\n\r\n%1").arg(error), QString(), 16);
        return false;
    }
    FResult_IsSaved = true;
    Init_ForModify(FModifyingPurchaseID, 0);
    return true;
}

bool TJxcDlgPurchase::CheckAndSave()
{
    return Sub_Save();
}

namespace jxcdlgpurchase_detail {

int ShowNew(QWidget* AOwner, const std::function<bool(TJxcDlgPurchase&)>& AInit)
{
    TJxcDlgPurchase dlg(AOwner);
    if (!AInit(dlg))
        return 0;
    dlg.exec();
    return dlg.Result_IsSaved() ? dlg.ModifyingPurchaseID() : 0;
}

} // namespace jxcdlgpurchase_detail

int TJxcDlgPurchase_UI::Show_ForAdd(QWidget* AOwner, int AFriendID)
{
    return dlgpurchase_d::ShowNew(
        AOwner, [AFriendID](TJxcDlgPurchase& D) { return D.Init_ForAdd(AFriendID); });
}

int TJxcDlgPurchase_UI::Show_ForAdd_CopyFromPurchase(QWidget* AOwner, int APurchaseID)
{
    return dlgpurchase_d::ShowNew(
        AOwner, [APurchaseID](TJxcDlgPurchase& D) { return D.Init_ForAdd_CopyFromPurchase(APurchaseID); });
}

bool TJxcDlgPurchase_UI::Show_ForModify(QObject* ASender, int APurchaseID, int ADetailID)
{
    TJxcDlgPurchase dlg(TBySender {ASender});
    if (!dlg.Init_ForModify(APurchaseID, ADetailID))
        return false;
    dlg.exec();
    return dlg.Result_IsSaved();
}

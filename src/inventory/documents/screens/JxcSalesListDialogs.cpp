/*
 * Two modal dialogs around sales orders: one collects search conditions, the other picks an order
 * from a list of recent ones. The search dialog passes a TSalesComboSelectArgs through its
 * controls: SetArgs puts it on the boxes, the user edits them, and Args reads a new one back. The
 * arguments kept in LastSalesComboArgs preset the search and are replaced only after OK. In the
 * text and customer boxes index 0 stands for no condition, and both directions rely on that. The
 * picker is filled by Init before exec, so that a row is there whose key can be returned.
 */
#include "inventory/documents/screens/JxcSalesListDialogs.h"

#include "data/FbQuery.h"
#include "inventory/documents/model/JxcSalesEdit.h"
#include "inventory/documents/model/JxcSalesList.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/model/JxcFriend.h"
#include "utils/widgets/ControlHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxcsaleslistdialogs_detail {

// The date items of the search, with the period each stands for.
const std::pair<const char*, TDateTimeRangeType> DateItems[] = {
    {"[全部]", rtAllDays},
    {"今天", rtToday},
    {"昨天", rtYesterday},
    {"最近10天", rtRecent10Days},
    {"最近30天", rtRecent30Days},
    {"本月", rtThisMonth},
    {"上月", rtPreMonth},
    {"今年", rtThisYear},
    {"去年", rtPreYear},
};

// A text, only when the box is not on its first item ("[全部]").
QString TextOf(const QComboBox* ABox)
{
    // Index 0 and the -1 of an empty box both give an empty text, which SelectText turns back into
    // the first item.
    return ABox->currentIndex() > 0 ? ABox->currentText() : QString();
}

// The way back from TextOf. For a text the box does not hold, say a salesman who is no longer
// offered, findText returns -1 and the box falls back to index 0 instead of showing a blank
// selection.
void SelectText(QComboBox* ABox, const QString& AText)
{
    const int i = AText.isEmpty() ? -1 : ABox->findText(AText);
    ABox->setCurrentIndex(i > 0 ? i : 0);
}

} // namespace jxcsaleslistdialogs_detail

namespace listdlg_d = jxcsaleslistdialogs_detail;

TJxcDlgSalesComboSearchArgs::TJxcDlgSalesComboSearchArgs(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSalesComboSearchArgs"));
    setWindowTitle(QStringLiteral("销售单组合查询"));
    resize(460, 420);
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    auto* form = new QFormLayout;
    auto combo = [body](const char* AName) {
        auto* c = new QComboBox(body);
        c->setObjectName(QString::fromLatin1(AName));
        c->setMaxVisibleItems(30);
        return c;
    };
    cboDate = combo("cboDate");
    // The period travels as the item's data, an int, so SetArgs can find it and Args can cast it
    // back without depending on captions or on the order of the items.
    for (const auto& [caption, kind] : listdlg_d::DateItems)
        cboDate->addItem(QString::fromUtf8(caption), int(kind));
    cboFriend = combo("cboFriend");
    TJxcFriendComboBox::FillCboWithAll(cboFriend, fkJxcCustomer);
    cboTransactionMode = combo("cboTransactionMode");
    // These choices, like those of the three boxes below, must begin with the item for no
    // condition, because TextOf and SelectText treat index 0 that way whatever its caption says.
    cboTransactionMode->addItems(TJxcSalesChoices::SearchTransactionModes());
    cboLogisticsName = combo("cboLogisticsName");
    cboLogisticsName->addItems(TJxcSalesChoices::SearchLogisticsNames());
    cboSalesKind = combo("cboSalesKind");
    cboSalesKind->addItems(TJxcSalesChoices::SearchSalesKinds());
    cboSalesMan = combo("cboSalesMan");
    cboSalesMan->addItems(TJxcSalesChoices::SearchSalesMen());
    form->addRow(QStringLiteral("销售时间"), cboDate);
    form->addRow(QStringLiteral("客户名称"), cboFriend);
    form->addRow(QStringLiteral("交易方式"), cboTransactionMode);
    form->addRow(QStringLiteral("物流公司"), cboLogisticsName);
    form->addRow(QStringLiteral("销售类型"), cboSalesKind);
    form->addRow(QStringLiteral("业务员"), cboSalesMan);
    v->addLayout(form);

    // A box the user ticks unticks the others of its group.
    auto group = [this, body, v](const QString& ATitle,
                     std::initializer_list<std::pair<QCheckBox**, const char*>> ABoxes) {
        auto* g = new QGroupBox(ATitle, body);
        auto* h = new QHBoxLayout(g);
        QList<QCheckBox*> boxes;
        // The pairs carry the addresses of the member pointers, so creating a box here also sets
        // the field that Reset, SetArgs and Args use later.
        for (const auto& [box, caption] : ABoxes) {
            *box = new QCheckBox(QString::fromUtf8(caption), g);
            h->addWidget(*box);
            boxes.append(*box);
        }
        h->addStretch(1);
        // clicked comes from the user and not from setChecked, so clearing the other boxes starts
        // no chain of handlers. The list is captured by value because the local one is gone by the
        // time a click arrives.
        for (QCheckBox* b : boxes)
            connect(b, &QCheckBox::clicked, this, [b, boxes](bool AChecked) {
                // Unticking leaves the other boxes alone, so a whole group can be off.
                if (!AChecked)
                    return;
                for (QCheckBox* other : boxes)
                    if (other != b)
                        other->setChecked(false);
            });
        v->addWidget(g);
    };
    group(QStringLiteral("收款"), {{&chkCollection0, "未收款"}, {&chkCollection1, "已收款"}});
    group(QStringLiteral("出库"), {{&chkStockOut0, "未出库"}, {&chkStockOut1, "已出库"}});
    group(QStringLiteral("开票"),
        {{&chkInvoice0, "未开票"}, {&chkInvoice1, "已开票"}, {&chkInvoice3, "金额为0无需开票"},
            {&chkInvoice4, "客户不要发票"}});
    btnReset = new QPushButton(QStringLiteral("参数复位"), pnlOKCancel);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    // Without this, Enter could press the reset button while it has the focus.
    btnReset->setAutoDefault(false);
    btnReset->move(10, 10);
    connect(btnReset, &QPushButton::clicked, this, &TJxcDlgSalesComboSearchArgs::Reset);
    TControlHelper::SetAlign(body, alClient);
}

void TJxcDlgSalesComboSearchArgs::Reset()
{
    for (QCheckBox* b :
        {chkCollection0, chkCollection1, chkStockOut0, chkStockOut1, chkInvoice0, chkInvoice1})
        b->setChecked(false);
    for (QComboBox* c : {cboTransactionMode, cboLogisticsName, cboFriend, cboSalesMan})
        c->setCurrentIndex(0);
}

void TJxcDlgSalesComboSearchArgs::SetArgs(const TSalesComboSelectArgs& A)
{
    // findData gives -1 for a period the box does not offer; that becomes index 0, all days.
    const int date = cboDate->findData(int(A.DateRangeType));
    cboDate->setCurrentIndex(date >= 0 ? date : 0);
    // setChecked does not emit clicked, so the one-per-group handler stays out of this: the flags
    // appear just as they were given.
    chkCollection0->setChecked(A.Collection0Checked);
    chkCollection1->setChecked(A.Collection1Checked);
    chkStockOut0->setChecked(A.StockOut0Checked);
    chkStockOut1->setChecked(A.StockOut1Checked);
    chkInvoice0->setChecked(A.Invoice0Checked);
    chkInvoice1->setChecked(A.Invoice1Checked);
    chkInvoice3->setChecked(A.Invoice3Checked);
    chkInvoice4->setChecked(A.Invoice4Checked);
    listdlg_d::SelectText(cboTransactionMode, A.TranscationMode);
    listdlg_d::SelectText(cboLogisticsName, A.LogisticsName);
    listdlg_d::SelectText(cboSalesKind, A.SalesKind);
    listdlg_d::SelectText(cboSalesMan, A.SalesMan);
    // The customer goes by key, not by name. A key of 0 skips the search and a key that is not
    // listed gives -1; both end on the first item, which Args reads back as 0.
    const int f = A.FriendID > 0 ? cboFriend->findData(A.FriendID) : -1;
    cboFriend->setCurrentIndex(f > 0 ? f : 0);
}

TSalesComboSelectArgs TJxcDlgSalesComboSearchArgs::Args() const
{
    TSalesComboSelectArgs A;
    A.DateRangeType = TDateTimeRangeType(cboDate->currentData().toInt());
    A.Collection0Checked = chkCollection0->isChecked();
    A.Collection1Checked = chkCollection1->isChecked();
    A.StockOut0Checked = chkStockOut0->isChecked();
    A.StockOut1Checked = chkStockOut1->isChecked();
    A.Invoice0Checked = chkInvoice0->isChecked();
    A.Invoice1Checked = chkInvoice1->isChecked();
    A.Invoice3Checked = chkInvoice3->isChecked();
    A.Invoice4Checked = chkInvoice4->isChecked();
    A.TranscationMode = listdlg_d::TextOf(cboTransactionMode);
    A.LogisticsName = listdlg_d::TextOf(cboLogisticsName);
    A.SalesKind = listdlg_d::TextOf(cboSalesKind);
    A.SalesMan = listdlg_d::TextOf(cboSalesMan);
    A.FriendID = cboFriend->currentIndex() > 0 ? cboFriend->currentData().toInt() : 0;
    return A;
}

bool TJxcDlgSalesComboSearchArgs_UI::Show(QWidget* AOwner, TSalesComboSelectArgs& AComboArgs)
{
    TJxcDlgSalesComboSearchArgs dlg(AOwner);
    dlg.SetArgs(LastSalesComboArgs());
    // Cancel leaves here before the kept arguments or the caller's AComboArgs are touched.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    AComboArgs = dlg.Args();
    LastSalesComboArgs() = AComboArgs;
    return true;
}

TJxcDlgSelectSales::TJxcDlgSelectSales(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSelectSales"));
    setWindowTitle(QStringLiteral("选择销售单（只显示最近2000条记录）"));
    resize(1000, 560);
    frmSales = new TJxcFrameSalesGrid(this);
    frmSales->HideToolbars();
    frmSales->HideFooter();
    frmSales->FAllowRightMenu = false;
    frmSales->FAllowDoubleClick = false;
    TControlHelper::SetAlign(frmSales, alClient);
}

void TJxcDlgSelectSales::Init(int AOldSalesID)
{
    // The load comes first because the old order is looked for among the loaded rows; one older
    // than the newest 2000 is not there to be found.
    frmSales->LoadRecords_RecentCount(RecentCount);
    if (AOldSalesID > 0)
        frmSales->QuerySales()->Locate(QStringLiteral("SalesID"), AOldSalesID);
}

int TJxcDlgSelectSales_UI::Show(QWidget* AOwner, int AOldSalesID)
{
    TJxcDlgSelectSales dlg(AOwner);
    dlg.Init(AOldSalesID);
    // The key is read from the frame while dlg still lives on the stack; closing the dialog only
    // hides it.
    return dlg.exec() == QDialog::Accepted ? dlg.frmSales->CurrentSalesID() : 0;
}

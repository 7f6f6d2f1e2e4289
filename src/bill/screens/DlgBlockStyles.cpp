#include "bill/screens/DlgBlockStyles.h"

#include "bill/model/BlockKinds.h"
#include "bill/screens/BillPanel.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/TypedEdit.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace dlgblockstyles_detail {

const char* const kCellHints[] = {nullptr, nullptr, nullptr, nullptr, nullptr, "5  ----------- 万仟佰拾元",
    "6  ----------- 邮编", "7  ------------------- 万仟佰拾元角分", "8  ----------------- 拾万仟佰拾元角分",
    "9  --------------- 佰拾万仟佰拾元角分", "10 ------------- 仟佰拾万仟佰拾元角分",
    "11 ----------- 亿仟佰拾万仟佰拾元角分", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "18 ----------- 居民身份证号码", nullptr, nullptr};

// Columns of a text: a character beyond ASCII counts two.
int Columns(const QString& S)
{
    int n = 0;
    for (QChar c : S)
        n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

QString Spaced(const QString& S)
{
    QStringList chars;
    for (QChar c : S)
        chars << QString(c);
    return chars.join(QStringLiteral("   "));
}

double ToFloat(const QString& S)
{
    double v = 0;
    QString error;
    return TTypedNumber::ReadDecimal(S, QString(), v, error) ? v : 0;
}

} // namespace dlgblockstyles_detail

QStringList BlockCurrencySigns()
{
    return QStringLiteral(",￥,$,RMB,USB,HKD,人民币,美元,日元,港币").split(QLatin1Char(','));
}

const std::vector<int>& BlockMoneyFormatIDs()
{
    static const std::vector<int> ids {0, 1, 201, 250, 251, 252};
    return ids;
}

QString BlockMoneyFormatCaption(const QString& AAmountText, int AFormatID, const QString& ASeparator)
{
    const QString amount = AAmountText.trimmed().isEmpty() ? QStringLiteral("1234") : AAmountText;
    QString example = TBlockTextFormat::GetMoneyText(amount, AFormatID, false);
    if (AFormatID >= 250 && AFormatID <= 260)
        example = dlgblockstyles_detail::Spaced(example);
    return TBlockTextFormat::GetMoneyText(amount, AFormatID, true) + ASeparator + example;
}

int TDateTimeObjectList::Find(TDateTimePart APart, int AID) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].Part == APart && FItems[size_t(i)].ID == AID)
            return i;
    return -1;
}

TDlgBlockStyles::TDlgBlockStyles(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgBlockStyles"));
    setWindowTitle(QStringLiteral("属性"));
    CreateControls();
}

void TDlgBlockStyles::CreateControls()
{
    auto* pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    TControlHelper::SetAlign(pnlClient, alClient);
    auto* root = new QVBoxLayout(pnlClient);
    root->setContentsMargins(8, 8, 8, 0);
    PageControl1 = new QTabWidget(pnlClient);
    root->addWidget(PageControl1);

    // " 常规"
    tsGeneral = new QWidget;
    auto* g = new QVBoxLayout(tsGeneral);
    auto* cells = new QGroupBox(QStringLiteral("格子套打"));
    auto* cellsGrid = new QGridLayout(cells);
    auto buttonEdit = [this](QLineEdit*& AEdit, QMenu*& AMenu, const QString& AName) {
        AEdit = new QLineEdit;
        AEdit->setObjectName(AName);
        AMenu = new QMenu(this);
        QAction* drop
            = AEdit->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        connect(drop, &QAction::triggered, this,
            [AEdit, AMenu]() { AMenu->popup(AEdit->mapToGlobal(QPoint(0, AEdit->height()))); });
    };
    buttonEdit(EditCellCount2, PopupMenu_CellCount, QStringLiteral("EditCellCount2"));
    buttonEdit(EditCellSpaceMM2, PopupMenu_CellSpace, QStringLiteral("EditCellSpaceMM2"));
    EditCellCount2->setText(QStringLiteral("0"));
    cellsGrid->addWidget(new QLabel(QStringLiteral("格子数量")), 0, 0);
    cellsGrid->addWidget(EditCellCount2, 0, 1);
    cellsGrid->addWidget(new QLabel(QStringLiteral("（默认为0）")), 0, 2);
    cellsGrid->addWidget(new QLabel(QStringLiteral("格子间距")), 1, 0);
    cellsGrid->addWidget(EditCellSpaceMM2, 1, 1);
    cellsGrid->addWidget(new QLabel(QStringLiteral("（毫米，可精确到0.1毫米）")), 1, 2);
    for (int i = 0; i <= 20; ++i) {
        QAction* a = PopupMenu_CellCount->addAction(QString::number(i));
        if (const char* hint = dlgblockstyles_detail::kCellHints[i])
            a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, [this, i]() {
            EditCellCount2->setText(QString::number(i));
            EditCellCount2->selectAll();
            EditCellCount2->setFocus();
        });
    }
    PopupMenu_CellCount->setToolTipsVisible(true);
    for (int i = 0; i <= 10; ++i) {
        QAction* a = PopupMenu_CellSpace->addAction(QStringLiteral("%1毫米").arg(i));
        connect(a, &QAction::triggered, this, [this, i]() {
            EditCellSpaceMM2->setText(QString::number(i));
            EditCellSpaceMM2->selectAll();
            EditCellSpaceMM2->setFocus();
        });
    }
    g->addWidget(cells);
    auto* align = new QGroupBox(QStringLiteral("对齐"));
    auto* alignRow = new QHBoxLayout(align);
    rbHorAuto = new QRadioButton(QStringLiteral("自动"));
    rbHorLeft = new QRadioButton(QStringLiteral("左对齐"));
    rbHorCenter = new QRadioButton(QStringLiteral("居中"));
    rbHorRight = new QRadioButton(QStringLiteral("右对齐"));
    for (QRadioButton* rb : {rbHorAuto, rbHorLeft, rbHorCenter, rbHorRight})
        alignRow->addWidget(rb);
    rbHorAuto->setChecked(true);
    g->addWidget(align);
    auto* fixes = new QGroupBox(QStringLiteral("前缀后缀"));
    auto* fixesForm = new QFormLayout(fixes);
    cboPrefix = new QComboBox;
    cboPrefix->setEditable(true);
    cboPrefix->addItems({QStringLiteral("买家ID："), QStringLiteral("卖家ID："), QStringLiteral("订单编号："),
        QStringLiteral("带收货款：")});
    cboPrefix->setCurrentIndex(-1);
    cboSuffix = new QComboBox;
    cboSuffix->setEditable(true);
    fixesForm->addRow(QStringLiteral("前缀："), cboPrefix);
    fixesForm->addRow(QStringLiteral("后缀："), cboSuffix);
    g->addWidget(fixes);
    PageControl1->addTab(tsGeneral, QStringLiteral(" 常规"));

    // " 数据"
    tsData = new QWidget;
    auto* dataForm = new QFormLayout(tsData);
    cboFields = new QComboBox;
    cboFields->setEditable(true);
    cboFields->setMaxVisibleItems(30);
    dataForm->addRow(QStringLiteral("关联字段"), cboFields);
    PageControl1->addTab(tsData, QStringLiteral(" 数据"));

    // "金额符号样式"
    tsMoney = new QWidget;
    auto* moneyForm = new QFormLayout(tsMoney);
    cboCurrencySign = new QComboBox;
    cboCurrencySign->setEditable(true);
    cboCurrencySign->addItems(BlockCurrencySigns());
    cboCurrencySign->setEditText(QStringLiteral("￥"));
    cboCurrencyOutputFormat = new QComboBox;
    moneyForm->addRow(QStringLiteral("货币符号"), cboCurrencySign);
    moneyForm->addRow(QStringLiteral("输出格式"), cboCurrencyOutputFormat);
    PageControl1->addTab(tsMoney, QStringLiteral("金额符号样式"));

    // "日期样式"
    tsDate = new QWidget;
    auto* dateForm = new QFormLayout(tsDate);
    cboDateFormat = new QComboBox;
    cboDateFormat->setMaxVisibleItems(30);
    dateForm->addRow(QStringLiteral("输出格式"), cboDateFormat);
    PageControl1->addTab(tsDate, QStringLiteral("日期样式"));
    for (QComboBox* c : {cboCurrencyOutputFormat, cboDateFormat})
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this]() { btnOK->setFocus(); });

    // "坐标": read-only position (not shown in normal use).
    tsPosition = new QWidget;
    auto* posGrid = new QGridLayout(tsPosition);
    for (int i = 0; i < 12; ++i) {
        FPositionLabels[i] = new QLabel;
        posGrid->addWidget(FPositionLabels[i], i % 6, i / 6);
    }
    PageControl1->addTab(tsPosition, QStringLiteral("坐标"));

    btnApply = new QPushButton(QStringLiteral("应 用"), pnlOKCancel);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setAutoDefault(false);
    btnApply->setGeometry(104, 10, 82, 28);
    TControlHelper::SetAlignWithMargins(btnApply, true);
    TControlHelper::SetMargins(btnApply, QMargins(0, 10, 20, 10));
    TControlHelper::SetAlign(btnApply, alRight);
    connect(btnApply, &QPushButton::clicked, this, [this]() {
        if (CheckCells())
            Sub_Apply();
    });
    resize(460, 360);
}

void TDlgBlockStyles::ShowPage(QWidget* APage, bool AVisible)
{
    PageControl1->setTabVisible(PageControl1->indexOf(APage), AVisible);
}

QStringList TDlgBlockStyles::VisiblePages() const
{
    QStringList pages;
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->isTabVisible(i))
            pages << PageControl1->tabText(i);
    return pages;
}

int TDlgBlockStyles::CellCount() const
{
    int v = 0;
    QString error;
    return TTypedNumber::ReadInteger(
               EditCellCount2->text(), QString(), 0, std::numeric_limits<int>::max(), v, error)
        ? v
        : 0;
}

void TDlgBlockStyles::SetCellCount(int V)
{
    EditCellCount2->setText(QString::number(V));
}

double TDlgBlockStyles::CellSpaceMM() const
{
    return dlgblockstyles_detail::ToFloat(EditCellSpaceMM2->text());
}

void TDlgBlockStyles::SetCellSpaceMM(double V)
{
    EditCellSpaceMM2->setText(QString::number(V, 'g', 15));
}

THorAlign TDlgBlockStyles::HorAlign() const
{
    if (rbHorRight->isChecked())
        return haRight;
    if (rbHorCenter->isChecked())
        return haCenter;
    if (rbHorLeft->isChecked())
        return haLeft;
    return haAuto;
}

void TDlgBlockStyles::SetHorAlign(THorAlign V)
{
    (V == haRight           ? rbHorRight
            : V == haCenter ? rbHorCenter
            : V == haLeft   ? rbHorLeft
                            : rbHorAuto)
        ->setChecked(true);
}

bool TDlgBlockStyles::Init_(TBlock* ABlock, TBillPanel* ABillPanel)
{
    FBlock = ABlock;
    FPanel = ABillPanel;
    auto* data = dynamic_cast<TDataBlock*>(ABlock);
    if (!ABlock || (data && !data->FField))
        return false;

    const QRect r = ABlock->Bounds();
    const QString px[6] = {QString::number(r.top()), QString::number(r.left()),
        QString::number(r.left() + r.width()), QString::number(r.top() + r.height()),
        QStringLiteral("宽：%1").arg(r.width()), QStringLiteral("高：%1").arg(r.height())};
    const double mm[6] = {ABlock->TopMM(), ABlock->LeftMM(), ABlock->LeftMM() + ABlock->WidthMM(),
        ABlock->TopMM() + ABlock->HeightMM(), ABlock->WidthMM(), ABlock->HeightMM()};
    for (int i = 0; i < 6; ++i) {
        FPositionLabels[i]->setText(px[i]);
        const QString v = QString::asprintf("%.2fmm", mm[i]);
        FPositionLabels[6 + i]->setText(i == 4 ? QStringLiteral("宽：") + v
                : i == 5                       ? QStringLiteral("高：") + v
                                               : v);
    }
    for (QWidget* p : {tsGeneral, tsData, tsMoney, tsDate, tsPosition})
        ShowPage(p, false);

    if (ABlock->IsTextBlock()) {
        const TBlockCommonStyles& s = ABlock->Styles();
        SetCellCount(s.CellCount());
        SetCellSpaceMM(s.CellSpaceMM());
        SetHorAlign(s.HorAlign());
        cboPrefix->setEditText(s.Prefix());
        cboSuffix->setEditText(s.Suffix());
        ShowPage(tsGeneral, true);
    }
    if (data) {
        FillFieldList();
        cboFields->setEditText(data->FField->FieldName);
        ShowPage(tsData, true);
    }
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->isTabVisible(i)) {
            PageControl1->setCurrentIndex(i);
            break;
        }
    if (dynamic_cast<TTextBlock_DateTime*>(ABlock)) {
        FillDateFormats();
        ShowPage(tsDate, true);
    }
    if (auto* money = dynamic_cast<TTextBlock_Money*>(ABlock)) {
        cboCurrencySign->setEditText(money->CurrencySign());
        FillMoneyFormats();
        ShowPage(tsMoney, true);
    }
    return true;
}

void TDlgBlockStyles::FillFieldList()
{
    auto* data = dynamic_cast<TDataBlock*>(FBlock);
    const TBillFieldList& fields = FPanel->Sheet().Fields;
    QStringList items;
    QString lastGroup;
    bool first = true;
    for (int i = 0; i < fields.Count(); ++i) {
        const TBillField* f = fields[i];
        if (f->FieldType != data->FField->FieldType || f->FieldName.isEmpty() || f->IsCustomField())
            continue;
        if (!first && f->GroupName != lastGroup)
            items << QString();
        first = false;
        lastGroup = f->GroupName;
        items << f->FieldName;
    }
    items << QString();
    for (int i = 0; i < fields.Count(); ++i) {
        const TBillField* f = fields[i];
        if (f->FieldType == data->FField->FieldType && !f->FieldName.isEmpty() && f->IsCustomField())
            items << f->FieldName;
    }
    if (!items.last().isEmpty())
        items << QString();
    cboFields->clear();
    cboFields->addItems(items);
}

void TDlgBlockStyles::FillMoneyFormats()
{
    auto* money = static_cast<TTextBlock_Money*>(FBlock);
    const QString amount = money->FField ? money->FField->AsString() : QString();
    cboCurrencyOutputFormat->clear();
    for (int id : BlockMoneyFormatIDs())
        cboCurrencyOutputFormat->addItem(
            BlockMoneyFormatCaption(amount, id, QStringLiteral(" ------- ")), id);
    cboCurrencyOutputFormat->setCurrentIndex(0);
    const int at = cboCurrencyOutputFormat->findData(money->FormatID());
    if (at >= 0)
        cboCurrencyOutputFormat->setCurrentIndex(at);
}

void TDlgBlockStyles::FillDateFormats()
{
    auto* block = static_cast<TTextBlock_DateTime*>(FBlock);
    const TDateTime when = block->FField ? block->FField->AsDateTime() : 0;
    const std::pair<TDateTimePart, std::vector<int>> groups[]
        = {{dtDateTime, {0}}, {dtDate, {0, 1, 2, 3, 100, 101}}, {dtTime, {0}}, {dtYear, {0, 1, 201, 202}},
            {dtMonth, {0, 1, 201, 202}}, {dtDay, {0, 201, 202}}, {dtHour, {0}}, {dtMinute, {0}}};
    cboDateFormat->clear();
    FDateTimeObjectList = TDateTimeObjectList();
    for (const auto& [part, ids] : groups) {
        for (int id : ids) {
            TDateTimeObject o {part, id, TDateTimeFormatProcedure::GetTitle(part, id, when),
                TDateTimeFormatProcedure::GetValue(part, id, when)};
            QString text = o.Header + QLatin1Char(' ');
            while (dlgblockstyles_detail::Columns(text) < 30)
                text += QLatin1Char('-');
            text += QLatin1Char(' ') + o.Value;
            cboDateFormat->addItem(text, FDateTimeObjectList.Count());
            FDateTimeObjectList.Add(o);
        }
        cboDateFormat->addItem(QString(), -1);
    }
    const int found = FDateTimeObjectList.Find(block->Part(), block->FormatID());
    cboDateFormat->setCurrentIndex(found >= 0 ? cboDateFormat->findData(found) : -1);
}

void TDlgBlockStyles::Sub_Apply()
{
    if (!FBlock)
        return;
    if (FBlock->IsTextBlock()) {
        TBlockCommonStyles& s = FBlock->Styles();
        s.SetCellCount(CellCount());
        s.SetCellSpaceMM(CellSpaceMM());
        s.SetHorAlign(HorAlign());
        s.SetPrefix(cboPrefix->currentText());
        s.SetSuffix(cboSuffix->currentText());
    }
    auto* data = dynamic_cast<TDataBlock*>(FBlock);
    if (data && data->FField) {
        TBillSheet& sheet = FPanel->Sheet();
        const QString name = cboFields->currentText().trimmed();
        TBillField* current = data->FField;
        if (name.compare(current->FieldName, Qt::CaseInsensitive) != 0) {
            const QString text = current->AsString();
            if (TBillField* existing = name.isEmpty() ? nullptr : sheet.Fields.Find_ByFieldName(name)) {
                data->FField = existing;
            } else if (TBillField* created = sheet.CreateCustomField(data, name)) {
                if (!text.isEmpty())
                    created->SetAsString(text);
            }
            sheet.DeleteFields_NonReference();
        }
    }
    if (auto* date = dynamic_cast<TTextBlock_DateTime*>(FBlock)) {
        const int at = cboDateFormat->currentData().isValid() ? cboDateFormat->currentData().toInt() : -1;
        if (at >= 0 && at < FDateTimeObjectList.Count()) {
            date->SetPart(FDateTimeObjectList[at].Part);
            date->SetFormatID(FDateTimeObjectList[at].ID);
        }
    }
    if (auto* money = dynamic_cast<TTextBlock_Money*>(FBlock)) {
        if (cboCurrencyOutputFormat->currentIndex() >= 0)
            money->SetFormatID(cboCurrencyOutputFormat->currentData().toInt());
        money->SetCurrencySign(cboCurrencySign->currentText());
    }
    FBlock->Repaint();
    FPanel->Sheet().RepaintAllBlocks_WhenInnerChanged();
}

bool TDlgBlockStyles::CheckCells()
{
    // The cells as typed: letters are named, never applied as 0.
    if (!FBlock || !FBlock->IsTextBlock())
        return true;
    int count = 0;
    double space = 0;
    return TTypedEdit::ReadInteger(
               EditCellCount2, QStringLiteral("格子数量"), 0, std::numeric_limits<int>::max(), count)
        && TTypedEdit::ReadDecimal(EditCellSpaceMM2, QStringLiteral("格子间距"), space);
}

bool TDlgBlockStyles::CheckAndSave()
{
    if (!CheckCells())
        return false;
    Sub_Apply();
    return true;
}

void TDlgBlockStyles::ShowOnPage(TBlockStylesPage APage)
{
    QWidget* page = APage == TBlockStylesPage::Money ? tsMoney
        : APage == TBlockStylesPage::Date            ? tsDate
                                                     : nullptr;
    const int at = page ? PageControl1->indexOf(page) : -1;
    if (at >= 0 && PageControl1->isTabVisible(at))
        PageControl1->setCurrentIndex(at);
}

bool TDlgBlockStyles_UI::Show(QWidget* AOwner, TBlock* ABlock, TBillPanel* ABillPanel, TBlockStylesPage APage)
{
    TDlgBlockStyles dlg(AOwner);
    if (!dlg.Init_(ABlock, ABillPanel))
        return false;
    dlg.ShowOnPage(APage);
    return dlg.exec() == TFormHelper::mrOk;
}

/*
 * Turns one document into a filled .xlsx by editing a copy of the scene's template. Export drives
 * it in a fixed order: find the template, copy its bytes to the output path, create the scene's
 * exporter, open the copy, write to the sheet, save. WriteToSheet goes through WriteKind, which
 * reduces a document and its lines to THeadValues and TGoodsRow, so that WriteDocument can serve
 * the four kinds with one body. The open sheet and FGridParams are the shared state: the positions
 * found in the goods row must be read before placeholders are replaced, and they steer the
 * filling, styling and column deletion that follow.
 */
#include "inventory/documents/model/JxcOrderToExcel.h"

#include "app/App.h"
#include "app/Sys.h"
#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "inventory/documents/model/JxcOrderToExcelSheet.h"
#include "inventory/model/JxcDecimal.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xRes.h"
#include "utils/system/zRtti.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/xMoneyString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaProperty>

namespace jxcordertoexcel_detail {

// An exact decimal text of a 5-place value, without trailing zeros
// ("3.5", "12", "-0.25").
QString PlainDecimal(double AValue)
{
    // Works on the integer of hundred-thousandths, so no binary rounding shows in the text: 3.5
    // becomes 350000, split into 3 and "50000", which is cut to "5".
    const qint64 scaled = TJxcDecimal::ToScaled(AValue);
    const qint64 whole = (scaled < 0 ? -scaled : scaled) / 100000;
    // The padding to five digits keeps the zeros after the point: 0.05 leaves 5000, which must
    // read "05000" and not "5000", or the result would be 0.5.
    QString frac
        = QStringLiteral("%1").arg((scaled < 0 ? -scaled : scaled) % 100000, 5, 10, QLatin1Char('0'));
    // A whole number such as 12 has "00000" here and ends empty, so no point is written.
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString s = QString::number(whole);
    if (!frac.isEmpty())
        s += QLatin1Char('.') + frac;
    // The sign comes from the scaled value because the whole part loses it: for -0.25 the whole
    // part is 0.
    return scaled < 0 ? QLatin1Char('-') + s : s;
}

QString MoneyCapitals(double AMoney)
{
    // To the cent first, so the capitals say what "<合计金额>" says.
    return TxMoneyString::MoneyToBigChs(
        double(TJxcDecimal::CentsOfScaled(TJxcDecimal::ToScaled(AMoney))) / 100.0);
}

// Counterpart of HorizontalCode; a code added to one table belongs in the other too. xlGeneral and
// unlisted codes give an empty name, which HorizontalCode turns back into xlGeneral.
QString HorizontalName(int ACode)
{
    switch (ACode) {
    case TJxcOrderToExcel::xlLeft:
        return QStringLiteral("left");
    case TJxcOrderToExcel::xlCenter:
        return QStringLiteral("center");
    case TJxcOrderToExcel::xlRight:
        return QStringLiteral("right");
    case 5:
        return QStringLiteral("fill");
    case -4130:
        return QStringLiteral("justify");
    case 7:
        return QStringLiteral("centerContinuous");
    case -4117:
        return QStringLiteral("distributed");
    default:
        return QString();
    }
}

// The lookup is exact, case included; a name not in the table counts as xlGeneral.
int HorizontalCode(const QString& AName)
{
    static const QHash<QString, int> codes {{QStringLiteral("left"), TJxcOrderToExcel::xlLeft},
        {QStringLiteral("center"), TJxcOrderToExcel::xlCenter},
        {QStringLiteral("right"), TJxcOrderToExcel::xlRight}, {QStringLiteral("fill"), 5},
        {QStringLiteral("justify"), -4130}, {QStringLiteral("centerContinuous"), 7},
        {QStringLiteral("distributed"), -4117}};
    return codes.value(AName, TJxcOrderToExcel::xlGeneral);
}

// Reads the lines through a clone, so the caller's current line stays.
template <class TList> bool ReadLines(TList& AList, TDataSet* ADetail)
{
    // Cleared before the checks, so a missing, closed or empty detail set leaves an empty list and
    // not the lines of an earlier call. Having no lines is not a failure.
    AList.Clear();
    if (!ADetail || !ADetail->Active())
        return true;
    std::unique_ptr<TDataSet> lines = ADetail->Clone();
    if (!lines || !lines->First())
        return true;
    AList.ReadAllRecords_FromDataSet(*lines);
    return true;
}

// The precondition for reading a document from a master set; the exporter, the file name and the
// sums of DocumentDataSet ask it first.
bool HasCurrentRow(const TDataSet* AMaster)
{
    return AMaster && AMaster->Active() && !AMaster->IsEmpty();
}

} // namespace jxcordertoexcel_detail

using namespace jxcordertoexcel_detail;

// ---- scenes ----

TJxcOrderToExcelScene TJxcOrderToExcelScene::Of(TJxcOrderToExcel_WorkScene AScene)
{
    // An unlisted scene value is handled as a sale. Create and IDStringOf fall back the same way,
    // so template, exporter and number stay of one kind.
    switch (AScene) {
    case TJxcOrderToExcel_WorkScene::wsPurchase:
        return {QStringLiteral("导出采购单"), QStringLiteral("Jxc_OrderToExcel_Purchase"),
            QStringLiteral("采购单导出模板.xlsx"), QStringLiteral("采购单_%1_%2_%3.xlsx"),
            QStringLiteral("t_Jxc_Purchase"), QStringLiteral("t_Jxc_Purchase_Detail"),
            QStringLiteral("PurchaseID")};
    case TJxcOrderToExcel_WorkScene::wsQuotation:
        return {QStringLiteral("导出报价单"), QStringLiteral("Jxc_OrderToExcel_Quotation"),
            QStringLiteral("报价单导出模板.xlsx"), QStringLiteral("报价单_%1_%2_%3.xlsx"),
            QStringLiteral("t_Jxc_Quotation"), QStringLiteral("t_Jxc_Quotation_Detail"),
            QStringLiteral("QuotationID")};
    case TJxcOrderToExcel_WorkScene::wsReturn:
        return {QStringLiteral("导出退货单"), QStringLiteral("Jxc_OrderToExcel_Return"),
            QStringLiteral("退货单导出模板.xlsx"), QStringLiteral("退货单_%1_%2_%3.xlsx"),
            QStringLiteral("t_Jxc_Return"), QStringLiteral("t_Jxc_Return_Detail"),
            QStringLiteral("ReturnID")};
    case TJxcOrderToExcel_WorkScene::wsSales:
    default:
        return {QStringLiteral("导出销售单"), QStringLiteral("Jxc_OrderToExcel_Sales"),
            QStringLiteral("销售单导出模板.xlsx"), QStringLiteral("销售单_%1_%2_%3.xlsx"),
            QStringLiteral("t_Jxc_Sales"), QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("SalesID")};
    }
}

// ---- the exporter ----

const std::array<QString, TJxcOrderToExcel::FieldCount>& TJxcOrderToExcel::GoodsRowPlaceholders()
{
    // The position in this array is the field number used elsewhere: 3 finds the goods row, 4 to 8
    // are the five specs, and WriteDocument and DeleteCols_ForJxcIndustry address columns by these
    // numbers. Reordering the names means changing those places as well.
    static const std::array<QString, FieldCount> names {QStringLiteral("<序号>"), QStringLiteral("<货号>"),
        QStringLiteral("<条码>"), QStringLiteral("<商品名称>"), QStringLiteral("<规格>"),
        QStringLiteral("<型号>"), QStringLiteral("<品牌>"), QStringLiteral("<尺码>"),
        QStringLiteral("<颜色>"), QStringLiteral("<数量>"), QStringLiteral("<单位>"),
        QStringLiteral("<价格>"), QStringLiteral("<金额>"), QStringLiteral("<备注>")};
    return names;
}

// Defined here and not in the header, where TJxcXlsxSheetEditor is only declared: the unique_ptr
// member needs the complete type to destroy it.
TJxcOrderToExcel::TJxcOrderToExcel() = default;

TJxcOrderToExcel::~TJxcOrderToExcel()
{
    // Writes nothing; edits since the last save are dropped with the sheet.
    CloseFile();
}

std::unique_ptr<TJxcOrderToExcel> TJxcOrderToExcel::Create(TJxcOrderToExcel_WorkScene AScene)
{
    switch (AScene) {
    case TJxcOrderToExcel_WorkScene::wsPurchase:
        return std::make_unique<TJxcOrderToExcel_ForPurchase>();
    case TJxcOrderToExcel_WorkScene::wsQuotation:
        return std::make_unique<TJxcOrderToExcel_ForQuotation>();
    case TJxcOrderToExcel_WorkScene::wsReturn:
        return std::make_unique<TJxcOrderToExcel_ForReturn>();
    case TJxcOrderToExcel_WorkScene::wsSales:
    default:
        return std::make_unique<TJxcOrderToExcel_ForSales>();
    }
}

bool TJxcOrderToExcel::OpenFile(const QString& AExcelFilePath)
{
    LastExceptMessage.clear();
    // The previous workbook goes first, so after a failed open no workbook is left and the cell
    // methods do nothing.
    CloseFile();
    auto sheet = std::make_unique<TJxcXlsxSheetEditor>();
    if (!sheet->Open(AExcelFilePath, LastExceptMessage))
        return false;
    // The editor becomes the member after a successful Open, so a half-read workbook is not kept.
    m_sheet = std::move(sheet);
    FOpenedFilePath = AExcelFilePath;
    return true;
}

bool TJxcOrderToExcel::SaveFile()
{
    // CloseFile leaves FOpenedFilePath as it is; it is the check for an open sheet in SaveFileAs
    // that refuses a save after closing.
    return SaveFileAs(FOpenedFilePath);
}

bool TJxcOrderToExcel::SaveFileAs(const QString& AExcelFilePath)
{
    LastExceptMessage.clear();
    if (!IsValidExcel()) {
        LastExceptMessage = QStringLiteral("没有打开的Excel文件。");
        return false;
    }
    if (!m_sheet->Save(AExcelFilePath, LastExceptMessage))
        return false;
    // Set on success alone. FOpenedFilePath does not change, so a later SaveFile still writes to
    // the file that was opened.
    FOutputFilePath = AExcelFilePath;
    return true;
}

bool TJxcOrderToExcel::CloseFile()
{
    m_sheet.reset();
    return true;
}

bool TJxcOrderToExcel::IsValidExcel() const
{
    return m_sheet && m_sheet->IsOpen();
}

void TJxcOrderToExcel::ReplaceString(const QString& AOld, const QString& ANew, bool ANumber)
{
    if (!IsValidExcel() || AOld.compare(ANew, Qt::CaseInsensitive) == 0)
        return;
    m_sheet->ReplaceAll(AOld, ANew, ANumber);
}

void TJxcOrderToExcel::ReplaceCompanyInfo()
{
    // Without the system object the placeholders are replaced by empty text, so they do not show
    // up in the exported document.
    const TSys* sys = Sys();
    ReplaceString(QStringLiteral("<公司名称>"), sys ? sys->CompanyName : QString());
    ReplaceString(QStringLiteral("<公司地址>"), sys ? sys->CompanyAddr : QString());
    ReplaceString(QStringLiteral("<公司电话>"), sys ? sys->CompanyTel : QString());
}

void TJxcOrderToExcel::InsertRow(int ARow)
{
    if (IsValidExcel() && ARow > 0)
        m_sheet->InsertRow(ARow);
}

void TJxcOrderToExcel::DeleteRow(int ARow)
{
    if (IsValidExcel() && ARow > 0)
        m_sheet->DeleteRow(ARow);
}

void TJxcOrderToExcel::DeleteCol(int ACol)
{
    if (IsValidExcel() && ACol > 0)
        m_sheet->DeleteCol(ACol);
}

QString TJxcOrderToExcel::Get_CellsText(int ARow, int ACol) const
{
    return IsValidExcel() && ARow > 0 && ACol > 0 ? m_sheet->Text(ARow, ACol) : QString();
}

void TJxcOrderToExcel::Set_CellsText(int ARow, int ACol, const QString& AValue)
{
    // A column of -1, which ColIndex holds for a field the template lacks, makes this a silent
    // no-op. WriteDocument relies on that and writes the fields without checking them.
    if (IsValidExcel() && ARow > 0 && ACol > 0)
        m_sheet->SetText(ARow, ACol, AValue);
}

QVariant TJxcOrderToExcel::Get_CellsValue(int ARow, int ACol) const
{
    if (!IsValidExcel() || ARow <= 0 || ACol <= 0)
        return QVariant();
    const QString text = m_sheet->Text(ARow, ACol);
    // An empty cell gives an invalid variant, which a caller can tell apart from a cell with text.
    switch (m_sheet->Kind(ARow, ACol)) {
    case TJxcXlsxSheetEditor::TCellKind::Number:
        return text.toDouble();
    case TJxcXlsxSheetEditor::TCellKind::Empty:
        return QVariant();
    default:
        return text;
    }
}

void TJxcOrderToExcel::Set_CellsValue(int ARow, int ACol, const QVariant& AValue)
{
    if (!IsValidExcel() || ARow <= 0 || ACol <= 0)
        return;
    // The comparison of the exact type decides: canConvert is also true for other types that
    // merely have a conversion to TBcd, and those belong in the switch below.
    if (AValue.canConvert<TBcd>() && AValue.metaType() == QMetaType::fromType<TBcd>()) {
        m_sheet->SetNumber(ARow, ACol, PlainDecimal(TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(AValue))));
        return;
    }
    switch (AValue.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        m_sheet->SetNumber(ARow, ACol, QString::number(AValue.toLongLong()));
        return;
    case QMetaType::Double:
        // PlainDecimal and not QString::number, whose default of six significant digits would turn
        // 1234567.5 into "1.23457e+06".
        m_sheet->SetNumber(ARow, ACol, PlainDecimal(AValue.toDouble()));
        return;
    default:
        // SetNumber keeps a text that is no plain decimal as text.
        m_sheet->SetNumber(ARow, ACol, AValue.toString());
    }
}

int TJxcOrderToExcel::Get_Cells_HorizontalAlignment(int ARow, int ACol) const
{
    // With no workbook or a position below 1 the answer is xlCenter, the default of TFieldParam; a
    // real cell without a listed alignment gives xlGeneral.
    if (!IsValidExcel() || ARow <= 0 || ACol <= 0)
        return xlCenter;
    return HorizontalCode(m_sheet->StyleInfo(m_sheet->Style(ARow, ACol)).Horizontal);
}

void TJxcOrderToExcel::Set_Cells_HorizontalAlignment(int ARow, int ACol, int AValue)
{
    if (!IsValidExcel() || ARow <= 0 || ACol <= 0)
        return;
    // A code HorizontalName does not know is passed on as an empty name.
    m_sheet->SetStyle(
        ARow, ACol, m_sheet->StyleWithHorizontal(m_sheet->Style(ARow, ACol), HorizontalName(AValue)));
}

void TJxcOrderToExcel::Init_ReadDetailGridParam()
{
    // Starts from defaults, so nothing found in an earlier template survives when this one has no
    // goods row.
    FGridParams = TDetailGridParams();
    if (!IsValidExcel())
        return;
    const QString nameField = GoodsRowPlaceholders()[3];
    // Searches the top left 20 by 20 cells for one that holds just the goods name placeholder,
    // apart from outer spaces and case. The loops run on after a hit, so of several matches the
    // last one, row by row, sets the goods row and its font.
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 20; ++c)
            if (m_sheet->Text(r, c).trimmed().compare(nameField, Qt::CaseInsensitive) == 0) {
                FGridParams.FirstRowNo = r;
                const TJxcXlsxSheetEditor::TStyleInfo style = m_sheet->StyleInfo(m_sheet->Style(r, c));
                FGridParams.FontName = style.FontName;
                FGridParams.FontSize = style.FontSize;
                FGridParams.FontBold = style.FontBold;
            }
    // The fields keep a ColIndex of -1 in this case, and WriteDocument fills in the head alone.
    if (FGridParams.FirstRowNo <= 0)
        return;
    const int row = FGridParams.FirstRowNo;
    // The second pass maps the columns of the found row to field numbers. A placeholder beyond
    // column 20 is not recognised and its field counts as missing.
    for (int c = 1; c <= 20; ++c) {
        const QString text = m_sheet->Text(row, c).trimmed();
        for (int f = 0; f < FieldCount; ++f) {
            if (text.compare(GoodsRowPlaceholders()[size_t(f)], Qt::CaseInsensitive) != 0)
                continue;
            TFieldParam& p = FGridParams.Fields[size_t(f)];
            const int style = m_sheet->Style(row, c);
            p.FieldName = text;
            p.ColIndex = c;
            p.HorizontalAlignment = HorizontalCode(m_sheet->StyleInfo(style).Horizontal);
            p.NumberFormat = m_sheet->StyleInfo(style).NumberFormat;
            // An index into the styles of the workbook now open, so it must not be carried over to
            // another one; SetRowParams applies it to the new rows.
            p.m_StyleIndex = style;
        }
    }
}

void TJxcOrderToExcel::SetRowParams(int ARow)
{
    // Needs Init_ReadDetailGridParam to have run; before that no field has a column and nothing is
    // styled.
    if (!IsValidExcel() || ARow <= 0)
        return;
    // Each goods cell takes the whole look of its cell in the goods row:
    // font, alignment, number format and borders together.
    for (const TFieldParam& p : FGridParams.Fields)
        if (p.ColIndex > 0)
            m_sheet->SetStyle(ARow, p.ColIndex, p.m_StyleIndex);
}

void TJxcOrderToExcel::DeleteCols_ForJxcIndustry()
{
    const TSys* sys = Sys();
    const TSettingField_JxcIndustry* industry = sys && sys->Setting() ? sys->Setting()->JxcIndustry : nullptr;
    // Without an industry setting the columns stay as the template has them.
    if (!industry)
        return;
    // Right to left, so the columns still to delete keep their indexes.
    const std::pair<int, bool> cols[] = {{8, industry->IsShowGoodsSpec5()}, {7, industry->IsShowGoodsSpec4()},
        {6, industry->IsShowGoodsSpec3()}, {5, industry->IsShowGoodsSpec2()},
        {4, industry->IsShowGoodsSpec1()}, {2, industry->IsShowGoodsBarCode()},
        {1, industry->IsShowGoodsNo()}};
    // Sequence number, goods name, quantity, unit, price, money and remark are not in the list, so
    // their columns stay. ColIndex is not adjusted after a deletion, which is why this must come
    // after the last use of the columns.
    for (const auto& [field, shown] : cols) {
        const int col = FGridParams.Fields[size_t(field)].ColIndex;
        if (!shown && col > 0)
            DeleteCol(col);
    }
}

// The base class has no document to write. The derived kinds override this, and Export reports
// false as erWriteFailed.
bool TJxcOrderToExcel::WriteToSheet(TDataSet*, TDataSet*)
{
    return false;
}

template <class TLine> TJxcOrderToExcel::TGoodsRow TJxcOrderToExcel::GoodsRowOf(const TLine& ALine)
{
    TGoodsRow r;
    r.GoodsNo = ALine.GoodsNo;
    r.BarCode = ALine.BarCode;
    r.GoodsName = ALine.GoodsName;
    r.Specs = {ALine.GoodsSpec1, ALine.GoodsSpec2, ALine.GoodsSpec3, ALine.GoodsSpec4, ALine.GoodsSpec5};
    // The quantity text of the line wins, so it may hold words; if it is blank, the number stands
    // in, with a Qty of 3.5 giving "3.5".
    r.QtyStr = ALine.QtyStr.trimmed().isEmpty() ? PlainDecimal(ALine.Qty) : ALine.QtyStr;
    r.GoodsUnit = ALine.GoodsUnit;
    r.Remark = ALine.Remark;
    r.Price = ALine.Price;
    r.Money = ALine.Money;
    return r;
}

// Locates the goods row, replaces the head's placeholders across the sheet, inserts and fills the
// rows, then removes the template row and the unused columns. These steps depend on each other's
// row and column positions, so their order matters.
bool TJxcOrderToExcel::WriteDocument(const THeadValues& AHead, const QList<TGoodsRow>& ARows, bool ASupplier,
    const QString& ATimeWord, const QString& ANumberWord, const QString& AModeWord)
{
    if (!IsValidExcel())
        return false;
    // The goods row is found before anything is filled in, so a value that
    // happens to look like a placeholder cannot move it.
    Init_ReadDetailGridParam();

    ReplaceCompanyInfo();
    // The party word is part of three placeholders: a purchase fills "<供应商名称>", the other kinds
    // "<客户名称>", and likewise for address and phone.
    const QString party = ASupplier ? QStringLiteral("供应商") : QStringLiteral("客户");
    ReplaceString(QStringLiteral("<%1名称>").arg(party), AHead.FriendName);
    ReplaceString(QStringLiteral("<%1地址>").arg(party), AHead.Address);
    ReplaceString(QStringLiteral("<%1电话>").arg(party), AHead.PhoneNumbers);
    ReplaceString(QStringLiteral("<联系人>"), AHead.ContactName);
    // A document not saved yet has no creation time: it is dated today.
    const TDateTime created = AHead.CreationDateTime > 0 ? AHead.CreationDateTime : dtv::Now();
    ReplaceString(
        QStringLiteral("<%1>").arg(ATimeWord), dtv::ToQDate(created).toString(QStringLiteral("yyyy-MM-dd")));
    ReplaceString(QStringLiteral("<%1>").arg(ANumberWord), AHead.IDString);
    ReplaceString(QStringLiteral("<%1>").arg(AModeWord), AHead.TransactionMode);
    ReplaceString(QStringLiteral("<物流公司>"), AHead.LogisticsName);
    // Both totals are the document's own fields and are not added up from the lines. They are
    // passed as numbers, while the capitals below stay text.
    ReplaceString(QStringLiteral("<合计数量>"), PlainDecimal(AHead.GoodsQty), true);
    ReplaceString(QStringLiteral("<合计金额>"), TJxcDecimal::Text2(AHead.GoodsMoney), true);
    ReplaceString(QStringLiteral("<合计金额大写>"), MoneyCapitals(AHead.GoodsMoney));
    ReplaceString(QStringLiteral("<打印备注>"), AHead.RemarkForPrint);

    // The goods lines are written after the replacements above, so a remark that contains text
    // like "<联系人>" is left as typed.
    const int first = FGridParams.FirstRowNo;
    if (first <= 0)
        return true; // a template without goods row: the head alone
    // Short documents are filled up to five rows: 2 lines give 5 rows with 3 blank ones, 8 lines
    // give 8.
    const int rowCount = std::max(int(ARows.size()), 5);
    const auto col = [this](int AField) { return FGridParams.Fields[size_t(AField)].ColIndex; };
    const int lastCol = m_sheet->LastCol();
    // All goods rows at once above the goods row, which moves down below them.
    m_sheet->InsertRows(first, rowCount);
    // With the goods row at 8 and 5 rows inserted, the new rows are 8 to 12 and the template row
    // is now 13.
    const int templateRow = first + rowCount;
    for (int i = 0; i < rowCount; ++i) {
        const int row = first + i;
        m_sheet->CopyRowFormat(templateRow, row);
        // Cells of the goods row outside the fields stay as the template has them.
        for (int c = 1; c <= lastCol; ++c) {
            // Columns of goods fields are left out of the copying, otherwise the blank rows would
            // show placeholders such as "<货号>".
            bool field = false;
            for (const TFieldParam& p : FGridParams.Fields)
                field = field || p.ColIndex == c;
            if (!field && m_sheet->Kind(templateRow, c) != TJxcXlsxSheetEditor::TCellKind::Empty)
                m_sheet->SetText(row, c, m_sheet->Text(templateRow, c));
        }
        SetRowParams(row);
        // A filler row ends here with its look and fixed texts, and gets no sequence number.
        if (i >= ARows.size())
            continue;
        const TGoodsRow& g = ARows.at(i);
        Set_CellsValue(row, col(0), i + 1);
        Set_CellsText(row, col(1), g.GoodsNo);
        Set_CellsText(row, col(2), g.BarCode);
        Set_CellsText(row, col(3), g.GoodsName);
        for (int s = 0; s < 5; ++s)
            Set_CellsText(row, col(4 + s), g.Specs[size_t(s)]);
        // Goes through Set_CellsValue so that "3.5" becomes a number that can be summed, while a
        // text such as "3箱" stays text. Price and money take the same way as two-place texts.
        Set_CellsValue(row, col(9), g.QtyStr);
        Set_CellsText(row, col(10), g.GoodsUnit);
        Set_CellsValue(row, col(11), TJxcDecimal::Text2(g.Price));
        Set_CellsValue(row, col(12), TJxcDecimal::Text2(g.Money));
        Set_CellsText(row, col(13), g.Remark);
    }
    // Deleted after the loop because each pass reads formats and fixed texts from this row. The
    // columns go last, since the loop addresses cells by the column numbers found at the start.
    DeleteRow(templateRow);
    DeleteCols_ForJxcIndustry();
    return true;
}

template <class TDoc>
TJxcOrderToExcel::THeadValues TJxcOrderToExcel::HeadOf(const TDoc& ADoc, const QString& AIDString)
{
    // Works for any document class with these field names. The number comes in separately because
    // its method is named differently in each kind.
    THeadValues h;
    h.FriendName = ADoc.FriendName;
    h.Address = ADoc.Address;
    h.PhoneNumbers = ADoc.PhoneNumbers;
    h.ContactName = ADoc.ContactName;
    h.CreationDateTime = ADoc.CreationDateTime;
    h.IDString = AIDString;
    h.TransactionMode = ADoc.TransactionMode;
    h.LogisticsName = ADoc.LogisticsName;
    h.RemarkForPrint = ADoc.RemarkForPrint;
    h.GoodsQty = ADoc.GoodsQty;
    h.GoodsMoney = ADoc.GoodsMoney;
    return h;
}

template <class TList> QList<TJxcOrderToExcel::TGoodsRow> TJxcOrderToExcel::RowsOf(const TList& AList)
{
    QList<TGoodsRow> rows;
    for (int i = 0; i < AList.Count(); ++i)
        rows.append(GoodsRowOf(*AList.Items(i)));
    return rows;
}

template <class TDoc, class TList>
bool TJxcOrderToExcel::WriteKind(TDataSet* AMaster, TDataSet* ADetail, TDoc& ADoc, TList& ALines,
    QString (TDoc::*AIDString)() const, bool ASupplier, const QString& AWord, const QString& AModeWord)
{
    // Without a current master row nothing is touched and the export ends with erWriteFailed.
    if (!HasCurrentRow(AMaster))
        return false;
    // The document and the lines are public members of the derived exporter, so they still hold
    // what was exported after the call.
    ADoc.ReadFromDataSet(*AMaster);
    // The result can be ignored, since ReadLines returns true on each path; a null detail set
    // gives a document with five blank rows.
    ReadLines(ALines, ADetail);
    return WriteDocument(HeadOf(ADoc, (ADoc.*AIDString)()), RowsOf(ALines), ASupplier,
        AWord + QStringLiteral("时间"), AWord + QStringLiteral("单号"), AModeWord);
}

bool TJxcOrderToExcel_ForSales::WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    return WriteKind(AMasterDataSet, ADetailDataSet, FSales, FDetailList, &TJxcSales::SalesIDString, false,
        QStringLiteral("销售"), QStringLiteral("交易方式"));
}

bool TJxcOrderToExcel_ForPurchase::WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    // The one kind that passes true for the supplier, which switches the party placeholders.
    return WriteKind(AMasterDataSet, ADetailDataSet, FPurchase, FDetailList, &TJxcPurchase::PurchaseIDString,
        true, QStringLiteral("采购"), QStringLiteral("交易方式"));
}

bool TJxcOrderToExcel_ForQuotation::WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    return WriteKind(AMasterDataSet, ADetailDataSet, FQuotation, FDetailList,
        &TJxcQuotation::QuotationIDString, false, QStringLiteral("报价"), QStringLiteral("交易方式"));
}

bool TJxcOrderToExcel_ForReturn::WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet)
{
    // Returns differ in the mode placeholder too: the template has "<退货方式>" where the other kinds
    // have "<交易方式>".
    return WriteKind(AMasterDataSet, ADetailDataSet, FReturn, FDetailList, &TJxcReturn::ReturnIDString, false,
        QStringLiteral("退货"), QStringLiteral("退货方式"));
}

// ---- the export's steps ----

QString TJxcOrderToExcelRun::TemplateFolder()
{
    // Check_TemplateFile appends the file name without a separator, so the folder text has to end
    // with one.
    return App() ? App()->ExeDir_ExcelTemplates()
                 : TApplicationHelper::GetExePath() + QStringLiteral("Excel模板/");
}

bool TJxcOrderToExcelRun::Check_TemplateFile(TJxcOrderToExcel_WorkScene AScene, QString& ATemplatePath)
{
    const TJxcOrderToExcelScene scene = TJxcOrderToExcelScene::Of(AScene);
    ATemplatePath = TemplateFolder() + scene.TemplateFileName;
    // The file, read next, is the answer.
    if (!QFileInfo::exists(ATemplatePath))
        (void)TxRes::SaveToFile(scene.ResName, QStringLiteral("RES"), ATemplatePath); // read next
    // Tests for a file and not for mere existence, so a folder of that name counts as no template.
    // ATemplatePath is set even when the answer is false.
    return QFileInfo(ATemplatePath).isFile();
}

QString TJxcOrderToExcelRun::SafeFileNamePart(const QString& AText)
{
    // Replacing comes before trimming, so a leading tab becomes "_" and stays, while outer spaces
    // go: "A/B: 1 " gives "A_B_ 1".
    QString s;
    for (QChar ch : AText) {
        const bool bad = ch.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(ch);
        s += bad ? QChar(u'_') : ch;
    }
    s = s.trimmed();
    // A name of dots alone would climb folders.
    for (qsizetype i = 0; i < s.size() && s.at(i) == QLatin1Char('.'); ++i)
        s[i] = QChar(u'_');
    // Windows drops trailing dots and spaces from file names, so they are cut here: "abc. ." ends
    // as "abc".
    while (s.endsWith(QLatin1Char('.')) || s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    // Keeps the name short, as the proposed name joins two such parts with a time. The limit
    // counts UTF-16 units.
    return s.left(60);
}

QString TJxcOrderToExcelRun::IDStringOf(TJxcOrderToExcel_WorkScene AScene, const TDataSet& AMaster)
{
    // An empty number is a normal result; ProposedFileName then leaves that part blank, as in
    // "销售单___" followed by the time.
    if (!HasCurrentRow(&AMaster))
        return QString();
    // Reads the row into a temporary document of the right kind, so the number is formatted by the
    // same method the exported sheet uses.
    switch (AScene) {
    case TJxcOrderToExcel_WorkScene::wsPurchase: {
        TJxcPurchase doc;
        doc.ReadFromDataSet(AMaster);
        return doc.PurchaseIDString();
    }
    case TJxcOrderToExcel_WorkScene::wsQuotation: {
        TJxcQuotation doc;
        doc.ReadFromDataSet(AMaster);
        return doc.QuotationIDString();
    }
    case TJxcOrderToExcel_WorkScene::wsReturn: {
        TJxcReturn doc;
        doc.ReadFromDataSet(AMaster);
        return doc.ReturnIDString();
    }
    case TJxcOrderToExcel_WorkScene::wsSales:
    default: {
        TJxcSales doc;
        doc.ReadFromDataSet(AMaster);
        return doc.SalesIDString();
    }
    }
}

QString TJxcOrderToExcelRun::ProposedFileName(
    TJxcOrderToExcel_WorkScene AScene, const TDataSet& AMaster, const QDateTime& ANow)
{
    const TField* name = AMaster.FindField(QStringLiteral("FriendName"));
    const QString friendName = name && HasCurrentRow(&AMaster) ? name->AsString() : QString();
    // The three values go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a customer name containing "%3", which SafeFileNamePart lets through, would
    // be taken for the place of the time.
    return TJxcOrderToExcelScene::Of(AScene).FileNameFormat.arg(SafeFileNamePart(IDStringOf(AScene, AMaster)),
        SafeFileNamePart(friendName), ANow.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

TJxcOrderToExcelRun::TResult TJxcOrderToExcelRun::Export(TJxcOrderToExcel_WorkScene AScene, TDataSet* AMaster,
    TDataSet* ADetail, const QString& AOutPath, QString& AError, QString& ACaption)
{
    // Preset for the early returns; a failed save replaces it and success clears it.
    ACaption = QStringLiteral("导出失败");
    QString templatePath;
    if (!Check_TemplateFile(AScene, templatePath)) {
        AError = QStringLiteral("找不到Excel模板文件，无法导出");
        return erNoTemplate;
    }
    QFile source(templatePath);
    // If the template cannot be opened, WriteBytes is not called and a file already at the output
    // path stays as it was. Both failures give the same result and message.
    if (!source.open(QIODevice::ReadOnly) || !TAtomicFile::WriteBytes(AOutPath, source.readAll())) {
        AError = QStringLiteral("创建文件失败，该文件可能已经打开，请先关闭。\n\n%1").arg(AOutPath);
        return erCopyFailed;
    }
    if (!QFileInfo::exists(AOutPath)) {
        AError = QStringLiteral("目标文件不存在");
        return erNoTarget;
    }
    std::unique_ptr<TJxcOrderToExcel> exporter = TJxcOrderToExcel::Create(AScene);
    // Opens the copy and not the template, so SaveFile writes to the chosen file and the shop's
    // template stays unchanged.
    if (!exporter->OpenFile(AOutPath)) {
        AError = QStringLiteral("无法导出Excel！\n\n") + exporter->LastExceptMessage;
        return erOpenFailed;
    }
    if (!exporter->WriteToSheet(AMaster, ADetail)) {
        AError = QStringLiteral("无法操作ExcelSheet");
        return erWriteFailed;
    }
    // The edits exist in memory until this call, so it must follow WriteToSheet.
    if (!exporter->SaveFile()) {
        AError = exporter->LastExceptMessage;
        ACaption = QStringLiteral("导出失败，无法写入磁盘");
        return erSaveFailed;
    }
    AError.clear();
    ACaption.clear();
    return erOK;
}

std::unique_ptr<TDataSet> TJxcOrderToExcelRun::DocumentDataSet(
    const TKestBaseEntityInfo& ADoc, const TDataSet* ASums)
{
    auto ds = std::make_unique<TDataSet>(QStringLiteral("QueryMaster"));
    const QMetaObject* meta = ADoc.GetEntityInfoClass();
    QList<QMetaProperty> props;
    // Starts at propertyOffset, so columns come from the class's own properties and not from
    // inherited ones. A null meta object gives no columns.
    for (int i = meta ? meta->propertyOffset() : 0; meta && i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        TFieldType type = ftString;
        const int id = p.metaType().id();
        // A registered custom type has no constant id to compare with, hence the comparison of the
        // meta types. Properties of a type not listed here get no column.
        if (p.metaType() == QMetaType::fromType<TVarDateTime>())
            type = ftDateTime;
        else if (id == QMetaType::Int)
            type = ftInteger;
        else if (id == QMetaType::Double)
            type = ftFloat;
        else if (id == QMetaType::Bool)
            type = ftBoolean;
        else if (id != QMetaType::QString)
            continue;
        ds->AddField(QString::fromLatin1(p.name()), type, type == ftString ? 4000 : 0);
        // Holds just the properties that were given a column, so the FieldByName calls below find
        // their field.
        props.append(p);
    }
    ds->Open();
    ds->Append();
    for (const QMetaProperty& p : props) {
        TField& f = ds->FieldByName(QString::fromLatin1(p.name()));
        // readOnGadget takes an untyped pointer, so GetEntityInfoClass must return the meta object
        // of ADoc's actual class.
        const QVariant v = p.readOnGadget(&ADoc);
        // The date wrapper is unpacked to its plain Value, because the field takes a date and not
        // the wrapper type.
        if (p.metaType() == QMetaType::fromType<TVarDateTime>())
            f.SetAsDateTime(v.value<TVarDateTime>().Value);
        else
            f.SetAsVariant(v);
    }
    // A sum replaces the document's own value only if ASums has a current row, both sides have the
    // field and the sum is not null; otherwise the value read from the document stays.
    for (const char* sum : {"GoodsQty", "GoodsMoney"}) {
        const TField* from
            = ASums && HasCurrentRow(ASums) ? ASums->FindField(QString::fromLatin1(sum)) : nullptr;
        if (TField* to = ds->FindField(QString::fromLatin1(sum)); from && to && !from->IsNull())
            to->SetAsVariant(from->AsVariant());
    }
    ds->Post();
    return ds;
}

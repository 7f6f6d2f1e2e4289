/*
 * Keeps the bill templates and companies in memory lists read from the database, and writes
 * changes to a template back column by column. The DB_Update methods write what the object holds
 * at that moment; the Store functions go through them on a copy inside a transaction, so that
 * memory and table change together. The long memo columns are left out when the list is read, so a
 * template taken from the list must have such a text set or loaded by ID before it is used or
 * written. The two lists are reached through global pointers that may be null.
 */
#include "bill/model/BillTemplate.h"

#include "app/CommonProcedure.h"
#include "app/Procedure.h"
#include "bill/model/BillNames.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TextCheckCode.h"
#include "utils/text/TypedNumber.h"
#include "utils/text/xStringConvert.h"

#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace billtemplate_detail {

// Null until a caller fills it through BillTemplateListSlot(); nothing here creates or frees the
// list, and readers have to allow for null.
TBillTemplateList* g_templates = nullptr;
TBillCompanyList* g_companies = nullptr;

const QString kTable = QStringLiteral("t_Bill_Template");
// Serves both as the column name and as the parameter name in the where clauses, so the two have
// to stay the same word.
const QString kKey = QStringLiteral("TemplateID");
// Memo columns: read on demand, never cached, not written with the row.
const QString kMemoExclusion
    = QStringLiteral("all,-BlocksConfig,-BlocksConfigDef,-LastInnerValues,-LastEwbContent");

// The names are those kMemoExclusion takes out. A new memo column has to be entered in both
// places, or the list read and the row writes would treat it differently.
bool IsMemo(const QString& AName)
{
    static const QStringList memos {QStringLiteral("BlocksConfig"), QStringLiteral("BlocksConfigDef"),
        QStringLiteral("LastInnerValues"), QStringLiteral("LastEwbContent")};
    return memos.contains(AName, Qt::CaseInsensitive);
}

// "select <every column but the memos> from t_Bill_Template"
QString SelectWithoutMemos()
{
    QStringList cols;
    // The property names of the entity serve as the column names. propertyOffset() skips what is
    // inherited from base classes, so only properties the entity itself declares are selected.
    const QMetaObject& mo = TEntity_BillTemplate::staticMetaObject;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        const QString name = QString::fromLatin1(mo.property(i).name());
        if (!IsMemo(name))
            cols << name;
    }
    return QStringLiteral("select ") + cols.join(QStringLiteral(", "))
        + QStringLiteral(" from t_Bill_Template");
}

// Writes the named columns of one row from the object's present fields, with the key passed apart
// from them. The caller sets the fields first; when the write fails they keep their new values,
// which is why Store works on a copy.
[[nodiscard]] bool UpdateColumns(TBillTemplate& ATemplate, const QString& AColumns)
{
    TAnyDB& db = AnyDB();
    // The connection is shared by the whole code here, so parameters left from an earlier
    // statement must go before new ones are added.
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(static_cast<TEntity_BillTemplate&>(ATemplate), AColumns);
    return db.DoUpdate(kTable, kKey, ATemplate.TemplateID);
}

// A number as every number field reads it; an empty text is none here.
bool ReadNumber(const QString& AText, double& AValue)
{
    // The tests run from left to right: an empty text never reaches the reader, and the value is
    // tested for being finite only once it has been read.
    QString error;
    return !AText.trimmed().isEmpty() && TTypedNumber::ReadDecimal(AText, QString(), AValue, error)
        && std::isfinite(AValue);
}

// The largest shift allowed in either direction. A side of 127 mm allows 127; a side of 0, a size
// not known, falls back to the largest paper there is.
double OffsetLimit(double APaperSideMM)
{
    return APaperSideMM > 0 ? APaperSideMM : TBillTemplateDB::MaxPaperMM;
}

// AWrite changes a copy of the template and writes it, in one
// transaction; the template takes the copy only when it was stored.
[[nodiscard]] bool Store(
    TBillTemplate& ATemplate, const std::function<bool(TBillTemplate&)>& AWrite, QString& AError)
{
    AError.clear();
    // The copy carries the memo texts as well, so whatever AWrite sets in it reaches the caller's
    // template by the assignment at the end. On failure the caller's object is as it was before
    // the call.
    TBillTemplate changed = ATemplate;
    TAnyDBTransaction::TFailure failure;
    if (!TAnyDBTransaction::Run(
            AnyDB(),
            [&](TAnyDBTransaction::TFailure& AFailure) {
                if (AWrite(changed))
                    return true;
                // The message is taken here, inside the transaction, while it still belongs to the
                // write that failed.
                AFailure.Reason = AnyDB().LastExceptionMessage;
                return false;
            },
            &failure)) {
        AError = failure.Reason;
        return false;
    }
    ATemplate = changed;
    return true;
}

// Cuts the ending off in place and tells whether it did; a name without it stays unchanged. The
// comparison heeds case.
bool EndsWithRemoved(QString& AName, const QString& AEnding)
{
    if (!AName.endsWith(AEnding))
        return false;
    AName.chop(AEnding.size());
    return true;
}

} // namespace billtemplate_detail

namespace btd = billtemplate_detail;

// ---------------------------------------------------------------- TBillTemplate

QPageLayout::Orientation TBillTemplate::OrientationT() const
{
    // Any stored number other than 1 counts as portrait, so an unexpected value still gives a
    // usable orientation. The setter writes 1 or 0 and nothing else.
    return Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void TBillTemplate::SetOrientationT(QPageLayout::Orientation V)
{
    Orientation = V == QPageLayout::Landscape ? 1 : 0;
}

QString TBillTemplate::JpgFilePath() const
{
    // The same file the waybill frames show ("jpg/0007.jpg").
    return TCommonProcedure::MakeJpgFilePath(TemplateID);
}

// Selects the memo columns too, unlike the list read. False stands for a refused read as well as
// for a missing row, and the object's fields are then untouched; InsertUserTemplate asks the
// connection which of the two it was.
bool TBillTemplate::Load_ByTemplateID_IncludeBlobFields(int ATemplateID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    const auto ds
        = db.DoSelect_DataSet(QStringLiteral("select * from t_Bill_Template"), btd::kKey, ATemplateID);
    if (!ds->Active() || ds->Eof())
        return false;
    ReadFromDataSet(*ds);
    return true;
}

// Gives the template the next free ID unless it already has a positive one. The memo texts are not
// part of the insert, so a caller that has them must write them with an update afterwards, as
// InsertUserTemplate does for a copy.
bool TBillTemplate::DB_Insert()
{
    if (TemplateID <= 0)
        TemplateID = TBillTemplateDB::GetNextTemplateID();
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(static_cast<TEntity_BillTemplate&>(*this), btd::kMemoExclusion);
    return db.DoInsert(btd::kTable);
}

bool TBillTemplate::DB_Update_All()
{
    // TemplateID is taken out of the written columns because it is the key that finds the row.
    return btd::UpdateColumns(*this, btd::kMemoExclusion + QStringLiteral(",-TemplateID"));
}

// Makes the check code anew from the text and writes both in one statement, so the stored code
// matches the stored text. BlocksConfig must hold the real design first: an object from the list
// was read without it, and its empty text would be written.
bool TBillTemplate::DB_Update_BlockConfigs()
{
    BlocksCrcCode = TBillTemplateProcedure::MakeBlocksDefCrcCode(BlocksConfig);
    return btd::UpdateColumns(*this, QStringLiteral("BlocksConfig,BlocksCrcCode"));
}

bool TBillTemplate::DB_Update_LastInnerValues()
{
    return btd::UpdateColumns(*this, QStringLiteral("LastInnerValues"));
}

bool TBillTemplate::DB_Update_Offset()
{
    return btd::UpdateColumns(*this, QStringLiteral("Offset_Hor,Offset_Ver"));
}

bool TBillTemplate::DB_Update_Orientation()
{
    return btd::UpdateColumns(*this, QStringLiteral("Orientation"));
}

bool TBillTemplate::DB_Update_PaperWidthMM_PaperHeightMM()
{
    return btd::UpdateColumns(*this, QStringLiteral("PaperWidthMM,PaperHeightMM"));
}

// Sets the Fact sizes to 0 in the object and writes them together with the paper size.
// DB_Update_PaperWidthMM_PaperHeightMM is the variant that leaves them alone.
bool TBillTemplate::DB_Update_PaperSize0()
{
    FactWidth = 0;
    FactHeight = 0;
    return btd::UpdateColumns(*this, QStringLiteral("PaperWidthMM,PaperHeightMM,FactWidth,FactHeight"));
}

bool TBillTemplate::DB_Update_PaperSize1()
{
    return btd::UpdateColumns(*this, QStringLiteral("FactWidth,FactHeight"));
}

// Adds nothing up itself: the caller sets the new time and count before the call.
bool TBillTemplate::DB_Update_PrintedDateTimeAndCount()
{
    return btd::UpdateColumns(*this, QStringLiteral("LastPrintedDateTime,TotalPrintedCount"));
}

// 0 passes as not given. Otherwise the height must lie less than 20 mm from the paper's: for 127
// mm, 107.5 and 146 pass, while 107 and 147 do not.
bool TBillTemplate::CheckIsValidFactHeight(double AHeight) const
{
    return AHeight == 0 || (AHeight > PaperHeightMM - 20 && AHeight < PaperHeightMM + 20);
}

QString TBillTemplate::GetNearExpressNo(const QString& ANo, int AInterval)
{
    return TProcedure::GetNextExpressNo(ANo, AInterval);
}

// Lists the numbers around the last one: four steps up, an empty line, then four steps down with
// the farthest first. With an interval of 2 the offsets are 2, 4, 6, 8, then -8, -6, -4, -2. Each
// line ends in CR LF, the last one too.
QString TBillTemplate::GetNearExpressNosText() const
{
    if (LastExpressNo.isEmpty())
        return QString();
    // An interval of 0 would repeat the same number, so it counts as 1; a negative one loses its
    // sign, so that the upper half always counts up.
    int step = ExpressNoInterval == 0 ? 1 : ExpressNoInterval;
    step = std::abs(step);
    QStringList lines;
    for (int k = 1; k <= 4; ++k)
        lines << GetNearExpressNo(LastExpressNo, k * step);
    lines << QString();
    // Going down may give no number, and such a line is left out rather than shown empty, since an
    // empty line marks the middle.
    for (int k = 4; k >= 1; --k)
        if (const QString below = GetNearExpressNo(LastExpressNo, -k * step); !below.isEmpty())
            lines << below;
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

// ---------------------------------------------------------------- TBillTemplateList

TBillTemplate* TBillTemplateList::Items(int AIndex) const
{
    // The list keeps ownership of what it hands out here and in the find methods; an index outside
    // the list gives null.
    return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
}

TBillTemplate* TBillTemplateList::Find_ByTemplateID(int ATemplateID) const
{
    // 0 and negative IDs mean no template, so an entry that has not got its ID yet is never found
    // by them.
    if (ATemplateID <= 0)
        return nullptr;
    for (const auto& t : FItems)
        if (t->TemplateID == ATemplateID)
            return t.get();
    return nullptr;
}

// Ignores case. When two templates share a name, the first in the list's present order wins, so a
// sort can change the answer.
TBillTemplate* TBillTemplateList::Find_ByTemplateName(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    for (const auto& t : FItems)
        if (t->TemplateName.compare(AName, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

int TBillTemplateList::GetTemplateID_ByTemplateName(const QString& AName) const
{
    const TBillTemplate* t = Find_ByTemplateName(AName);
    // 0 stands for not found; the other ID getters below follow the same rule, and the name
    // getters give an empty text.
    return t ? t->TemplateID : 0;
}

int TBillTemplateList::GetBillID_ByTemplateID(int ATemplateID) const
{
    const TBillTemplate* t = Find_ByTemplateID(ATemplateID);
    return t ? t->BillID : 0;
}

int TBillTemplateList::GetCompanyID_ByTemplateID(int ATemplateID) const
{
    const TBillTemplate* t = Find_ByTemplateID(ATemplateID);
    return t ? t->CompanyID : 0;
}

QString TBillTemplateList::GetTemplateName_ByTemplateID(int ATemplateID) const
{
    const TBillTemplate* t = Find_ByTemplateID(ATemplateID);
    return t ? t->TemplateName : QString();
}

QString TBillTemplateList::GetFullTemplateName_ByTemplateID(int ATemplateID) const
{
    const TBillTemplate* t = Find_ByTemplateID(ATemplateID);
    return t ? t->FullTemplateName() : QString();
}

// The two outputs are set only on true, so a caller's preset values survive an unknown ID.
bool TBillTemplateList::GetTemplateOffset_ByTempalteID(int ATemplateID, double& AHor, double& AVer) const
{
    const TBillTemplate* t = Find_ByTemplateID(ATemplateID);
    if (!t)
        return false;
    AHor = t->Offset_Hor;
    AVer = t->Offset_Ver;
    return true;
}

int TBillTemplateList::CountOfBill(int ABillID) const
{
    return int(std::count_if(
        FItems.begin(), FItems.end(), [ABillID](const auto& t) { return t->BillID == ABillID; }));
}

// ABillID 0 reads the templates of all kinds. Without a connection the list is emptied. False also
// comes back when the read went well but found no rows, so it does not by itself mean an error.
bool TBillTemplateList::LoadFromDB(int ABillID)
{
    TAnyDB& db = AnyDB();
    if (!db.IsConnected()) {
        Clear();
        return false;
    }
    db.ClearSqlTextAndParams();
    QString sql = btd::SelectWithoutMemos();
    if (ABillID != 0)
        sql += QStringLiteral(" where BillID=:BillID");
    sql += QStringLiteral(" order by TemplateID");
    const auto ds = ABillID != 0 ? db.DoSelect_DataSet(sql, QStringLiteral("BillID"), ABillID)
                                 : db.DoSelect_DataSet(sql);
    // A refused read keeps the templates as last read: an emptied list
    // leaves every window without its template until the next start.
    if (!ds->Active())
        return false;
    // Cleared only now that the new rows are there to read. The list owns its templates, so a
    // pointer taken from it before a reload must be looked up again.
    Clear();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto t = std::make_unique<TBillTemplate>();
        t->ReadFromDataSet(*ds);
        FItems.push_back(std::move(t));
    }
    return !FItems.empty();
}

bool TBillTemplateList::LoadFromDB_All()
{
    return LoadFromDB(0);
}

// LoadFromDB takes 0 as no filter; without the test here an unset kind would load every template
// instead of none.
bool TBillTemplateList::LoadFromDB_ByBillID(int ABillID)
{
    // Bill ID 0 is no kind: nothing matches it.
    if (ABillID == 0) {
        Clear();
        return false;
    }
    return LoadFromDB(ABillID);
}

// The pointers belong to the list and come in its present order, so a sort wanted for display has
// to run before the pick.
std::vector<TBillTemplate*> TBillTemplateList::PickTemplateListOfBill(int ABillID) const
{
    std::vector<TBillTemplate*> picked;
    for (const auto& t : FItems)
        if (t->BillID == ABillID)
            picked.push_back(t.get());
    return picked;
}

void TBillTemplateList::Sort_ByTemplateID()
{
    std::stable_sort(FItems.begin(), FItems.end(),
        [](const auto& a, const auto& b) { return a->TemplateID < b->TemplateID; });
}

void TBillTemplateList::Sort_ByCompanyID()
{
    // Compares by kind, then company, then template ID; a later key counts only when the ones
    // before it are equal.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
        return std::tie(a->BillID, a->CompanyID, a->TemplateID)
            < std::tie(b->BillID, b->CompanyID, b->TemplateID);
    });
}

// Sorts within each kind by the place of the company in ACompanyIDs, and companies not named there
// go last. For "12,5" the text becomes ",12,5,": company 12 is found at 0 and company 5 at 3.
// Company 2 is not found, because the commas on both sides keep it from matching inside 12. The
// IDs must therefore be written without blanks.
void TBillTemplateList::Sort_ByEwbCompanyID(const QString& ACompanyIDs)
{
    const QString list = QLatin1Char(',') + ACompanyIDs + QLatin1Char(',');
    auto rank = [&list](int ACompanyID) {
        const int p = list.indexOf(QStringLiteral(",%1,").arg(ACompanyID));
        return p < 0 ? INT_MAX : p;
    };
    std::stable_sort(FItems.begin(), FItems.end(), [&rank](const auto& a, const auto& b) {
        // The ranks need names of their own: std::tie takes references and cannot bind to the
        // temporary results of the calls.
        const int ra = rank(a->CompanyID);
        const int rb = rank(b->CompanyID);
        return std::tie(a->BillID, ra, a->TemplateID) < std::tie(b->BillID, rb, b->TemplateID);
    });
}

// ---------------------------------------------------------------- TBillCompanyList

bool TBillCompanyList::LoadFromDB_All()
{
    // Emptied before anything is read, unlike the template list, so a missing connection or a
    // refused read leaves no companies.
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    const auto ds = db.DoSelect_DataSet(QStringLiteral("select * from t_Bill_Company order by CompanyID"));
    if (!ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto c = std::make_unique<TBillCompany>();
        c->ReadFromDataSet(*ds);
        FItems.push_back(std::move(c));
    }
    return !FItems.empty();
}

TBillCompany* TBillCompanyList::FindCompany_ByCompanyID(int ACompanyID) const
{
    for (const auto& c : FItems)
        if (c->CompanyID == ACompanyID)
            return c.get();
    return nullptr;
}

// Goes through the global template list to find the company's ID. Null when that list is not
// there, or when the template or its company is unknown.
TBillCompany* TBillCompanyList::FindCompany_ByTemplateID(int ATemplateID) const
{
    const TBillTemplateList* templates = BillTemplateList();
    const TBillTemplate* t = templates ? templates->Find_ByTemplateID(ATemplateID) : nullptr;
    return t ? FindCompany_ByCompanyID(t->CompanyID) : nullptr;
}

QString TBillCompanyList::GetCompanyName_ByTemplateID(int ATemplateID) const
{
    const TBillCompany* c = FindCompany_ByTemplateID(ATemplateID);
    return c ? c->CompanyName : QString();
}

QString TBillCompanyList::GetCompanyShortName_ByTemplateID(int ATemplateID) const
{
    QString name = GetCompanyName_ByTemplateID(ATemplateID);
    // The endings are tried once each, in this order, on what the step before left over. "X速递快递"
    // loses both and gives "X", while "X快递速递" loses only the second and keeps "快递".
    btd::EndsWithRemoved(name, QStringLiteral("快递"));
    btd::EndsWithRemoved(name, QStringLiteral("速递"));
    btd::EndsWithRemoved(name, QStringLiteral("速运"));
    return name;
}

// ---------------------------------------------------------------- class-level

int TBillTemplateDB::GetNextTemplateID()
{
    return AnyDB().GetNextKeyID(btd::kTable, btd::kKey);
}

int TBillTemplateDB::NextUserTemplateID()
{
    // IDs of the user's own templates start at 55550001: a next key of 321 is raised to that, and
    // 55550007 stays. IsUserTemplateID tests against the same number, so both have to change
    // together.
    return std::max(GetNextTemplateID(), 55550001);
}

// Reports the first thing wrong in the order name, width, height; a name of blanks counts as
// empty.
TNewTemplateCheck TBillTemplateDB::CheckNewTemplate(const TNewBillTemplate& AValues)
{
    if (AValues.TemplateName.trimmed().isEmpty())
        return TNewTemplateCheck::EmptyName;
    if (!IsPaperSide(AValues.PaperWidthMM))
        return TNewTemplateCheck::BadWidth;
    if (!IsPaperSide(AValues.PaperHeightMM))
        return TNewTemplateCheck::BadHeight;
    return TNewTemplateCheck::Ok;
}

bool TBillTemplateDB::IsPaperSide(double AMM)
{
    // Both limits are allowed values. A value that is not a number fails the comparisons and is
    // refused.
    return AMM >= MinPaperMM && AMM <= MaxPaperMM;
}

// An empty text is refused here, unlike in ReadOffset. A number that was read but lies outside the
// limits gives false as well, so AMM is to be used only on true.
bool TBillTemplateDB::ReadPaperSide(const QString& AText, double& AMM)
{
    AMM = 0;
    return btd::ReadNumber(AText, AMM) && IsPaperSide(AMM);
}

QString TBillTemplateDB::PaperSideMessage(bool AWidth, const QString& ATyped)
{
    const QString side = AWidth ? QStringLiteral("宽度") : QStringLiteral("高度");
    const QString typed = ATyped.trimmed();
    // The arguments go in with one call, which fills the places in a single pass: a "%3" typed by
    // the user is shown as typed and not replaced by a limit.
    return QStringLiteral("纸张%1不正确！\r\n\r\n%2请输入%3到%4之间的毫米数。")
        .arg(side,
            typed.isEmpty() ? QStringLiteral("%1没有填写，").arg(side)
                            : QStringLiteral("输入的是“%1”，").arg(typed),
            QString::number(MinPaperMM), QString::number(MaxPaperMM));
}

QString TBillTemplateDB::PaperSizeMessage(bool AWidth, const QString& ATyped)
{
    double value = 0;
    // Text that is no number gets its own message. An empty text passes on to PaperSideMessage,
    // which says that the side was not filled in.
    if (!ATyped.trimmed().isEmpty() && !btd::ReadNumber(ATyped, value))
        return QStringLiteral("无效的数字，请重新输入");
    return PaperSideMessage(AWidth, ATyped);
}

// An empty text means no offset and is accepted as 0. On a side of 127 mm, "-127" is accepted and
// "128" is refused.
bool TBillTemplateDB::ReadOffset(const QString& AText, double APaperSideMM, double& AMM)
{
    AMM = 0;
    if (AText.trimmed().isEmpty())
        return true;
    return btd::ReadNumber(AText, AMM) && std::abs(AMM) <= btd::OffsetLimit(APaperSideMM);
}

// AFieldName, when given, replaces the usual name of the margin, so a window can name its own box.
// The limit is worked out as in ReadOffset, so the range shown is the range tested; one argument
// fills both of its ends.
QString TBillTemplateDB::OffsetMessage(
    bool ATop, const QString& ATyped, double APaperSideMM, const QString& AFieldName)
{
    const QString limit = QString::number(btd::OffsetLimit(APaperSideMM));
    const QString field
        = !AFieldName.isEmpty() ? AFieldName : (ATop ? QStringLiteral("上边距") : QStringLiteral("左边距"));
    return QStringLiteral("%1不正确！\r\n\r\n输入的是“%2”，请输入-%3到%3之间的毫米数（%4）。")
        .arg(field, ATyped.trimmed(), limit,
            ATop ? QStringLiteral("负数表示上移") : QStringLiteral("负数表示左移"));
}

// Also resets the Fact sizes to 0, through DB_Update_PaperSize0. StoreBlocks changes the paper
// size without that.
bool TBillTemplateDB::StorePaperSize(
    TBillTemplate& ATemplate, double AWidthMM, double AHeightMM, QString& AError)
{
    return btd::Store(
        ATemplate,
        [AWidthMM, AHeightMM](TBillTemplate& T) {
            T.PaperWidthMM = AWidthMM;
            T.PaperHeightMM = AHeightMM;
            return T.DB_Update_PaperSize0();
        },
        AError);
}

bool TBillTemplateDB::StoreFactSize(
    TBillTemplate& ATemplate, double AWidthMM, double AHeightMM, QString& AError)
{
    return btd::Store(
        ATemplate,
        [AWidthMM, AHeightMM](TBillTemplate& T) {
            T.FactWidth = AWidthMM;
            T.FactHeight = AHeightMM;
            return T.DB_Update_PaperSize1();
        },
        AError);
}

bool TBillTemplateDB::StoreOffset(TBillTemplate& ATemplate, double AHorMM, double AVerMM, QString& AError)
{
    // No value for the feed direction leaves the Orientation column as it is.
    return StoreOffsetAndOrientation(ATemplate, AHorMM, AVerMM, std::nullopt, AError);
}

bool TBillTemplateDB::StoreOffsetAndOrientation(TBillTemplate& ATemplate, double AHorMM, double AVerMM,
    std::optional<bool> AHorizontalFeed, QString& AError)
{
    // Further than the paper, nothing would land on it; a float column would
    // not even keep the number.
    for (const bool top : {true, false}) {
        const double mm = top ? AVerMM : AHorMM;
        const double side = top ? ATemplate.RealPaperHeight() : ATemplate.RealPaperWidth();
        // The top margin is tested first, so it is the one reported when both are wrong. Nothing
        // has been written at this point, and the template is unchanged.
        if (!std::isfinite(mm) || std::abs(mm) > btd::OffsetLimit(side)) {
            // Fifteen digits, because the default of six would show 1234567.5 as 1.23457e+06,
            // which is not what the user entered.
            AError = OffsetMessage(top, QString::number(mm, 'g', 15), side);
            return false;
        }
    }
    return btd::Store(
        ATemplate,
        [&](TBillTemplate& T) {
            T.SetLeftMargin(AHorMM);
            T.SetTopMargin(AVerMM);
            if (!T.DB_Update_Offset())
                return false;
            // Asks whether a direction was given at all, not which one: a given false passes this
            // test and is stored below. Should that second write fail, the offset is not kept
            // either, as both are in one transaction.
            if (!AHorizontalFeed)
                return true;
            T.SetPaperEnterIsHorizontal(*AHorizontalFeed);
            return T.DB_Update_Orientation();
        },
        AError);
}

bool TBillTemplateDB::StoreBlocks(TBillTemplate& ATemplate, const QString& ABlocksConfig,
    double APaperWidthMM, double APaperHeightMM, QString& AError)
{
    return btd::Store(
        ATemplate,
        [&](TBillTemplate& T) {
            // The paper size is written only when it differs, and in the same transaction as the
            // design, so blocks are not stored with a paper they were not placed on.
            if (APaperWidthMM != T.PaperWidthMM || APaperHeightMM != T.PaperHeightMM) {
                T.PaperWidthMM = APaperWidthMM;
                T.PaperHeightMM = APaperHeightMM;
                if (!T.DB_Update_PaperWidthMM_PaperHeightMM())
                    return false;
            }
            // The text must be set before the update, which makes the check code from it. After
            // success the caller's template holds the design in memory too.
            T.BlocksConfig = ABlocksConfig;
            return T.DB_Update_BlockConfigs();
        },
        AError);
}

bool TBillTemplateDB::StoreLastInnerValues(TBillTemplate& ATemplate, const QString& AValues, QString& AError)
{
    return btd::Store(
        ATemplate,
        [&AValues](TBillTemplate& T) {
            T.LastInnerValues = AValues;
            return T.DB_Update_LastInnerValues();
        },
        AError);
}

QString TBillTemplateDB::CheckMessage(TNewTemplateCheck ACheck)
{
    switch (ACheck) {
    case TNewTemplateCheck::EmptyName:
        return QStringLiteral("模板名称不能为空！");
    case TNewTemplateCheck::BadWidth:
        return QStringLiteral("纸张宽度不正确！");
    case TNewTemplateCheck::BadHeight:
        // Said as height: the width message for a wrong height sent the user to the wrong box.
        return QStringLiteral("纸张高度不正确！");
    case TNewTemplateCheck::Ok:
        break;
    }
    // Reached for Ok, which has no message.
    return QString();
}

// Returns the new template's ID, or 0 when nothing was stored. 0 with an empty AError means the
// values did not pass CheckNewTemplate, whose result CheckMessage puts into words. AWarning comes
// with a valid ID: the template is stored but its picture was not copied.
int TBillTemplateDB::InsertUserTemplate(const TNewBillTemplate& AValues, QString* AError, QString* AWarning)
{
    if (AError)
        AError->clear();
    if (AWarning)
        AWarning->clear();
    if (CheckNewTemplate(AValues) != TNewTemplateCheck::Ok)
        return 0;
    auto t = std::make_unique<TBillTemplate>();
    TBillTemplate source;
    const bool copy = AValues.CopyOfTemplateID > 0;
    if (copy) {
        if (!source.Load_ByTemplateID_IncludeBlobFields(AValues.CopyOfTemplateID)) {
            if (AError)
                *AError = AnyDB().LastExecutionFailed() ? AnyDB().LastExceptionMessage
                                                        : QStringLiteral("要另存的模板已不存在。");
            return 0;
        }
        // Takes over the source's columns first; what follows overwrites those that must not be
        // shared. The print count and time, the last waybill number and the picture's check code
        // start afresh.
        static_cast<TEntity_BillTemplate&>(*t) = source;
        t->TotalPrintedCount = 0;
        t->LastPrintedDateTime = 0;
        t->LastExpressNo.clear();
        t->JpgCrcCode.clear();
        // The design comes from the caller and not from the source's row, so changes not saved in
        // the source go into the copy. Both design texts and both check codes are made equal.
        t->BlocksConfig = AValues.BlocksConfig;
        t->BlocksConfigDef = AValues.BlocksConfig;
        t->BlocksCrcCode = TBillTemplateProcedure::MakeBlocksDefCrcCode(t->BlocksConfig);
        t->BlocksCrcCodeDef = t->BlocksCrcCode;
    } else {
        t->CompanyID = 0;
        t->SetLeftMargin(0);
        t->SetTopMargin(0);
        t->SetPaperEnterIsHorizontal(true);
    }
    // From here on for new templates and copies alike. It has to follow the takeover above, or the
    // source's name, kind and paper size would replace the values asked for.
    t->TemplateName = AValues.TemplateName.trimmed();
    t->BillID = AValues.BillID;
    t->PaperWidthMM = AValues.PaperWidthMM;
    t->FactWidth = AValues.PaperWidthMM;
    t->PaperHeightMM = AValues.PaperHeightMM;
    t->FactHeight = AValues.PaperHeightMM;
    t->PublishedDateTime = dtv::Now();
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    // The row and a copy's design are stored together; the key is read in
    // the transaction that inserts the row.
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            t->TemplateID = NextUserTemplateID();
            // DB_Insert keeps the ID just set because it is positive. It leaves out the memo
            // texts, so a copy needs the second write; an entirely new template has none to store.
            if (t->TemplateID > 0 && t->DB_Insert()
                && (!copy
                    || btd::UpdateColumns(*t,
                        QStringLiteral("BlocksConfig,BlocksConfigDef,BlocksCrcCode,BlocksCrcCodeDef,"
                                       "LastInnerValues,LastEwbContent"))))
                return true;
            AFailure.Reason = db.LastExceptionMessage;
            return false;
        },
        &failure);
    if (!ok) {
        if (AError)
            *AError = failure.Reason;
        return 0;
    }
    // The paper picture goes with the copy; it is named by the template's ID.
    if (copy && QFile::exists(source.JpgFilePath())) {
        // The copying stands before the test of AWarning so that it runs even when the caller
        // wants no warning. A failure here does not undo the stored row.
        if (QString reason;
            !TAtomicFile::CopyFile(source.JpgFilePath(), t->JpgFilePath(), &reason) && AWarning)
            *AWarning = QStringLiteral("模板“%1”已保存，但背景图片没有复制：\r\n%2\r\n\r\n%3")
                            .arg(t->TemplateName, QDir::toNativeSeparators(t->JpgFilePath()), reason);
    }
    // Kept aside because the template is moved into the list below and t is empty after that.
    const int id = t->TemplateID;
    // Entries of the list carry no memo texts, as after LoadFromDB, so the new one gives up its
    // own before it joins them.
    t->BlocksConfig.clear();
    t->BlocksConfigDef.clear();
    t->LastInnerValues.clear();
    t->LastEwbContent.clear();
    if (BillTemplateList())
        BillTemplateList()->Add(std::move(t));
    return id;
}

bool TBillTemplateDB::IsUserTemplateID(int ATemplateID)
{
    if (ATemplateID < 55550001)
        return false;
    // The test for cloud templates is a function set elsewhere and may be unset; then every ID
    // from 55550001 up counts as the user's.
    const std::function<bool(int)>& cloud = TBill::IsCloudTemplateID();
    return !(cloud && cloud(ATemplateID));
}

// Removes a user's template, or only hides it when printed records still refer to it: the row then
// stays with BillID 0, so its name can still be found. False with an empty AError means the ID is
// not a user's template.
bool TBillTemplateDB::DeleteUserTemplate(int ATemplateID, QString* AError)
{
    if (AError)
        AError->clear();
    if (!IsUserTemplateID(ATemplateID))
        return false;
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&db, ATemplateID](TAnyDBTransaction::TFailure& AFailure) {
            // Printed records name the template by its ID.
            int records = 0;
            bool stored = true;
            for (const char* table : {"t_Express_Track", "t_Bill_Track"}) {
                // Tells a failed count from a count of 0. Without it a refused read would look
                // like no records, and the row would be deleted.
                bool read = false;
                records += db.DoSelect_ScalarInt(
                    QStringLiteral("select count(*) from %1 where TemplateID=:TemplateID")
                        .arg(QLatin1String(table)),
                    btd::kKey, ATemplateID, read);
                stored = stored && read;
            }
            // When a count failed, neither branch runs and the transaction ends as failed.
            if (stored && records > 0) {
                db.ClearSqlTextAndParams();
                db.AddInParam(QStringLiteral("BillID"), 0);
                stored = db.DoUpdate(btd::kTable, btd::kKey, ATemplateID);
            } else if (stored) {
                stored = db.DoDelete(btd::kTable, btd::kKey, ATemplateID);
            }
            if (!stored)
                AFailure.Reason = db.LastExceptionMessage;
            return stored;
        },
        &failure);
    if (!ok) {
        if (AError)
            *AError = failure.Reason;
        return false;
    }
    // The entry stays in the list under BillID 0 even when its row was deleted, so pointers to it
    // remain valid while the lists of its kind no longer show it.
    if (TBillTemplateList* list = BillTemplateList())
        if (TBillTemplate* t = list->Find_ByTemplateID(ATemplateID))
            t->BillID = 0;
    return true;
}

// The update is keyed by BillID, so one statement changes all rows of the kind. It touches the
// table only: templates already in the list keep their offset until they are read again. The same
// holds for the top margin below.
bool TBillTemplateDB::Update_AllTemplates_LeftMargin(int ABillID, double AMargin)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("Offset_Hor"), AMargin);
    return db.DoUpdate(btd::kTable, QStringLiteral("BillID"), ABillID);
}

bool TBillTemplateDB::Update_AllTemplates_TopMargin(int ABillID, double AMargin)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("Offset_Ver"), AMargin);
    return db.DoUpdate(btd::kTable, QStringLiteral("BillID"), ABillID);
}

void TBillTemplateDataSet::Calc_TemplateName(TDataSet& ADataSet)
{
    const int id = ADataSet.FieldByName(QStringLiteral("TemplateID")).AsInteger();
    // A row without a template keeps its calculated field untouched; an ID not in the list gets an
    // empty name.
    if (id <= 0)
        return;
    const TBillTemplateList* list = BillTemplateList();
    ADataSet.FieldByName(QStringLiteral("Calc_TemplateName"))
        .SetAsString(list ? list->GetTemplateName_ByTemplateID(id) : QString());
}

// Both the design update and the insert of a copy take their codes from here, so codes of equal
// texts can be compared.
QString TBillTemplateProcedure::MakeBlocksDefCrcCode(const QString& AText)
{
    return TextCheckCode(AText);
}

bool TBillTemplateUtils::IsDeadTemplateID(int ATemplateID)
{
    // The commas around the ID keep 12 from matching inside 112; the text of dead IDs must
    // therefore begin and end with a comma.
    return DeadTemplateIDs().contains(QStringLiteral(",%1,").arg(ATemplateID));
}

TBillTemplateList* BillTemplateList()
{
    return btd::g_templates;
}

// Gives the pointer itself by reference, so that a caller can set or clear the global list. Code
// that only reads uses BillTemplateList().
TBillTemplateList*& BillTemplateListSlot()
{
    return btd::g_templates;
}

TBillCompanyList* BillCompanyList()
{
    return btd::g_companies;
}

TBillCompanyList*& BillCompanyListSlot()
{
    return btd::g_companies;
}

// ---------------------------------------------------------------- waybill numbers (TProcedure)

void TProcedure::Sub_SaveLastExpressNo(TBillTemplate* ATemplate, const QString& ALastExpressNo)
{
    // Changes the template in memory and writes nothing to the database. An empty number is
    // ignored so that the last known one is not lost.
    if (ATemplate && !ALastExpressNo.isEmpty())
        ATemplate->LastExpressNo = ALastExpressNo;
}

void TProcedure::Sub_UpdateLastExpressNo(int ATemplateID, const QString& ALastExpressNo)
{
    // An unknown ID gives a null template, which Sub_SaveLastExpressNo accepts and passes over.
    if (const TBillTemplateList* list = BillTemplateList())
        Sub_SaveLastExpressNo(list->Find_ByTemplateID(ATemplateID), ALastExpressNo);
}

// Memory only, like the number above. Any interval is taken as it is, 0 and negative ones too;
// GetNearExpressNosText evens them out when it uses them.
void TProcedure::Sub_SaveExpressNoInterval(int ATemplateID, int AInterval)
{
    if (const TBillTemplateList* list = BillTemplateList())
        if (TBillTemplate* t = list->Find_ByTemplateID(ATemplateID))
            t->ExpressNoInterval = AInterval;
}

#include "inventory/stock_reports/model/JxcImportGoods.h"

#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/Bcd.h"
#include "data/SimpleMaker.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcKeys.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace jxcimportgoods_detail {

const QStringList& Columns()
{
    static const QStringList columns {QStringLiteral("货号"), QStringLiteral("条码"),
        QStringLiteral("商品名称"), QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("品牌"),
        QStringLiteral("尺码"), QStringLiteral("颜色"), QStringLiteral("分组"), QStringLiteral("单位"),
        QStringLiteral("销售价"), QStringLiteral("成本价"), QStringLiteral("库存数量"),
        QStringLiteral("包装数量"), QStringLiteral("包装单位"), QStringLiteral("备注")};
    return columns;
}

// The template's columns in the order of Columns().
enum TColumn : size_t {
    cNo,
    cBarCode,
    cName,
    cSpec1,
    cSpec2,
    cSpec3,
    cSpec4,
    cSpec5,
    cGroup,
    cUnit,
    cSalesPrice,
    cCostPrice,
    cStockQty,
    cPackageIncluded,
    cPackageUnit,
    cRemark,
    cColumnCount
};

bool IsBlank(const QString& AText)
{
    return std::all_of(AText.cbegin(), AText.cend(), [](QChar c) { return c.isSpace(); });
}

QString NameKey(const QString& AName, const QString& ASpec)
{
    return AName.toCaseFolded() + QChar(0x1f) + ASpec.toCaseFolded();
}

// Another workstation stored a goods under the key counted up to.
bool KeyTaken(const QString& AMessage)
{
    return AMessage.contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
}

// A first-level goods group of that name as stored now (another
// workstation may have made it since the list was read); 0 when none.
int StoredGoodsGroupID(TAnyDB& ADB, const QString& AName)
{
    ADB.ClearSqlTextAndParams();
    return ADB.DoSelect_ScalarInt(
        QStringLiteral("select min(GroupID) from t_Group where GroupKind = %1 and "
                       "coalesce(ParentGroupID, 0) = 0 and upper(GroupName) = upper(:GroupName)")
            .arg(int(gkJxcGoods)),
        QStringLiteral("GroupName"), AName);
}

// A row of the sheet read into a goods, or why it cannot be one.
struct TRow {
    int RowNo = 0; // as Excel numbers it: the title is row 1
    std::unique_ptr<TJxcGoods> Goods;
    QString GroupName;
};

} // namespace jxcimportgoods_detail

QString TJxcImportGoods::RequiredColumnsText()
{
    return jxcimportgoods_detail::Columns().join(QStringLiteral(" | "));
}

QStringList TJxcImportGoods::SplitColumnNames(const QString& ANames)
{
    QString s = ANames;
    for (const QChar c : {QChar(u','), QChar(u'，'), QChar(u';')})
        s.replace(c, QLatin1Char('|'));
    QStringList names;
    for (const QString& n : s.split(QLatin1Char('|'))) {
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    }
    return names;
}

QStringList TJxcImportGoods::MissingColumns(const QStringList& AHeader)
{
    QSet<QString> titles;
    for (const QString& t : AHeader)
        titles.insert(t.trimmed());
    QStringList missing;
    for (const QString& name : SplitColumnNames(RequiredColumnsText())) {
        if (!titles.contains(name))
            missing << name;
    }
    return missing;
}

QString TJxcImportGoods::MissingColumnsMessage(const QStringList& AMissing)
{
    return QStringLiteral("表格不完整，缺少以下列：#13#10%1#13#10#13#10请认真比对导入模板")
        .arg(AMissing.join(QStringLiteral("，")));
}

bool TJxcImportGoods::ReadNumber(const QString& AText, double& AValue)
{
    AValue = 0;
    const QString s = AText.trimmed();
    if (s.isEmpty())
        return true;
    TBcd bcd;
    if (TBcd::FromStringRounded(s, TJxcDecimal::Scale, bcd)) {
        AValue = TJxcDecimal::FromScaled(bcd.Value);
        return true;
    }
    // The sheet reader writes very small or large numbers with an exponent.
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) >= 1e12)
        return false;
    AValue = TJxcDecimal::Round(d);
    return true;
}

bool TJxcImportGoods::Run(const QList<QStringList>& ARows, TJxcImportGoodsResult& AResult,
    const std::function<void(int ARow, int ACount)>& AProgress, QString* AError, const TRepeated& ARepeated)
{
    using namespace jxcimportgoods_detail;
    AResult = {};
    const auto fail = [&](const QString& AMessage) {
        if (AError)
            *AError = AMessage;
        return false;
    };
    if (ARows.isEmpty())
        return fail(QStringLiteral("Excel文件里面没有数据！"));
    const QStringList missing = MissingColumns(ARows.first());
    if (!missing.isEmpty())
        return fail(MissingColumnsMessage(missing));
    // Where each template column is: the first title of its name.
    const QStringList& columns = Columns();
    std::array<qsizetype, cColumnCount> at;
    at.fill(-1);
    for (qsizetype c = 0; c < ARows.first().size(); ++c) {
        const qsizetype i = columns.indexOf(ARows.first()[c].trimmed());
        if (i >= 0 && at[size_t(i)] < 0)
            at[size_t(i)] = c;
    }

    // The slot: a cache not read yet is read here once, not on access first.
    TJxcGoodsList* cache = JxcGoodsListSlot();
    if (cache)
        cache->LoadFromDB_All();
    const int count = int(ARows.size()) - 1;
    const qsizetype known = cache ? cache->Count() : 0;
    // What is known already; rows taken from this sheet join it.
    QSet<QString> numbers;
    QSet<QString> barCodes;
    QSet<QString> names;
    for (QSet<QString>* set : {&numbers, &barCodes, &names})
        set->reserve(known + count);
    for (qsizetype i = 0; i < known; ++i) {
        const TJxcGoods* g = cache->Items(int(i));
        if (!g->GoodsNo.trimmed().isEmpty())
            numbers.insert(g->GoodsNo.trimmed());
        if (!g->BarCode.trimmed().isEmpty())
            barCodes.insert(g->BarCode.trimmed());
        names.insert(NameKey(g->GoodsName, g->GoodsSpec1));
    }

    std::vector<TRow> rows;
    rows.reserve(size_t(count));
    for (int r = 1; r <= count; ++r) {
        if (AProgress)
            AProgress(r, count);
        const QStringList& cells = ARows[r];
        if (std::all_of(cells.cbegin(), cells.cend(), IsBlank))
            continue; // a row the user emptied is no goods at all
        const auto text = [&](TColumn AColumn) {
            const qsizetype c = at[AColumn];
            return c >= 0 && c < cells.size() ? cells[c].trimmed() : QString();
        };
        const int rowNo = r + 1;
        const auto fault = [&](const QString& AWhy) {
            ++AResult.FailedCount;
            AResult.Lines << QStringLiteral("第%1行：%2").arg(rowNo).arg(AWhy);
        };
        const auto repeat = [&](const QString& AText, const QString& ACaption) {
            ++AResult.RepeatCount;
            if (ARepeated)
                ARepeated(rowNo, AText, ACaption);
        };

        auto g = std::make_unique<TJxcGoods>();
        g->GoodsName = text(cName);
        if (g->GoodsName.isEmpty()) {
            fault(QStringLiteral("商品名称为空"));
            continue;
        }
        g->GoodsNo = text(cNo);
        g->BarCode = text(cBarCode);
        g->GoodsSpec1 = text(cSpec1);
        g->GoodsSpec2 = text(cSpec2);
        g->GoodsSpec3 = text(cSpec3);
        g->GoodsSpec4 = text(cSpec4);
        g->GoodsSpec5 = text(cSpec5);
        g->GoodsUnit = text(cUnit);
        g->PackageUnit = text(cPackageUnit);
        g->Remark = text(cRemark);
        QStringList unreadable;
        const auto number = [&](TColumn AColumn, double& AValue) {
            if (!ReadNumber(text(AColumn), AValue))
                unreadable << QStringLiteral("%1“%2”").arg(columns[AColumn], text(AColumn));
        };
        number(cSalesPrice, g->SalesPrice);
        number(cCostPrice, g->CostPrice);
        number(cStockQty, g->StockQty);
        double package = 0;
        number(cPackageIncluded, package);
        if (package != std::floor(package) || std::fabs(package) > 1e9)
            unreadable << QStringLiteral("包装数量“%1”").arg(text(cPackageIncluded));
        else
            g->PackageIncluded = int(package);
        if (!unreadable.isEmpty()) {
            fault(QStringLiteral("数字无法识别：%1").arg(unreadable.join(QStringLiteral("，"))));
            continue;
        }
        if (!g->GoodsNo.isEmpty() && numbers.contains(g->GoodsNo)) {
            repeat(QStringLiteral("货号重复：%1").arg(g->GoodsNo), QStringLiteral("货号重复"));
            continue;
        }
        if (!g->BarCode.isEmpty() && barCodes.contains(g->BarCode)) {
            repeat(QStringLiteral("条码重复：%1").arg(g->BarCode), QStringLiteral("条码重复"));
            continue;
        }
        QString name = NameKey(g->GoodsName, g->GoodsSpec1);
        if (names.contains(name)) {
            repeat(QStringLiteral("商品名称重复：%1，%2").arg(g->GoodsName, g->GoodsSpec1), QString());
            continue;
        }
        if (!g->GoodsNo.isEmpty())
            numbers.insert(g->GoodsNo);
        if (!g->BarCode.isEmpty())
            barCodes.insert(g->BarCode);
        names.insert(std::move(name));
        rows.push_back({rowNo, std::move(g), text(cGroup)});
    }

    // Groups the shop has; new ones are made in the goods' transaction, so
    // a run cut short leaves no group without its goods.
    TGroupList* groupList = GroupList();
    QHash<QString, int> knownGroups;
    for (const TRow& row : rows) {
        if (!row.GroupName.isEmpty() && !knownGroups.contains(row.GroupName))
            knownGroups.insert(
                row.GroupName, groupList ? groupList->GetGroupID_ByGroupName(row.GroupName, gkJxcGoods) : 0);
    }
    QList<int> madeGroups; // as the last run made them
    QList<int> foundGroups; // made elsewhere since the list was read

    const int repeats = AResult.RepeatCount;
    const int failures = AResult.FailedCount;
    const QStringList lines = AResult.Lines;
    TAnyDBTransaction::TFailure failure;
    std::vector<TRow*> written; // the rows the last run wrote
    written.reserve(rows.size());
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AFailure) {
            // A repeated run starts from the sheet's own verdicts.
            AResult.SuccessCount = 0;
            AResult.RepeatCount = repeats;
            AResult.FailedCount = failures;
            AResult.Lines = lines;
            written.clear();
            madeGroups.clear();
            foundGroups.clear();
            QHash<QString, int> groupIDs = knownGroups;
            QHash<int, int> goodsOfMade; // group made here -> goods stored in it
            // The next key is read once and counted up: one above the
            // largest in every table that holds a goods key, as a goods
            // saved by hand gets. Each row then is one insert of one text.
            TAnyDB& db = AnyDB();
            int next = TJxcKeySources::GetNextID(db, TJxcKeySources::GoodsID);
            if (next <= 0) {
                AFailure.Reason = db.LastExceptionMessage;
                return false;
            }
            for (TRow& row : rows) {
                // Key and group are set again by a repeated run.
                TJxcGoods& copy = *row.Goods;
                copy.GoodsID = next;
                if (!row.GroupName.isEmpty()) {
                    int& id = groupIDs[row.GroupName];
                    if (id <= 0) {
                        id = StoredGoodsGroupID(db, row.GroupName);
                        if (id > 0)
                            foundGroups << id;
                    }
                    if (id <= 0) {
                        id = TGroupProcedure::DB_InsertGroup(gkJxcGoods, row.GroupName);
                        if (id <= 0) {
                            AFailure.Step = QStringLiteral("TGroupProcedure.DB_InsertGroup");
                            AFailure.Reason = db.LastExceptionMessage;
                            return false;
                        }
                        madeGroups << id;
                        goodsOfMade.insert(id, 0);
                    }
                    copy.GroupID = id;
                }
                bool stored = copy.DB_Insert_AssignedGoodsID();
                if (!stored && KeyTaken(db.LastExceptionMessage)) {
                    copy.GoodsID = TJxcKeySources::GetNextID(db, TJxcKeySources::GoodsID);
                    stored = copy.DB_Insert_AssignedGoodsID();
                }
                if (!stored) {
                    // Another workstation in the way: the whole run is tried again.
                    if (TAnyDBTransaction::IsConflictMessage(AnyDB().LastExceptionMessage)) {
                        AFailure.Reason = AnyDB().LastExceptionMessage;
                        return false;
                    }
                    ++AResult.FailedCount;
                    AResult.Lines << QStringLiteral("第%1行：保存失败：%2")
                                         .arg(row.RowNo)
                                         .arg(AnyDB().LastExceptionMessage);
                    continue;
                }
                next = copy.GoodsID + 1;
                ++AResult.SuccessCount;
                if (goodsOfMade.contains(copy.GroupID))
                    ++goodsOfMade[copy.GroupID];
                written.push_back(&row);
            }
            // A group made for rows the database then refused holds nothing.
            for (auto it = goodsOfMade.cbegin(); it != goodsOfMade.cend(); ++it) {
                if (it.value() > 0)
                    continue;
                TGroup empty;
                empty.GroupID = it.key();
                if (!empty.DB_Delete()) {
                    AFailure.Step = QStringLiteral("TGroup.DB_Delete");
                    AFailure.Reason = db.LastExceptionMessage;
                    return false;
                }
                madeGroups.removeAll(it.key());
            }
            return true;
        },
        &failure);
    // The cache was read just before: the stored rows join it as they were
    // written, instead of reading every goods of the shop again.
    bool cached = ok;
    if (cache && ok)
        cache->Reserve(cache->Count() + int(written.size()));
    for (size_t i = 0; cache && cached && i < written.size(); ++i)
        cached = cache->AddCopy(*written[i]->Goods);
    if (cache && !cached)
        cache->LoadFromDB_All();
    if (ok && !(madeGroups.isEmpty() && foundGroups.isEmpty())) {
        if (groupList)
            groupList->LoadRecords_All();
        // Open group trees show the new groups at once.
        if (TGroupNoticeList* notices = GroupNoticeList())
            for (int id : madeGroups + foundGroups)
                notices->Notify_AddGroup(id);
    }
    if (!ok) {
        AResult = {};
        return fail(QStringLiteral("导入失败，没有导入任何商品。#13#10#13#10") + failure.Reason);
    }
    return true;
}

QString TJxcImportGoods::FinishedText(const TJxcImportGoodsResult& AResult)
{
    return QStringLiteral("导入结束！成功%1条，重复%2条，错误%3条")
        .arg(AResult.SuccessCount)
        .arg(AResult.RepeatCount)
        .arg(AResult.FailedCount);
}

QString TJxcImportGoods::ReportText(const TJxcImportGoodsResult& AResult, int AMaxLines)
{
    QString text = FinishedText(AResult);
    if (AResult.Lines.isEmpty())
        return text;
    text += QStringLiteral("#13#10");
    for (int i = 0; i < AResult.Lines.size(); ++i) {
        if (i >= AMaxLines) {
            text += QStringLiteral("#13#10……");
            break;
        }
        text += QStringLiteral("#13#10") + AResult.Lines[i];
    }
    return text;
}

bool TJxcImportGoods::WriteTemplate(const QString& AFilePath, QString& AError)
{
    AError.clear();
    TSimpleMaker_xls maker;
    if (!maker.CreateOutFileObjects())
        return false;
    for (const QString& title : jxcimportgoods_detail::Columns())
        maker.AddColumn(
            title, title == QStringLiteral("商品名称") || title == QStringLiteral("备注") ? 20 : 10);
    maker.AddLineBreak();
    const QStringList sample {QStringLiteral("A0001"), QStringLiteral("6901234567892"),
        QStringLiteral("矿泉水"), QStringLiteral("550ml"), QString(), QStringLiteral("清泉"), QString(),
        QString(), QStringLiteral("饮料"), QStringLiteral("瓶"), QStringLiteral("2.5"), QStringLiteral("1.2"),
        QStringLiteral("100"), QStringLiteral("24"), QStringLiteral("箱"), QString()};
    for (int i = 0; i < sample.size(); ++i) {
        // Numbers go in as numbers; codes stay text so their zeros stay.
        if (i >= 10 && i <= 13)
            maker.AddCell(sample[i], Qt::AlignRight);
        else
            maker.AddCell(sample[i]);
    }
    maker.AddLineBreak();
    return maker.SaveToFile(AFilePath, AError);
}

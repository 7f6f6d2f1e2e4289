/*
 * Brings addresses, customers, suppliers and goods into the current database, either from its own
 * address book or from another data file. A file import reads the whole source into a TSourceData
 * before Merge writes anything. Merge maps the groups first, then stores addresses, customers,
 * suppliers and goods, each kind in a transaction of its own, so a later failure leaves the
 * earlier kinds stored. Rows equal to one already known are counted as repeats and skipped. After
 * the writes the shared lists are brought up to date for the rest of the program.
 */
#include "inventory/stock_reports/model/JxcImportData.h"

#include "address/ExpressAddress.h"
#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "data/xReflection.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSave.h"
#include "inventory/model/JxcTable.h"
#include "utils/system/zRtti.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xStringConvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <vector>

#include <QList>

#include <algorithm>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace jxcimportdata_detail {

// Searches the customers first and then the suppliers, so a receiver already kept as a supplier
// counts as a repeat too. Null means neither kind has the address, name and phone number together.
TJxcFriend* FindSameAddress(const TJxcFriendList& AList, const TAddressRecord& ARecord)
{
    for (const int kind : {int(fkJxcCustomer), int(fkJxcSupplier)}) {
        if (TJxcFriend* f
            = AList.Find_ByAddress(ARecord.DetailedAddress(), ARecord.Name(), ARecord.PhoneMobileNo(), kind))
            return f;
    }
    return nullptr;
}

} // namespace jxcimportdata_detail

QString TJxcMoveReceiverToCustomer::CountText()
{
    // Counts in the database and not in the shared lists, so rows those lists have not read yet
    // are included.
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    const int receivers
        = db.DoSelect_ScalarInt(QStringLiteral("select Count(*) from t_Express_Address where IsSender=0"));
    db.ClearSqlTextAndParams();
    const int customers
        = db.DoSelect_ScalarInt(QStringLiteral("select Count(*) from t_Jxc_Friend where FriendKind=0"));
    return QStringLiteral("当前共有%1个收件人，%2个客户").arg(receivers).arg(customers);
}

// Makes a customer of each receiver that matches no known customer or supplier. A receiver whose
// insert fails is counted and the others go on; false comes only from an address book that could
// not be loaded or from a failed transaction.
bool TJxcMoveReceiverToCustomer::Run(TImportResult& AResult, const TImportStatus& AStatus, QString* AError)
{
    AResult = {};
    if (AStatus)
        AStatus(QStringLiteral("准备转换..."));
    // The list is read again before comparing, so customers stored since it was last read are
    // recognised as repeats. The slot may give null, hence the tests of the pointer further down.
    TJxcFriendList* cache = JxcFriendListSlot();
    if (cache)
        cache->LoadFromDB_All();

    // The address book as stored now, receivers in key order.
    TExpressAddressList book;
    if (!book.LoadFromDB_All()) {
        if (AError)
            *AError = AnyDB().LastExceptionMessage;
        return false;
    }
    // These pointers lead into book, which must therefore live until the transaction below is
    // over.
    QList<const TExpressAddress*> receivers;
    for (int i = 0; i < book.Count(); ++i) {
        if (!book.Items(i)->IsSender)
            receivers << book.Items(i);
    }
    // The order decides which of two equal receivers becomes the customer: the one with the lower
    // AddressID is inserted and the other counts as a repeat.
    std::sort(receivers.begin(), receivers.end(),
        [](const TExpressAddress* A, const TExpressAddress* B) { return A->AddressID < B->AddressID; });

    TAnyDB& db = AnyDB();
    QList<int> newIDs;
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure&) {
            // The transaction may run this body again after a conflict, so counts, keys and the
            // list of added customers all start afresh. Otherwise the receivers of the abandoned
            // attempt would be counted twice or taken for repeats.
            AResult = {};
            newIDs.clear();
            // The customers of this run, for the repeats among the receivers.
            TJxcFriendList added;
            for (int i = 0; i < receivers.size(); ++i) {
                if (AStatus)
                    AStatus(QStringLiteral("正在转换... [%1/%2]").arg(i + 1).arg(receivers.size()));
                const TAddressRecord r = receivers[i]->AddressRecord();
                // The shared list is not changed while the transaction runs, so two equal
                // receivers within the address book are told apart only through the added list.
                if ((cache && jxcimportdata_detail::FindSameAddress(*cache, r))
                    || jxcimportdata_detail::FindSameAddress(added, r)) {
                    ++AResult.RepeatCount;
                    continue;
                }
                auto customer = std::make_unique<TJxcFriend>();
                customer->SetIsCustomer(true);
                // A receiver without a company goes by the person's name, and FriendName and
                // ContactName are then the same.
                customer->FriendName = r.CompanyName().isEmpty() ? r.Name() : r.CompanyName();
                customer->ContactName = r.Name();
                customer->Address = r.DetailedAddress();
                customer->PhoneNumbers = r.PhoneMobileNo();
                customer->PostCode = r.PostCode();
                TJxcTable::Stamp(*customer);
                // A failed insert does not end the run: the receiver shows up in FailedCount only,
                // and the transaction still commits the others.
                if (!customer->DB_Insert()) {
                    ++AResult.FailedCount;
                    continue;
                }
                // The key is noted before release() hands the object over to the added list.
                newIDs << customer->FriendID;
                added.Add(customer.release());
                ++AResult.SuccessCount;
            }
            return true;
        },
        &failure);
    if (!ok) {
        // Nothing of a failed transaction is stored, so its counts must not be reported either.
        AResult = {};
        if (AError)
            *AError = failure.Reason;
        return false;
    }
    // Done only once the transaction has succeeded, so the shared list never receives a customer
    // that the database did not keep.
    if (cache) {
        for (const int id : newIDs)
            cache->AttachNewFriend(id);
    }
    if (AStatus)
        AStatus(QStringLiteral("转换结束"));
    return true;
}

// The failed count is added only when there is one: 3 stored, 1 repeat and no failure read "成功转换客户
// 3 个，忽略重复 1 个".
QString TJxcMoveReceiverToCustomer::SummaryLine(const TImportResult& AResult)
{
    QString line = QStringLiteral("成功转换客户 %1 个，忽略重复 %2 个")
                       .arg(AResult.SuccessCount)
                       .arg(AResult.RepeatCount);
    if (AResult.FailedCount > 0)
        line += QStringLiteral("，失败 %1 个").arg(AResult.FailedCount);
    return line;
}

namespace jxcimportfromfdb_detail {

// Everything one source yields, held in memory between reading and merging. Until Merge replaces
// it, the GroupID of a friend or goods in here is a key of Groups and not a group of the current
// database.
struct TSourceData {
    // Only the name is looked up again, in MapGroup, which gets the kind from its caller; that is
    // why GroupKeys can enter 0 as the kind.
    QHash<int, QPair<int, QString>> Groups; // GroupID -> kind, name
    std::vector<std::unique_ptr<TExpressAddress>> Addresses;
    std::vector<std::unique_ptr<TJxcFriend>> Friends;
    std::vector<std::unique_ptr<TJxcGoods>> Goods;
    // Which goods fields make a repeat: all of ours, the sibling product's
    // (no number or bar code), the old sales module's (name, spec, unit,
    // remark and sales price).
    enum TGoodsRule { grAll, grNoNumbers, grSales };
    // ReadSource leaves the strictest rule in place; the two other readers set the rule that fits
    // the fields they can fill.
    TGoodsRule GoodsRule = grAll;
    // The other program's picture folder, where its goods' PictureFileName
    // names their files ("" for sources without pictures).
    QString PictureDir;
};

// One row of a source select, from our own layer or from the current
// database object.
class TSourceRow {
public:
    virtual ~TSourceRow() = default;
    // Columns are known by position from 0, so the column order of a select and the indexes its
    // reader uses have to be changed together.
    virtual QVariant Value(int AColumn) const = 0;
    virtual bool IsNull(int AColumn) const = 0;
    virtual TDateTime DateTimeValue(int AColumn) const = 0;
    QString Text(int AColumn) const { return Value(AColumn).toString(); }
};
// Runs a select of our own text and hands each row on; throws on failure.
using TEachRow = std::function<void(const QString& ASql, const std::function<void(const TSourceRow&)>& ARow)>;

// Holds no data of its own: it shows whichever row the statement fetched last. A callback has to
// copy out what it wants to keep before it returns.
class TFbSourceRow final : public TSourceRow {
public:
    explicit TFbSourceRow(const fb::Statement& AStatement)
        : FStatement(AStatement)
    {
    }
    QVariant Value(int AColumn) const override { return FStatement.value(AColumn); }
    bool IsNull(int AColumn) const override { return FStatement.isNull(AColumn); }
    TDateTime DateTimeValue(int AColumn) const override { return FStatement.dateTimeValue(AColumn); }

private:
    const fb::Statement& FStatement;
};

// The returned function refers to the transaction without owning it, so it may be called only
// while that transaction is alive and started.
TEachRow FbRows(fb::Transaction& ATr)
{
    return [&ATr](const QString& ASql, const std::function<void(const TSourceRow&)>& ARow) {
        fb::Statement statement(ATr, ASql);
        statement.open();
        // One row object serves the whole loop, because each access goes through to the row just
        // fetched.
        const TFbSourceRow row(statement);
        while (statement.fetch())
            ARow(row);
    };
}

// The same view over a data set of the program's own layer. It is made anew for each row and is
// meant to be used only during the callback.
class TDataSetSourceRow final : public TSourceRow {
public:
    explicit TDataSetSourceRow(const TDataSet& ADataSet)
        : FDataSet(ADataSet)
    {
    }
    QVariant Value(int AColumn) const override { return FDataSet.Fields(AColumn)->AsVariant(); }
    bool IsNull(int AColumn) const override { return FDataSet.Fields(AColumn)->IsNull(); }
    TDateTime DateTimeValue(int AColumn) const override { return FDataSet.Fields(AColumn)->AsDateTime(); }

private:
    const TDataSet& FDataSet;
};

// The current database itself as the source (the old sales module's
// tables in the file now in use).
TEachRow CurrentDbRows()
{
    return [](const QString& ASql, const std::function<void(const TSourceRow&)>& ARow) {
        TAnyDB& db = AnyDB();
        db.ClearSqlTextAndParams();
        // This layer reports a failure by returning false. Turning that into fb::Error lets
        // RunSales handle the current database and a foreign file with one catch.
        if (!db.DoSelect_EachRow(ASql, [&](const TDataSet& ADataSet) { ARow(TDataSetSourceRow(ADataSet)); }))
            throw fb::Error(db.LastExceptionMessage);
    };
}

QString Text(const fb::Statement& AS, const char* AName)
{
    return AS.value(QString::fromLatin1(AName)).toString();
}

double Num(const fb::Statement& AS, const char* AName)
{
    // Goes through the integer at 5 places, so 12.5 becomes 1250000 and then 12.5 again, and
    // anything beyond 5 places is not carried into the entity.
    return TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(AS.value(QString::fromLatin1(AName))));
}

// A row of another file of this program, read whole into its entity: every
// column the entity has, by name, taken unchanged (stock, dates and creator
// included); a column an older file lacks stays empty. Money and
// quantities exact at 5 places. The key is given anew on insert.
template <class TEntity> void ReadWholeRow(const fb::Statement& AS, TEntity& AEntity)
{
    // The entity's own members drive the loop: a member added to the entity is read without a
    // change here, while a column that only the source has is ignored.
    const TRttiInstance entity(AEntity);
    TRttiMan rtti;
    rtti.OpenClass(TxReflection::GetEntityInfoClass(entity));
    for (const QMetaProperty& member : rtti.Members()) {
        const int column = AS.columnIndex(QString::fromLatin1(member.name()));
        if (column < 0)
            continue;
        // The member's type picks the conversion. A null becomes 0 for whole numbers and dates,
        // and a member of a type not named here keeps the value the entity was created with.
        const QString type = TxRtti::MemberTypeName(member);
        QVariant value;
        if (type == u"String")
            value = AS.value(column).toString();
        else if (type == u"Integer")
            value = AS.isNull(column) ? 0 : AS.value(column).toInt();
        else if (type == u"Double")
            value = TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(AS.value(column)));
        else if (type == u"TDateTime")
            value = QVariant::fromValue(TVarDateTime(AS.isNull(column) ? 0 : AS.dateTimeValue(column)));
        else
            continue;
        entity.Write(member, value);
    }
}

// Another data file, attached on its own with its database triggers off
// and read in one read-only transaction.
struct TReadOnlyFile {
    // Declared before Tr on purpose: members are destroyed in reverse order, so when a read throws
    // and Finish is not reached, the transaction still goes before its connection.
    fb::Connection Connection;
    std::unique_ptr<fb::Transaction> Tr;
    explicit TReadOnlyFile(const QString& APath)
    {
        fb::ConnectParams params;
        params.Database = APath;
        params.NoDbTriggers = true;
        Connection.attach(params);
        fb::TransactionOptions options;
        options.ReadOnly = true;
        options.LockTimeoutSeconds = 0;
        Tr = std::make_unique<fb::Transaction>(Connection, options);
        Tr->start();
    }
    void Finish()
    {
        // The transaction is ended and its object destroyed while the connection is still
        // attached, since it works on that connection.
        Tr->commit();
        Tr.reset();
        Connection.detach();
    }
};

void ReadAddresses(const TEachRow& AEachRow, TSourceData& source)
{
    AEachRow(QStringLiteral("select Name, DetailedAddress, CompanyName, PhoneMobileNo, PostCode, IsSender, "
                            "PrintedCount, LastPrintedDateTime from t_Express_Address order by AddressID"),
        [&](const TSourceRow& addresses) {
            // The indexes 0 to 7 below follow the column order of the select above.
            TAddressRecord r;
            r.SetName(addresses.Text(0));
            r.SetDetailedAddress(addresses.Text(1));
            r.SetCompanyName(addresses.Text(2));
            r.SetPhoneMobileNo(addresses.Text(3));
            r.SetPostCode(addresses.Text(4));
            auto a = std::make_unique<TExpressAddress>();
            a->SetAddressRecord(r);
            a->IsSender = addresses.Value(5).toInt() != 0;
            a->PrintedCount = addresses.Value(6).toInt();
            // A null date means the address was not printed yet; it gets the marker value, as
            // reading the null as a date would not give that marker.
            a->LastPrintedDateTime
                = addresses.IsNull(7) ? TExpressAddress::NeverPrinted : addresses.DateTimeValue(7);
            source.Addresses.push_back(std::move(a));
        });
}

// Throws fb::Error.
TSourceData ReadSource(const QString& APath)
{
    // Reads a file with this program's own tables. If one of them is missing, its select throws
    // and Run turns that into its error text, with nothing written yet.
    TReadOnlyFile file(APath);
    fb::Transaction& tr = *file.Tr;

    TSourceData source;
    // The data file lies in its program's folder, beside its pictures.
    source.PictureDir = QFileInfo(APath).absoluteDir().filePath(QStringLiteral("GoodsPictures"));
    fb::Statement groups(tr, QStringLiteral("select GroupID, GroupKind, GroupName from t_Group"));
    groups.open();
    while (groups.fetch())
        source.Groups.insert(
            groups.value(0).toInt(), {groups.value(1).toInt(), groups.value(2).toString().trimmed()});

    ReadAddresses(FbRows(tr), source);

    // Selecting all columns suits ReadWholeRow, which looks them up by name: naming a column that
    // an older file lacks would make the select itself fail.
    fb::Statement friends(tr, QStringLiteral("select * from t_Jxc_Friend order by FriendKind, FriendID"));
    friends.open();
    while (friends.fetch()) {
        auto f = std::make_unique<TJxcFriend>();
        ReadWholeRow(friends, *f);
        source.Friends.push_back(std::move(f));
    }

    fb::Statement goods(tr, QStringLiteral("select * from t_Jxc_Goods order by GoodsID"));
    goods.open();
    while (goods.fetch()) {
        auto g = std::make_unique<TJxcGoods>();
        ReadWholeRow(goods, *g);
        source.Goods.push_back(std::move(g));
    }
    file.Finish();
    return source;
}

// Customers or suppliers of the sibling product's and the old sales
// module's tables, with their groups turned into names (AGroupKey).
void ReadRsFriends(const TEachRow& AEachRow, TSourceData& source, const QString& AGroupTable,
    const QString& ATable, const QString& ANameColumn, int AKind,
    const std::function<int(const QString&)>& AGroupKey)
{
    // The groups are read first because the rows need them: keys leads from the source's own
    // GroupID to the key that AGroupKey gave the group's name.
    QHash<int, int> keys;
    AEachRow(QStringLiteral("select GroupID, GroupName from %1").arg(AGroupTable),
        [&](const TSourceRow& groups) { keys.insert(groups.Value(0).toInt(), AGroupKey(groups.Text(1))); });
    AEachRow(
        QStringLiteral("select %1, Address, ContactPerson, PHONENUMBERS, PostCode, Remark, GroupID from %2")
            .arg(ANameColumn, ATable),
        [&](const TSourceRow& rows) {
            auto f = std::make_unique<TJxcFriend>();
            f->FriendKind = AKind;
            f->FriendName = rows.Text(0).trimmed();
            f->Address = rows.Text(1).trimmed();
            f->ContactName = rows.Text(2).trimmed();
            f->PhoneNumbers = rows.Text(3).trimmed();
            f->PostCode = rows.Text(4).trimmed();
            f->Remark = rows.Text(5).trimmed();
            // A row with no group, or with one the group table lacks, gets 0. GroupKeys starts at
            // 1, so 0 matches no entry, and MapGroup leaves such a row without a group.
            f->GroupID = keys.value(rows.Value(6).toInt());
            TJxcTable::Stamp(*f);
            // Must come after Stamp, because it copies the creation time and makes both dates of
            // the new row equal.
            f->UpdateDateTime = f->CreationDateTime;
            source.Friends.push_back(std::move(f));
        });
}

// The count of the named tables (upper case) the source holds.
int CountTables(const TEachRow& AEachRow, const QString& ANames)
{
    // Firebird keeps unquoted names in upper case in its system tables, hence the upper case
    // names. The result is a number so that a caller can ask for several tables at once and see
    // whether all are there.
    int count = 0;
    AEachRow(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name in (%1)").arg(ANames),
        [&](const TSourceRow& row) { count = row.Value(0).toInt(); });
    return count;
}

// Source groups get keys of their own here: the group tables share numbers.
std::function<int(const QString&)> GroupKeys(TSourceData& source)
{
    // The counter lives inside the returned function, so it has to be passed on by reference. A
    // copy would count on by itself, hand out keys already in use and overwrite the names of other
    // groups. It also refers to source, which must outlive it.
    return [&source, next = 0](const QString& AName) mutable {
        // Each call makes a new key, even for a name seen before. Customer group 1 and supplier
        // group 1 thus become keys 1 and 2; rows with equal names and kinds come together again in
        // MapGroup, which searches by name.
        source.Groups.insert(++next, {0, AName.trimmed()});
        return next;
    };
}

// The sibling product's file: its own customer and supplier tables, goods
// with the group as a name. Throws fb::Error (a missing table or column).
TSourceData ReadQcSource(const QString& APath)
{
    TReadOnlyFile file(APath);
    fb::Transaction& tr = *file.Tr;
    const TEachRow rows = FbRows(tr);

    TSourceData source;
    // The select below brings neither a goods number nor a bar code. If they were compared, a
    // stored goods that has them could never be recognised as a repeat.
    source.GoodsRule = TSourceData::grNoNumbers;
    const auto groupKey = GroupKeys(source);
    // Table names are fixed here, never taken from the file.
    ReadRsFriends(rows, source, QStringLiteral("t_Rs_Customer_Group"), QStringLiteral("t_Rs_Customer"),
        QStringLiteral("CustomerName"), fkJxcCustomer, groupKey);
    ReadRsFriends(rows, source, QStringLiteral("t_Rs_Supplier_Group"), QStringLiteral("t_Rs_Supplier"),
        QStringLiteral("SupplierName"), fkJxcSupplier, groupKey);

    fb::Statement goods(tr,
        QStringLiteral("select GoodsName, GoodsType, Goods_Spec, Goods_Model, Goods_Brand, Goods_Size, "
                       "Goods_Color, GoodsUnit, SalesPrice, CostPrice, GoodsRemark, PackageUnit, "
                       "PackageIncluded from t_Goods order by GoodsID"));
    goods.open();
    while (goods.fetch()) {
        auto g = std::make_unique<TJxcGoods>();
        g->GoodsName = Text(goods, "GoodsName").trimmed();
        const QString type = Text(goods, "GoodsType").trimmed();
        g->GroupID = type.isEmpty() ? 0 : groupKey(type);
        g->GoodsSpec1 = Text(goods, "Goods_Spec").trimmed();
        g->GoodsSpec2 = Text(goods, "Goods_Model").trimmed();
        g->GoodsSpec3 = Text(goods, "Goods_Brand").trimmed();
        g->GoodsSpec4 = Text(goods, "Goods_Size").trimmed();
        g->GoodsSpec5 = Text(goods, "Goods_Color").trimmed();
        g->GoodsUnit = Text(goods, "GoodsUnit").trimmed();
        g->SalesPrice = Num(goods, "SalesPrice");
        g->CostPrice = Num(goods, "CostPrice");
        g->Remark = Text(goods, "GoodsRemark").trimmed();
        g->PackageUnit = Text(goods, "PackageUnit").trimmed();
        // Read by position, unlike the fields above: PackageIncluded is the thirteenth column of
        // the select, so index 12. A column put in front of it moves this index.
        g->PackageIncluded = goods.value(12).toInt();
        source.Goods.push_back(std::move(g));
    }

    // The address book is optional in this source. Asking first avoids a select on a missing
    // table, which would throw and discard the customers and goods already read.
    if (CountTables(rows, QStringLiteral("'T_EXPRESS_ADDRESS'")) > 0)
        ReadAddresses(rows, source);
    file.Finish();
    return source;
}

// The old sales module's customers (with their groups) and goods, and the
// address book. Throws fb::Error when a table or column is missing.
TSourceData ReadSalesSource(const TEachRow& AEachRow)
{
    // All three tables are needed, so a count of 2 is refused as well. Checking first gives a
    // message that names the tables in place of the engine's error about the first one missing.
    if (CountTables(AEachRow, QStringLiteral("'T_RS_CUSTOMER', 'T_RS_CUSTOMER_GROUP', 'T_RS_GOODS'")) < 3)
        throw fb::Error(QStringLiteral("缺少销售模块的表（t_Rs_Customer、t_Rs_Customer_Group、t_Rs_Goods）"));
    TSourceData source;
    source.GoodsRule = TSourceData::grSales;
    const auto groupKey = GroupKeys(source);
    // Only customers are read from this source, so the supplier step of Merge finds no rows for
    // it.
    ReadRsFriends(AEachRow, source, QStringLiteral("t_Rs_Customer_Group"), QStringLiteral("t_Rs_Customer"),
        QStringLiteral("CustomerName"), fkJxcCustomer, groupKey);
    AEachRow(QStringLiteral("select GoodsName, GoodsType, GoodsSpec, GoodsUnit, OutPrice, PackageUnit, "
                            "PackageQty from t_Rs_Goods order by GoodsID"),
        [&](const TSourceRow& row) {
            auto g = std::make_unique<TJxcGoods>();
            g->GoodsName = row.Text(0).trimmed();
            const QString type = row.Text(1).trimmed();
            g->GroupID = type.isEmpty() ? 0 : groupKey(type);
            g->GoodsSpec1 = row.Text(2).trimmed();
            g->GoodsUnit = row.Text(3).trimmed();
            g->SalesPrice = TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(row.Value(4)));
            g->PackageUnit = row.Text(5).trimmed();
            g->PackageIncluded = row.Value(6).toInt();
            source.Goods.push_back(std::move(g));
        });
    if (CountTables(AEachRow, QStringLiteral("'T_EXPRESS_ADDRESS'")) > 0)
        ReadAddresses(AEachRow, source);
    return source;
}

bool SameFriend(const TJxcFriend& A, const TJxcFriend& B)
{
    // Post code, remark and group do not count: a friend that differs from a stored one only in
    // these is a repeat, and the stored row keeps its own values.
    return A.FriendKind == B.FriendKind && TxStringConvert::SameTextTrim(A.FriendName, B.FriendName)
        && TxStringConvert::SameTextTrim(A.Address, B.Address)
        && TxStringConvert::SameTextTrim(A.ContactName, B.ContactName)
        && TxStringConvert::SameTextTrim(A.PhoneNumbers, B.PhoneNumbers);
}

bool SameGoods(const TJxcGoods& A, const TJxcGoods& B, TSourceData::TGoodsRule ARule)
{
    // Case is ignored but spaces are not: "Tea" and "tea" are the same, "Tea" and "Tea " are two
    // goods.
    const auto same
        = [](const QString& X, const QString& Y) { return X.compare(Y, Qt::CaseInsensitive) == 0; };
    if (ARule == TSourceData::grSales)
        return same(A.GoodsName, B.GoodsName) && same(A.GoodsSpec1, B.GoodsSpec1)
            && same(A.GoodsUnit, B.GoodsUnit) && same(A.Remark, B.Remark)
            && TJxcDecimal::ToScaled(A.SalesPrice) == TJxcDecimal::ToScaled(B.SalesPrice);
    const bool AWithoutNumbers = ARule == TSourceData::grNoNumbers;
    // Prices are compared as integers at 5 places, so 12.5 and 12.500001 are the same price.
    // Group, package and stock are left out, so a difference in those alone still makes a repeat.
    return same(A.GoodsName, B.GoodsName)
        && (AWithoutNumbers || (same(A.GoodsNo, B.GoodsNo) && same(A.BarCode, B.BarCode)))
        && same(A.GoodsSpec1, B.GoodsSpec1) && same(A.GoodsSpec2, B.GoodsSpec2)
        && same(A.GoodsSpec3, B.GoodsSpec3) && same(A.GoodsSpec4, B.GoodsSpec4)
        && same(A.GoodsSpec5, B.GoodsSpec5) && same(A.GoodsUnit, B.GoodsUnit) && same(A.Remark, B.Remark)
        && TJxcDecimal::ToScaled(A.SalesPrice) == TJxcDecimal::ToScaled(B.SalesPrice)
        && TJxcDecimal::ToScaled(A.CostPrice) == TJxcDecimal::ToScaled(B.CostPrice);
}

// Only rows of the same key can be the same: SameFriend and SameGoods
// compare by name first, so the rows are matched by a hash of the name
// (linear in the rows of both files).
QString FriendKey(const TJxcFriend& AFriend)
{
    // Two friends that SameFriend calls the same must get the same key here, or the repeat is
    // missed; a key shared by different friends only costs one more comparison. With the kind in
    // it, a customer and a supplier of one name stay apart.
    return QString::number(AFriend.FriendKind) + u'|' + prim::UpperAscii(prim::Trim(AFriend.FriendName));
}

QString GoodsKey(const TJxcGoods& AGoods)
{
    // Folds case to suit the comparison in SameGoods, and leaves spaces alone as that does.
    // Loosening one of the two without the other would hide repeats.
    return AGoods.GoodsName.toCaseFolded();
}

// The current group of the source group's name and AKind; made when
// missing. 0 for a source row without a (known) group.
[[nodiscard]] int MapGroup(const TSourceData& ASource, int ASourceGroupID, TGroupKind AKind)
{
    // An unknown key gives an empty pair, so group 0 and a group missing from the source both end
    // in the return of 0 below.
    const QString name = ASource.Groups.value(ASourceGroupID).second;
    if (name.isEmpty())
        return 0;
    // Read afresh on each call, so a group inserted for an earlier row is found for the next one.
    // A list loaded once before the calls would miss it, and the same name would be inserted
    // again.
    TGroupList current;
    current.LoadRecords_All_DB(AnyDB());
    if (TGroup* g = current.Find_ByGroupName(AKind, name))
        return g->GroupID;
    return TGroupProcedure::DB_InsertGroup(AKind, name);
}

// Stores a source that was read whole. It returns false when the stored lists cannot be loaded or
// at the first kind whose transaction fails; kinds stored before that remain, with their counts in
// AResults. The GroupIDs in source are overwritten with current ones, so a source can be merged
// only once.
[[nodiscard]] bool Merge(
    TSourceData& source, TFdbImportResults& AResults, const TImportStatus& AStatus, QString* AError)
{
    const auto fail = [&](const QString& AMessage) {
        if (AError)
            *AError = AMessage;
        return false;
    };
    const auto status = [&](const QString& AText) {
        if (AStatus)
            AStatus(AText);
    };

    // Groups first, outside the steps: a step's transaction then only writes its rows.
    for (auto& f : source.Friends)
        f->GroupID = MapGroup(source, f->GroupID, TGroupProcedure::GroupKindOfFriendKind(f->FriendKind));
    // The kind is part of the search, so a goods group and a customer group of the same name
    // remain two groups.
    for (auto& g : source.Goods)
        g->GroupID = MapGroup(source, g->GroupID, gkJxcGoods);
    // MapGroup may have inserted groups, and the shared group list has to show them.
    if (GroupList())
        GroupList()->LoadRecords_All();

    // Working lists of this merge, separate from the shared ones. They start with what the
    // database holds and grow with each row stored, so they serve to find repeats of both.
    TExpressAddressList book;
    TJxcFriendList friends;
    TJxcGoodsList goods;
    if (!book.LoadFromDB_All() || !friends.LoadFromDB_All() || !goods.LoadFromDB_All())
        return fail(AnyDB().LastExceptionMessage);

    // The matcher and the two hashes below work on objects that the three lists hold, so the lists
    // are declared first and outlive them.
    TExpressAddressMatcher bookMatch(book);
    QMultiHash<QString, const TJxcFriend*> friendsByKey;
    for (int i = 0; i < friends.Count(); ++i)
        friendsByKey.insert(FriendKey(*friends.Items(i)), friends.Items(i));
    QMultiHash<QString, const TJxcGoods*> goodsByKey;
    for (int i = 0; i < goods.Count(); ++i)
        goodsByKey.insert(GoodsKey(*goods.Items(i)), goods.Items(i));

    status(QStringLiteral("准备导入快递地址..."));
    TAnyDBTransaction::TFailure addressFailure;
    if (!TAnyDBTransaction::Run(
            AnyDB(),
            [&](TAnyDBTransaction::TFailure&) {
                AResults.Addresses = {};
                const int count = int(source.Addresses.size());
                for (int i = 0; i < count; ++i) {
                    status(QStringLiteral("正在导入快递地址...[%1/%2]").arg(i + 1).arg(count));
                    const TExpressAddress& a = *source.Addresses[i];
                    if (bookMatch.Find(a.AddressRecord(), a.IsSender)) {
                        ++AResults.Addresses.RepeatCount;
                        continue;
                    }
                    auto copy = std::make_unique<TExpressAddress>(a);
                    if (!copy->DB_Insert()) {
                        ++AResults.Addresses.FailedCount;
                        continue;
                    }
                    // The stored address joins the list and the matcher, so an equal address
                    // further down in the same source counts as a repeat.
                    bookMatch.Add(book.Add(copy.release()));
                    ++AResults.Addresses.SuccessCount;
                }
                return true;
            },
            &addressFailure)) {
        AResults.Addresses = {};
        return fail(addressFailure.Reason);
    }

    // Used twice, once per kind, so customers and suppliers each get a transaction, a title and
    // counts of their own. The source holds both kinds mixed, hence the skip at the top of the
    // loop.
    const auto runFriends = [&](int AKind, TImportResult& AResult, const QString& ATitle) {
        status(ATitle);
        TAnyDBTransaction::TFailure failure;
        const bool ok = TAnyDBTransaction::Run(
            AnyDB(),
            [&](TAnyDBTransaction::TFailure&) {
                AResult = {};
                for (auto& f : source.Friends) {
                    if (f->FriendKind != AKind)
                        continue;
                    bool repeat = false;
                    const QString key = FriendKey(*f);
                    // Entries of one key lie next to each other in a QMultiHash, so the walk ends
                    // at the first other key, or as soon as a repeat is found.
                    for (auto it = friendsByKey.constFind(key);
                         it != friendsByKey.constEnd() && it.key() == key && !repeat; ++it)
                        repeat = SameFriend(*it.value(), *f);
                    if (repeat) {
                        ++AResult.RepeatCount;
                        continue;
                    }
                    TJxcFriend copy = *f;
                    if (!copy.DB_Insert()) {
                        ++AResult.FailedCount;
                        continue;
                    }
                    // The list takes the new object and the hash only points to it; from here on
                    // an equal friend later in the source is found as a repeat.
                    auto* added = new TJxcFriend(copy);
                    friends.Add(added);
                    friendsByKey.insert(key, added);
                    ++AResult.SuccessCount;
                }
                return true;
            },
            &failure);
        if (!ok)
            AResult = {};
        return ok ? true : fail(failure.Reason);
    };
    if (!runFriends(fkJxcCustomer, AResults.Customers, QStringLiteral("准备导入客户资料...")))
        return false;
    if (!runFriends(fkJxcSupplier, AResults.Suppliers, QStringLiteral("准备导入供应商资料...")))
        return false;

    status(QStringLiteral("准备导入商品资料..."));
    // Pictures are named by their goods' key: a merged goods gets a copy of
    // its own under its new key once its row is stored, never the name of
    // another goods' file here.
    std::vector<std::pair<TJxcGoods*, QString>> pictures;
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure&) {
            AResults.Goods = {};
            pictures.clear();
            for (auto& g : source.Goods) {
                // Goods without a name cannot be found or chosen again.
                if (g->GoodsName.trimmed().isEmpty()) {
                    // Counted as failed and not as a repeat, so the summary shows that such a row
                    // was not taken over.
                    ++AResults.Goods.FailedCount;
                    continue;
                }
                bool repeat = false;
                const QString key = GoodsKey(*g);
                for (auto it = goodsByKey.constFind(key);
                     it != goodsByKey.constEnd() && it.key() == key && !repeat; ++it)
                    repeat = SameGoods(*it.value(), *g, source.GoodsRule);
                if (repeat) {
                    ++AResults.Goods.RepeatCount;
                    continue;
                }
                TJxcGoods copy = *g;
                copy.PictureFileName.clear();
                if (!copy.DB_Insert()) {
                    ++AResults.Goods.FailedCount;
                    continue;
                }
                auto* added = new TJxcGoods(copy);
                goods.Add(added);
                goodsByKey.insert(key, added);
                // Only the file name itself is used: "old/pics/12.jpg" becomes "12.jpg" and is
                // looked for in PictureDir, whatever folder the stored name carries.
                const QString picture = QFileInfo(g->PictureFileName.trimmed()).fileName();
                // Only ReadSource sets PictureDir, so for the two other sources the list of
                // pictures stays empty.
                if (!picture.isEmpty() && !source.PictureDir.isEmpty())
                    pictures.emplace_back(added, QDir(source.PictureDir).filePath(picture));
                ++AResults.Goods.SuccessCount;
            }
            return true;
        },
        &failure);
    if (!ok) {
        AResults.Goods = {};
        return fail(failure.Reason);
    }
    // Runs after the transaction, since copied files would not be undone with it. A picture that
    // cannot be copied does not take back its goods; it is only listed for the summary.
    for (const auto& [added, file] : pictures) {
        status(QStringLiteral("正在复制商品图片..."));
        const QString why = TJxcGoodsSave::AttachPicture(*added, file);
        // An empty text means the picture was attached. simplified() turns line breaks in the
        // reason into spaces, so each goods takes one line of the summary.
        if (!why.isEmpty())
            AResults.PicturesNotCopied << QStringLiteral("%1（%2）").arg(added->GoodsName, why.simplified());
    }
    // The screens read the caches; the summary still asks for a restart.
    // Through the slots: a cache not read yet is read once here, not twice.
    if (ExpressAddressListSlot())
        ExpressAddressListSlot()->LoadFromDB_All();
    if (JxcFriendListSlot())
        JxcFriendListSlot()->LoadFromDB_All();
    if (JxcGoodsListSlot())
        JxcGoodsListSlot()->LoadFromDB_All();
    status(QStringLiteral("导入结束"));
    return true;
}

// The same file by its path, by the file a link leads to, or by the file
// itself (a second name of it): the database would be read while it is
// written. Paths compare as the file system does: "DATA.FDB" beside
// "data.fdb" is another file.
bool IsSameFile(const QString& A, const QString& B)
{
    const QFileInfo a(A), b(B);
    // Compares the cleaned absolute paths, so "a/../data.fdb" and "data.fdb" agree; this works
    // without looking at the files themselves.
    if (QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath()))
        return true;
    // The canonical path is empty for a file that does not exist, so two missing files must not
    // pass as equal here.
    const QString canonicalA = a.canonicalFilePath();
    if (!canonicalA.isEmpty() && canonicalA == b.canonicalFilePath())
        return true;
    struct stat sa {
    }, sb {};
    // Two hard links to one file have different canonical paths but share device and inode number.
    // If either file cannot be examined, the answer is false.
    return ::stat(QFile::encodeName(A).constData(), &sa) == 0
        && ::stat(QFile::encodeName(B).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

} // namespace jxcimportfromfdb_detail

// Imports another file of this program. The results are cleared first, so a refused or unreadable
// file leaves zero counts, and the check for the same file comes before the source is opened.
bool TJxcImportFromFdb::Run(const QString& ASourcePath, const QString& ACurrentPath,
    TFdbImportResults& AResults, const TImportStatus& AStatus, QString* AError)
{
    using namespace jxcimportfromfdb_detail;
    AResults = {};
    const auto fail = [&](const QString& AMessage) {
        if (AError)
            *AError = AMessage;
        return false;
    };
    if (IsSameFile(ASourcePath, ACurrentPath))
        return fail(QStringLiteral("源文件和目标文件是同一个，请选择其它数据文件！"));
    const auto status = [&](const QString& AText) {
        if (AStatus)
            AStatus(AText);
    };
    status(QStringLiteral("准备导入..."));
    TSourceData source;
    try {
        source = ReadSource(ASourcePath);
    } catch (const fb::Error& e) {
        return fail(
            SourceErrorText(QStringLiteral("不是岚杉数据文件！"), QString::fromUtf8(e.what()), e.gdsCodes()));
    }
    return Merge(source, AResults, AStatus, AError);
}

// Goes the same way as Run with another reader. That reader needs the t_Rs_ tables, so a file
// without them ends in the error text before Merge is reached.
bool TJxcImportFromFdb::RunQc(
    const QString& ASourcePath, TFdbImportResults& AResults, const TImportStatus& AStatus, QString* AError)
{
    using namespace jxcimportfromfdb_detail;
    AResults = {};
    if (AStatus)
        AStatus(QStringLiteral("准备导入..."));
    TSourceData source;
    try {
        source = ReadQcSource(ASourcePath);
    } catch (const fb::Error& e) {
        if (AError)
            *AError = SourceErrorText(
                QStringLiteral("不是Qc进销存文件！"), QString::fromUtf8(e.what()), e.gdsCodes());
        return false;
    }
    return Merge(source, AResults, AStatus, AError);
}

bool TJxcImportFromFdb::RunSales(const QString& ASourcePath, const QString& ACurrentPath,
    TFdbImportResults& AResults, const TImportStatus& AStatus, QString* AError)
{
    using namespace jxcimportfromfdb_detail;
    AResults = {};
    if (AStatus)
        AStatus(QStringLiteral("准备导入..."));
    // Here the current file is allowed as the source, because the old sales module's tables lie
    // beside the ones written to. With an empty ACurrentPath the source is treated as another
    // file.
    const bool current = !ACurrentPath.isEmpty() && IsSameFile(ASourcePath, ACurrentPath);
    TSourceData source;
    try {
        if (current) {
            // Read through the program's own connection, so the file in use is not attached a
            // second time.
            source = ReadSalesSource(CurrentDbRows());
        } else {
            // The file is finished and detached at the end of this block, before Merge begins to
            // write.
            TReadOnlyFile file(ASourcePath);
            source = ReadSalesSource(FbRows(*file.Tr));
            file.Finish();
        }
    } catch (const fb::Error& e) {
        if (AError)
            *AError = SourceErrorText(
                QStringLiteral("不是岚杉数据文件！"), QString::fromUtf8(e.what()), e.gdsCodes());
        return false;
    }
    return Merge(source, AResults, AStatus, AError);
}

QString TJxcImportFromFdb::SourceErrorText(
    const QString& ANotOurs, const QString& AEngineMessage, const QList<int>& AGdsCodes)
{
    // isc_wrodsvers: a file of an older engine's on-disk structure.
    constexpr int kOlderOnDiskStructure = 335544379;
    // This case is told apart by its error code, since such a file may well hold the right tables;
    // calling it a wrong file would mislead the user. Other errors give the caller's sentence and,
    // on a second line, the engine's own message.
    if (AGdsCodes.contains(kOlderOnDiskStructure))
        return QStringLiteral("这个数据文件由旧版数据库引擎创建，不能直接打开。请先用 Firebird 3 的 gbak "
                              "备份并恢复成新格式，再导入。");
    return ANotOurs + QLatin1Char('\n') + AEngineMessage;
}

// One line per kind, with the failed count only where there is one. Suppliers are listed on
// request, so a caller whose source has none can leave out a line of zeros.
QString TJxcImportFromFdb::SummaryText(const TFdbImportResults& AResults, bool AWithSuppliers)
{
    const auto line = [](const QString& AKind, const TImportResult& AResult) {
        QString s = QStringLiteral("成功导入%1 %2 个，忽略重复 %3 个")
                        .arg(AKind)
                        .arg(AResult.SuccessCount)
                        .arg(AResult.RepeatCount);
        if (AResult.FailedCount > 0)
            s += QStringLiteral("，失败 %1 个").arg(AResult.FailedCount);
        return s;
    };
    QStringList lines {QStringLiteral("导入结束。"), line(QStringLiteral("地址"), AResults.Addresses),
        line(QStringLiteral("客户"), AResults.Customers)};
    if (AWithSuppliers)
        lines << line(QStringLiteral("供应商"), AResults.Suppliers);
    lines << line(QStringLiteral("商品"), AResults.Goods);
    // With 2 goods in the list this adds a heading that states 2 and then one line for each, the
    // goods name followed by the reason in brackets.
    if (!AResults.PicturesNotCopied.isEmpty())
        lines << QStringLiteral("以下 %1 个商品的图片没有复制，商品已导入但没有图片：")
                     .arg(AResults.PicturesNotCopied.size())
              << AResults.PicturesNotCopied;
    return lines.join(QLatin1Char('\n'));
}

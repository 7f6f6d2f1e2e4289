#include "inventory/stock_reports/model/JxcImportData.h"

#include "address/ExpressAddress.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcTable.h"
#include "utils/text/xStringConvert.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <vector>

#include <QList>

#include <algorithm>
#include <memory>

namespace jxcimportdata_detail {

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
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    const int receivers
        = db.DoSelect_ScalarInt(QStringLiteral("select Count(*) from t_Express_Address where IsSender=0"));
    db.ClearSqlTextAndParams();
    const int customers
        = db.DoSelect_ScalarInt(QStringLiteral("select Count(*) from t_Jxc_Friend where FriendKind=0"));
    return QStringLiteral("当前共有%1个收件人，%2个客户").arg(receivers).arg(customers);
}

bool TJxcMoveReceiverToCustomer::Run(TImportResult& AResult, const TImportStatus& AStatus, QString* AError)
{
    AResult = {};
    if (AStatus)
        AStatus(QStringLiteral("准备转换..."));
    TJxcFriendList* cache = JxcFriendList();
    if (cache)
        cache->LoadFromDB_All();

    // The address book as stored now, receivers in key order.
    TExpressAddressList book;
    if (!book.LoadFromDB_All()) {
        if (AError)
            *AError = AnyDB().LastExceptionMessage;
        return false;
    }
    QList<const TExpressAddress*> receivers;
    for (int i = 0; i < book.Count(); ++i) {
        if (!book.Items(i)->IsSender)
            receivers << book.Items(i);
    }
    std::sort(receivers.begin(), receivers.end(),
        [](const TExpressAddress* A, const TExpressAddress* B) { return A->AddressID < B->AddressID; });

    TAnyDB& db = AnyDB();
    QList<int> newIDs;
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure&) {
            AResult = {};
            newIDs.clear();
            // The customers of this run, for the repeats among the receivers.
            TJxcFriendList added;
            for (int i = 0; i < receivers.size(); ++i) {
                if (AStatus)
                    AStatus(QStringLiteral("正在转换... [%1/%2]").arg(i + 1).arg(receivers.size()));
                const TAddressRecord r = receivers[i]->AddressRecord();
                if ((cache && jxcimportdata_detail::FindSameAddress(*cache, r))
                    || jxcimportdata_detail::FindSameAddress(added, r)) {
                    ++AResult.RepeatCount;
                    continue;
                }
                auto customer = std::make_unique<TJxcFriend>();
                customer->SetIsCustomer(true);
                customer->FriendName = r.CompanyName().isEmpty() ? r.Name() : r.CompanyName();
                customer->ContactName = r.Name();
                customer->Address = r.DetailedAddress();
                customer->PhoneNumbers = r.PhoneMobileNo();
                customer->PostCode = r.PostCode();
                TJxcTable::Stamp(*customer);
                if (!customer->DB_Insert()) {
                    ++AResult.FailedCount;
                    continue;
                }
                newIDs << customer->FriendID;
                added.Add(customer.release());
                ++AResult.SuccessCount;
            }
            return true;
        },
        &failure);
    if (!ok) {
        AResult = {};
        if (AError)
            *AError = failure.Reason;
        return false;
    }
    if (cache) {
        for (const int id : newIDs)
            cache->AttachNewFriend(id);
    }
    if (AStatus)
        AStatus(QStringLiteral("转换结束"));
    return true;
}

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

struct TSourceData {
    QHash<int, QPair<int, QString>> Groups; // GroupID -> kind, name
    std::vector<std::unique_ptr<TExpressAddress>> Addresses;
    std::vector<std::unique_ptr<TJxcFriend>> Friends;
    std::vector<std::unique_ptr<TJxcGoods>> Goods;
    // The sibling product's goods have no number or bar code to compare.
    bool GoodsWithoutNumbers = false;
};

QString Text(const fb::Statement& AS, const char* AName)
{
    return AS.value(QString::fromLatin1(AName)).toString();
}

double Num(const fb::Statement& AS, const char* AName)
{
    return TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(AS.value(QString::fromLatin1(AName))));
}

// Another data file, attached on its own with its database triggers off
// and read in one read-only transaction.
struct TReadOnlyFile {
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
        Tr->commit();
        Tr.reset();
        Connection.detach();
    }
};

void ReadAddresses(fb::Transaction& tr, TSourceData& source)
{
    fb::Statement addresses(tr,
        QStringLiteral("select Name, DetailedAddress, CompanyName, PhoneMobileNo, PostCode, IsSender, "
                       "PrintedCount, LastPrintedDateTime from t_Express_Address order by AddressID"));
    addresses.open();
    while (addresses.fetch()) {
        TAddressRecord r;
        r.SetName(addresses.value(0).toString());
        r.SetDetailedAddress(addresses.value(1).toString());
        r.SetCompanyName(addresses.value(2).toString());
        r.SetPhoneMobileNo(addresses.value(3).toString());
        r.SetPostCode(addresses.value(4).toString());
        auto a = std::make_unique<TExpressAddress>();
        a->SetAddressRecord(r);
        a->IsSender = addresses.value(5).toBool();
        a->PrintedCount = addresses.value(6).toInt();
        a->LastPrintedDateTime
            = addresses.isNull(7) ? TExpressAddress::NeverPrinted : addresses.dateTimeValue(7);
        source.Addresses.push_back(std::move(a));
    }
}

// Throws fb::Error.
TSourceData ReadSource(const QString& APath)
{
    TReadOnlyFile file(APath);
    fb::Transaction& tr = *file.Tr;

    TSourceData source;
    fb::Statement groups(tr, QStringLiteral("select GroupID, GroupKind, GroupName from t_Group"));
    groups.open();
    while (groups.fetch())
        source.Groups.insert(
            groups.value(0).toInt(), {groups.value(1).toInt(), groups.value(2).toString().trimmed()});

    ReadAddresses(tr, source);

    fb::Statement friends(tr,
        QStringLiteral(
            "select FriendKind, GroupID, FriendName, ContactName, Address, PhoneNumbers, PhoneCodes, "
            "PostCode, QQNumber, WeChatNumber, Aliwangwang, Email, Website, Remark, "
            "CreationDateTime, CreatorEmployeeID, CreatorEmployeeName from t_Jxc_Friend "
            "order by FriendKind, FriendID"));
    friends.open();
    while (friends.fetch()) {
        auto f = std::make_unique<TJxcFriend>();
        f->FriendKind = friends.value(0).toInt();
        f->GroupID = friends.value(1).toInt();
        f->FriendName = Text(friends, "FriendName");
        f->ContactName = Text(friends, "ContactName");
        f->Address = Text(friends, "Address");
        f->PhoneNumbers = Text(friends, "PhoneNumbers");
        f->PhoneCodes = Text(friends, "PhoneCodes");
        f->PostCode = Text(friends, "PostCode");
        f->QQNumber = Text(friends, "QQNumber");
        f->WeChatNumber = Text(friends, "WeChatNumber");
        f->Aliwangwang = Text(friends, "Aliwangwang");
        f->Email = Text(friends, "Email");
        f->Website = Text(friends, "Website");
        f->Remark = Text(friends, "Remark");
        f->CreationDateTime = friends.dateTimeValue(14);
        f->CreatorEmployeeID = friends.value(15).toInt();
        f->CreatorEmployeeName = Text(friends, "CreatorEmployeeName");
        source.Friends.push_back(std::move(f));
    }

    fb::Statement goods(tr,
        QStringLiteral("select GroupID, GoodsNo, BarCode, GoodsName, GoodsSpec1, GoodsSpec2, GoodsSpec3, "
                       "GoodsSpec4, GoodsSpec5, GoodsUnit, CostPrice, SalesPrice, AgencyPrices, "
                       "PackageIncluded, PackageUnit, Remark, LowerLimit, Weight from t_Jxc_Goods "
                       "order by GoodsID"));
    goods.open();
    while (goods.fetch()) {
        auto g = std::make_unique<TJxcGoods>();
        g->GroupID = goods.value(0).toInt();
        g->GoodsNo = Text(goods, "GoodsNo");
        g->BarCode = Text(goods, "BarCode");
        g->GoodsName = Text(goods, "GoodsName");
        g->GoodsSpec1 = Text(goods, "GoodsSpec1");
        g->GoodsSpec2 = Text(goods, "GoodsSpec2");
        g->GoodsSpec3 = Text(goods, "GoodsSpec3");
        g->GoodsSpec4 = Text(goods, "GoodsSpec4");
        g->GoodsSpec5 = Text(goods, "GoodsSpec5");
        g->GoodsUnit = Text(goods, "GoodsUnit");
        g->CostPrice = Num(goods, "CostPrice");
        g->SalesPrice = Num(goods, "SalesPrice");
        g->AgencyPrices = Text(goods, "AgencyPrices");
        g->PackageIncluded = goods.value(13).toInt();
        g->PackageUnit = Text(goods, "PackageUnit");
        g->Remark = Text(goods, "Remark");
        g->LowerLimit = goods.value(16).toInt();
        g->Weight = Num(goods, "Weight");
        source.Goods.push_back(std::move(g));
    }
    file.Finish();
    return source;
}

// The sibling product's file: its own customer and supplier tables, goods
// with the group as a name. Throws fb::Error (a missing table or column).
TSourceData ReadQcSource(const QString& APath)
{
    TReadOnlyFile file(APath);
    fb::Transaction& tr = *file.Tr;

    TSourceData source;
    source.GoodsWithoutNumbers = true;
    // Source groups get keys of their own here: the two group tables share numbers.
    int nextKey = 0;
    const auto groupKey = [&](const QString& AName) {
        source.Groups.insert(++nextKey, {0, AName.trimmed()});
        return nextKey;
    };
    const auto readFriends
        = [&](const QString& AGroupTable, const QString& ATable, const QString& ANameColumn, int AKind) {
              QHash<int, int> keys;
              fb::Statement groups(tr, QStringLiteral("select GroupID, GroupName from %1").arg(AGroupTable));
              groups.open();
              while (groups.fetch())
                  keys.insert(groups.value(0).toInt(), groupKey(groups.value(1).toString()));
              fb::Statement rows(tr,
                  QStringLiteral(
                      "select %1, Address, ContactPerson, PHONENUMBERS, PostCode, Remark, GroupID from %2")
                      .arg(ANameColumn, ATable));
              rows.open();
              while (rows.fetch()) {
                  auto f = std::make_unique<TJxcFriend>();
                  f->FriendKind = AKind;
                  f->FriendName = rows.value(0).toString().trimmed();
                  f->Address = rows.value(1).toString().trimmed();
                  f->ContactName = rows.value(2).toString().trimmed();
                  f->PhoneNumbers = rows.value(3).toString().trimmed();
                  f->PostCode = rows.value(4).toString().trimmed();
                  f->Remark = rows.value(5).toString().trimmed();
                  f->GroupID = keys.value(rows.value(6).toInt());
                  TJxcTable::Stamp(*f);
                  f->UpdateDateTime = f->CreationDateTime;
                  source.Friends.push_back(std::move(f));
              }
          };
    // Table names are fixed here, never taken from the file.
    readFriends(QStringLiteral("t_Rs_Customer_Group"), QStringLiteral("t_Rs_Customer"),
        QStringLiteral("CustomerName"), fkJxcCustomer);
    readFriends(QStringLiteral("t_Rs_Supplier_Group"), QStringLiteral("t_Rs_Supplier"),
        QStringLiteral("SupplierName"), fkJxcSupplier);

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
        g->PackageIncluded = goods.value(12).toInt();
        source.Goods.push_back(std::move(g));
    }

    fb::Statement hasBook(tr,
        QStringLiteral("select count(*) from rdb$relations where "
                       "rdb$relation_name = 'T_EXPRESS_ADDRESS'"));
    hasBook.open();
    if (hasBook.fetch() && hasBook.value(0).toInt() > 0)
        ReadAddresses(tr, source);
    file.Finish();
    return source;
}

bool SameFriend(const TJxcFriend& A, const TJxcFriend& B)
{
    return A.FriendKind == B.FriendKind && TxStringConvert::SameTextTrim(A.FriendName, B.FriendName)
        && TxStringConvert::SameTextTrim(A.Address, B.Address)
        && TxStringConvert::SameTextTrim(A.ContactName, B.ContactName)
        && TxStringConvert::SameTextTrim(A.PhoneNumbers, B.PhoneNumbers);
}

bool SameGoods(const TJxcGoods& A, const TJxcGoods& B, bool AWithoutNumbers)
{
    const auto same
        = [](const QString& X, const QString& Y) { return X.compare(Y, Qt::CaseInsensitive) == 0; };
    return same(A.GoodsName, B.GoodsName)
        && (AWithoutNumbers || (same(A.GoodsNo, B.GoodsNo) && same(A.BarCode, B.BarCode)))
        && same(A.GoodsSpec1, B.GoodsSpec1) && same(A.GoodsSpec2, B.GoodsSpec2)
        && same(A.GoodsSpec3, B.GoodsSpec3) && same(A.GoodsSpec4, B.GoodsSpec4)
        && same(A.GoodsSpec5, B.GoodsSpec5) && same(A.GoodsUnit, B.GoodsUnit) && same(A.Remark, B.Remark)
        && TJxcDecimal::ToScaled(A.SalesPrice) == TJxcDecimal::ToScaled(B.SalesPrice)
        && TJxcDecimal::ToScaled(A.CostPrice) == TJxcDecimal::ToScaled(B.CostPrice);
}

// The current group of the source group's name and AKind; made when
// missing. 0 for a source row without a (known) group.
int MapGroup(const TSourceData& ASource, int ASourceGroupID, TGroupKind AKind)
{
    const QString name = ASource.Groups.value(ASourceGroupID).second;
    if (name.isEmpty())
        return 0;
    TGroupList current;
    current.LoadRecords_All_DB(AnyDB());
    if (TGroup* g = current.Find_ByGroupName(AKind, name))
        return g->GroupID;
    return TGroupProcedure::DB_InsertGroup(AKind, name);
}

bool Merge(TSourceData& source, TFdbImportResults& AResults, const TImportStatus& AStatus, QString* AError)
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
    for (auto& g : source.Goods)
        g->GroupID = MapGroup(source, g->GroupID, gkJxcGoods);
    if (GroupList())
        GroupList()->LoadRecords_All();

    TExpressAddressList book;
    TJxcFriendList friends;
    TJxcGoodsList goods;
    if (!book.LoadFromDB_All() || !friends.LoadFromDB_All() || !goods.LoadFromDB_All())
        return fail(AnyDB().LastExceptionMessage);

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
                    if (book.FindByRecord(a.AddressRecord(), a.IsSender)) {
                        ++AResults.Addresses.RepeatCount;
                        continue;
                    }
                    auto copy = std::make_unique<TExpressAddress>(a);
                    if (!copy->DB_Insert()) {
                        ++AResults.Addresses.FailedCount;
                        continue;
                    }
                    book.Add(copy.release());
                    ++AResults.Addresses.SuccessCount;
                }
                return true;
            },
            &addressFailure)) {
        AResults.Addresses = {};
        return fail(addressFailure.Reason);
    }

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
                    for (int i = 0; i < friends.Count() && !repeat; ++i)
                        repeat = SameFriend(*friends.Items(i), *f);
                    if (repeat) {
                        ++AResult.RepeatCount;
                        continue;
                    }
                    TJxcFriend copy = *f;
                    if (!copy.DB_Insert()) {
                        ++AResult.FailedCount;
                        continue;
                    }
                    friends.Add(new TJxcFriend(copy));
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
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure&) {
            AResults.Goods = {};
            for (auto& g : source.Goods) {
                bool repeat = false;
                for (int i = 0; i < goods.Count() && !repeat; ++i)
                    repeat = SameGoods(*goods.Items(i), *g, source.GoodsWithoutNumbers);
                if (repeat) {
                    ++AResults.Goods.RepeatCount;
                    continue;
                }
                TJxcGoods copy = *g;
                if (!copy.DB_Insert()) {
                    ++AResults.Goods.FailedCount;
                    continue;
                }
                goods.Add(new TJxcGoods(copy));
                ++AResults.Goods.SuccessCount;
            }
            return true;
        },
        &failure);
    if (!ok) {
        AResults.Goods = {};
        return fail(failure.Reason);
    }
    // The screens read the caches; the summary still asks for a restart.
    if (ExpressAddressList())
        ExpressAddressList()->LoadFromDB_All();
    if (JxcFriendList())
        JxcFriendList()->LoadFromDB_All();
    if (JxcGoodsList())
        JxcGoodsList()->LoadFromDB_All();
    status(QStringLiteral("导入结束"));
    return true;
}

} // namespace jxcimportfromfdb_detail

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
    if (QFileInfo(ASourcePath)
            .absoluteFilePath()
            .compare(QFileInfo(ACurrentPath).absoluteFilePath(), Qt::CaseInsensitive)
        == 0)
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

QString TJxcImportFromFdb::SourceErrorText(
    const QString& ANotOurs, const QString& AEngineMessage, const QList<int>& AGdsCodes)
{
    // isc_wrodsvers: a file of an older engine's on-disk structure.
    constexpr int kOlderOnDiskStructure = 335544379;
    if (AGdsCodes.contains(kOlderOnDiskStructure))
        return QStringLiteral("这个数据文件由旧版数据库引擎创建，不能直接打开。请先用 Firebird 3 的 gbak "
                              "备份并恢复成新格式，再导入。");
    return ANotOurs + QLatin1Char('\n') + AEngineMessage;
}

QString TJxcImportFromFdb::SummaryText(const TFdbImportResults& AResults)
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
    return QStringList {QStringLiteral("导入结束。"), line(QStringLiteral("地址"), AResults.Addresses),
        line(QStringLiteral("客户"), AResults.Customers), line(QStringLiteral("供应商"), AResults.Suppliers),
        line(QStringLiteral("商品"), AResults.Goods)}
        .join(QLatin1Char('\n'));
}

#include "inventory/stock_reports/model/JxcImportData.h"

#include "address/ExpressAddress.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcTable.h"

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

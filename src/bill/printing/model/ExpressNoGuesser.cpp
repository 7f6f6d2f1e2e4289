#include "bill/printing/model/ExpressNoGuesser.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/text/xExpressNo.h"

#include <cstdlib>

void TExpressNoGuesser::Sub_LoadOldExpressNos(int ATemplateID, int ATrackID)
{
    FOldExpressNoList.clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select First 10 TrackID, ExpressNo from t_Express_Track"));
    db.AddSqlText(
        QStringLiteral("where TemplateID=:TemplateID and TrackID<:TrackID and (ExpressNo<>:ExpressNo) and "
                       "(not ExpressNo is Null)"));
    db.AddSqlText(QStringLiteral("order by TrackID DESC"));
    db.AddWhereParam(QStringLiteral("TemplateID"), ATemplateID);
    db.AddWhereParam(QStringLiteral("TrackID"), ATrackID);
    db.AddWhereParam(QStringLiteral("ExpressNo"), QString());
    const auto ds = db.DoSelect_DataSet();
    if (!ds->Active())
        return;
    for (ds->First(); !ds->Eof(); ds->Next())
        FOldExpressNoList << ds->FieldByName(QStringLiteral("ExpressNo")).AsString();
}

int TExpressNoGuesser::Sub_GetInterval() const
{
    if (FOldExpressNoList.size() < 2)
        return 0;
    return TxExpressNo::DecTwoExpressNo(FOldExpressNoList[0], FOldExpressNoList[1]);
}

QString TExpressNoGuesser::GetNearestExpressNos(int ATemplateID, int ATrackID, QStringList& AStrings)
{
    Sub_LoadOldExpressNos(ATemplateID, ATrackID);
    if (FOldExpressNoList.isEmpty())
        return QString();
    const QString last = FOldExpressNoList.first();
    int interval = Sub_GetInterval();
    if (std::abs(interval) > 100)
        interval = 0;
    if (interval != 0) {
        const QString guess = TxExpressNo::IncExpressNo(last, interval);
        AStrings << guess;
        return guess;
    }
    for (int step : {-4, -3, -2, -1})
        AStrings << TxExpressNo::IncExpressNo(last, step);
    AStrings << QString();
    for (int step : {1, 2, 3, 4})
        AStrings << TxExpressNo::IncExpressNo(last, step);
    return TxExpressNo::IncExpressNo(last, 1);
}

/*
 * Keeps a row in t_Ewb_Asked for a waybill request from before it is sent until its answer is
 * stored, and recovers answers from the daily text logs when the program starts. Begin commits an
 * open row and then writes a marker line; RecordAnswer inserts the numbers and closes the row in
 * one transaction, while SetNoNumber and SetAside close it without a record. ResolveOpenRows takes
 * the rows left open, finds the answer with AnswerInLog, reads it with NumbersOfAnswer and passes
 * the result to RecordAnswer. The order number ties row and log entry together, so both must carry
 * the same one.
 */
#include "ewb/model/EwbAsked.h"

#include "app/App.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "ewb/model/CainiaoApiMessages.h"
#include "ewb/model/CourierCommon.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/TextFileLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace ewbasked_detail {

const QString kTable = QStringLiteral("t_Ewb_Asked");
const QString kKey = QStringLiteral("AskedID");
const QString kMarker = QStringLiteral("申请电子面单单号，订单号：");

// Uses the application's clock when there is a TApp object and dtv::Now() otherwise, so a row can
// be dated without a running application.
TDateTime Now()
{
    const TApp* app = App();
    return app ? app->CurrentDateTime() : dtv::Now();
}

QVariant DateTimeParam(TDateTime ADateTime)
{
    return QVariant::fromValue(TVarDateTime(ADateTime));
}

// Opens no transaction of its own, so that RecordAnswer can close the row together with its
// inserts. State and TrackID are written together: passing 0 replaces any TrackID the row held. An
// ID of 0 or less stands for no row and gives false before the database is touched.
[[nodiscard]] bool SetState(int AAskedID, int AState, int ATrackID)
{
    if (AAskedID <= 0)
        return false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("AskedState"), AState);
    db.AddInParam(QStringLiteral("TrackID"), ATrackID);
    return db.DoUpdate(kTable, kKey, AAskedID);
}

// For closings that store no number: SetState in a transaction of its own, with TrackID 0. An
// exception becomes false, and the row then still counts as open at the next start.
[[nodiscard]] bool SetStateAlone(int AAskedID, int AState)
{
    try {
        return TAnyDBTransaction::Run(AnyDB(), [&] { return SetState(AAskedID, AState, 0); });
    } catch (const std::exception&) {
        return false;
    }
}

// Couriers send the same field as text or as a number. A JSON number is written without exponent
// or decimals, so 1234567890 gives "1234567890"; a missing member gives an empty string.
QString Str(const QJsonObject& AObject, const char* AName)
{
    const QJsonValue v = AObject.value(QLatin1String(AName));
    return v.isDouble() ? QString::number(v.toDouble(), 'f', 0) : v.toString().trimmed();
}

// Accepts the JSON value true as well as the text "true" in any case, with blanks around it. A
// number such as 1 counts as false, since toString() of a number is empty.
bool IsTrue(const QJsonValue& AValue)
{
    return AValue.isBool()
        ? AValue.toBool()
        : AValue.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A log entry is closed by a line of dashes alone, at least 20 of them after trimming. Nineteen
// dashes, or dashes mixed with text, are still part of the answer.
bool IsSeparatorLine(const QString& ALine)
{
    const QString t = ALine.trimmed();
    return t.size() >= 20 && t.count(QLatin1Char('-')) == t.size();
}

} // namespace ewbasked_detail

namespace ead = ewbasked_detail;

QString TEwbAsked::NewOrderNo()
{
    return TCourierUtils::GenerateTradeOrderID32();
}

QString TEwbAsked::MarkerText(const QString& AOrderNo)
{
    return ead::kMarker + AOrderNo;
}

// Returns the ID of the committed row, or 0 when anything failed; the caller must not send the
// request on 0. The receiver is passed through a TExpressTrack and cut to its field lengths,
// because OpenRowForReceiver later compares with values made the same way.
int TEwbAsked::Begin(int ATemplateID, const QString& AOpenPlatform, const QString& AOrderNo,
    const TEwbContentRecord& AContent, const QString& AMasterEwbNo)
{
    TExpressTrack probe; // the receiver cut as a record stores it
    probe.SetReceiverAddressRecord(AContent.ReceiverAddress);
    int id = 0;
    try {
        TAnyDB& db = AnyDB();
        // A row whose commit failed is no row: its ID must not be handed on.
        const bool stored = TAnyDBTransaction::Run(db, [&] {
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("TemplateID"), ATemplateID);
            db.AddInParam(QStringLiteral("OpenPlatform"), AOpenPlatform.left(20));
            db.AddInParam(QStringLiteral("VROrderNo"), AOrderNo.left(50));
            db.AddInParam(QStringLiteral("MasterEwbNo"), AMasterEwbNo.left(50));
            db.AddInParam(QStringLiteral("ReceiverName"), probe.ReceiverName.left(TExpressTrack::NameLength));
            db.AddInParam(QStringLiteral("ReceiverDetailedAddress"),
                probe.ReceiverDetailedAddress.left(TExpressTrack::AddressLength));
            db.AddInParam(QStringLiteral("ReceiverPhoneMobileNo"),
                probe.ReceiverPhoneMobileNo.left(TExpressTrack::PhoneLength));
            db.AddInParam(QStringLiteral("EwbContent"), AContent.ToLastValuesText());
            db.AddInParam(QStringLiteral("AskedState"), EwbAskedState::Asked);
            db.AddInParam(QStringLiteral("TrackID"), 0);
            db.AddInParam(QStringLiteral("AskedDateTime"), ead::DateTimeParam(ead::Now()));
            // A negative result is turned into 0, so that one test, id > 0, decides both whether
            // the transaction succeeds and whether the caller gets an ID.
            id = qMax(0, TAnyDBKeys::DoInsert_ReturnNewNextID(db, ead::kTable, ead::kKey, QString(), 1));
            return id > 0;
        });
        // The lambda has already set id when the commit runs, so a failed commit must clear it
        // here.
        if (!stored)
            id = 0;
    } catch (const std::exception&) {
        id = 0;
    }
    // Marker and cut point come after the commit: a marker in the log therefore belongs to a row
    // that is really in the table.
    if (id > 0) {
        // Where the answer to this order begins in the day's log.
        TBasicTextFileLogUtils::WriteToFile_Auto(MarkerText(AOrderNo), 0);
        CutPoint(QStringLiteral("asked"));
    }
    return id;
}

bool TEwbAsked::SetNoNumber(int AAskedID)
{
    return ead::SetStateAlone(AAskedID, EwbAskedState::NoNumber);
}

// Tells a failure that surely gave no number from one that may have. Any response text is enough
// for true; without it, one error line must match the list below. A time-out message matches
// nothing there and gives false, so the caller leaves the row open.
bool TEwbAsked::FailedWithoutNumber(const QStringList& AErrors, const QString& AResponseText)
{
    if (!AResponseText.trimmed().isEmpty())
        return true;
    // Add a text here just when it proves that no number was issued: a match lets the caller close
    // the row, and a closed row is no longer looked up in the log.
    static const QRegularExpression notSent(
        QStringLiteral(
            "Http异常代码|账号为空|密码为空|密钥为空|ApiUrl为空|地址无效|Connection refused|not found"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : AErrors)
        if (notSent.match(line).hasMatch())
            return true;
    return false;
}

bool TEwbAsked::SetAside(int AAskedID)
{
    return ead::SetStateAlone(AAskedID, EwbAskedState::SetAside);
}

// An empty list gives false with AError left empty. Otherwise the tracks are inserted in order and
// the first failure ends the transaction. The order of ATracks matters, since the row is closed
// with the key of the first one; callers put the master there.
bool TEwbAsked::RecordAnswer(int AAskedID, QList<TExpressTrack*> ATracks, QString& AError)
{
    AError.clear();
    if (ATracks.isEmpty())
        return false;
    TAnyDB& db = AnyDB();
    bool ok = false;
    try {
        ok = TAnyDBTransaction::Run(db, [&] {
            for (TExpressTrack* t : ATracks) {
                if (!t->DB_Insert()) {
                    AError = t->LastErrorText;
                    return false;
                }
            }
            // With an AAskedID of 0 or less there is no row to close, and the inserts alone decide
            // the result.
            return AAskedID <= 0
                || ead::SetState(AAskedID, EwbAskedState::Recorded, ATracks.first()->TrackID);
        });
    } catch (const std::exception& e) {
        AError = QString::fromUtf8(e.what());
        ok = false;
    }
    if (!ok) {
        // DB_Insert may have set keys on the objects before the transaction failed. They are
        // cleared, so that no caller uses the key of a record that was not kept.
        for (TExpressTrack* t : ATracks)
            t->TrackID = 0;
        if (AError.isEmpty())
            AError = db.LastExceptionMessage.isEmpty() ? QStringLiteral("数据库没有保存这条记录。")
                                                       : db.LastExceptionMessage;
    }
    return ok;
}

// Without a connection the list is empty, which looks the same as having no open rows. The rows
// are copied into the list before it is returned, so a caller may close them while looping.
QList<TEwbAskedRow> TEwbAsked::OpenRows(int ATemplateID)
{
    QList<TEwbAskedRow> rows;
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return rows;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select * from t_Ewb_Asked where AskedState=:Asked"));
    if (ATemplateID > 0)
        db.AddSqlText(QStringLiteral("and TemplateID=%1").arg(ATemplateID));
    db.AddSqlText(QStringLiteral("order by AskedID"));
    db.AddWhereParam(QStringLiteral("Asked"), EwbAskedState::Asked);
    db.DoSelect_EachRow(QString(), [&rows](const TDataSet& ARow) {
        TEwbAskedRow r;
        // Text fields are trimmed on reading, which is why OpenRowForReceiver trims its side as
        // well. EwbContent is read below without trimming, as it is parsed again later.
        const auto s = [&ARow](const char* AName) {
            return ARow.FieldByName(QLatin1String(AName)).AsString().trimmed();
        };
        r.AskedID = ARow.FieldByName(QStringLiteral("AskedID")).AsInteger();
        r.TemplateID = ARow.FieldByName(QStringLiteral("TemplateID")).AsInteger();
        r.OpenPlatform = s("OpenPlatform");
        r.VROrderNo = s("VROrderNo");
        r.MasterEwbNo = s("MasterEwbNo");
        r.ReceiverName = s("ReceiverName");
        r.ReceiverDetailedAddress = s("ReceiverDetailedAddress");
        r.ReceiverPhoneMobileNo = s("ReceiverPhoneMobileNo");
        r.EwbContent = ARow.FieldByName(QStringLiteral("EwbContent")).AsString();
        r.AskedState = ARow.FieldByName(QStringLiteral("AskedState")).AsInteger();
        r.TrackID = ARow.FieldByName(QStringLiteral("TrackID")).AsInteger();
        r.AskedDateTime = ARow.FieldByName(QStringLiteral("AskedDateTime")).AsDateTime();
        rows << r;
    });
    return rows;
}

// Both sides are cut and trimmed alike before they are compared; an address longer than
// AddressLength would otherwise never equal its stored form. Rows with a master number are child
// requests and are passed over. OpenRows sorts by AskedID, so the first match is the oldest.
TEwbAskedRow TEwbAsked::OpenRowForReceiver(int ATemplateID, const TAddressRecord& AReceiver)
{
    TExpressTrack probe;
    probe.SetReceiverAddressRecord(AReceiver);
    for (const TEwbAskedRow& r : OpenRows(ATemplateID))
        if (r.MasterEwbNo.isEmpty()
            && r.ReceiverName == probe.ReceiverName.left(TExpressTrack::NameLength).trimmed()
            && r.ReceiverDetailedAddress
                == probe.ReceiverDetailedAddress.left(TExpressTrack::AddressLength).trimmed()
            && r.ReceiverPhoneMobileNo
                == probe.ReceiverPhoneMobileNo.left(TExpressTrack::PhoneLength).trimmed())
            return r;
    return TEwbAskedRow();
}

void TEwbAsked::MarkAgain(const QString& AOrderNo)
{
    TBasicTextFileLogUtils::WriteToFile_Auto(MarkerText(AOrderNo), 0);
}

QString TEwbAsked::AnswerInLog(const QString& ALogText, const QString& AOrderNo)
{
    if (AOrderNo.isEmpty())
        return QString();
    // Only an entry headed with this order number is its answer: another
    // request's answer logged after it (a template list, an area query) or
    // an entry of an older log without the number never is.
    const QString key = TCourierUtils::AnswerHeadLine(QString(), AOrderNo);
    const QStringList lines = ALogText.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines[i].trimmed();
        if (!line.endsWith(key))
            continue;
        // What stands before the key names the logged value. Just the two response names are
        // taken, so a request logged under the same order number is not mistaken for its answer.
        const QString name = line.chopped(key.size());
        if (!name.endsWith(QLatin1String(".Response")) && !name.endsWith(QLatin1String(".FResponseDataText")))
            continue;
        // The next line holds the transport error, empty when the answer came.
        if (i + 1 >= lines.size() || !lines[i + 1].trimmed().isEmpty())
            continue;
        QStringList answer;
        qsizetype j = i + 2;
        for (; j < lines.size() && !ead::IsSeparatorLine(lines[j]); ++j)
            answer << lines[j];
        // An entry without its closing line was cut short: not read.
        if (j >= lines.size())
            continue;
        return answer.join(QLatin1Char('\n')).trimmed();
    }
    return QString();
}

// Reads the numbers out of the raw answer by platform: XML for yunda and unitop, JSON for the
// rest. Both outputs are cleared first, so an early false leaves them empty. A platform without a
// branch here also gives false, and a new courier therefore needs its own branch before its rows
// can be resolved from the log.
bool TEwbAsked::NumbersOfAnswer(const QString& AOpenPlatform, const QString& AAnswer, bool AChildRequest,
    QString& AEwbNo, QStringList& AChildNos)
{
    AEwbNo.clear();
    AChildNos.clear();
    const QString platform = AOpenPlatform.toLower();
    const QString text = AAnswer.trimmed();
    if (text.isEmpty())
        return false;
    if (platform == QLatin1String("vr\\yunda") || platform == QLatin1String("vr\\unitop")) {
        const std::optional<TCourierXmlNode> root = TCourierXml::Parse(text);
        if (!root)
            return false;
        if (platform == QLatin1String("vr\\yunda")) {
            // The first child element of the root carries the result. With a status other than 1
            // the number stays empty and the answer counts as one without a number.
            if (root->Children.empty())
                return false;
            const TCourierXmlNode& first = root->Children.front();
            if (first.ChildText(QStringLiteral("status")).trimmed() == QLatin1String("1"))
                AEwbNo = first.ChildText(QStringLiteral("mail_no")).trimmed();
        } else if (root->ChildText(QStringLiteral("success"))
                       .trimmed()
                       .compare(QLatin1String("true"), Qt::CaseInsensitive)
            == 0) {
            AEwbNo = root->ChildText(QStringLiteral("mailNo")).trimmed();
        }
        return !AEwbNo.isEmpty();
    }
    // Text that is not JSON, or whose top level is an array, gives an empty object and ends here.
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    if (o.isEmpty())
        return false;
    if (platform == QLatin1String("cainiao")) {
        QString error;
        const auto answer = TCainiaoJsonReader::ReadRecord<T_Response_TmsWaybillGet>(o, error);
        if (answer && !answer->waybillCloudPrintResponseList.isEmpty())
            AEwbNo = answer->waybillCloudPrintResponseList.first().waybillCode.trimmed();
    } else if (platform == QLatin1String("vr\\anneng")) {
        // resultInfo is itself JSON packed into a string, so it is parsed a second time:
        // {"result":true,"resultInfo":"{\"ewbNo\":\"123\"}"} gives 123.
        if (ead::IsTrue(o.value(QLatin1String("result"))))
            AEwbNo = ead::Str(QJsonDocument::fromJson(ead::Str(o, "resultInfo").toUtf8()).object(), "ewbNo");
    } else if (platform == QLatin1String("vr\\ky")) {
        for (const QJsonValue& v : o.value(QLatin1String("data")).toArray()) {
            const QJsonObject d = v.toObject();
            // A child request collects each non-empty childYdNo; a master request takes the first
            // non-empty waybillNumber and ignores the later ones.
            if (AChildRequest) {
                if (!ead::Str(d, "childYdNo").isEmpty())
                    AChildNos << ead::Str(d, "childYdNo");
            } else if (AEwbNo.isEmpty()) {
                AEwbNo = ead::Str(d, "waybillNumber");
            }
        }
    } else if (platform == QLatin1String("vr\\sure")) {
        if (ead::IsTrue(o.value(QLatin1String("success"))))
            for (const QJsonValue& v : o.value(QLatin1String("data")).toArray()) {
                const QJsonObject d = v.toObject();
                // The entries can repeat the master's number beside a child's. Two entries with
                // waybillNum A and sonOfOddNum B and C give A as the master and B, C as children.
                if (AEwbNo.isEmpty())
                    AEwbNo = ead::Str(d, "waybillNum");
                if (!ead::Str(d, "sonOfOddNum").isEmpty())
                    AChildNos << ead::Str(d, "sonOfOddNum");
            }
    }
    return !AEwbNo.isEmpty() || !AChildNos.isEmpty();
}

// Returns a reference to the one static string, so assigning to the result changes the folder for
// the whole process. While it is empty, LogFilePath uses the Log folder under the program's path.
QString& TEwbAsked::LogFolder()
{
    static QString folder;
    return folder;
}

QString TEwbAsked::LogFilePath(TDateTime ADate)
{
    const QString folder
        = LogFolder().isEmpty() ? TApplicationHelper::GetExePath() + QStringLiteral("Log") : LogFolder();
    return folder + QLatin1Char('/') + dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADate)
        + QStringLiteral(".log");
}

// Returns how many rows still have no recorded outcome. Each row is handled in its own
// transaction, so a failure on one does not undo those before it.
int TEwbAsked::ResolveOpenRows()
{
    int open = 0;
    QMap<QString, QString> logs; // file -> text, each read once
    // A file that cannot be opened is kept as empty text, so it is not tried again for the next
    // row of that day. The cache lasts for one call.
    const auto logOf = [&logs](TDateTime ADay) {
        const QString path = LogFilePath(ADay);
        if (!logs.contains(path)) {
            QFile f(path);
            logs.insert(path, f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
        }
        return logs.value(path);
    };
    for (const TEwbAskedRow& row : OpenRows()) {
        // A request sent just before midnight is answered after it, into
        // the next day's log (the later one, so read first).
        QString answer = AnswerInLog(logOf(row.AskedDateTime + 1), row.VROrderNo);
        if (answer.isEmpty())
            answer = AnswerInLog(logOf(row.AskedDateTime), row.VROrderNo);
        QString number;
        QStringList children;
        const bool childRequest = !row.MasterEwbNo.isEmpty();
        if (answer.isEmpty()) {
            ++open;
            continue;
        }
        if (!NumbersOfAnswer(row.OpenPlatform, answer, childRequest, number, children)) {
            (void)SetNoNumber(row.AskedID); // an open row is shown to be checked: no number is lost
            continue;
        }
        // The numbers as their request left them: obtained, label not drawn.
        TExpressTrack master;
        master.TemplateID = row.TemplateID;
        master.EwbContent = row.EwbContent;
        const TEwbContentRecord content = master.EwbContentRecord();
        master.SetSenderAddressRecord(content.SenderAddress);
        master.SetReceiverAddressRecord(content.ReceiverAddress);
        master.GoodsContent = content.GoodsName;
        master.GoodsQty = content.GoodsQty;
        master.Remark = content.Remark;
        master.OpenPlatform = row.OpenPlatform;
        master.VROrderNo = row.VROrderNo;
        // A child request keeps the master's number from its row. For a row with master M and an
        // answer with child B, one record with EwbNo M and ChildEwbNo B is stored; a master
        // request answered with A and children B, C stores three, A first.
        master.EwbNo = childRequest ? row.MasterEwbNo : number;
        master.EwbResponseJson = answer;
        master.CopiesCount = EwbState::Obtained;
        master.PrintedDateTime = row.AskedDateTime;
        std::vector<TExpressTrack> tracks;
        if (!childRequest)
            tracks.push_back(master);
        for (const QString& child : children) {
            TExpressTrack t = master;
            // The order number stays with the master record; the children are tied to it by the
            // shared EwbNo.
            t.VROrderNo.clear();
            t.ChildEwbNo = child;
            tracks.push_back(t);
        }
        // The pointers are taken after the last push_back, because a growing vector moves its
        // elements and would leave earlier pointers dangling.
        QList<TExpressTrack*> pointers;
        for (TExpressTrack& t : tracks)
            pointers << &t;
        QString error;
        // False also comes back for an empty pointer list. The row then stays open and is tried
        // again at the next start.
        if (!RecordAnswer(row.AskedID, pointers, error)) {
            ++open;
            zBasicTextFileLog::WriteLog_Auto(
                QStringLiteral("电子面单%1的申请结果没有保存：%2").arg(number, error));
        } else {
            zBasicTextFileLog::WriteLog_Auto(
                QStringLiteral("从日志中找回电子面单号：%1（订单号%2）").arg(number, row.VROrderNo));
        }
    }
    return open;
}

std::function<void(const QString& APoint)>& TEwbAsked::CutPointHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Does nothing while no hook is set. The names passed, such as "asked", tell the hook which step
// has just been completed.
void TEwbAsked::CutPoint(const QString& APoint)
{
    if (CutPointHook())
        CutPointHook()(APoint);
}

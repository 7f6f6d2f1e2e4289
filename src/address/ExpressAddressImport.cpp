/*
 * Turns an address sheet into entries of the address book. Column titles are matched against
 * configured name lists, which gives a sheet column its destination; the preview then keeps the
 * numbers of the rows with a value in a matched column and makes a row's texts when asked.
 * ImportAll goes through the preview in batches of one transaction apiece and hands a batch's
 * entries to the book after its commit, so that table, look-up and book agree. The preview points
 * to the sheet it was built from, so that sheet must outlive it. The rest writes template
 * workbooks with titles and sample rows.
 */
#include "address/ExpressAddressImport.h"

#include "address/ExpressAddress.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "data/SimpleMaker.h"
#include "data/xSheetFile.h"
#include "utils/system/UiServices.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace expressaddressimport_detail {

// Indexed by TDest: the section at place d fills List(TDest(d)), so this order must follow the
// enum, as must the captions in DestCaption.
const char* const Sections[] = {"ReceiverName", "ReceiverAddress", "ReceiverCompany",
    "ReceiverMobilePhoneNumber", "ReceiverPostCode", "ReceiverRemark"};

// Takes out ordinary and full-width (U+3000) blanks anywhere, so a title spaced out as "姓 名"
// equals "姓名". Tabs and line breaks go at the ends only.
QString WithoutBlanks(const QString& AText)
{
    QString s = AText;
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    return s.trimmed();
}

// The refusal of the first preview row, empty when it may be imported.
QString CheckRow(const TExpressAddressPreviewRow& AFirst)
{
    using C = TExpressAddressImportFieldsConfig;
    // Blank text counts as empty, and the first missing value in the order name, address, phone
    // gives the message. The phone is asked for here alone: ImportAll goes by IsValid_Name_Address
    // for its rows.
    if (AFirst.Values[C::dName].trimmed().isEmpty())
        return QStringLiteral("姓名为空，不是完整地址，不能导入！");
    if (AFirst.Values[C::dAddress].trimmed().isEmpty())
        return QStringLiteral("地址为空，不是完整地址，不能导入！");
    if (AFirst.Values[C::dPhone].trimmed().isEmpty())
        return QStringLiteral("手机电话为空，不是完整地址，不能导入！");
    return QString();
}

} // namespace expressaddressimport_detail

// Appends the names of one line, parted by ASCII or full-width commas; what is left empty is
// dropped. "姓名，收件人,?" adds two names, since the "?" is removed and nothing remains.
void TExpressAddressImportFieldsConfig::AddNames_ByLine(const QString& ALine, QStringList& AList)
{
    QString line = ALine.trimmed();
    line.replace(QStringLiteral("，"), QStringLiteral(","));
    if (line.isEmpty())
        return;
    for (QString part : line.split(QLatin1Char(','))) {
        part = part.trimmed();
        part.remove(QLatin1Char('?'));
        if (!part.isEmpty())
            AList << part;
    }
}

// Replaces all lists by those of the text. The casts are sound because List returns this object's
// own members and this method is not const.
void TExpressAddressImportFieldsConfig::LoadFromText(const QString& AIniText)
{
    for (int d = 0; d < dCount; ++d)
        const_cast<QStringList&>(List(TDest(d))).clear();
    QStringList* current = nullptr;
    for (const QString& raw : AIniText.split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        // A byte order mark would stand before the "[" of the first section; left in, the line
        // would not be seen as a section and the names below it would be lost.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Reset before the search, so the lines under an unknown section are skipped and do
            // not run on into the section before it.
            current = nullptr;
            const QString name = line.mid(1, line.size() - 2).trimmed();
            for (int d = 0; d < dCount; ++d)
                if (name.compare(QLatin1String(expressaddressimport_detail::Sections[d]), Qt::CaseInsensitive)
                    == 0)
                    current = const_cast<QStringList*>(&List(TDest(d)));
            continue;
        }
        if (current)
            AddNames_ByLine(line, *current);
    }
}

// When the resource cannot be opened the lists stay as they were; they are cleared in
// LoadFromText, which is not reached then.
bool TExpressAddressImportFieldsConfig::LoadFromRes()
{
    QFile f(QStringLiteral(":/res/ExpressAddressImportFields_ini"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    LoadFromText(QString::fromUtf8(f.readAll()));
    return true;
}

const QStringList& TExpressAddressImportFieldsConfig::List(TDest ADest) const
{
    switch (ADest) {
    case dName:
        return FNameFields;
    case dAddress:
        return FAddressFields;
    case dCompany:
        return FCompanyNameFields;
    case dPhone:
        return FMobilePhoneNumberFields;
    case dPostCode:
        return FPostCodeFields;
    default:
        return FRemarkFields;
    }
}

// Compares the whole title, blanks removed, ignoring case. A name standing in two lists goes to
// the lower TDest, and -1 means no destination. Configured names keep their inner blanks, so a
// name written with one cannot match.
int TExpressAddressImportFieldsConfig::Match(const QString& ATitle) const
{
    const QString title = expressaddressimport_detail::WithoutBlanks(ATitle);
    if (title.isEmpty())
        return -1;
    for (int d = 0; d < dCount; ++d)
        if (List(TDest(d)).contains(title, Qt::CaseInsensitive))
            return d;
    return -1;
}

// Out of range, such as the -1 of an unmatched column, gives an empty caption.
QString TExpressAddressImportFieldsConfig::DestCaption(int ADest)
{
    static const QStringList captions
        = {QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("单位名称"),
            QStringLiteral("手机电话"), QStringLiteral("邮编"), QStringLiteral("备注")};
    return ADest >= 0 && ADest < captions.size() ? captions.at(ADest) : QString();
}

// The result has one place per title, with -1 kept for an unmatched one, so that an index into it
// is still the sheet's column number.
QVector<int> TExpressAddressImport::MatchTitles(
    const TExpressAddressImportFieldsConfig& AConfig, const QStringList& ATitles)
{
    QVector<int> dest;
    dest.reserve(ATitles.size());
    for (const QString& t : ATitles)
        dest << AConfig.Match(t);
    return dest;
}

// Columns with the same destination are joined by a blank in column order: "浙江省", "杭州市" and
// "文三路100号", all sent to the address, give "浙江省 杭州市 文三路100号". ARow is reset first, and false means
// that no matched column held text. Titles and cells may differ in number; the shorter decides.
bool TExpressAddressImport::MakePreviewRow(
    const QVector<int>& ADest, const QStringList& ACells, int ARecNo, TExpressAddressPreviewRow& ARow)
{
    ARow = TExpressAddressPreviewRow();
    ARow.OriginalRecNo = ARecNo;
    bool any = false;
    for (int c = 0; c < ADest.size() && c < ACells.size(); ++c) {
        const int d = ADest.at(c);
        const QString& text = ACells.at(c);
        if (d < 0 || text.isEmpty())
            continue;
        ARow.Values[d] = ARow.Values[d].isEmpty() ? text : ARow.Values[d] + QLatin1Char(' ') + text;
        any = true;
    }
    return any;
}

QList<TExpressAddressPreviewRow> TExpressAddressImport::BuildPreview(
    const QVector<int>& ADest, const QList<QStringList>& ARows)
{
    // The rows go through a sheet of their own so that the row rules of
    // TExpressAddressPreview::Build hold here too; the first of ARows is thus taken as the title
    // row. The preview rows are copied out because the sheet ends with this method.
    TxSheet sheet;
    for (qsizetype r = 0; r < ARows.size(); ++r)
        for (qsizetype c = 0; c < ARows.at(r).size(); ++c)
            sheet.SetCell(int(r), int(c), TxSheetCell::OfText(ARows.at(r).at(c)));
    TExpressAddressPreview shown;
    shown.Build(ADest, &sheet);
    QList<TExpressAddressPreviewRow> preview;
    preview.reserve(shown.size());
    for (int i = 0; i < shown.size(); ++i)
        preview << shown.at(i);
    return preview;
}

// --- TExpressAddressPreview ---

void TExpressAddressPreview::Build(const QVector<int>& ADest, const TxSheet* ASheet)
{
    // Row numbers are kept here, not texts. at() reads the texts later through this pointer, so
    // the sheet must stay alive and unchanged while the preview is used.
    m_dest = ADest;
    m_sheet = ASheet;
    // Clearing alone keeps the capacity, so the room of a large earlier sheet is asked back as
    // well.
    m_sheetRows.clear();
    m_sheetRows.shrink_to_fit();
    if (!ASheet)
        return;
    // A row gives a preview row when a destination column holds a value
    // (the sheet keeps non-empty cells only).
    ASheet->ForEachPlace([this](int ARow, int AColumn) {
        // Row 0 holds the titles. The column is checked against the size before m_dest is read, as
        // a sheet may be wider than its titles.
        if (ARow < 1 || AColumn >= m_dest.size() || m_dest.at(AColumn) < 0)
            return;
        // Comparing with the last number is enough to list a row once as long as the places come
        // row by row. The ascending order is also what the binary search in IndexOfRecNo needs.
        if (m_sheetRows.empty() || m_sheetRows.back() != ARow)
            m_sheetRows.push_back(ARow);
    });
}

// Makes the row anew at every call, so a caller needing several values should keep the result.
// Sheet rows count from 0 and record numbers from 1: the first row below the titles is row 1 and
// gets number 2. An index out of range throws.
TExpressAddressPreviewRow TExpressAddressPreview::at(int AIndex) const
{
    TExpressAddressPreviewRow row;
    const int r = m_sheetRows.at(size_t(AIndex));
    TExpressAddressImport::MakePreviewRow(m_dest, m_sheet->RowTexts(r, int(m_dest.size())), r + 1, row);
    return row;
}

// With sheet rows 1, 2 and 5 held, record number 6 looks for row 5 and gives index 2; number 4
// looks for row 3, lands on 5, and gives -1.
int TExpressAddressPreview::IndexOfRecNo(int ARecNo) const
{
    const auto at = std::lower_bound(m_sheetRows.begin(), m_sheetRows.end(), ARecNo - 1);
    return at != m_sheetRows.end() && *at == ARecNo - 1 ? int(at - m_sheetRows.begin()) : -1;
}

// An empty preview is checked as an empty row and so is refused for its missing name.
QString TExpressAddressImport::CheckFirstRow(const QList<TExpressAddressPreviewRow>& APreview)
{
    return expressaddressimport_detail::CheckRow(
        APreview.isEmpty() ? TExpressAddressPreviewRow() : APreview.first());
}

QString TExpressAddressImport::CheckFirstRow(const TExpressAddressPreview& APreview)
{
    return expressaddressimport_detail::CheckRow(
        APreview.isEmpty() ? TExpressAddressPreviewRow() : APreview.at(0));
}

namespace expressaddressimport_detail {

// Rows written per transaction: the rows of a batch stay stored when a
// later batch fails, and a conflict with another workstation repeats one
// batch, not the whole sheet.
constexpr int BatchRows = 2000;

const QString AddressTable = QStringLiteral("t_Express_Address");

// Tells a taken key by the words of Firebird's message. ImportAll tries such a row once more with
// a new key, while other errors are not retried row by row.
bool KeyTaken(const QString& AMessage)
{
    return AMessage.contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
}

// Adds each stretch of time to the phase it ends, when asked. A row has a
// few stretches: they are counted in the processor's time-stamp ticks (a
// read costs about a third of the clock's) and turned into nanoseconds at
// the end by the clock's time over the same ticks.
class TPhaseClock {
public:
    // Without APhases no clock is read here, in Lap or in Finish, so an import that is not
    // measured pays a null test per call.
    explicit TPhaseClock(TExpressAddressImportPhases* APhases)
        : m_phases(APhases)
    {
        if (!m_phases)
            return;
        m_startNs = Nanoseconds();
        m_start = m_last = Ticks();
    }
    // Call it after the work it is to count: the time since the last Lap goes to the phase named.
    // Work left without a Lap falls to the next one.
    void Lap(qint64 TExpressAddressImportPhases::*APhase)
    {
        if (!m_phases)
            return;
        const quint64 now = Ticks();
        m_ticks.*APhase += qint64(now - m_last);
        m_last = now;
    }
    // Adds the phases to the caller's.
    void Finish()
    {
        if (!m_phases)
            return;
        // Both clocks cover the same span. If 3,000,000 ticks took 1,000,000 ns, a phase of
        // 600,000 ticks becomes 200,000 ns. No ticks at all gives a scale of 0 instead of a
        // division by zero.
        const qint64 ns = Nanoseconds() - m_startNs;
        const quint64 ticks = Ticks() - m_start;
        const double scale = ticks > 0 ? double(ns) / double(ticks) : 0;
        for (qint64 TExpressAddressImportPhases::*p :
            {&TExpressAddressImportPhases::Texts, &TExpressAddressImportPhases::Lookup,
                &TExpressAddressImportPhases::Engine, &TExpressAddressImportPhases::Other})
            m_phases->*p += qint64(double(m_ticks.*p) * scale);
    }

private:
    static qint64 Nanoseconds()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    static quint64 Ticks()
    {
#if defined(__x86_64__) || defined(__i386__)
        return __rdtsc();
#else
        return quint64(Nanoseconds());
#endif
    }
    TExpressAddressImportPhases* m_phases;
    // Holds ticks, not nanoseconds, until Finish scales them.
    TExpressAddressImportPhases m_ticks;
    qint64 m_startNs = 0;
    quint64 m_start = 0;
    quint64 m_last = 0;
};

// The address record of a preview row, through the record's setters.
TAddressRecord RecordOf(const TExpressAddressPreviewRow& ARow)
{
    using C = TExpressAddressImportFieldsConfig;
    // The remark is no part of the record; MakeReady takes it from the preview row itself.
    TAddressRecord r;
    r.SetName(ARow.Values[C::dName]);
    r.SetDetailedAddress(ARow.Values[C::dAddress]);
    r.SetCompanyName(ARow.Values[C::dCompany]);
    r.SetPhoneMobileNo(ARow.Values[C::dPhone]);
    r.SetPostCode(ARow.Values[C::dPostCode]);
    return r;
}

// One sheet row as the import reads it: its record and remark, whether it
// is whole and fits the book, and its look-up hash.
struct TReadyRow {
    // The number of the row in the sheet, counted from 1, for messages. Fits, TooLong and Key
    // below mean something only when Complete is true.
    int RecNo = 0;
    TAddressRecord Record;
    QString Remark;
    bool Complete = false;
    bool Fits = false;
    QString TooLong;
    size_t Key = 0;
};

// The entry has no key yet: the caller must set AddressID before inserting it.
std::unique_ptr<TExpressAddress> EntryOf(const TReadyRow& ARow, bool AIsSender)
{
    auto e = std::make_unique<TExpressAddress>();
    e->SetAddressRecord(ARow.Record);
    e->Remark = ARow.Remark;
    e->IsSender = AIsSender;
    e->PrintedCount = 0;
    e->LastPrintedDateTime = TExpressAddress::NeverPrinted;
    return e;
}

// Expects a fresh ARow: an incomplete row returns early, and its other fields keep what they held.
// The remark is checked only when the record fits, so TooLong names the first value that does not.
void MakeReady(const TExpressAddressPreview& APreview, int AIndex, bool AIsSender, TReadyRow& ARow)
{
    using C = TExpressAddressImportFieldsConfig;
    const TExpressAddressPreviewRow row = APreview.at(AIndex);
    ARow.RecNo = row.OriginalRecNo;
    ARow.Record = RecordOf(row);
    ARow.Remark = row.Values[C::dRemark];
    ARow.Complete = ARow.Record.IsValid_Name_Address();
    if (!ARow.Complete)
        return;
    // Stored whole or not at all: a cut address would be printed on a
    // waybill as the sheet never had it.
    ARow.Fits = TExpressAddress::CheckFits(ARow.Record,
                    AIsSender ? QStringLiteral("发件人") : QStringLiteral("收件人"), ARow.TooLong)
        && TColumnFit::Check(
            QStringLiteral("备注"), ARow.Remark, TExpressAddress::RemarkLength, ARow.TooLong);
    // Made for a row that is too long as well, since ImportAll looks for a repeat before it asks
    // whether the row fits.
    ARow.Key = TExpressAddressMatcher::HashOf(ARow.Record, AIsSender);
}

} // namespace expressaddressimport_detail

// Rows are tested in a fixed order: incomplete, no book, repeated, too long, then the insert. A
// row too long that the book already has is therefore counted as repeated.
TExpressAddressImportCounts TExpressAddressImport::ImportAll(const TExpressAddressPreview& APreview,
    bool AIsSender, const std::function<void(int, int)>& AProgress, const std::function<void(int)>& ARead,
    TExpressAddressImportPhases* APhases)
{
    using namespace expressaddressimport_detail;
    using P = TExpressAddressImportPhases;
    TPhaseClock clock(APhases);
    TExpressAddressImportCounts counts;
    TExpressAddressList* book = ExpressAddressList();
    // Each row is looked up by the hash of its loose name and address, not
    // compared with the whole book: the import stays linear in the rows.
    TExpressAddressMatcher stored;
    if (book) {
        stored = TExpressAddressMatcher(*book, APreview.size());
        book->Reserve(book->Count() + APreview.size());
    }
    clock.Lap(&P::Lookup);
    const int count = APreview.size();
    for (int first = 0; first < count; first += BatchRows) {
        // A preview of 4,500 rows runs as 0 to 1999, 2000 to 3999 and 4000 to 4499.
        const int last = std::min(count, first + BatchRows);
        TExpressAddressImportCounts batch;
        // The batch's rows, found by the rows after them at once; they join
        // the book when the batch is stored.
        std::vector<std::pair<size_t, std::unique_ptr<TExpressAddress>>> written;
        written.reserve(size_t(last - first));
        // The look-up holds bare pointers while written owns the entries, so they must leave the
        // look-up before clear() frees them.
        const auto forget = [&] {
            for (auto& w : written)
                stored.Remove(w.first, w.second.get());
            written.clear();
        };
        clock.Lap(&P::Lookup);
        const bool committed = TAnyDBTransaction::Run(AnyDB(), [&](TAnyDBTransaction::TFailure& AFailure) {
            clock.Lap(&P::Engine); // the transaction started
            // A repeated run starts the batch again.
            batch = {};
            // The entries of the run before were rolled back but would still be found by the
            // look-up; without this the repeated run would count them as repeated and never insert
            // them.
            forget();
            TAnyDB& db = AnyDB();
            // 0 means that no key was read in this run; a repeated run reads it again.
            int next = 0;
            clock.Lap(&P::Lookup);
            for (int i = first; i < last; ++i) {
                // A repeated run reports its rows again, so the number may go back to the start of
                // the batch.
                if (AProgress)
                    AProgress(i + 1, count);
                clock.Lap(&P::Other);
                TReadyRow row;
                MakeReady(APreview, i, AIsSender, row);
                clock.Lap(&P::Texts);
                if (!row.Complete) {
                    ++batch.Incomplete;
                    continue;
                }
                if (!book) {
                    ++batch.Failed;
                    continue;
                }
                // Finds entries of the book as well as rows imported earlier from the same sheet,
                // as those are added to the look-up once inserted. Of two equal rows the second is
                // a repeat.
                if (stored.Find(row.Key, row.Record, AIsSender)) {
                    ++batch.Repeated;
                    clock.Lap(&P::Lookup);
                    continue;
                }
                if (!row.Fits) {
                    ++batch.TooLong;
                    // Only the first message is kept, here for the batch and below for the whole
                    // import; the others are just counted.
                    if (batch.FirstTooLong.isEmpty())
                        batch.FirstTooLong = QStringLiteral("第%1行：%2").arg(row.RecNo).arg(row.TooLong);
                    clock.Lap(&P::Lookup);
                    continue;
                }
                // A repeated run makes again the entries the first one let go.
                std::unique_ptr<TExpressAddress> e = EntryOf(row, AIsSender);
                clock.Lap(&P::Lookup);
                // If 501 is read, the rows inserted get 501, 502, 503 and so on without another
                // query. The lower bound of 1 keeps a key from being 0 or less, which would read
                // as "not read yet".
                if (next <= 0) {
                    // Read once a batch and counted up, as a key of its own would be.
                    next = std::max(1, db.GetNextKeyID(AddressTable, QStringLiteral("AddressID")));
                }
                e->AddressID = next;
                bool ok = e->DB_Insert_AssignedAddressID();
                // One more try with a key read anew; counting goes on from that key. A second
                // failure is treated like any other below.
                if (!ok && KeyTaken(db.LastExceptionMessage)) {
                    // Another workstation took the key meanwhile.
                    e->AddressID = next
                        = std::max(1, db.GetNextKeyID(AddressTable, QStringLiteral("AddressID")));
                    ok = e->DB_Insert_AssignedAddressID();
                }
                if (!ok) {
                    // A conflict concerns the transaction, so the batch is given up and the
                    // message handed to Run. Any other error costs this one row, and the batch
                    // goes on.
                    if (TAnyDBTransaction::IsConflictMessage(db.LastExceptionMessage)) {
                        AFailure.Reason = db.LastExceptionMessage;
                        return false;
                    }
                    ++batch.Failed;
                    clock.Lap(&P::Engine);
                    continue;
                }
                clock.Lap(&P::Engine);
                // Moves on only after a successful insert, so a failed row uses up no number.
                next = e->AddressID + 1;
                ++batch.Imported;
                // The pointer must be taken before the move in the next line empties e. The entry
                // itself stays where it is in memory, so the look-up's pointer holds while
                // written, and later the book, owns it.
                stored.Add(row.Key, e.get());
                written.emplace_back(row.Key, std::move(e));
                clock.Lap(&P::Lookup);
            }
            return true;
        });
        clock.Lap(&P::Engine);
        // The rows counted as imported become failed ones, added before the count is set to 0:
        // 1,990 imported and 3 failed end as 0 and 1,993. Forgetting them lets an equal row of a
        // later batch be inserted.
        if (!committed) {
            // Rolled back: none of the batch's rows is stored.
            batch.Failed += batch.Imported;
            batch.Imported = 0;
            forget();
        }
        counts.Incomplete += batch.Incomplete;
        counts.Repeated += batch.Repeated;
        counts.Failed += batch.Failed;
        counts.Imported += batch.Imported;
        counts.TooLong += batch.TooLong;
        if (counts.FirstTooLong.isEmpty())
            counts.FirstTooLong = batch.FirstTooLong;
        // The book takes ownership here. After a rollback, or without a book, written is empty, so
        // a null book is not touched.
        for (auto& w : written)
            book->Add(w.second.release());
        clock.Lap(&P::Lookup);
        // Tells the record number of the batch's last row, whether the batch was stored or rolled
        // back.
        if (ARead)
            ARead(APreview.RecNoAt(last - 1));
        clock.Lap(&P::Other);
    }
    clock.Finish();
    return counts;
}

// The first three counts are shown even when 0; the lines for rows too long or not saved appear
// only when there are some.
QString TExpressAddressImport::ResultText(const TExpressAddressImportCounts& ACounts)
{
    QString text
        = QStringLiteral("导入结束。\r\n成功导入地址 %1 个\r\n忽略重复地址 %2 个\r\n忽略不完整地址 %3 个")
              .arg(ACounts.Imported)
              .arg(ACounts.Repeated)
              .arg(ACounts.Incomplete);
    if (ACounts.TooLong > 0)
        text += QStringLiteral("\r\n忽略过长地址 %1 个（%2）").arg(ACounts.TooLong).arg(ACounts.FirstTooLong);
    if (ACounts.Failed > 0)
        text += QStringLiteral("\r\n保存失败地址 %1 个").arg(ACounts.Failed);
    return text;
}

TxSheetLimits TExpressAddressImport::SheetLimits(int ABookEntries)
{
    TxSheetLimits limits;
    limits.MaxCells = 1048576LL * 12;
    limits.MaxEntryBytes = 1024LL * 1024 * 1024;
    limits.MaxColumns = SheetColumns;
    // A full-height sheet of template 001 holds about 220 MiB.
    limits.MaxHeldBytes = 384LL * 1024 * 1024;
    // A negative count is taken as an empty book, and a full or overfull book leaves room 0. With
    // five places left MaxRows is 6; with none it is 1, the title row alone.
    const int room = std::max(0, MaxBookEntries - std::max(0, ABookEntries));
    limits.MaxRows = 1 + room; // the title row and one entry per row at most
    // The reason is given only when entries already held reduce the room, since for an empty book
    // it would explain nothing.
    if (room < MaxBookEntries)
        limits.RowsReason
            = QStringLiteral("\r\n地址簿里已有%1个地址，最多还能导入%2行（地址簿最多容纳%3个地址）。")
                  .arg(ABookEntries)
                  .arg(room)
                  .arg(MaxBookEntries);
    return limits;
}

// The row limit depends on the number of entries held now, so a sheet accepted here is measured
// against the book as it stands at the reading.
bool TExpressAddressImport::ReadSheet(const QString& AFilePath, TxSheet& ASheet, QString& AError)
{
    TUiWorkProgress progress(TxSheetFile::ReadingText());
    const TExpressAddressList* book = ExpressAddressList();
    const TxSheetLimits limits = SheetLimits(book ? book->Count() : 0);
    if (!TxSheetFile::ReadDefaultSheet(AFilePath, ASheet, AError, limits))
        return false;
    // An .xls sheet is read within its own reader's caps, the rows' room aside.
    if (ASheet.rowCount > limits.MaxRows) {
        // The message needs the sheet's name, so it is made before the sheet is emptied. Emptying
        // it keeps the caller from going on with the rows of a refused sheet.
        AError = TxSheetFile::TooManyRowsMessage(ASheet.name, limits.MaxRows) + limits.RowsReason;
        ASheet = TxSheet();
        return false;
    }
    return true;
}

bool TExpressAddressImport::ReadSheetFile(
    const QString& AFilePath, QList<QStringList>& ARows, QString& AError)
{
    // Cleared before the reading, so a failure leaves no rows of an earlier file. Unlike
    // ReadSheet, this uses the default limits and does not count the book's free room.
    ARows.clear();
    // One progress for the reading and the rows made of it.
    TUiWorkProgress progress(TxSheetFile::ReadingText());
    TxSheet sheet;
    if (!TxSheetFile::ReadDefaultSheet(AFilePath, sheet, AError, TxSheetLimits()))
        return false;
    ARows = sheet.TextRows(SheetColumns);
    return true;
}

// --- TExpressAddressImportTemplates ---

QString TExpressAddressImportTemplates::FileName(int ANo)
{
    // The number is padded to three digits: 1 gives "导入表格001.xlsx".
    return QStringLiteral("导入表格%1.xlsx").arg(ANo, 3, 10, QLatin1Char('0'));
}

QStringList TExpressAddressImportTemplates::Titles(int ANo)
{
    // Template 2 splits the address into province, city, county and the rest. Any other number
    // gets the six plain titles, and SampleRows chooses in the same way.
    if (ANo == 2)
        return {QStringLiteral("姓名"), QStringLiteral("省"), QStringLiteral("市"), QStringLiteral("县"),
            QStringLiteral("地址"), QStringLiteral("单位名称"), QStringLiteral("手机电话"),
            QStringLiteral("邮编"), QStringLiteral("备注")};
    return {QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("单位名称"),
        QStringLiteral("手机电话"), QStringLiteral("邮编"), QStringLiteral("备注")};
}

QList<QStringList> TExpressAddressImportTemplates::SampleRows(int ANo)
{
    // A row must have as many cells as Titles gives for the same number, nine here and six below,
    // in the same order. An empty value still takes its place, or the cells after it would move
    // one column to the left.
    if (ANo == 2)
        return {
            {QStringLiteral("张三"), QStringLiteral("浙江省"), QStringLiteral("杭州市"),
                QStringLiteral("西湖区"), QStringLiteral("文三路100号"), QStringLiteral("杭州张记茶行"),
                QStringLiteral("13812345678"), QStringLiteral("310012"), QStringLiteral("老客户")},
            {QStringLiteral("李四"), QStringLiteral("广东省"), QStringLiteral("深圳市"),
                QStringLiteral("南山区"), QStringLiteral("科技园南路8号"), QString(),
                QStringLiteral("13912345678"), QStringLiteral("518057"), QString()},
            {QStringLiteral("王五"), QStringLiteral("北京市"), QStringLiteral("北京市"),
                QStringLiteral("朝阳区"), QStringLiteral("建国路88号"), QStringLiteral("北京王氏文具店"),
                QStringLiteral("010-65001234"), QStringLiteral("100022"), QStringLiteral("月结")},
        };
    return {
        {QStringLiteral("张三"), QStringLiteral("浙江省杭州市西湖区文三路100号"),
            QStringLiteral("杭州张记茶行"), QStringLiteral("13812345678"), QStringLiteral("310012"),
            QStringLiteral("老客户")},
        {QStringLiteral("李四"), QStringLiteral("广东省深圳市南山区科技园南路8号"), QString(),
            QStringLiteral("13912345678"), QStringLiteral("518057"), QString()},
        {QStringLiteral("王五"), QStringLiteral("北京市朝阳区建国路88号"), QStringLiteral("北京王氏文具店"),
            QStringLiteral("010-65001234"), QStringLiteral("100022"), QStringLiteral("月结")},
    };
}

QString TExpressAddressImportTemplates::LinkText(int ANo)
{
    return FileName(ANo) + QStringLiteral("  格式：") + Titles(ANo).join(QStringLiteral(" | "));
}

bool TExpressAddressImportTemplates::WriteToFile(int ANo, const QString& AFilePath, QString& AError)
{
    AError.clear();
    TSimpleMaker_xls maker;
    if (!maker.CreateOutFileObjects())
        return false;
    const QStringList titles = Titles(ANo);
    // The address column is found by its title because its place differs: second in the plain
    // template, fifth in template 2.
    for (const QString& title : titles)
        maker.AddColumn(title, title == QStringLiteral("地址") ? 36 : 14);
    maker.AddLineBreak();
    for (const QStringList& row : SampleRows(ANo)) {
        for (const QString& cell : row)
            maker.AddCell(cell); // text cells: post codes and numbers keep their zeros
        maker.AddLineBreak();
    }
    return maker.SaveToFile(AFilePath, AError);
}

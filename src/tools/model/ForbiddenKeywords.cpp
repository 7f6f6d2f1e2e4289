/*
 * Turns a list text into single words, finds them in a text and supplies the messages for the
 * user, with a download and a database copy of the list besides. Words feeds FindHits, and the
 * number of hits goes to ResultText. A downloaded body passes through TextToStore, which tells
 * whether the edited list differs from it, before Store writes it and Load reads it back.
 */
#include "tools/model/ForbiddenKeywords.h"

#include "app/MakerWebService.h"
#include "app/Sys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "utils/system/xIdHttp.h"

namespace forbiddenkeywords_detail {

// The blank is a separator too, so a phrase with blanks becomes several words. The loop in Words
// ends at the literal's closing zero.
constexpr char16_t Separators[] = u",，、.;； ";

} // namespace forbiddenkeywords_detail

// "Best,best;No.1?" gives Best, No and 1: the first spelling of a word is kept, and later ones
// that differ only in case are dropped.
QStringList TForbiddenKeywords::Words(const QString& AListText)
{
    QString text = AListText.trimmed();
    for (const char16_t* p = forbiddenkeywords_detail::Separators; *p; ++p)
        text.replace(QChar(*p), u'\n');
    text.replace(u'\r', u'\n');
    QStringList words;
    for (QString word : text.split(u'\n')) {
        word = word.trimmed();
        // Removed before the empty test, so an entry of question marks alone disappears.
        word.remove(u'?');
        if (word.isEmpty() || words.contains(word, Qt::CaseInsensitive))
            continue;
        words.append(word);
    }
    return words;
}

// Each hit is a position in the whole text and a length. Hits come word by word, not sorted by
// position, and those of different words may overlap.
QList<TForbiddenHit> TForbiddenKeywords::FindHits(const QString& AText, const QStringList& AWords)
{
    QList<TForbiddenHit> hits;
    // Line starts, so no occurrence runs across a line break.
    QList<QPair<int, QString>> lines;
    int start = 0;
    for (const QString& line : AText.split(u'\n')) {
        lines.append({start, line});
        // The added 1 is the line break that split removed. In "ab\ncab" the second line starts at
        // 3, so "ab" is found at 0 and 4.
        start += int(line.size()) + 1;
    }
    for (const QString& raw : AWords) {
        const QString word = raw.trimmed();
        if (word.isEmpty())
            continue;
        for (const auto& [lineStart, line] : lines) {
            qsizetype from = 0;
            while (true) {
                const qsizetype at = line.indexOf(word, from, Qt::CaseInsensitive);
                if (at < 0)
                    break;
                hits.append({lineStart + int(at), int(word.size())});
                // Goes on behind the hit, so "aa" is found once in "aaa". An empty word would
                // never move on, hence the test above.
                from = at + word.size();
            }
        }
    }
    return hits;
}

QString TForbiddenKeywords::ResultText(int ATotal)
{
    const QString first = QStringLiteral("共找到 %1 个违禁词！").arg(ATotal);
    if (ATotal <= 0)
        return first;
    return first + QStringLiteral("\r\n\r\n违禁词已经用红色字体标注！");
}

QString TForbiddenKeywords::EmptyListText()
{
    return QStringLiteral("违禁词列表为空，没有检测任何内容！\r\n\r\n"
                          "请先点击<下载最新违禁词>，或在上方输入违禁词（每行一个）。");
}

QString TForbiddenKeywords::DemoText()
{
    const QStringList lines = {QString(), QStringLiteral("以下为示范内容,仅供测试。请点击<立即检测>"),
        QString(), QString(47, u'-'), QString(), QStringLiteral("岚杉是最先进的快递单打印软件"), QString(),
        QStringLiteral("岚杉是国家级的快递单打印软件"), QString(),
        QStringLiteral("岚杉是世界级的快递单打印软件")};
    return lines.join(u'\n');
}

QString TForbiddenKeywords::DownloadUrl()
{
    return TMakerWebService::MakeUrl(TMakerWebRoot::ClientRoot, QStringLiteral("Qa/ForbiddenKeywords"));
}

// ABody is set only on Ok, so a failed or empty download leaves the caller's text as it was.
TForbiddenKeywords::TDownload TForbiddenKeywords::Download(QString& ABody)
{
    QString text;
    if (!TxIdHttp::Get_ForResponseText(DownloadUrl(), text, true))
        return TDownload::Failed;
    if (text.trimmed().isEmpty())
        return TDownload::Empty;
    ABody = text;
    return TDownload::Ok;
}

QString TForbiddenKeywords::DownloadText(TDownload AResult)
{
    switch (AResult) {
    case TDownload::Ok:
        return QStringLiteral("下载成功！");
    case TDownload::Empty:
        return QStringLiteral("下载失败！内容为空！");
    case TDownload::Failed:
        break;
    }
    return QStringLiteral("下载失败！网络无法连接！");
}

// Line ends, outer blanks and letter case do not count as a change. When the texts differ, the
// memo text is returned as typed, not in its trimmed form.
QString TForbiddenKeywords::TextToStore(const QString& AMemoText, const QString& ALastDownload)
{
    // The memo shows the service's "\r\n" as plain line breaks.
    auto plain
        = [](QString AText) { return AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(); };
    if (plain(AMemoText).compare(plain(ALastDownload), Qt::CaseInsensitive) == 0)
        return QString();
    return AMemoText;
}

QString TForbiddenKeywords::Load()
{
    return TSysDB::DB_GetForbiddenKeywords();
}

// AError may be null. The message is taken right after the failed update, before another statement
// can replace it.
bool TForbiddenKeywords::Store(const QString& AText, QString* AError)
{
    if (TSysDB::DB_UpdateForbiddenKeywords(AText))
        return true;
    if (AError)
        *AError = AnyDB().LastExceptionMessage;
    return false;
}

#pragma once
// The forbidden-word checker ("违禁词检测"): the word list (typed by the
// user or downloaded from the maker's service), where its words occur in a
// product text, and what is stored when the window closes.

#include <QList>
#include <QString>
#include <QStringList>

// One occurrence: its start in the whole text and its length (UTF-16 units).
struct TForbiddenHit {
    int Start = 0;
    int Length = 0;
};

class TForbiddenKeywords {
public:
    TForbiddenKeywords() = delete;

    // The words of a list: split at line breaks, ",", "，", "、", ".", ";",
    // "；" and blanks; each trimmed and without "?"; repeats (case ignored)
    // and empty words dropped, first occurrence kept.
    static QStringList Words(const QString& AListText);
    // Every occurrence of every word in list order: the text is searched
    // line by line, case ignored, occurrences of one word not overlapping.
    // A character that belongs to two words counts for each.
    static QList<TForbiddenHit> FindHits(const QString& AText, const QStringList& AWords);
    // "共找到 %d 个违禁词！", with a total above 0 followed by an empty line
    // and "违禁词已经用红色字体标注！".
    static QString ResultText(int ATotal);
    // Said instead of a count when the list holds no word: "0 found" would
    // tell the seller a text is clean that was never checked.
    static QString EmptyListText();
    // The product text shown before the user pastes one.
    static QString DemoText();

    // The service address: the maker's client root joined to
    // "Qa/ForbiddenKeywords".
    static QString DownloadUrl();
    enum class TDownload { Ok, Empty, Failed };
    // GET of the address; Ok only for status 200 with a body (ABody := the
    // body, decoded as UTF-8).
    static TDownload Download(QString& ABody);
    // "下载成功！", "下载失败！内容为空！", "下载失败！网络无法连接！"
    static QString DownloadText(TDownload AResult);

    // What the window stores when it closes: empty when the list is the one
    // last downloaded (trimmed, case ignored), so the next opening
    // downloads the current list; otherwise the user's own list.
    static QString TextToStore(const QString& AMemoText, const QString& ALastDownload);
    // The stored list, and storing it (one write); false on a failure, with
    // the database's reason in AError.
    static QString Load();
    [[nodiscard]] static bool Store(const QString& AText, QString* AError = nullptr);
};

#include "utils/widgets/MemoHelper.h"

#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace memohelper_detail {

// The memo's limit lives in a child object, which also keeps the connection
// that enforces it; deleting the child lifts the limit.
const char* const LimiterName = "memohelper_maxLengthLimiter";
const char* const LimitProperty = "maxLength";

QObject* FindLimiter(const QPlainTextEdit& memo)
{
    return memo.findChild<QObject*>(QString::fromLatin1(LimiterName), Qt::FindDirectChildrenOnly);
}

int Limit(const QObject* limiter)
{
    return limiter ? limiter->property(LimitProperty).toInt() : 0;
}

int TextLength(const QTextDocument& doc)
{
    return doc.characterCount() - 1; // without the closing paragraph separator
}

// Cuts what was just added beyond the limit, from the end of the insertion,
// and says so. A paste over the whole text (an empty memo, or one after
// select-all) is reported with the closing paragraph separator counted in,
// so the insertion's end is kept inside the text.
void CutExcess(QPlainTextEdit* memo, QObject* limiter, int position, int added)
{
    QTextDocument* doc = memo->document();
    const int limit = Limit(limiter);
    const int excess = TextLength(*doc) - limit;
    if (limit <= 0 || excess <= 0 || added <= 0)
        return;
    const int end = qMin(position + added, TextLength(*doc));
    const int cut = qMin(excess, end - position);
    if (cut <= 0)
        return;
    QTextCursor cursor(doc);
    cursor.setPosition(end - cut);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (memo->isVisible())
        Ui().ShowHintOver(memo, QStringLiteral("最多可输入%1个字符或汉字").arg(limit), MsgFlags::IconWarning,
            1500, 400, 70);
}

} // namespace memohelper_detail

namespace TCustomMemoHelper {

void AddLine(QPlainTextEdit& AMemo, const QString& AText)
{
    AMemo.appendPlainText(AText);
}

int MaxLength(const QPlainTextEdit& AMemo)
{
    return memohelper_detail::Limit(memohelper_detail::FindLimiter(AMemo));
}

void SetMaxLength(QPlainTextEdit& AMemo, int AMaxLength)
{
    QObject* limiter = memohelper_detail::FindLimiter(AMemo);
    if (AMaxLength <= 0) {
        delete limiter;
        return;
    }
    if (!limiter) {
        limiter = new QObject(&AMemo);
        limiter->setObjectName(QString::fromLatin1(memohelper_detail::LimiterName));
        QPlainTextEdit* memo = &AMemo;
        QObject::connect(AMemo.document(), &QTextDocument::contentsChange, limiter,
            [memo, limiter](int position, int, int added) {
                memohelper_detail::CutExcess(memo, limiter, position, added);
            });
    }
    limiter->setProperty(memohelper_detail::LimitProperty, AMaxLength);
}

} // namespace TCustomMemoHelper

namespace TMemoHelper {

void AddLine_WithTime(QPlainTextEdit& AMemo, const QString& AText)
{
    if (AText.isEmpty()) {
        TCustomMemoHelper::AddLine(AMemo, AText);
        return;
    }
    const QString stamp = dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), dtv::Now());
    TCustomMemoHelper::AddLine(AMemo, QLatin1Char('[') + stamp + QLatin1Char(']') + AText);
}

} // namespace TMemoHelper

namespace TDBMemoHelper {

void SetMaxLength_ByField(QPlainTextEdit& AMemo, int AFieldSize)
{
    // A field without a size (a text blob) sets no limit and no
    // "up to 0 characters" hint.
    if (AFieldSize <= 0 || TCustomMemoHelper::MaxLength(AMemo) != 0)
        return;
    TCustomMemoHelper::SetMaxLength(AMemo, AFieldSize);
    if (AMemo.toolTip().isEmpty())
        AMemo.setToolTip(QStringLiteral("最多可输入%1个字符或汉字").arg(AFieldSize));
}

} // namespace TDBMemoHelper

namespace TRichEditHelper {

int HighlightText(QTextEdit& ARichEdit, const QString& AText, const QColor& AColor)
{
    const QString text = prim::Trim(AText);
    if (text.isEmpty())
        return 0;
    int count = 0;
    const QTextDocument* doc = ARichEdit.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        int at = TxString::PosFrom(text, line, 1);
        while (at > 0) {
            QTextCursor cursor = ARichEdit.textCursor();
            cursor.setPosition(block.position() + at - 1);
            cursor.setPosition(block.position() + at - 1 + int(text.size()), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setForeground(AColor);
            cursor.mergeCharFormat(format);
            cursor.clearSelection();
            ARichEdit.setTextCursor(cursor);
            ARichEdit.setTextColor(Qt::black);
            ++count;
            at = TxString::PosFrom(text, line, at + int(text.size()));
        }
    }
    return count;
}

} // namespace TRichEditHelper

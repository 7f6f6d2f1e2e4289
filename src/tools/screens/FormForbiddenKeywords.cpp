/*
 * Marks forbidden words in a product text: the upper editor holds the word list, the lower one the
 * text to check. TForbiddenKeywords loads, downloads, splits, searches and stores; the window
 * moves text between it and the two editors and shows the outcome. The first time the window is
 * shown, a blank list is filled by a silent download. A check wipes the old colours, then paints
 * every hit red. Closing passes through done(), which stores the list first and can keep the
 * window open.
 */
#include "tools/screens/FormForbiddenKeywords.h"

#include "app/Procedure.h"
#include "tools/model/ForbiddenKeywords.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/PasteGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace formforbiddenkeywords_detail {

// The editor and buttons come in without a parent; putting them on the page hands them to it, so
// they are destroyed with the page. The stretch of 1 gives the editor all height the button row
// leaves.
QWidget* Page(QWidget* AParent, QWidget* AEditor, const QList<QPushButton*>& AButtons)
{
    auto* page = new QWidget(AParent);
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : AButtons) {
        b->setParent(page);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    layout->addLayout(bar);
    AEditor->setParent(page);
    layout->addWidget(AEditor, 1);
    return page;
}

QPushButton* Button(const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption);
    b->setObjectName(QLatin1String(AName));
    return b;
}

} // namespace formforbiddenkeywords_detail

namespace ffk_d = formforbiddenkeywords_detail;

TFormForbiddenKeywords::TFormForbiddenKeywords(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("FormForbiddenKeywords"));
    setWindowTitle(QStringLiteral("违禁词检测（适用于淘宝、天猫、京东等宝贝内容的检测）"));
    resize(900, 680);
    if (btnClose)
        btnClose->hide();
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1 = new QTextEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAcceptRichText(false);
    btnDownload = ffk_d::Button("btnDownload", QStringLiteral("下载最新违禁词"));
    btnCheck = ffk_d::Button("btnCheck", QStringLiteral("立即检测"));
    btnPaste = ffk_d::Button("btnPaste", QStringLiteral("粘贴内容"));
    btnClear = ffk_d::Button("btnClear", QStringLiteral("清除结果"));

    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* upper = new QTabWidget(splitter);
    upper->addTab(ffk_d::Page(upper, Memo1, {btnDownload}), QStringLiteral("违禁词汇"));
    auto* lower = new QTabWidget(splitter);
    lower->addTab(ffk_d::Page(lower, RichEdit1, {btnCheck, btnPaste, btnClear}), QStringLiteral("宝贝详情"));
    splitter->addWidget(upper);
    splitter->addWidget(lower);
    splitter->setSizes({220, 420});
    TControlHelper::SetAlign(splitter, alClient);

    RichEdit1->setPlainText(TForbiddenKeywords::DemoText());
    Memo1->setPlainText(TForbiddenKeywords::Load());

    connect(btnDownload, &QPushButton::clicked, this, [this] { TryDownloadKeywords(true); });
    connect(btnCheck, &QPushButton::clicked, this, [this] { DoCheck(); });
    connect(btnPaste, &QPushButton::clicked, this, [this] {
        // The old text goes before the new one comes in. clear() keeps the current character
        // format when the cursor already stands at the start, where ClearResult leaves it, so the
        // colour is set by hand; else text pasted after a red first word could come out red.
        TPasteGuard::Paste(RichEdit1, [this] {
            RichEdit1->clear();
            RichEdit1->setTextColor(palette().color(QPalette::Text));
        });
    });
    connect(btnClear, &QPushButton::clicked, this, &TFormForbiddenKeywords::ClearResult);
}

void TFormForbiddenKeywords::TryDownloadKeywords(bool AShowMsgBox)
{
    QString body;
    const TForbiddenKeywords::TDownload result = TForbiddenKeywords::Download(body);
    if (result == TForbiddenKeywords::TDownload::Ok) {
        Memo1->clear();
        // Paints the emptied memo at once, so the list is seen to change even when the new text
        // equals the old.
        Memo1->repaint();
        Memo1->setPlainText(body);
        // Kept for StoreOnClose, which passes it to TextToStore beside the memo's text.
        FKeywordsOfLastDownload = body;
    }
    if (!AShowMsgBox)
        return;
    if (result == TForbiddenKeywords::TDownload::Ok)
        TProcedure::MsgBox(
            this, TForbiddenKeywords::DownloadText(result), QString(), MsgFlags::IconInformation);
    else
        TProcedure::MsgBox(
            this, TForbiddenKeywords::DownloadText(result), QStringLiteral("下载失败"), MsgFlags::IconStop);
}

// Merges just the foreground, so other formatting stays. The fresh cursor set at the end drops the
// user's selection and moves the caret to the start.
void TFormForbiddenKeywords::ClearResult()
{
    QTextCursor cursor(RichEdit1->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(palette().color(QPalette::Text));
    cursor.mergeCharFormat(format);
    RichEdit1->setTextCursor(QTextCursor(RichEdit1->document()));
}

// Returns 0 both for an empty word list and for a text without hits; the message box tells them
// apart.
int TFormForbiddenKeywords::DoCheck()
{
    ClearResult();
    const QStringList words = TForbiddenKeywords::Words(Memo1->toPlainText());
    if (words.isEmpty()) {
        TProcedure::MsgBox(this, TForbiddenKeywords::EmptyListText(), QString(), MsgFlags::IconWarning);
        return 0;
    }
    // Hit positions are used directly as cursor positions. This works because toPlainText() gives
    // one character per paragraph break, as the document counts it; changing the string before the
    // search would shift the colours. Start 3 with Length 2 selects positions 3 to 5, the
    // characters 3 and 4.
    const QList<TForbiddenHit> hits = TForbiddenKeywords::FindHits(RichEdit1->toPlainText(), words);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    for (const TForbiddenHit& hit : hits) {
        QTextCursor cursor(RichEdit1->document());
        cursor.setPosition(hit.Start);
        cursor.setPosition(hit.Start + hit.Length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(red);
    }
    const int total = int(hits.size());
    TProcedure::MsgBox(this, TForbiddenKeywords::ResultText(total), QString(), MsgFlags::IconInformation);
    return total;
}

void TFormForbiddenKeywords::FormShow()
{
    TBaseFormSizable_WithTopToolBar::FormShow();
    FirstActivate();
}

void TFormForbiddenKeywords::FirstActivate()
{
    if (m_activated)
        return;
    // Set before the download, so a failed one is not repeated at the next show.
    m_activated = true;
    if (Memo1->toPlainText().trimmed().isEmpty())
        TryDownloadKeywords(false);
}

// Once the list is stored, or the user has agreed to lose it, m_stored makes further calls return
// true without storing or asking again.
bool TFormForbiddenKeywords::StoreOnClose()
{
    if (m_stored)
        return true;
    QString error;
    if (!TForbiddenKeywords::Store(
            TForbiddenKeywords::TextToStore(Memo1->toPlainText(), FKeywordsOfLastDownload), &error)) {
        const QString text
            = QStringLiteral("保存违禁词失败！\r\n\r\n%1\r\n\r\n不保存，直接关闭窗口吗？").arg(error);
        // No is the default button, so a hasty Enter keeps the window and the typed list.
        if (TProcedure::MsgBox(this, text, QStringLiteral("保存失败"),
                MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo)
            != MsgFlags::ResultYes)
            return false;
    }
    m_stored = true;
    return true;
}

// In a Qt dialog accept() and reject() both end in done(), so the check sits here; returning
// without the base call leaves the dialog open.
void TFormForbiddenKeywords::done(int AResult)
{
    // The list typed stays on screen until it is stored or let go.
    if (!StoreOnClose())
        return;
    TBaseFormSizable_WithTopToolBar::done(AResult);
}

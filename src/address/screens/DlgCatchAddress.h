#pragma once
// The catch window: a small always-on-top window that, every 100 ms, reads
// the shop order page under the mouse when that page is shown in one of the
// program's own browser views, or else a page text the user copied to the
// clipboard, and shows the receiver, buyer, order and goods it found.
// Pages in other programs' windows cannot be read on this desktop.

#include "address/AddressRecord.h"

#include <QDialog>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TAddressPicker;

class TDlgCatchAddress : public QDialog {
    Q_OBJECT
public:
    explicit TDlgCatchAddress(QWidget* AOwner = nullptr);

    QLabel* lblCatching = nullptr;
    QLabel* lblPosition = nullptr;
    QToolButton* btnMove = nullptr;
    QToolButton* btnTools = nullptr;
    QToolButton* btnClose = nullptr;
    QMenu* PopupMenuTools = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblBuyerID = nullptr;
    QLabel* lblAddress = nullptr;
    QLabel* lblCompanyName = nullptr;
    QLabel* lblPhoneMobileNo = nullptr;
    QLabel* lblPostCode = nullptr;
    QLabel* lblOrderID = nullptr;
    QLabel* lblGoodsContent = nullptr;
    QLabel* lblNotice = nullptr;
    QFrame* pnlOKCancel = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnRetry = nullptr;
    QTimer* TimerCatching = nullptr;

    TAddressRecordWithOrder FAddressRecordWithOrder;
    int FDialogPosition = 0;
    QString LastPageUrl;
    QString LastPageText;
    bool IsCatched() const { return FIsCatched; }

    // How much of a copied text is read (cut where a character ends).
    static constexpr qsizetype MaxCatchTextLength = 20000;
    // The clipboard's text (tests put their own here).
    std::function<QString()> ClipboardText;

    // One tick of the timer.
    void TimerCatchingTimer();
    void btnMoveClick();
    void RetryCatching();
    // "显示页面内容": the text file written (and shown); "" when nothing was read.
    QString ShowPageText();

private:
    void TryCatchText(const QString& AUrl, const QString& AText, TAddressPicker* APicker);
    void RefreshDisplay();

    bool FIsCatched = false;
    bool FOwnerWasMinimised = false;
    QString FLastClipboardText;
};

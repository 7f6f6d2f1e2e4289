#pragma once
// The message box with a help link: the text, an icon, OK/Cancel or
// "是(&Y)"/"否(&N)", and the link "详情参见：<URL>". Closing it opens the help
// page by itself once per run (unless Ctrl is held while closing), so a user
// who meets the same message again is not sent to the page twice.

#include <QDialog>
#include <QList>
#include <QString>
#include <QtGlobal>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// One URL opened in this run and the tick count when it was.
struct TCache {
    QString Url;
    quint32 TickCount = 0;
};

// The URLs already opened in this run (one list for the process).
class TCacheList {
public:
    // Adds AUrl unless it is there already (letter case ignored).
    void Add(const QString& AUrl);
    bool Contains(const QString& AUrl) const;
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    static TCacheList& Instance();

private:
    QList<TCache> m_items;
};

class TDlgMsgBoxWithUrl : public QDialog {
    Q_OBJECT

public:
    explicit TDlgMsgBoxWithUrl(QWidget* AOwner = nullptr);

    // False for an empty URL. Fills the texts ("#13#10" becomes a line
    // break), the icon (flag & 0xF0: 16 stop, 32 question, 48 warning, 64
    // information) and the buttons (flag & 0x0F: 1 OK/Cancel giving 1/2,
    // 4 "是(&Y)"/"否(&N)" giving 6/7, else OK alone giving 1).
    bool Init_(const QString& AText, const QString& ATitle, const QString& AUrl, int AFlag);

    QString FUrl;
    int FButton1Result = 0;
    int FButton2Result = 0;
    bool IsFirstActive = true;

    QFrame* pnlOKCancel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QWidget* pnlIcon = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* ImageQuestion = nullptr;
    QLabel* ImageWarning = nullptr;
    QLabel* ImageStop = nullptr;
    QLabel* ImageInformation = nullptr;
    QWidget* pnlClient = nullptr;
    QLabel* lblBody = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* pnlUrl = nullptr;
    QLabel* lblUrl = nullptr;

    // Which design picture Image1 shows ("ImageStop", ...; "" for the design one).
    QString IconName() const { return m_iconName; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void done(int AResult) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Opens the help page and remembers that it was opened.
    void OpenAndRememberUrl();
    bool m_placed = false;
    QString m_iconName;
};

class TDlgMsgBoxWithUrl_UI {
public:
    TDlgMsgBoxWithUrl_UI() = delete;

    // 0 without showing anything for an empty URL; else the result of the
    // button that closed it (Esc and the close box count as the second one).
    static int Show(
        QWidget* AOwner, const QString& AText, const QString& ATitle, const QString& AUrl, int AFlag);
    // Makes TProcedure::MsgBoxWithHelpID use this dialog (done when the
    // program starts; the main window calls it too so the linker keeps it).
    static void InstallForProcedures();
};

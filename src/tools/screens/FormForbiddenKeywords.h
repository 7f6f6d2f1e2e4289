#pragma once
// The forbidden-word checker "违禁词检测（适用于淘宝、天猫、京东等宝贝内容的检测）":
// the word list above (typed, stored, or downloaded from the maker's
// service), the product text below with every hit coloured red.

#include "ui/BaseFormSizable.h"

class QPlainTextEdit;
class QPushButton;
class QTextEdit;

class TFormForbiddenKeywords : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TFormForbiddenKeywords(QWidget* AOwner = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* btnDownload = nullptr; // "下载最新违禁词"
    QPushButton* btnCheck = nullptr; // "立即检测"
    QPushButton* btnPaste = nullptr; // "粘贴内容"
    QPushButton* btnClear = nullptr; // "清除结果"

    // Downloads the list into the memo; boxes only when asked.
    void TryDownloadKeywords(bool AShowMsgBox);
    // Colours every hit red; the number of hits (the box shows it too).
    int DoCheck();
    void ClearResult();
    // What the first activation does: an empty list is downloaded silently.
    void FirstActivate();
    // Stores the list as closing does; a refusal is told, and false keeps
    // the window open unless the user lets the list go unsaved.
    [[nodiscard]] bool StoreOnClose();

    void done(int AResult) override;

protected:
    void FormShow() override;

private:
    QString FKeywordsOfLastDownload;
    bool m_stored = false;
    bool m_activated = false;
};

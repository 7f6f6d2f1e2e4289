#pragma once
// The about box: program name, edition and version, the maker's contact
// texts and its web site as a link.

#include "ui/BaseDlgOKCancel.h"

class QLabel;

class TDlgAbout : public TBaseDlgOKCancel {
    Q_OBJECT

public:
    explicit TDlgAbout(QWidget* AOwner = nullptr);

    QLabel* lblSoftwareNameAndVersion = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblQQ = nullptr;
    QLabel* lblTel = nullptr;
    QLabel* lblAddress = nullptr;
    QLabel* lblWebsiteCaption = nullptr;
    // The maker's web site; a click opens it.
    QLabel* lblWebsite = nullptr;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

class TDlgAbout_UI {
public:
    TDlgAbout_UI() = delete;
    // The main menu opens it without owner.
    static void Show(QWidget* AOwner = nullptr);
};

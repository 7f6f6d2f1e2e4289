#include "shell/DlgAbout.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "app/Software.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace dlgabout_detail {

QLabel* MakeLabel(QWidget* AParent, const QString& AName, int ATop)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(AName);
    label->setGeometry(40, ATop, 360, 20);
    return label;
}

} // namespace dlgabout_detail

TDlgAbout::TDlgAbout(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    using dlgabout_detail::MakeLabel;
    setWindowTitle(QStringLiteral("关于软件"));

    const QString version = TCopyright::VersionAsString();
    const TSoftware* software = Software();
    const TCopyright* copyright = Copyright();
    const TApp* app = App();

    lblSoftwareNameAndVersion = MakeLabel(this, QStringLiteral("lblSoftwareNameAndVersion"), 24);
    QFont big = lblSoftwareNameAndVersion->font();
    big.setBold(true);
    lblSoftwareNameAndVersion->setFont(big);
    // The three-argument arg() fills all places in one pass, so a percent sign inside the software
    // name is not taken for a place marker.
    lblSoftwareNameAndVersion->setText(
        QStringLiteral("%1 %2 V%3")
            .arg(software ? software->SoftwareName : TCopyright::DefaultSoftwareName(),
                app ? app->EditionName() : QString(), version));

    lblVersion = MakeLabel(this, QStringLiteral("lblVersion"), 60);
    lblVersion->setText(QStringLiteral("软件版本：") + version);
    // Contact lines the maker left empty are not shown; the rest close up.
    int top = 86;
    // Takes top by reference and moves it only for a line that is shown. With QQ and address
    // filled but no telephone, QQ sits at 86, the hidden telephone label and the address both at
    // 112, and the web site at 138. isVisibleTo is needed because isVisible is false for every
    // child until the dialog itself is shown.
    const auto contact = [this, &top](const char* AName, const QString& ACaption, const QString& AValue) {
        QLabel* label = dlgabout_detail::MakeLabel(this, QString::fromLatin1(AName), top);
        label->setText(ACaption + AValue);
        label->setVisible(!AValue.trimmed().isEmpty());
        if (label->isVisibleTo(this))
            top += 26;
        return label;
    };
    lblQQ = contact("lblQQ", QStringLiteral("联系QQ号："), copyright ? copyright->CompanyQQ : QString());
    lblTel = contact("lblTel", QStringLiteral("联系电话："), copyright ? copyright->CompanyTel : QString());
    lblAddress = contact(
        "lblAddress", QStringLiteral("联系地址："), copyright ? copyright->CompanyAddress : QString());

    lblWebsiteCaption = MakeLabel(this, QStringLiteral("lblWebsiteCaption"), top);
    lblWebsiteCaption->setText(QStringLiteral("官方网站："));
    // Must come before the width is read below; the link starts where the caption ends, and its
    // right edge stays at 360.
    lblWebsiteCaption->adjustSize();
    lblWebsite = new QLabel(this);
    lblWebsite->setObjectName(QStringLiteral("lblWebsite"));
    lblWebsite->setText(copyright ? copyright->CompanyWebsite : TCopyright::DefaultCompanyWebsite());
    lblWebsite->setGeometry(40 + lblWebsiteCaption->width(), top, 320 - lblWebsiteCaption->width(), 20);
    lblWebsite->setCursor(Qt::PointingHandCursor);
    lblWebsite->setStyleSheet(QStringLiteral("color: blue;"));
    lblWebsite->installEventFilter(this);
}

// Only reacts to the link's events and never swallows them: each one still goes on to the base
// class.
bool TDlgAbout::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == lblWebsite) {
        if (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave) {
            QFont f = lblWebsite->font();
            f.setUnderline(AEvent->type() == QEvent::Enter);
            lblWebsite->setFont(f);
        } else if (AEvent->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton
            && !lblWebsite->text().isEmpty()) {
            TProcedure::OpenUrl(lblWebsite->text());
        }
    }
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

void TDlgAbout_UI::Show(QWidget* AOwner)
{
    TDlgAbout dlg(AOwner);
    dlg.exec();
}

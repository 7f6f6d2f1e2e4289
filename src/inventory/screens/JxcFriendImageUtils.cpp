/*
 * Chooses a resource bitmap by friend kind and puts it on a control or a window. The public calls
 * hold no state: each gets its pixmap from FriendPicture and passes it to Display or SetIcon. Both
 * of these ignore a null pixmap, so an unknown kind leaves the control or window as it was.
 */
#include "inventory/screens/JxcFriendImageUtils.h"

#include "utils/text/BLL_Type.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

QPixmap TJxcFriendImageUtils::FriendPicture(int AFriendKind, const char* AUse)
{
    QString base;
    if (AFriendKind == fkJxcCustomer)
        base = QStringLiteral(":/res/JxcFriendCustomer");
    else if (AFriendKind == fkJxcSupplier)
        base = QStringLiteral(":/res/JxcFriendSupplier");
    else
        return QPixmap();
    const QString use = QString::fromLatin1(AUse);
    QPixmap picture;
    // For a customer with "Add" the name tried here is ":/res/JxcFriendCustomer_Add_Bmp"; the
    // fallback below is ":/res/JxcFriendCustomer_Bmp".
    if (!use.isEmpty())
        picture.load(base + u'_' + use + QStringLiteral("_Bmp"));
    // A failed load leaves the pixmap null, so this one test covers both an empty use and a
    // resource that is not there.
    if (picture.isNull())
        picture.load(base + QStringLiteral("_Bmp"));
    return picture;
}

void TJxcFriendImageUtils::Display(const QPixmap& APicture, QWidget* AControl)
{
    if (APicture.isNull() || !AControl)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(AControl)) {
        button->setIcon(QIcon(APicture));
        button->setIconSize(APicture.size());
        // A text-only tool button would not show its icon. Only that style is changed; one that
        // already shows an icon is kept.
        if (auto* tool = qobject_cast<QToolButton*>(button);
            tool && tool->toolButtonStyle() == Qt::ToolButtonTextOnly)
            tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // A button laid out by its own width keeps its caption whole.
        button->resize(button->sizeHint().width(), button->height());
    } else if (auto* label = qobject_cast<QLabel*>(AControl)) {
        label->setPixmap(APicture);
    }
}

void TJxcFriendImageUtils::SetIcon(const QPixmap& APicture, QWidget* AForm)
{
    if (!APicture.isNull() && AForm)
        AForm->setWindowIcon(QIcon(APicture));
}

void TJxcFriendImageUtils::DisplayFriendIcon(int AFriendKind, QWidget* AControl)
{
    Display(FriendPicture(AFriendKind), AControl);
}

void TJxcFriendImageUtils::DisplayFriendIcon_Add(int AFriendKind, QWidget* AControl)
{
    Display(FriendPicture(AFriendKind, "Add"), AControl);
}

void TJxcFriendImageUtils::DisplayFriendIcon_Delete(int AFriendKind, QWidget* AControl)
{
    Display(FriendPicture(AFriendKind, "Delete"), AControl);
}

void TJxcFriendImageUtils::DisplayFriendIcon_Modify(int AFriendKind, QWidget* AControl)
{
    Display(FriendPicture(AFriendKind, "Modify"), AControl);
}

void TJxcFriendImageUtils::SetFormIcon(int AFriendKind, QWidget* AForm)
{
    SetIcon(FriendPicture(AFriendKind), AForm);
}

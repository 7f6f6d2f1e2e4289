/*
 * Gives tool windows a one-time placement before they first appear and keeps them in front while
 * IsFirstActive is set. The toolbar variant stacks a button bar over a client area with ordinary
 * Qt layouts, and descendants fill both.
 */
#include "ui/BaseFormSingle_WithTopToolBar.h"

#include "ui/BaseBasicForm.h"
#include "utils/widgets/FormHelper.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TBaseFormSingle::TBaseFormSingle(QWidget* AOwner)
    : QDialog(AOwner)
{
}

void TBaseFormSingle::showEvent(QShowEvent* AEvent)
{
    if (!m_placed && !AEvent->spontaneous()) {
        // Set before the area is checked, so a later show does not move a window the user may have
        // placed.
        m_placed = true;
        const QRect area = TScreenWorkArea::Get(this);
        if (!area.isEmpty())
            TFormHelper::MoveFrameTo(
                this, area.topLeft() + basebasicform_detail::DialogPosition(area, size(), false));
    }
    QDialog::showEvent(AEvent);
}

void TBaseFormSingle::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && IsFirstActive)
        raise();
}

TBaseFormSingle_WithTopToolBar::TBaseFormSingle_WithTopToolBar(QWidget* AOwner)
    : TBaseFormSingle(AOwner)
{
    rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    pnlToolbar = new QFrame(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    auto* bar = new QHBoxLayout(pnlToolbar);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("关闭返回"), pnlToolbar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Otherwise Enter in an input field of the dialog could press this button.
    btnClose->setAutoDefault(false);
    bar->addWidget(btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    rootLayout->addWidget(pnlToolbar);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    rootLayout->addWidget(pnlClient, 1);
}

void TBaseFormSingle_WithTopToolBar::AddToolButton(QWidget* AButton)
{
    if (!AButton)
        return;
    // The bar ends with the stretch and btnClose. With those two alone the first button goes to
    // index 0, the next to index 1, so buttons keep the order of the calls.
    auto* bar = static_cast<QHBoxLayout*>(pnlToolbar->layout());
    // Before the stretch that keeps btnClose at the right.
    bar->insertWidget(bar->count() - 2, AButton);
}

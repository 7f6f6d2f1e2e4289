#include "bill/printing/BillPrintFormParts.h"

#include "utils/widgets/ControlHelper.h"

#include <QFrame>
#include <QToolButton>
#include <QVariant>

namespace billprintformparts_detail {

QFrame* NewPanel(QWidget* AParent, const QString& AName)
{
    auto* p = new QFrame(AParent);
    p->setObjectName(AName);
    return p;
}

} // namespace billprintformparts_detail

void TBillPrintFormParts::Build(QWidget* AForm, int ALeftWidth)
{
    using billprintformparts_detail::NewPanel;
    layoutLeft = NewPanel(AForm, QStringLiteral("layoutLeft"));
    layoutLeft->resize(ALeftWidth, layoutLeft->height());
    TControlHelper::SetAlign(layoutLeft, alLeft);
    pnlBack = NewPanel(layoutLeft, QStringLiteral("pnlBack"));
    pnlBack->resize(pnlBack->width(), 35);
    TControlHelper::SetAlign(pnlBack, alTop);
    Splitter1 = NewPanel(AForm, QStringLiteral("Splitter1"));
    Splitter1->resize(3, Splitter1->height());
    Splitter1->setFrameShape(QFrame::VLine);
    Splitter1->setFrameShadow(QFrame::Sunken);
    TControlHelper::SetAlign(Splitter1, alLeft);
    layoutClient = NewPanel(AForm, QStringLiteral("layoutClient"));
    TControlHelper::SetAlign(layoutClient, alClient);
    pnlToolbar = NewPanel(layoutClient, QStringLiteral("pnlToolbar"));
    pnlToolbar->resize(pnlToolbar->width(), 39);
    TControlHelper::SetAlign(pnlToolbar, alTop);
}

QToolButton* TBillPrintFormParts::AddButton(
    const QString& AName, const QString& ACaption, std::function<void(QToolButton*)> AClick, bool ARight)
{
    auto* b = new QToolButton(pnlToolbar);
    b->setObjectName(AName);
    b->setText(ACaption);
    b->setAutoRaise(true);
    b->resize(b->sizeHint().width() + 8, 28);
    if (ARight) {
        m_nextRight -= b->width() + 4;
        b->move(m_nextRight, 0);
    } else {
        b->move(m_nextLeft, 0);
        m_nextLeft += b->width() + 4;
    }
    TControlHelper::SetAlignWithMargins(b, true);
    TControlHelper::SetMargins(b, QMargins(2, 3, 2, 3));
    TControlHelper::SetAlign(b, ARight ? alRight : alLeft);
    QObject::connect(b, &QToolButton::clicked, b, [b, AClick] {
        if (AClick)
            AClick(b);
    });
    return b;
}

QToolButton* TBillPrintFormParts::AddBarButton(QWidget* ABar, const QString& AName, const QString& ACaption,
    std::function<void(QToolButton*)> AClick, bool ARight)
{
    // The docking keeps the order of the positions: each button starts beyond the last.
    const char* key = ARight ? "ppNextRight" : "ppNextLeft";
    int next = ABar->property(key).isValid() ? ABar->property(key).toInt() : (ARight ? 100000 : 0);
    auto* b = new QToolButton(ABar);
    b->setObjectName(AName);
    b->setText(ACaption);
    b->setAutoRaise(true);
    b->resize(b->sizeHint().width() + 8, 28);
    if (ARight) {
        next -= b->width() + 4;
        b->move(next, 0);
    } else {
        b->move(next, 0);
        next += b->width() + 4;
    }
    ABar->setProperty(key, next);
    TControlHelper::SetAlign(b, ARight ? alRight : alLeft);
    QObject::connect(b, &QToolButton::clicked, b, [b, AClick] {
        if (AClick)
            AClick(b);
    });
    return b;
}

void TBillPrintFormParts::PlaceFrame(QWidget* AFrame)
{
    AFrame->setParent(layoutClient);
    TControlHelper::SetAlign(AFrame, alClient);
    AFrame->show();
}

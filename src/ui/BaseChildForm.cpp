/*
 * Runs a module form that lives either as a tab or as a window of its own, with the same hooks in
 * both cases. Qt's event handlers call the virtual Form... methods, which descendants override.
 * Closing by closeEvent or done goes through RunFormClose, where m_closeDone keeps FormClose from
 * running twice and the close question from being asked twice. The derived variant uses the show
 * and close hooks to restore and store the active detail page.
 */
#include "ui/BaseChildForm.h"

#include "app/Options.h"
#include "ui/LayoutUtils.h"
#include "ui/PageControlActivePageIndex.h"
#include "utils/system/CjkFontFamily.h"
#include "utils/widgets/FormHelper.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTabWidget>

#include <utility>

TBaseChildForm::TBaseChildForm(QWidget* AOwner)
    : QDialog(AOwner)
{
    // Embedded in its owner (a tab page) until SetFormAsSizeable makes it a window.
    if (AOwner)
        setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(CjkFontFamily(QStringLiteral("宋体")));
    f.setPixelSize(12);
    setFont(f);
}

TBaseChildForm::~TBaseChildForm() = default;

bool TBaseChildForm::IsMdiChild() const
{
    return !isWindow();
}

// The embedded test has to come before the flags change, because the new flags make isWindow()
// true. Qt hides a widget whose window flags are changed, so the form must be shown afterwards.
// With an area of 1400 x 900 and a size of 1000 x 600, the offset is left 200, top 120.
void TBaseChildForm::SetFormAsSizeable(int AWidth, int AHeight)
{
    QWidget* parent = parentWidget();
    const bool embedded = !isWindow() && parent;
    const QSize area = embedded ? parent->size() : TScreenWorkArea::Get(this).size();
    if (embedded)
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    else
        setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint);
    resize(AWidth, AHeight);
    QPoint pos = basebasicform_detail::SizablePosition(area, QSize(AWidth, AHeight));
    // The offset counts from the parent's corner, while a window is placed in screen coordinates.
    if (embedded)
        pos += parent->mapToGlobal(QPoint(0, 0));
    else
        pos += TScreenWorkArea::Get(this).topLeft();
    TFormHelper::MoveFrameTo(this, pos);
}

void TBaseChildForm::SetFormAsSizeable_1000x600()
{
    SetFormAsSizeable(1000, 600);
}

void TBaseChildForm::SetFormAsSizeable_1200x700()
{
    SetFormAsSizeable(1200, 700);
}

void TBaseChildForm::SetFormAsSizeable_1300x700()
{
    SetFormAsSizeable(1300, 700);
}

void TBaseChildForm::CloseDetailsDataSet() { }

void TBaseChildForm::FormActivate() { }

void TBaseChildForm::FormShow() { }

void TBaseChildForm::FormClose() { }

void TBaseChildForm::FormResize() { }

bool TBaseChildForm::FormKeyPress(QKeyEvent* AEvent)
{
    if (AEvent->key() != Qt::Key_Escape || AEvent->modifiers() != Qt::NoModifier)
        return false;
    if (IsMdiChild())
        return false;
    done(TFormHelper::mrCancel);
    return true;
}

void TBaseChildForm::showEvent(QShowEvent* AEvent)
{
    // Spontaneous shows come from the window system, for example a restore after minimising, and
    // must not run FormShow again. Clearing m_closeDone lets a form that is shown a second time
    // ask and run FormClose anew.
    if (!AEvent->spontaneous()) {
        m_closeDone = false;
        FormShow();
    }
    QDialog::showEvent(AEvent);
}

void TBaseChildForm::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
    // The event also arrives when the window loses the activation, hence the second test.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TBaseChildForm::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    FormResize();
}

void TBaseChildForm::keyPressEvent(QKeyEvent* AEvent)
{
    if (FormKeyPress(AEvent))
        return;
    // Embedded, Esc belongs to nobody here: QDialog would reject the tab.
    if (AEvent->key() == Qt::Key_Escape && IsMdiChild()) {
        AEvent->ignore();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TBaseChildForm::RunFormClose()
{
    if (m_closeDone)
        return;
    m_closeDone = true;
    FormClose();
}

bool TBaseChildForm::FormCloseQuery()
{
    return true;
}

void TBaseChildForm::closeEvent(QCloseEvent* AEvent)
{
    // For a window, the base handler at the end calls reject(), which leads to done(). By then
    // m_closeDone is set, so the user is not asked a second time.
    if (!m_closeDone && !FormCloseQuery()) {
        AEvent->ignore();
        return;
    }
    RunFormClose();
    // QDialog would turn the close into a reject, which an embedded form ignores.
    if (IsMdiChild()) {
        AEvent->accept();
        return;
    }
    QDialog::closeEvent(AEvent);
}

void TBaseChildForm::done(int AResult)
{
    if (!m_closeDone && !FormCloseQuery())
        return;
    RunFormClose();
    QDialog::done(AResult);
}

void TBaseChildForm::reject()
{
    if (IsMdiChild())
        return;
    done(TFormHelper::mrCancel);
}

// ---------------------------------------------------------------------------

TBaseChildForm_Jxc::TBaseChildForm_Jxc(QWidget* AOwner)
    : TBaseChildForm(AOwner)
{
}

TBaseChildForm_Jxc::~TBaseChildForm_Jxc() = default;

QTabWidget* TBaseChildForm_Jxc::FindPageControlDetails() const
{
    return qobject_cast<QTabWidget*>(TLayoutUtils::FindControl(this, QStringLiteral("PageControlDetails")));
}

void TBaseChildForm_Jxc::FormResize()
{
    TBaseChildForm::FormResize();
    TLayoutUtils::UpdateDetailHeight(this, 220, 0.4);
}

void TBaseChildForm_Jxc::FormShow()
{
    TBaseChildForm::FormShow();
    QTabWidget* pages = FindPageControlDetails();
    if (!pages)
        return;
    // This page is the fallback: it stays when the remembered index is out of range or its tab is
    // hidden.
    TRzPageControlHelper::ActivateFirstVisiblePage(pages);
    const int index = TOptionsUtils_PageControlActivePageIndex::ReadActivePageIndex(pages);
    if (index >= 0 && index < pages->count() && pages->isTabVisible(index))
        pages->setCurrentIndex(index);
}

void TBaseChildForm_Jxc::FormClose()
{
    TBaseChildForm::FormClose();
    if (QTabWidget* pages = FindPageControlDetails())
        TOptionsUtils_PageControlActivePageIndex::SaveActivePageIndex(pages, pages->currentIndex());
}

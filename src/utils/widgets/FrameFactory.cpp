/*
 * Creates frames and modal forms from a class chosen at run time, either looked up by name or
 * given as a Create function. Every frame goes through CreateFrame, which sets its parent, a name
 * for the owning frame or form, and its alignment; the public variants then place it and show or
 * hide it. A frame belongs to its parent control, while CreateAndShowModal deletes its form when
 * the run is over. A form that is no QDialog runs in a local event loop that ends on a result, a
 * hide or the form's destruction.
 */
#include "utils/widgets/FrameFactory.h"

#include "utils/system/xClass.h"
#include "utils/system/xWin.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/xVclComponent.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QPointer>
#include <QRandomGenerator>

namespace framefactory_detail {

// A top-aligned frame is sent below every top-aligned sibling this way.
constexpr int kBelowAll = 100000;

QString UniqueFrameName(const QObject* AOwner, const QMetaObject* AClass)
{
    QString name = TFrameFactory::BuildFrameName(AClass);
    // Two frames made in one millisecond would share the tick part; draw
    // again until the owner holds no component of that name.
    for (int attempt = 0; attempt < 1000 && TComponentHelper::FindComponent_ByName(AOwner, name); ++attempt)
        name = TFrameFactory::BuildFrameName(AClass);
    return name;
}

TFrame* CreateFrame(const TFrameClass& AFrameClass, QWidget* AParentControl, TAlign AAlign)
{
    if (!AFrameClass.IsValid() || !AParentControl)
        return nullptr;
    // Names are checked against the frame or form around the parent control, not the control
    // itself; without such an owner no frame is made.
    const QWidget* owner = TxVclComponent::GetOwnerFrameOrForm(AParentControl);
    if (!owner)
        return nullptr;
    const QString name = UniqueFrameName(owner, AFrameClass.MetaObject);
    TFrame* frame = AFrameClass.Create(AParentControl);
    if (!frame)
        return nullptr;
    // A Create function may ignore the parent it is given. The parent must be right before the
    // next steps, as the inherited font and the alignment both depend on it.
    if (frame->parentWidget() != AParentControl)
        frame->setParent(AParentControl);
    frame->setObjectName(name);
    frame->setFont(QFont()); // the parent's font
    TControlHelper::SetAlign(frame, AAlign);
    return frame;
}

void Realign(QWidget* AParent)
{
    if (TAlignLayout* layout = TAlignLayout::Of(AParent))
        layout->AlignNow();
}

// Ends a modal run of a form that is no dialog: when it is hidden or
// closed, or a modal result is recorded.
class ModalRunWatcher : public QObject {
public:
    explicit ModalRunWatcher(QEventLoop* ALoop)
        : m_loop(ALoop)
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::Hide:
            m_loop->quit();
            break;
        case QEvent::DynamicPropertyChange:
            // Any dynamic property change arrives here, also a reset to mrNone, so the result
            // itself is checked before the loop is ended.
            if (TFormHelper::GetModalResult(static_cast<QWidget*>(AWatched)) != TFormHelper::mrNone)
                m_loop->quit();
            break;
        default:
            break;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    // Not owned. The loop must outlive the watcher; RunModal declares it first, so it is destroyed
    // after the watcher.
    QEventLoop* m_loop;
};

void RunModal(QWidget* AForm)
{
    // The form may be deleted while the loop runs; the pointer then turns null and the clean-up at
    // the end is skipped.
    QPointer<QWidget> form(AForm);
    QEventLoop loop;
    ModalRunWatcher watcher(&loop);
    // Clears the result of an earlier run, which would make the test before exec() take the form
    // for finished.
    form->setProperty("ModalResult", TFormHelper::mrNone);
    form->installEventFilter(&watcher);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Set before show(), because a change of modality has no effect on a window that is already
    // visible.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    // A show handler may already have hidden or deleted the form or set a result. A quit() sent
    // before exec() is lost, so entering the loop then would wait for an end that has already
    // come.
    if (form && form->isVisible() && TFormHelper::GetModalResult(form) == TFormHelper::mrNone)
        loop.exec(QEventLoop::DialogExec);
    if (form) {
        form->removeEventFilter(&watcher);
        form->hide();
    }
}

} // namespace framefactory_detail

TFrameClass TFrameClass::ByClassName(const QString& AClassName)
{
    TFrameClass c;
    const QMetaObject* meta = TxClass::GetClassPointer(AClassName);
    // An unknown class, or one not derived from TFrame, leaves MetaObject and Create unset in the
    // result.
    if (!meta || !meta->inherits(&TFrame::staticMetaObject))
        return c;
    c.MetaObject = meta;
    // The name is captured by value because the function outlives this call.
    c.Create = [AClassName](QWidget* AParent) -> TFrame* {
        std::unique_ptr<QObject> object = TxClass::CreatePersistentAsPointer_ByClassName(AClassName);
        auto* frame = qobject_cast<TFrame*>(object.get());
        if (!frame)
            return nullptr;
        // Released only after the cast has succeeded, so an object of another class is still freed
        // by the unique_ptr. From setParent on, the parent owns the frame.
        object.release();
        frame->setParent(AParent);
        return frame;
    };
    return c;
}

QString TFrameFactory::BuildFrameName(const QMetaObject* AFrameClass)
{
    QString className = AFrameClass ? QString::fromLatin1(AFrameClass->className()) : QString();
    const qsizetype scope = className.lastIndexOf(u"::");
    // Only the part after the last "::" is kept: in "a::b::TFoo" it stands at 4, and mid(6) gives
    // "TFoo".
    if (scope >= 0)
        className = className.mid(scope + 2);
    // The tick as a signed 32-bit value made non-negative; widened so the
    // lowest value has a positive counterpart.
    const qint64 tick = qAbs(qint64(qint32(TxWin::GetTickCount())));
    const int random = int(QRandomGenerator::global()->bounded(10000000));
    return QStringLiteral("frm_%1_%2_%3").arg(className).arg(tick).arg(random);
}

TFrame* TFrameFactory::CreateAndShow(const TFrameClass& AFrameClass, QWidget* AParentControl, TAlign AAlign)
{
    TFrame* frame = framefactory_detail::CreateFrame(AFrameClass, AParentControl, AAlign);
    if (!frame)
        return nullptr;
    frame->show();
    if (AAlign == alTop) {
        // The frame must be far down before the layout runs, so that it is placed after its
        // siblings; Realign then replaces this temporary position.
        frame->move(frame->x(), framefactory_detail::kBelowAll);
        framefactory_detail::Realign(AParentControl);
    }
    return frame;
}

TFrame* TFrameFactory::CreateAndShow(
    const TFrameClass& AFrameClass, QWidget* AParentControl, int ALeft, int ATop)
{
    TFrame* frame = framefactory_detail::CreateFrame(AFrameClass, AParentControl, alNone);
    if (!frame)
        return nullptr;
    // Placed before show(), so the frame does not first appear somewhere else.
    frame->move(ALeft, ATop);
    frame->show();
    return frame;
}

TFrame* TFrameFactory::CreateAndShow(
    const TFrameClass& AFrameClass, QWidget* AParentControl, int ALeft, int ATop, int AWidth, int AHeight)
{
    TFrame* frame = framefactory_detail::CreateFrame(AFrameClass, AParentControl, alNone);
    if (!frame)
        return nullptr;
    frame->move(ALeft, ATop);
    frame->resize(AWidth, AHeight);
    frame->show();
    return frame;
}

TFrame* TFrameFactory::CreateAndHide(const TFrameClass& AFrameClass, QWidget* AParentControl, TAlign AAlign)
{
    TFrame* frame = framefactory_detail::CreateFrame(AFrameClass, AParentControl, AAlign);
    if (!frame)
        return nullptr;
    // The explicit hide keeps the frame hidden when its parent is shown later.
    frame->hide();
    // repaint() redraws the parent at once instead of waiting for the event loop.
    AParentControl->repaint();
    return frame;
}

TFormClass TFormClass::ByClassName(const QString& AClassName)
{
    TFormClass c;
    const QMetaObject* meta = TxClass::GetClassPointer(AClassName);
    if (!meta || !meta->inherits(&QWidget::staticMetaObject))
        return c;
    c.MetaObject = meta;
    c.Create = [AClassName](QWidget* AOwner) -> QWidget* {
        std::unique_ptr<QWidget> form = TxClass::CreateAsForm_ByClassName(AClassName);
        // setParent without flags would turn the form into a child embedded in its owner; with
        // Qt::Window it stays a window of its own and is still freed with the owner.
        if (form && AOwner)
            form->setParent(AOwner, form->windowFlags() | Qt::Window);
        return form.release();
    };
    return c;
}

void TFormFactory::CreateAndShowModal(const TFormClass& AFormClass, QObject* AOwner)
{
    if (!AFormClass.IsValid())
        return;
    // An owner that is no widget cannot be a parent here, so the form is then created without one.
    QWidget* ownerWidget = AOwner && AOwner->isWidgetType() ? static_cast<QWidget*>(AOwner) : nullptr;
    QPointer<QWidget> form(AFormClass.Create(ownerWidget));
    if (!form)
        return;
    // A Create function may return a plain child widget, which could not run as a modal window.
    if (!form->isWindow())
        form->setWindowFlag(Qt::Window, true);
    if (auto* dialog = qobject_cast<QDialog*>(form.data()))
        dialog->exec();
    else
        framefactory_detail::RunModal(form);
    delete form.data(); // null when the form deleted itself on closing
}

/*
 * Finds, creates, shows and closes the application's forms around one shared main form pointer.
 * ShowForm reuses an existing form of the class before it makes one, and attaches a new one to the
 * main form so that the next search finds it. Closing works through the main form too and does
 * nothing without one.
 */
#include "utils/widgets/ApplicationFormHelper.h"

#include "utils/system/xClass.h"
#include "utils/system/xWin.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace applicationformhelper_detail {

// The QPointer turns null by itself when the form is destroyed, so no one has to reset it.
QPointer<QWidget>& MainFormSlot()
{
    static QPointer<QWidget> mainForm;
    return mainForm;
}

QWidget* FindForm(const QMetaObject& formClass, QWidget* mainForm)
{
    QList<QWidget*> candidates;
    // Without a main form the top-level windows are searched, which needs a QApplication; under a
    // plain QCoreApplication the list stays empty.
    if (mainForm)
        candidates = mainForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        candidates = QApplication::topLevelWidgets();
    for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
        // Comparing the meta-object's address accepts exactly this class, where qobject_cast would
        // accept descendants too.
        if (candidates.at(i)->metaObject() == &formClass)
            return candidates.at(i);
    }
    return nullptr;
}

QWidget* CreateForm(const QMetaObject& formClass, const std::function<QWidget*()>& create)
{
    if (create)
        return create();
    return TxClass::CreateAsForm_ByClassName(QString::fromLatin1(formClass.className())).release();
}

} // namespace applicationformhelper_detail

namespace TApplicationHelper {

QWidget* MainForm()
{
    return applicationformhelper_detail::MainFormSlot().data();
}

void SetMainForm(QWidget* AForm)
{
    applicationformhelper_detail::MainFormSlot() = AForm;
}

void WinExec(const QString& ACommandLine)
{
    TxWin::WinExec(ACommandLine, 1);
}

QWidget* ShowForm(const QMetaObject& AFormClass, const std::function<QWidget*()>& ACreate)
{
    QWidget* mainForm = MainForm();
    QWidget* form = applicationformhelper_detail::FindForm(AFormClass, mainForm);
    if (!form) {
        form = applicationformhelper_detail::CreateForm(AFormClass, ACreate);
        if (!form)
            return nullptr;
        // setParent replaces the window flags and hides the widget, so the form's own flags are
        // passed along and show() comes later.
        if (mainForm)
            form->setParent(mainForm, form->windowFlags() | Qt::Window); // owned, yet a window of its own
    }
    // Changing a window flag hides a visible form, so this has to precede show().
    if (form->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        form->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    form->show();
    if (form->isMinimized())
        form->showNormal();
    form->raise();
    form->activateWindow();
    return form;
}

void SetMainFormRedraw(bool AOn)
{
    if (QWidget* mainForm = MainForm())
        mainForm->setUpdatesEnabled(AOn);
}

bool CloseAllMDIChildren()
{
    QWidget* mainForm = MainForm();
    auto* area = mainForm ? mainForm->findChild<QMdiArea*>() : nullptr;
    // No area means nothing is left open, which counts as success.
    if (!area)
        return true;
    SetMainFormRedraw(false);
    bool allClosed = true;
    // The list is a copy, so windows vanishing during the loop don't shift the indexes.
    const QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        // Closing may already delete the window; the guarded pointer is then null, and deleting
        // null does nothing.
        QPointer<QMdiSubWindow> child = children.at(i);
        if (!child->close()) {
            allClosed = false; // it keeps unsaved work: leave it
            continue;
        }
        delete child.data(); // null already when closing freed it
    }
    SetMainFormRedraw(true);
    return allClosed;
}

bool CloseMainForm()
{
    QWidget* mainForm = MainForm();
    if (!mainForm)
        return false;
    mainForm->close();
    // True means only that a main form was asked; it may have refused to close.
    return true;
}

} // namespace TApplicationHelper

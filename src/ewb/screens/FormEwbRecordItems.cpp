/*
 * Appends items to the print menu of an existing waybill form and connects them, with one item of
 * the left menu, to the dialogs they open. The handlers take the form itself and run only when an
 * item is clicked.
 */
#include "ewb/screens/FormEwbRecordItems.h"

#include "ewb/screens/CainiaoAccountDialogs.h"
#include "ewb/screens/EwbOldRecordDialogs.h"
#include "ewb/screens/FormEwb.h"
#include "ewb/screens/FormEwbBillDesigner.h"
#include "ewb/screens/FrameEwb.h"

#include <QAction>
#include <QMenu>

namespace formewbrecorditems_detail {

// The menu owns the new action, so callers need the pointer only to connect it.
QAction* Add(QMenu* AMenu, const QString& AName, const QString& ACaption)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(AName);
    return a;
}

} // namespace formewbrecorditems_detail

namespace feri = formewbrecorditems_detail;

// Each call appends another set of items, so one call per form is enough. The form is the context
// of the connections, and Qt drops them when it is destroyed.
void TFormEwbRecordItems::AddTo(TFormEwb* AForm)
{
    QMenu* more = AForm->PopupMenu_MorePrint;
    more->addSeparator();
    QObject::connect(feri::Add(more, QStringLiteral("popPrintChildEwb"),
                         QStringLiteral("打印子单 (仅支持跨越直连电子面单)")),
        &QAction::triggered, AForm, [AForm] { TDlgPrintChildEwb_UI::Show(AForm); });
    QObject::connect(
        feri::Add(more, QStringLiteral("popPrintOldEwb"), QStringLiteral("重打旧电子面单 (使用旧电子单号)")),
        &QAction::triggered, AForm, [AForm] { TDlgPrintOldEwb_UI::Show(AForm); });
    more->addSeparator();
    QObject::connect(feri::Add(more, QStringLiteral("popDesign"), QStringLiteral("模板设计")),
        &QAction::triggered, AForm, [AForm] {
            TFrameEwb* f = AForm->frmEwb;
            TFormEwbBillDesignerUI::Show_ForFrame(AForm, f->TemplateID(), f->ContentRecord());
        });

    // The lookup may find nothing, and then no connection is made.
    if (QAction* account = AForm->Item(QStringLiteral("menuCainiaoAccount")))
        QObject::connect(
            account, &QAction::triggered, AForm, [AForm] { TDlgRegisterCainiaoSteps_UI::Show(AForm); });
}

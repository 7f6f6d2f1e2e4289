/*
 * Checks the component helpers that walk up an owner chain to a frame or form, build dotted names
 * from it, and look up menu items, dialogs and actions below a form. The test classes supply the
 * class names from which the dotted names are made. Their Q_OBJECT macros need the moc include at
 * the end, or the file does not link. Named gives objects the names by which the menu and action
 * helpers find them.
 */
#include "utils/widgets/Frame.h"
#include "utils/widgets/xVclComponent.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace vclcomponenttest {

// The macro gives the class its own meta-object class name; without it the name would be that of
// QDialog. The names expected below show "DlgGroup", without the namespace and the leading T.
class TDlgGroup : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

class TMainForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class TFrameBill : public TFrame {
    Q_OBJECT
public:
    using TFrame::TFrame;
};

// A second frame class, so that a frame nested in a frame shows which of the two a name contains.
class TFrameOuter : public TFrame {
    Q_OBJECT
public:
    using TFrame::TFrame;
};

// Returns the object with its own type, so that a widget can be created, named and stored in one
// statement.
template <class T> T* Named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

TEST(VclComponentTest, OwnerFormAndFrame)
{
    TDlgGroup form;
    auto* panel = new QFrame(&form);
    auto* frame = new TFrameBill(panel);
    // The chain upwards is edit, QFrame, TFrameBill, QFrame, form. The plain QFrames are passed
    // over: the owner frame of edit is the TFrameBill.
    auto* edit = new QLineEdit(new QFrame(frame));

    // The search starts with the component itself, so a frame or form is its own answer.
    EXPECT_EQ(TxVclComponent::GetOwnerFrameOrForm(frame), frame);
    EXPECT_EQ(TxVclComponent::GetOwnerFrameOrForm(&form), &form);
    EXPECT_EQ(TxVclComponent::GetOwnerFrameOrForm(edit), frame);
    EXPECT_EQ(TxVclComponent::GetOwnerForm(edit), &form);
    EXPECT_EQ(TxVclComponent::GetOwnerForm(nullptr), nullptr);
    EXPECT_EQ(TxVclComponent::GetOwnerFrameOrForm(nullptr), nullptr);

    EXPECT_EQ(TxVclComponent::GetRootForm(edit), &form);
    EXPECT_EQ(TxVclComponent::GetRootForm(&form), &form);
    // An object without a parent has no form, which gives null and the handle 0.
    QObject orphan;
    EXPECT_EQ(TxVclComponent::GetRootForm(&orphan), nullptr);
    EXPECT_EQ(TxVclComponent::GetRootFormHandle(&orphan), 0u);
    EXPECT_EQ(TxVclComponent::GetRootFormHandle(edit), static_cast<quintptr>(form.winId()));
}

TEST(VclComponentTest, FullNames)
{
    // Settings are stored under these names: they must read exactly so.
    TDlgGroup dlg;
    auto* panel = new QFrame(&dlg);
    // The object name of the frame differs from its class on purpose: the expected names contain
    // "FrameBill", taken from the class.
    auto* frame = Named(new TFrameBill(panel), "frm_TFrameBill_1234_5678");
    auto* edtName = Named(new QLineEdit(new QFrame(frame)), "edtName");
    auto* btnOK = Named(new QPushButton(panel), "btnOK");

    TFrameBill looseFrame; // owned by no form
    auto* looseEdit = Named(new QLineEdit(&looseFrame), "edtName");

    auto* outer = new TFrameOuter(&dlg);
    auto* nested = new TFrameBill(outer);
    auto* deepEdit = Named(new QLineEdit(nested), "edtDeep");

    TMainForm mainForm;
    auto* unnamed = new QLineEdit(&mainForm);
    auto* subDialog = new TDlgGroup(&mainForm); // a form owned by a form: names stop at the first form
    auto* btnSub = Named(new QPushButton(subDialog), "btnSub");

    // full lists every frame from the form down, formSelf leaves the frames out, and formFrameSelf
    // keeps only the nearest one. For edtDeep that gives "DlgGroup.FrameOuter.FrameBill.edtDeep",
    // "DlgGroup.edtDeep" and "DlgGroup.FrameBill.edtDeep". Without a form the last kind keeps its
    // leading dot, and without an object name the two shorter kinds keep a trailing one. A form
    // itself has an empty name.
    struct Case {
        const QObject* component;
        const char* full;
        const char* formSelf;
        const char* formFrameSelf;
    } cases[] = {
        {edtName, "DlgGroup.FrameBill.edtName", "DlgGroup.edtName", "DlgGroup.FrameBill.edtName"},
        {btnOK, "DlgGroup.btnOK", "DlgGroup.btnOK", "DlgGroup.btnOK"},
        {looseEdit, "FrameBill.edtName", "edtName", ".FrameBill.edtName"},
        {deepEdit, "DlgGroup.FrameOuter.FrameBill.edtDeep", "DlgGroup.edtDeep", "DlgGroup.FrameBill.edtDeep"},
        {unnamed, "MainForm", "MainForm.", "MainForm."},
        {btnSub, "DlgGroup.btnSub", "DlgGroup.btnSub", "DlgGroup.btnSub"},
        {&dlg, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxVclComponent::GetFullName(c.component), QString::fromLatin1(c.full)) << c.full;
        EXPECT_EQ(TxVclComponent::GetFullName2_FormSelf(c.component), QString::fromLatin1(c.formSelf))
            << c.full;
        EXPECT_EQ(
            TxVclComponent::GetFullName3_FormFrameSelf(c.component), QString::fromLatin1(c.formFrameSelf))
            << c.full;
    }
}

TEST(VclComponentTest, MenuItemsByNameAndCaption)
{
    TMainForm form;
    auto* menu = Named(new QMenu(&form), "pmMain");
    auto* a = Named(menu->addAction(QStringLiteral("File")), "mnuA");
    auto* b = Named(menu->addAction(QStringLiteral("&File")), "mnuB");
    auto* c = Named(menu->addAction(QStringLiteral("Edit")), "mnuC");
    auto* sub = Named(new QMenu(QStringLiteral("More"), &form), "mnuMore");
    auto* button = Named(new QPushButton(&form), "btnX");

    // Commas and bars both separate names, and the space after a comma is not part of the name.
    EXPECT_TRUE(TxVclComponent::HideMenuItems(&form, QStringLiteral("mnuA, mnuB|mnuC")));
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(c->isVisible());

    // Empty entries between separators are skipped: "mnuA,,|" names one item, and mnuB stays
    // hidden.
    EXPECT_TRUE(TxVclComponent::SetMenuItemsVisible(&form, QStringLiteral("mnuA,,|"), true));
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());

    EXPECT_TRUE(TxVclComponent::HideMenuItems(&form, QStringLiteral("btnX,mnuMore,unknown")));
    // The form is never shown, so isVisible would be false in any case; isHidden tells whether the
    // button itself was hidden. The submenu is hidden through its menuAction.
    EXPECT_FALSE(button->isHidden()); // no menu item: left alone
    EXPECT_FALSE(sub->menuAction()->isVisible());

    // Captions are compared without regard to case, but the ampersand counts: "FILE" finds mnuA
    // and "&FILE" finds mnuB. Hidden items are found too, as mnuB and mnuMore are hidden at this
    // point.
    EXPECT_EQ(TxVclComponent::FindComponentAsMenuItem_ByMenuItemCaption(&form, QStringLiteral("FILE")), a);
    EXPECT_EQ(TxVclComponent::FindComponentAsMenuItem_ByMenuItemCaption(&form, QStringLiteral("&FILE")), b);
    EXPECT_EQ(TxVclComponent::FindComponentAsMenuItem_ByMenuItemCaption(&form, QStringLiteral("more")),
        sub->menuAction());
    EXPECT_EQ(
        TxVclComponent::FindComponentAsMenuItem_ByMenuItemCaption(&form, QStringLiteral("Nope")), nullptr);
}

TEST(VclComponentTest, ChildFormAnywhereBelow)
{
    TMainForm form;
    auto* frame = new TFrameBill(&form);
    // A child that is no form does not count. The dialog added next sits below the frame, not
    // directly below the form, and is still found.
    new QLineEdit(frame);
    EXPECT_FALSE(TxVclComponent::IsExistChildForm(&form));
    new QDialog(frame);
    EXPECT_TRUE(TxVclComponent::IsExistChildForm(&form));
}

TEST(VclComponentTest, TryExecuteAction)
{
    TMainForm form;
    auto* save = Named(new QAction(&form), "actSave");
    save->setCheckable(true);
    save->setEnabled(false); // the enabled state is not consulted
    Named(new QAction(&form), "actIdle");
    Named(new QPushButton(&form), "btnSave");
    int runs = 0;
    QObject::connect(save, &QAction::triggered, [&runs] { ++runs; });

    // The name is matched without regard to case. The handler runs once although the action is
    // disabled, and the checkable action is not toggled by it.
    EXPECT_TRUE(TxVclComponent::TryExecuteAction(&form, QStringLiteral("ACTSAVE"), &form));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(save->isChecked());
    // False covers three cases: an action with nothing connected to it, a component that is no
    // action, and a name that does not exist.
    EXPECT_FALSE(TxVclComponent::TryExecuteAction(&form, QStringLiteral("actIdle"), nullptr));
    EXPECT_FALSE(TxVclComponent::TryExecuteAction(&form, QStringLiteral("btnSave"), nullptr));
    EXPECT_FALSE(TxVclComponent::TryExecuteAction(&form, QStringLiteral("actNone"), nullptr));
    EXPECT_EQ(runs, 1);
}

} // namespace vclcomponenttest

#include "VclComponentTest.moc"

/*
 * Checks TComponentHelper, which views a Qt object tree as forms and frames that own components.
 * Ownership is worked out by climbing the parent chain, and listing, finding by name and freeing
 * build on that view. TChildComponentList instead walks plain parent and child relations and goes
 * into frames as well. Tests build small named trees, and the lists are compared by object name,
 * so order matters too.
 */
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/Frame.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace componenthelpertest {

// Has the T prefix and a Qt base class, which lets the tests tell a match on the own class from a
// match on an ancestor.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

class TPanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

class TFrameBill : public TFrame {
    Q_OBJECT
public:
    using TFrame::TFrame;
};

class TMainForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Returns the object with its own type, so naming can wrap the creation and the result can still
// be used as that class.
template <class T> T* Named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QStringList Names(const QList<QObject*>& list)
{
    QStringList out;
    for (const QObject* o : list)
        out << o->objectName();
    return out;
}

// Only a leading T is removed, so QLineEdit keeps its name. ClassNameIs ignores case but looks at
// the object's own class and not at its ancestors.
TEST(ComponentHelperTest, ClassNameWithoutLeadingT)
{
    TEdit edit;
    QLineEdit plain;
    TFrameBill frame;
    EXPECT_EQ(TComponentHelper::ClassName(&edit), QStringLiteral("TEdit")); // namespace left out
    EXPECT_EQ(TComponentHelper::ClassNameNoT(&edit), QStringLiteral("Edit"));
    EXPECT_EQ(TComponentHelper::ClassNameNoT(&plain), QStringLiteral("QLineEdit"));
    EXPECT_EQ(TComponentHelper::ClassNameNoT(&frame), QStringLiteral("FrameBill"));
    EXPECT_TRUE(TComponentHelper::ClassNameIs(&edit, QStringLiteral("tedit")));
    EXPECT_FALSE(TComponentHelper::ClassNameIs(&edit, QStringLiteral("QLineEdit")));
}

// Being a window is not enough to be a form: a menu is a window of its own and is still refused.
// Null gives false.
TEST(ComponentHelperTest, FormsAndFrames)
{
    TMainForm form;
    auto* panel = new QFrame(&form);
    auto* dialog = new QDialog(&form);
    auto* menu = new QMenu(&form);
    auto* embedded = new QDialog(panel);
    embedded->setParent(panel, Qt::Widget); // a dialog class stays a form when embedded
    TFrameBill loose; // a frame is no form, even as a window of its own
    QMainWindow main;

    EXPECT_TRUE(TComponentHelper::IsForm(&form));
    EXPECT_TRUE(TComponentHelper::IsForm(dialog));
    EXPECT_TRUE(TComponentHelper::IsForm(embedded));
    EXPECT_TRUE(TComponentHelper::IsForm(&main));
    EXPECT_FALSE(TComponentHelper::IsForm(panel));
    EXPECT_FALSE(TComponentHelper::IsForm(menu));
    EXPECT_FALSE(TComponentHelper::IsForm(&loose));
    EXPECT_TRUE(TComponentHelper::IsFrame(&loose));
    EXPECT_FALSE(TComponentHelper::IsForm(nullptr));
}

// GetOwner climbs past plain panels to the first form or frame. edtA therefore belongs to the
// form, edtName to the frame, and the frame itself to the form around it.
TEST(ComponentHelperTest, OwnerIsTheNearestFormOrFrame)
{
    TMainForm form;
    auto* panel = Named(new QFrame(&form), "pnl");
    auto* edit = Named(new QLineEdit(panel), "edtA");
    auto* frame = Named(new TFrameBill(panel), "frm");
    auto* box = Named(new QFrame(frame), "pnlInFrame");
    auto* inFrame = Named(new QLineEdit(box), "edtName");
    auto* action = Named(new QAction(&form), "actSave");

    EXPECT_EQ(TComponentHelper::GetOwner(edit), &form);
    EXPECT_EQ(TComponentHelper::GetOwner(frame), &form);
    EXPECT_EQ(TComponentHelper::GetOwner(inFrame), frame);
    EXPECT_EQ(TComponentHelper::GetOwner(&form), nullptr);
    // Parents come before their children. The frame is listed but its contents are not, since they
    // belong to the frame; the action counts although it is no widget.
    EXPECT_EQ(Names(TComponentHelper::GetComponents(&form)), QStringList({"pnl", "edtA", "frm", "actSave"}));
    EXPECT_EQ(Names(TComponentHelper::GetComponents(frame)), QStringList({"pnlInFrame", "edtName"}));
    EXPECT_EQ(TComponentHelper::ComponentCount(&form), 4);
    Q_UNUSED(action)

    // A plain object tree without forms is owned by its root.
    QObject root;
    // The object in between is skipped, because without a form or frame only the topmost parent
    // can be the owner.
    auto* child = new QObject(new QObject(&root));
    EXPECT_EQ(TComponentHelper::GetOwner(child), &root);
}

// Qt builds its own children, such as the line edit of a spin box, the viewport of a scroll area
// or the page stack of a tab widget. They are left out of the list, yet the walk must still pass
// through them to reach the widgets placed inside.
TEST(ComponentHelperTest, QtInnerPartsAreNoComponents)
{
    TMainForm form;
    Named(new QSpinBox(&form), "spn");
    Named(new QComboBox(&form), "cmb")->setEditable(true);
    auto* scroll = Named(new QScrollArea(&form), "scb");
    auto* content = Named(new QWidget, "content");
    Named(new QLineEdit(content), "edtInScroll");
    // setWidget moves the content under the scroll area's viewport, an inner part of Qt, so
    // content and edtInScroll are found only by looking below it.
    scroll->setWidget(content);
    auto* tabs = Named(new QTabWidget(&form), "pgc");
    auto* page = Named(new QWidget, "tabA");
    Named(new QLabel(page), "lbl");
    // addTab likewise moves the page into the inner stack of the tab widget.
    tabs->addTab(page, QStringLiteral("A"));
    Named(new QTreeWidget(&form), "tv");
    auto* menu = Named(new QMenu(&form), "pm");
    Named(menu->addAction(QStringLiteral("x")), "mnuX");

    const QStringList names = Names(TComponentHelper::GetComponents(&form));
    // The menu's own action (its title item) is a component too, unnamed.
    EXPECT_EQ(names,
        QStringList(
            {"spn", "cmb", "scb", "content", "edtInScroll", "pgc", "tabA", "lbl", "tv", "pm", "", "mnuX"}));
}

TEST(ComponentHelperTest, FindByNameIgnoresCaseAndStopsAtFrames)
{
    TMainForm form;
    auto* edit = Named(new QLineEdit(&form), "edtB");
    auto* frame = Named(new TFrameBill(&form), "frm");
    Named(new QLineEdit(frame), "edtInFrame");

    EXPECT_EQ(TComponentHelper::FindComponent_ByName(&form, QStringLiteral("EDTb")), edit);
    // The edit belongs to the frame, so a search from the form does not see it; the next search
    // starts at the frame and does.
    EXPECT_EQ(TComponentHelper::FindComponent_ByName(&form, QStringLiteral("edtInFrame")), nullptr);
    EXPECT_NE(TComponentHelper::FindComponent_ByName(frame, QStringLiteral("edtInFrame")), nullptr);
    EXPECT_EQ(TComponentHelper::FindComponent_ByName(&form, QString()), nullptr);

    // The names are tried in turn, split at comma, bar, question mark, slash or backslash, with
    // blanks around them ignored. Empty pieces between separators are skipped, so "edtA,,|" ends
    // in null.
    struct Case {
        const char* names;
        QObject* expected;
    } cases[] = {
        {"edtA, edtB", edit},
        {"edtA|?edtB?", edit},
        {"nothing/none\\edtB", edit},
        {"", nullptr},
        {"edtA,,|", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TComponentHelper::FindComponent_ByNames(&form, QString::fromLatin1(c.names)), c.expected)
            << c.names;
}

// Unlike ClassNameIs, this search accepts descendants: the TEdit is returned for QLineEdit because
// it comes before the plain one, and the label is passed over.
TEST(ComponentHelperTest, FindByClassTakesDescendants)
{
    TMainForm form;
    Named(new QLabel(&form), "lbl");
    auto* first = Named(new TEdit(&form), "edt1");
    Named(new QLineEdit(&form), "edt2");
    EXPECT_EQ(TComponentHelper::FindComponent_ByClass(&form, &QLineEdit::staticMetaObject), first);
    EXPECT_EQ(TComponentHelper::FindComponent_ByClass(&form, &QSpinBox::staticMetaObject), nullptr);
}

// Frees the components of the same class as the kept one and returns how many went. With null
// there is no class to compare, so nothing is freed.
TEST(ComponentHelperTest, FreeSameClassComponents)
{
    TMainForm form;
    auto* keep = new TPanel(&form);
    // QPointer turns null when its object is deleted, so the checks below show that the objects
    // are gone as soon as the call returns.
    QPointer<TPanel> other1 = new TPanel(&form);
    QPointer<TPanel> other2 = new TPanel(&form);
    QPointer<QFrame> plainFrame = new QFrame(&form);
    EXPECT_EQ(TComponentHelper::FreeSameClassComponents(&form, keep), 2);
    EXPECT_TRUE(other1.isNull());
    EXPECT_TRUE(other2.isNull());
    EXPECT_FALSE(plainFrame.isNull()); // an ancestor class is no match
    EXPECT_EQ(TComponentHelper::FreeSameClassComponents(&form, nullptr), 0);

    // The panel that holds the kept one is spared, or the kept one would go with it.
    auto* outer = new TPanel(&form);
    auto* inner = new TPanel(outer);
    QPointer<TPanel> beside = new TPanel(outer);
    // The pointer keep is dangling after this call and must not be used again.
    EXPECT_EQ(TComponentHelper::FreeSameClassComponents(&form, inner), 2); // keep and beside
    EXPECT_TRUE(beside.isNull());
    EXPECT_EQ(inner->parent(), outer);
}

// GetChildComponents takes direct children only, while GetChildrenComponents goes down the whole
// tree, each parent before its children. A null class means no filter.
TEST(ComponentHelperTest, ChildComponentLists)
{
    TMainForm form;
    auto* frame = Named(new TFrameBill(&form), "frm");
    Named(new QLineEdit(frame), "edt1");
    Named(new QLineEdit(frame), "edt2");
    Named(new QLabel(&form), "lbl");

    TChildComponentList list;
    list.GetChildComponents(&form, nullptr);
    list.GetChildComponents(&form, nullptr); // appends, no clearing
    EXPECT_EQ(Names(list), QStringList({"frm", "lbl", "frm", "lbl"}));

    TChildComponentList tree;
    tree.GetChildrenComponents(&form, nullptr);
    EXPECT_EQ(Names(tree), QStringList({"frm", "edt1", "edt2", "lbl"}));

    TChildComponentList edits;
    edits.GetChildrenComponents(&form, &QLineEdit::staticMetaObject);
    EXPECT_EQ(Names(edits), QStringList({"edt1", "edt2"}));
    // The check by class accepts an ancestor, so the line edits count as QWidget; the check by
    // class name does not.
    EXPECT_TRUE(edits.IsExistComponentByClass(&QWidget::staticMetaObject));
    EXPECT_FALSE(edits.IsExistComponentByClass(&QLabel::staticMetaObject));
    EXPECT_TRUE(edits.IsExistComponentByClassName(QStringLiteral("qlineedit")));
    EXPECT_FALSE(edits.IsExistComponentByClassName(QStringLiteral("QWidget"))); // own class only

    const auto labels = TComponentHelper::CreateChildComponentList(&form, &QLabel::staticMetaObject);
    EXPECT_EQ(Names(*labels), QStringList({"lbl"}));
}

} // namespace componenthelpertest

#include "ComponentHelperTest.moc"

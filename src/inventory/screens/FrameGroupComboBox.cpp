/*
 * Lists the groups of one kind in a combo and can create a group from the button beside it. Item
 * data holds the group key, and both selection and lookup go through that key rather than the
 * text. After a group has been created the list is refilled from the table and the new key
 * selected. The factory at the end places the frame over the spot of an existing edit.
 */
#include "inventory/screens/FrameGroupComboBox.h"

#include "inventory/model/Group.h"
#include "inventory/screens/DlgGroup.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>

TFrameGroupComboBox::TFrameGroupComboBox(QWidget* AParent)
    : TFrame(AParent)
{
    setObjectName(QStringLiteral("frmGroupComboBox"));
    cbo = new QComboBox(this);
    cbo->setObjectName(QStringLiteral("cbo"));
    cbo->setMaxVisibleItems(20);
    btnNewGroup = new QToolButton(this);
    btnNewGroup->setObjectName(QStringLiteral("btnNewGroup"));
    btnNewGroup->setText(QStringLiteral("新建分组"));
    btnNewGroup->setAutoRaise(true);
    btnNewGroup->setCursor(Qt::PointingHandCursor);
    actNewGroup1 = new QAction(QStringLiteral("新建一级分组"), this);
    actNewGroup1->setObjectName(QStringLiteral("actNewGroup1"));
    actNewGroup2 = new QAction(QStringLiteral("新建二级分组"), this);
    actNewGroup2->setObjectName(QStringLiteral("actNewGroup2"));
    connect(btnNewGroup, &QToolButton::clicked, this, [this] { NewGroupClick(); });
    connect(actNewGroup1, &QAction::triggered, this, [this] { NewGroup1(); });
    connect(actNewGroup2, &QAction::triggered, this, [this] { NewGroup2(); });
    SetComboWidth(160);
}

int TFrameGroupComboBox::ComboWidth() const
{
    return cbo->width();
}

// Lays out combo, gap, button and gap from left to right. A width of 160 puts the button at 164
// and makes the frame 160 + 4 + 64 + 4 = 232 wide.
void TFrameGroupComboBox::SetComboWidth(int AWidth)
{
    cbo->setGeometry(0, 0, AWidth, FrameHeight);
    btnNewGroup->setGeometry(AWidth + Gap, 0, ButtonWidth, FrameHeight);
    resize(AWidth + Gap + ButtonWidth + Gap, FrameHeight);
}

void TFrameGroupComboBox::SetGroupKind(TGroupKind AKind)
{
    FGroupKind = AKind;
    FillCbo();
}

// Clearing also drops the selection and any item added by ShowStoredGroupID, so that method has to
// be called after a refill, not before.
void TFrameGroupComboBox::FillCbo()
{
    cbo->clear();
    TGroupList* list = GroupList();
    if (!list)
        return;
    list->LoadRecords_All();
    std::unique_ptr<TGroupList> groups = list->PickList_ByGroupKind(FGroupKind);
    groups->Sort_ByLastOrdersText();
    for (int i = 0; i < groups->Count(); ++i) {
        const TGroup* first = groups->Items(i);
        if (!first->IsFirstGroup())
            continue;
        cbo->addItem(first->GroupName, first->GroupID);
        // Scans the whole list again for each first-level group, so children need not follow their
        // parent in the saved order. A group whose parent is not listed does not appear.
        for (int j = 0; j < groups->Count(); ++j) {
            const TGroup* second = groups->Items(j);
            // The second test keeps a group that names itself as parent from being listed twice.
            if (second->ParentGroupID == first->GroupID && second->GroupID != first->GroupID)
                cbo->addItem(QStringLiteral("  ") + second->GroupName, second->GroupID);
        }
    }
    if (cbo->count() > 0)
        cbo->setCurrentIndex(0);
}

int TFrameGroupComboBox::CurrentGroupID() const
{
    return cbo->currentIndex() >= 0 ? cbo->currentData().toInt() : 0;
}

void TFrameGroupComboBox::SetCurrentGroupID(int AGroupID)
{
    const int i = cbo->findData(AGroupID);
    if (i >= 0)
        cbo->setCurrentIndex(i);
}

// CurrentGroupID() afterwards returns the key passed in, listed or not, as the extra item carries
// it as data.
void TFrameGroupComboBox::ShowStoredGroupID(int AGroupID)
{
    if (AGroupID > 0 && cbo->findData(AGroupID) >= 0) {
        SetCurrentGroupID(AGroupID);
        return;
    }
    cbo->insertItem(0, QStringLiteral("（无分组）"), AGroupID);
    cbo->setCurrentIndex(0);
}

// Reads the keyboard at the moment of the click and triggers an action, so the button and the
// actions share the same handlers.
void TFrameGroupComboBox::NewGroupClick()
{
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        actNewGroup2->trigger();
    else
        actNewGroup1->trigger();
}

// A key of 0 means the dialog was cancelled and leaves list and selection alone. The refill comes
// first because the new key has no item to select before it.
void TFrameGroupComboBox::AfterNewGroup(int AGroupID)
{
    if (AGroupID <= 0)
        return;
    FillCbo();
    SetCurrentGroupID(AGroupID);
}

void TFrameGroupComboBox::NewGroup1()
{
    AfterNewGroup(TDlgGroup_UI::Show_ForAdd(this, FGroupKind, 0));
}

// Without a selected group there is no parent to use, so a first-level group is created instead.
// FirstGroupID() is passed rather than the selected key, so a selected second-level group does not
// become a parent itself.
void TFrameGroupComboBox::NewGroup2()
{
    const TGroup* selected = GroupList() ? GroupList()->Find_ByGroupID(CurrentGroupID()) : nullptr;
    if (!selected) {
        NewGroup1();
        return;
    }
    AfterNewGroup(TDlgGroup_UI::Show_ForAdd(this, FGroupKind, selected->FirstGroupID()));
}

// --- TFrameGroupComboBoxFactory ---

TFrameGroupComboBox* TFrameGroupComboBoxFactory::CreateAt(
    QWidget* AParentControl, QLabel* ALabel, QWidget* AEdit)
{
    auto* frame = new TFrameGroupComboBox(AParentControl);
    frame->SetComboWidth(AEdit->width());
    const int diff = TFrameGroupComboBox::FrameHeight - ALabel->height();
    // Half the height difference centres the frame: a label 16 high at y 40 gives a difference of
    // 6 and a frame at y 37.
    frame->move(AEdit->x(), ALabel->y() - diff / 2); // C++ division truncates toward zero
    // Qt keeps a child hidden when it is created after its parent was shown, hence the explicit
    // call.
    frame->show();
    return frame;
}

TFrameGroupComboBox* TFrameGroupComboBoxFactory::CreateAt(QLabel* ALabel, QWidget* AEdit)
{
    return CreateAt(ALabel->parentWidget(), ALabel, AEdit);
}

TFrameGroupComboBox* TFrameGroupComboBoxFactory::CreateAt(QLabel* ALabel, QWidget* AEdit, int ATotalWidth)
{
    TFrameGroupComboBox* frame = CreateAt(ALabel, AEdit);
    // Only the frame changes size; combo and button stay where SetComboWidth put them, so a
    // smaller total clips the button.
    frame->resize(ATotalWidth, frame->height());
    return frame;
}

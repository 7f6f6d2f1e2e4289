/*
 * Builds the settings window: a tree on the left chooses which page of a tab control is visible,
 * and the one page here edits the automatic backups. The window is filled on its first show, not
 * in its constructor: tabs are filtered, the tree is built from those left, a page is chosen, and
 * then the stored settings go into the controls. Saving runs the other way, from the controls into
 * the shared settings record and then to the database. The record is changed only after the folder
 * check passes, and is read back if the database refuses it. Folder boxes, their buttons and their
 * notes are tied together by signals, so a note follows its box without help from the window.
 */
#include "shell/FormSettings.h"

#include "app/DatabaseBackup.h"
#include "app/Procedure.h"
#include "app/Sys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/FormHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace formsettings_detail {

// Item data role under which a tree node keeps its page, stored as QObject*. ShowPageOfNode casts
// it back to a widget.
constexpr int kPageRole = Qt::UserRole + 1;

// Folders a backup may go to: the home folder and the mounted removable
// media; any other folder can be typed or chosen.
QStringList OfferedFolders()
{
    QStringList folders {QDir::toNativeSeparators(QDir::homePath())};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // The prefixes end in a slash, so only mounts below these folders count: /media/disk1 is
        // offered, a volume mounted at /mnt itself is not. Read-only volumes are left out because
        // a backup could not be written there.
        const QString root = v.rootPath();
        if (v.isValid() && v.isReady() && !v.isReadOnly()
            && (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"))
                || root.startsWith(QLatin1String("/mnt/"))))
            folders << QDir::toNativeSeparators(root);
    }
    folders.removeDuplicates();
    return folders;
}

QComboBox* NewDiskBox(QWidget* AParent, const char* AName)
{
    auto* box = new QComboBox(AParent);
    box->setObjectName(QLatin1String(AName));
    box->setEditable(true);
    box->addItems(OfferedFolders());
    // Adding items to an empty editable box selects the first one. Without this line the home
    // folder would look chosen, and Check_FoldersChosen would accept a folder the user never
    // picked.
    box->setCurrentText(QString());
    box->setMinimumWidth(260);
    return box;
}

QPushButton* NewChooseButton(QWidget* AParent, QComboBox* ABox)
{
    auto* button = new QPushButton(QStringLiteral("选择..."), AParent);
    QObject::connect(button, &QPushButton::clicked, AParent, [ABox] {
        // The dialog starts at the root of the folder now in the box, or at the home folder if
        // none can be derived from the text.
        const QString start = TDatabaseBackupProcedure::DiskRoot(ABox->currentText());
        const QString folder = Ui().SelectFolderDialog(
            QStringLiteral("选择备份文件夹"), start.isEmpty() ? QDir::homePath() : start);
        // With no folder returned the box keeps its text.
        if (!folder.isEmpty())
            ABox->setCurrentText(QDir::toNativeSeparators(folder));
    });
    return button;
}

QPushButton* NewOpenButton(QWidget* AParent, QComboBox* ABox)
{
    auto* button = new QPushButton(QStringLiteral("查看目录"), AParent);
    // The text is read at the click, so the button follows later changes of the box.
    QObject::connect(button, &QPushButton::clicked, AParent,
        [ABox] { TDatabaseBackupProcedure::OpenFolder_ByDisk(ABox->currentText()); });
    return button;
}

// Below a folder box: the folder the backups really go to, or why they
// cannot be written there.
QLabel* NewFolderLabel(QWidget* AParent, QComboBox* ABox)
{
    auto* label = new QLabel(AParent);
    // The name is derived from the box: cboTimerBackupDisk1 gets cboTimerBackupDisk1Folder. The
    // box must therefore be named before its label is made.
    label->setObjectName(ABox->objectName() + QStringLiteral("Folder"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const auto show = [label, ABox] { label->setText(TFrameBackupSetting::FolderNote(ABox->currentText())); };
    // The note is worked out again at every change of the text, including each typed character.
    // The label is the context object, so the connection ends when the label is destroyed.
    QObject::connect(ABox, &QComboBox::currentTextChanged, label, show);
    show();
    return label;
}

// Looks at one level only: the direct children of AParent, or the top level when AParent is null.
// Case is ignored; null means no such node.
QTreeWidgetItem* FindChild(QTreeWidget* ATree, QTreeWidgetItem* AParent, const QString& AText)
{
    const int count = AParent ? AParent->childCount() : ATree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = AParent ? AParent->child(i) : ATree->topLevelItem(i);
        if (item->text(0).compare(AText, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

// Depth-first search that tests the node itself before its children, so a folder wins over a page
// of the same caption inside it.
QTreeWidgetItem* FindAnyLevel(QTreeWidgetItem* AItem, const QString& AText)
{
    if (AItem->text(0).compare(AText, Qt::CaseInsensitive) == 0)
        return AItem;
    for (int i = 0; i < AItem->childCount(); ++i)
        if (QTreeWidgetItem* found = FindAnyLevel(AItem->child(i), AText))
            return found;
    return nullptr;
}

} // namespace formsettings_detail

// --- TFrameBackupSetting ---

TFrameBackupSetting::TFrameBackupSetting(QWidget* AParent)
    : QWidget(AParent)
{
    using namespace formsettings_detail;
    setObjectName(QStringLiteral("FrameBackupSetting"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(10);

    grpForceBackup = new QGroupBox(QStringLiteral("1、强制备份"), this);
    grpForceBackup->setObjectName(QStringLiteral("grpForceBackup"));
    auto* forceLayout = new QHBoxLayout(grpForceBackup);
    auto* lblForceBackup = new QLabel(TDatabaseBackupProcedure::ForcedBackupNote(), grpForceBackup);
    // A long folder wraps, and the user can copy it.
    lblForceBackup->setWordWrap(true);
    lblForceBackup->setTextInteractionFlags(Qt::TextSelectableByMouse);
    forceLayout->addWidget(lblForceBackup, 1);
    auto* btnForce = new QPushButton(QStringLiteral("查看目录"), grpForceBackup);
    connect(btnForce, &QPushButton::clicked, this,
        [] { TDatabaseBackupProcedure::OpenFolder_ByDisk(TDatabaseBackupProcedure::ForcedBackupDisk()); });
    forceLayout->addWidget(btnForce);
    root->addWidget(grpForceBackup);

    root->addWidget(
        new QLabel(QStringLiteral("除此之外，为了确保数据库的安全，您还可以使用如下的自动备份功能："), this));

    // Builds one backup group and hands its controls back through the reference parameters, which
    // are the frame's fields. Both groups must exist before RunCheckBoxClicks, Check_FoldersChosen
    // or AccessControls is called, since each of them uses all the fields.
    auto addGroup
        = [&](const QString& ATitle, const char* AGroupName, const QString& ACheckCaption,
              const char* ACheckName, const char* ADisk1Name, const char* ADisk2Name, const QString& ANote,
              QCheckBox*& ACheck, QGroupBox*& AGroup, QComboBox*& ADisk1, QComboBox*& ADisk2) {
              AGroup = new QGroupBox(ATitle, this);
              AGroup->setObjectName(QLatin1String(AGroupName));
              auto* grid = new QGridLayout(AGroup);
              ACheck = new QCheckBox(ACheckCaption, AGroup);
              ACheck->setObjectName(QLatin1String(ACheckName));
              grid->addWidget(ACheck, 0, 0, 1, 3);
              // Both boxes are made before the loop, because its pairs copy the pointers.
              ADisk1 = NewDiskBox(AGroup, ADisk1Name);
              ADisk2 = NewDiskBox(AGroup, ADisk2Name);
              // Row 0 holds the tick box. Each folder takes two rows, the box with its buttons and
              // the note below it: rows 1 and 2, then 3 and 4. The closing remark lands in row 5.
              int row = 1;
              for (auto [caption, box] : {std::pair {QStringLiteral("本地文件夹"), ADisk1},
                       std::pair {QStringLiteral("移动硬盘文件夹"), ADisk2}}) {
                  grid->addWidget(new QLabel(caption, AGroup), row, 0);
                  grid->addWidget(box, row, 1);
                  grid->addWidget(NewChooseButton(AGroup, box), row, 2);
                  grid->addWidget(NewOpenButton(AGroup, box), row, 3);
                  grid->addWidget(NewFolderLabel(AGroup, box), row + 1, 1, 1, 3);
                  row += 2;
              }
              grid->addWidget(new QLabel(ANote, AGroup), row, 0, 1, 4);
              grid->setColumnStretch(1, 1);
              root->addWidget(AGroup);
              // The clicked signal comes from the user only, not from setChecked. Code that ticks
              // a box, as AccessControls does, must call RunCheckBoxClicks afterwards.
              connect(ACheck, &QCheckBox::clicked, this, &TFrameBackupSetting::RunCheckBoxClicks);
          };
    addGroup(QStringLiteral("2、 "), "grpTimerBackup", QStringLiteral("定时备份"), "cbxTimerBackupUsed",
        "cboTimerBackupDisk1", "cboTimerBackupDisk2", QStringLiteral("定时备份时间为：8点、12点、16点、20点"),
        cbxTimerBackupUsed, grpTimerBackup, cboTimerBackupDisk1, cboTimerBackupDisk2);
    addGroup(QStringLiteral("3、   "), "grpExitingBackup", QStringLiteral("退出备份"), "cbxExitingBackupUsed",
        "cboExitingBackupDisk1", "cboExitingBackupDisk2",
        QStringLiteral("软件关闭时，自动备份数据到上述文件夹"), cbxExitingBackupUsed, grpExitingBackup,
        cboExitingBackupDisk1, cboExitingBackupDisk2);
    root->addStretch(1);
}

QString TFrameBackupSetting::FolderNote(const QString& ADisk)
{
    // No folder chosen is a normal state and gets no note.
    if (ADisk.trimmed().isEmpty())
        return QString();
    const QString reason = TDatabaseBackupProcedure::CheckWritable(ADisk);
    if (!reason.isEmpty())
        return QStringLiteral("无法备份到这里：%1").arg(reason);
    QString folder = TDatabaseBackupProcedure::BackupFolderOfDisk(ADisk);
    // Cuts the last character whatever it is, so it relies on the folder ending in a separator:
    // /a/b/ is shown as /a/b.
    folder.chop(1);
    return QStringLiteral("备份目录：%1").arg(QDir::toNativeSeparators(folder));
}

// Stops at the first ticked backup whose two folders are both blank, tells the user and returns
// false. One filled box is enough. Only the presence of a folder is checked here; whether it can
// be written to is shown by the note under the box.
bool TFrameBackupSetting::Check_FoldersChosen()
{
    for (auto [box, disk1, disk2] :
        {std::tuple {cbxTimerBackupUsed, cboTimerBackupDisk1, cboTimerBackupDisk2},
            {cbxExitingBackupUsed, cboExitingBackupDisk1, cboExitingBackupDisk2}}) {
        if (!box->isChecked() || !disk1->currentText().trimmed().isEmpty()
            || !disk2->currentText().trimmed().isEmpty())
            continue;
        // A ticked backup with nowhere to go would fail at every run, unseen.
        TProcedure::MsgBox(this,
            QStringLiteral("已经勾选了“%1”，但还没有选择备份文件夹。\r\n\r\n"
                           "请选择本地文件夹或移动硬盘文件夹；不需要时，请取消勾选“%1”。")
                .arg(box->text()),
            QStringLiteral("系统设置"), 48);
        // The cursor goes to the local folder, the first of the two boxes that could be filled.
        disk1->setFocus();
        return false;
    }
    return true;
}

void TFrameBackupSetting::RunCheckBoxClicks()
{
    for (auto [box, group] :
        {std::pair {cbxTimerBackupUsed, grpTimerBackup}, {cbxExitingBackupUsed, grpExitingBackup}}) {
        // Direct children only. A recursive search would also reach the inner widgets of the combo
        // boxes, such as their line edits, and change their visibility one by one. The tick box
        // itself stays visible, or the group could not be turned on again.
        const auto children = group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* w : children)
            if (w != box)
                w->setVisible(box->isChecked());
    }
}

void TFrameBackupSetting::AccessControls(
    TReadOrWriteForAccessControl AOperation, TSettingField_Backup& ABackup)
{
    // One direction fills the controls from the record; every other value of AOperation takes the
    // else branch and writes the record. Folder texts are trimmed only on the way into the record.
    // A new setting has to be added to both branches.
    if (AOperation == rwDisplayToControl) {
        cbxTimerBackupUsed->setChecked(ABackup.TimerBackupUsed);
        cboTimerBackupDisk1->setCurrentText(ABackup.TimerBackupDisk1);
        cboTimerBackupDisk2->setCurrentText(ABackup.TimerBackupDisk2);
        cbxExitingBackupUsed->setChecked(ABackup.ExitingBackupUsed);
        cboExitingBackupDisk1->setCurrentText(ABackup.ExitingBackupDisk1);
        cboExitingBackupDisk2->setCurrentText(ABackup.ExitingBackupDisk2);
    } else {
        ABackup.TimerBackupUsed = cbxTimerBackupUsed->isChecked();
        ABackup.TimerBackupDisk1 = cboTimerBackupDisk1->currentText().trimmed();
        ABackup.TimerBackupDisk2 = cboTimerBackupDisk2->currentText().trimmed();
        ABackup.ExitingBackupUsed = cbxExitingBackupUsed->isChecked();
        ABackup.ExitingBackupDisk1 = cboExitingBackupDisk1->currentText().trimmed();
        ABackup.ExitingBackupDisk2 = cboExitingBackupDisk2->currentText().trimmed();
    }
}

// --- TPageControlTreeBuilder ---

void TPageControlTreeBuilder::Build_NoImages(QTabWidget* APageControl, QTreeWidget* ATree)
{
    using namespace formsettings_detail;
    ATree->clear();
    for (int i = 0; i < APageControl->count(); ++i) {
        // Hidden tabs get no node, so the caller must filter the tabs before building the tree and
        // must not rebuild it after ShowPageOfNode has hidden the others.
        if (!APageControl->isTabVisible(i))
            continue;
        QWidget* page = APageControl->widget(i);
        // The page's tooltip gives its place in the tree as folder\sub. "A\B" has its backslash at
        // index 1, giving folder "A" and sub "B"; "A" alone gives just a folder. Only the first
        // backslash splits, so "A\B\C" gives a single sub node "B\C".
        const QString hint = page->toolTip();
        const qsizetype slash = hint.indexOf(QLatin1Char('\\'));
        const QString folder = slash < 0 ? hint : hint.left(slash);
        const QString sub = slash < 0 ? QString() : hint.mid(slash + 1);
        QTreeWidgetItem* parent = nullptr;
        if (!folder.isEmpty()) {
            parent = FindChild(ATree, nullptr, folder);
            if (!parent) {
                parent = new QTreeWidgetItem(ATree, {folder});
                // A folder node carries the first page placed in it, so clicking the folder opens
                // that page. Later pages with the same folder reuse the node and leave this
                // unchanged.
                parent->setData(0, kPageRole, QVariant::fromValue<QObject*>(page));
            }
            if (!sub.isEmpty()) {
                QTreeWidgetItem* subNode = FindChild(ATree, parent, sub);
                // A sub node gets no page of its own, so a click on it changes nothing.
                if (!subNode)
                    subNode = new QTreeWidgetItem(parent, {sub});
                parent = subNode;
            }
        }
        auto* node = parent ? new QTreeWidgetItem(parent, {APageControl->tabText(i)})
                            : new QTreeWidgetItem(ATree, {APageControl->tabText(i)});
        node->setData(0, kPageRole, QVariant::fromValue<QObject*>(page));
    }
    ATree->expandAll();
}

// --- TFormSettings ---

TFormSettings::TFormSettings(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(QStringLiteral("系统设置"));
    // 470 for the client area and 48 below it, which pnlClient leaves free.
    resize(760, 470 + 48);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnlClient"));
    client->setGeometry(0, 0, 760, 470);
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(8, 8, 8, 0);
    tvLeft = new QTreeWidget(client);
    tvLeft->setObjectName(QStringLiteral("tvLeft"));
    tvLeft->setHeaderHidden(true);
    // The user cannot collapse a folder; the builder expands them all.
    tvLeft->setItemsExpandable(false);
    tvLeft->setFixedWidth(160);
    layout->addWidget(tvLeft);
    PageControl1 = new QTabWidget(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    SheetBackup = new QWidget;
    SheetBackup->setObjectName(QStringLiteral("SheetBackup"));
    // Read by the tree builder as the folder name, so this page appears as a child of that node.
    SheetBackup->setToolTip(QStringLiteral("高级"));
    auto* sheetLayout = new QVBoxLayout(SheetBackup);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    // With both automatic backups ticked the frame is taller than the page:
    // it scrolls instead of squashing its boxes.
    auto* scroll = new QScrollArea(SheetBackup);
    scroll->setObjectName(QStringLiteral("scrollBackup"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FrameBackup = new TFrameBackupSetting;
    scroll->setWidget(FrameBackup);
    sheetLayout->addWidget(scroll);
    PageControl1->addTab(SheetBackup, QStringLiteral("数据库备份"));
    // Stays hidden until FirstActivate has chosen a page, so the tabs are not seen being filtered.
    PageControl1->setVisible(false);
    // Both boxes are still unticked, so this hides the folder controls until the settings are
    // loaded.
    FrameBackup->RunCheckBoxClicks();

    connect(
        tvLeft, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* AItem) { ShowPageOfNode(AItem); });
}

// Only stores the two texts. They are read once, at the first show, so a call after that has no
// effect.
void TFormSettings::Init_(const QString& AShownTabs, const QString& AActiveTab)
{
    FShownTabs = AShownTabs;
    FActiveTab = AActiveTab;
}

void TFormSettings::showEvent(QShowEvent* AEvent)
{
    TBaseDlgOKCancel::showEvent(AEvent);
    // The flag is cleared before the call, so the setup runs once. Showing the window again keeps
    // the chosen page and what the user has typed.
    if (IsFirstActive) {
        IsFirstActive = false;
        FirstActivate();
    }
}

void TFormSettings::FirstActivate()
{
    using namespace formsettings_detail;
    if (!FShownTabs.trimmed().isEmpty()) {
        const QStringList parts = FShownTabs.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < PageControl1->count(); ++i) {
            bool shown = false;
            // A tab stays when its caption contains one of the comma-separated parts, ignoring
            // case: "备份" keeps "数据库备份". A blank list skips the filter and leaves all tabs.
            for (const QString& p : parts)
                shown = shown || PageControl1->tabText(i).contains(p.trimmed(), Qt::CaseInsensitive);
            PageControl1->setTabVisible(i, shown);
        }
    }
    // Must come after the filter, whose hidden tabs it skips, and before ShowPageOfNode, which
    // leaves a single tab visible.
    TPageControlTreeBuilder::Build_NoImages(PageControl1, tvLeft);
    QTreeWidgetItem* selected = nullptr;
    // Unlike the filter above, this needs the whole caption to match, apart from case.
    for (int i = 0; i < tvLeft->topLevelItemCount() && !selected; ++i)
        selected = FindAnyLevel(tvLeft->topLevelItem(i), FActiveTab);
    // With no match the first page is taken: the first child of the first node, or the node itself
    // when it has no children.
    if (!selected && tvLeft->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = tvLeft->topLevelItem(0);
        selected = first->childCount() > 0 ? first->child(0) : first;
        tvLeft->scrollToTop();
    }
    if (selected) {
        tvLeft->setCurrentItem(selected);
        ShowPageOfNode(selected);
    }
    PageControl1->setVisible(true);
    // Without loaded settings the controls keep their initial state, and CheckAndSave then has
    // nothing to store.
    if (TSys* sys = Sys(); sys && sys->Setting() && sys->Setting()->Backup)
        FrameBackup->AccessControls(rwDisplayToControl, *sys->Setting()->Backup);
    // Needed again because setChecked does not emit clicked: the folder controls of a backup that
    // is stored as on would otherwise stay hidden.
    FrameBackup->RunCheckBoxClicks();
}

void TFormSettings::ShowPageOfNode(QTreeWidgetItem* ANode)
{
    if (!ANode)
        return;
    // A null object or one that is not a widget gives a null page, and a page missing from the tab
    // control gives -1. In both cases the visible page stays.
    auto* page = qobject_cast<QWidget*>(ANode->data(0, formsettings_detail::kPageRole).value<QObject*>());
    const int index = page ? PageControl1->indexOf(page) : -1;
    if (index < 0)
        return;
    // Hidden tabs keep their index, so every page can still be reached from the tree although only
    // one tab is shown at a time.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, i == index);
    PageControl1->setCurrentIndex(index);
}

// Returns true when the settings were stored or when there are none to store, and false when a
// folder is missing or the database refused.
bool TFormSettings::CheckAndSave()
{
    TSys* sys = Sys();
    if (!sys || !sys->Setting() || !sys->Setting()->Backup)
        return true;
    // Checked before anything is copied, so a refused input leaves the settings in memory as they
    // were.
    if (!FrameBackup->Check_FoldersChosen())
        return false;
    FrameBackup->AccessControls(rwSaveToMemory, *sys->Setting()->Backup);
    if (!sys->Setting()->SaveToDB()) {
        // The message is copied first, so that the reread below cannot replace it. The controls
        // are not reloaded, and the user's input stays in the window for another try.
        const QString reason = AnyDB().LastExceptionMessage;
        // Not stored: the program goes on with the stored settings, so no
        // later settings save stores these unasked.
        sys->Setting()->ReadFromSys();
        TProcedure::MsgBox(
            this, QStringLiteral("保存设置失败！\r\n\r\n") + reason, QStringLiteral("系统设置"), 16);
        return false;
    }
    return true;
}

// Runs the window modally and returns true only when it ends with OK. The tab texts must be set
// before exec, whose first show uses them.
bool TFormSettings_UI::Show(QWidget* AOwner, const QString& AShownTabs, const QString& AActiveTab)
{
    TFormSettings form(AOwner);
    form.Init_(AShownTabs, AActiveTab);
    return form.exec() == TFormHelper::mrOk;
}

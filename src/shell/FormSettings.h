#pragma once
// The settings window "系统设置": a navigation tree on the left built from
// the visible pages (a page's hint "folder\sub-folder" places it), the pages
// on the right. Its one page is the database backup settings.

#include "ui/BaseDlgOKCancel.h"
#include "utils/text/KestTypes.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TSettingField_Backup;

class TFrameBackupSetting : public QWidget {
    Q_OBJECT
public:
    explicit TFrameBackupSetting(QWidget* AParent = nullptr);
    // The line under a folder box: "备份目录：<the folder used>", or
    // "无法备份到这里：<reason>"; "" for an empty box.
    static QString FolderNote(const QString& ADisk);

    QGroupBox* grpForceBackup = nullptr;
    QCheckBox* cbxTimerBackupUsed = nullptr;
    QGroupBox* grpTimerBackup = nullptr;
    QComboBox* cboTimerBackupDisk1 = nullptr;
    QComboBox* cboTimerBackupDisk2 = nullptr;
    QCheckBox* cbxExitingBackupUsed = nullptr;
    QGroupBox* grpExitingBackup = nullptr;
    QComboBox* cboExitingBackupDisk1 = nullptr;
    QComboBox* cboExitingBackupDisk2 = nullptr;

    void AccessControls(TReadOrWriteForAccessControl AOperation, TSettingField_Backup& ABackup);
    // False, said to the user, when a ticked backup has no folder.
    bool Check_FoldersChosen();
    // Shows each group's controls when its box is ticked.
    void RunCheckBoxClicks();
};

// Builds the tree of a page control: per visible page a node under its
// hint's folder (and sub-folder) node.
class TPageControlTreeBuilder {
public:
    static void Build_NoImages(QTabWidget* APageControl, QTreeWidget* ATree);
};

class TFormSettings : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TFormSettings(QWidget* AOwner = nullptr);

    QTreeWidget* tvLeft = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* SheetBackup = nullptr;
    TFrameBackupSetting* FrameBackup = nullptr;

    void Init_(const QString& AShownTabs, const QString& AActiveTab);
    // Shows the page of a tree node (the node's page only).
    void ShowPageOfNode(QTreeWidgetItem* ANode);

protected:
    [[nodiscard]] bool CheckAndSave() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void FirstActivate();
    QString FShownTabs;
    QString FActiveTab;
};

class TFormSettings_UI {
public:
    TFormSettings_UI() = delete;
    static bool Show(QWidget* AOwner, const QString& AShownTabs, const QString& AActiveTab);
};

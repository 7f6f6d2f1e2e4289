#pragma once
// The base of every embedded data view (list frames, memo frames, detail
// lists): a tool bar, a link to a master frame, an action run after the
// frame changed data, a one-time notice when first shown, a centred
// processing message and the visibility of the tab that holds it. Also the
// split of a design-time select into its clauses and the factory that
// places data frames on panels and tab sheets.

#include "utils/widgets/Frame.h"
#include "utils/widgets/FrameFactory.h"

#include <QPointer>
#include <QString>

class QAction;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QLabel;

// A select split into lines that begin with its keywords. Only the
// lower-case keywords with a blank on each side start a new line; a
// clause that does not occur is empty.
struct TDesignTimeSQL {
    QString FAllSQL;
    QString FSelect;
    QString FFrom;
    QString FWhere;
    QString FGroupBy;
    QString FOrderBy;

    void Clear();
    void BreakSqlText(const QString& ASQLText);
};

class TBaseFrameDataControl : public TFrame {
    Q_OBJECT
public:
    explicit TBaseFrameDataControl(QWidget* AParent = nullptr);
    ~TBaseFrameDataControl() override;

    QFrame* pnlBasicToolBar = nullptr;

    bool FIsFirstShow = true;
    // Set by the owner; its handlers run after the frame changed data. Not owned.
    QPointer<QAction> FAction_AfterModify;

    TBaseFrameDataControl* FMaster() const { return F_FrameMaster; }
    // A master restyles the tool bar as a detail tool bar.
    void SetFMaster(TBaseFrameDataControl* AMaster);
    // The master's current key when the master is a list frame; else 0.
    int GetMasterKeyID() const;
    // The list frame's current key; 0 here (list frames give theirs).
    virtual int CurrentKeyID_Virtual() const { return 0; }

    void DoAction_AfterModify();
    void HideToolbars();
    void HideToolButtons_All();
    // All tool bar buttons except "btnBaseRefresh" and "btnBaseTools".
    void HideToolButtons_HoldToolsBox();
    void ShowToolButton_btnBaseClose();
    void SetBasicToolbar_AsMaster();
    void SetBasicToolbar_AsDetail();

    // A non-empty text shows the processing panel (made on first use,
    // 360 x 70, centred across, 40 % down); an empty one hides it.
    void SetProcessingText(const QString& AText);
    QLabel* ProcessingPanel() const { return m_processing; }

    // False when the frame's parent is no tab sheet.
    bool TabVisible() const;
    void SetTabVisible(bool AValue);
    // The page control of the tab sheet the frame sits on; null when none.
    QTabWidget* ParentPageControl() const;

protected:
    // Runs once, when the frame is shown for the first time.
    virtual void AfterFirstShow() { }
    void showEvent(QShowEvent* AEvent) override;

    TBaseFrameDataControl* F_FrameMaster = nullptr;

private:
    QLabel* m_processing = nullptr;
};

// Read-only text about one record, with refresh and copy buttons.
class TBaseFrameDataMemo : public TBaseFrameDataControl {
    Q_OBJECT
public:
    explicit TBaseFrameDataMemo(QWidget* AParent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* btnBaseRefresh1 = nullptr;
    QToolButton* btnBaseCopySelected1 = nullptr;
    QToolButton* btnBaseCopyAll1 = nullptr;

    QPlainTextEdit* FMemo() const { return Memo1; }
    void Clear();
    void ClearMemo();
    void Display_None();
    void ClearAndDelay100ms();
    void Refresh_Manual();
    void Sub_Copy_All();
    void Sub_Copy_Selected();
    void Sub_Copy_SelectedOrAll();

protected:
    // Shows the text of the record the descendant holds.
    virtual void Display_Current() = 0;
};

class TDataFrameFactory {
public:
    TDataFrameFactory() = delete;

    // A frame of the class on AParent, client aligned and shown, with its
    // master set. Null when the class gives no data frame.
    static TBaseFrameDataControl* CreateAt(
        const TFrameClass& ADataFrameClass, QWidget* AParent, TBaseFrameDataControl* AMaster);
    // A new tab sheet (active only when the control had no active page)
    // holding a frame as CreateAt makes it.
    static TBaseFrameDataControl* CreateAtPageControl(const TFrameClass& ADataFrameClass,
        QTabWidget* APageControl, TBaseFrameDataControl* AMaster, const QString& ASheetCaption);
    template <class T> static T* CreateAt(QWidget* AParent, TBaseFrameDataControl* AMaster)
    {
        return static_cast<T*>(CreateAt(TFrameClass::Of<T>(), AParent, AMaster));
    }
};

// A row of detail tabs under one master.
class TDataFrameFactory_ForRzPageControl {
public:
    QTabWidget* FRzPageControl = nullptr;
    TBaseFrameDataControl* FMaster = nullptr;

    TBaseFrameDataControl* CreateOne(const TFrameClass& ADataFrameClass, const QString& ASheetCaption);
};

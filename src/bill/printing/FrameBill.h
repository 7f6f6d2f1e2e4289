#pragma once
// The root of the waybill frame chain: one bill template of one bill kind on
// a bill panel inside a scroll box, with the design menus (add blocks,
// fonts, margins, paper size, background picture, reset), template
// switching and favourites, remembered field values, the quick-print menu
// and the printer set-up before a print. Addresses and printing itself come
// with the layers above; a leaf that prints offers the invokable
// PrintDocument_Silent(), which the quick print calls by name.

#include "bill/model/BillField.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QScrollArea;
class TBill;
class TBillHotDataList;
class TBillPanel;
class TBillTemplate;
class TBlock;
class TFrameBlockEditer;
class THotContextList;

enum TQuickPrintKind { pkManualPrint, pkQuickPrintThenHold, pkQuickPrintAndClose, pkTestPrint };

// Services of the template catalogue that the frame asks for; the parts of
// the program that offer them install them (unset: nothing is downloaded and
// no chooser is shown).
struct TFrameBillServices {
    // Fetches a template's published paper picture into the picture folder
    // in the background; the frame shows it when it arrives.
    std::function<void(const TBillTemplate&)> FetchPicture;
    // Downloads and imports the template archive.
    std::function<bool(QWidget*)> DownloadZipAndImport;
    // The template chooser: the chosen ID, 0 when cancelled.
    std::function<int(QWidget*, int ABillID, int AOldTemplateID)> SelectBillTemplate;
    // The paper-size dialog of bill kinds with a picture.
    std::function<bool(QWidget*, TBillTemplate*)> PaperSize_NeedJpg;
    // Whether the template archive was imported successfully in this run.
    bool ZipImportedThisRun = false;
};
TFrameBillServices& FrameBillServices();

class TFrameBill : public QWidget {
    Q_OBJECT
public:
    explicit TFrameBill(QWidget* AParent = nullptr);
    ~TFrameBill() override;

    // --- state ---
    int BillID() const;
    void SetBillID(int ABillID);
    int TemplateID() const { return FTemplateID; }
    void SetTemplateID(int ATemplateID);
    TBill* CurrentBill() const;
    TBillTemplate* CurrentTemplate() const;
    QString CurrentCompanyName() const;
    TBlock* ActiveBlock() const;
    void SetActiveBlock(TBlock* ABlock);
    TQuickPrintKind QuickPrintKind() const { return FQuickPrintKind; }
    const QStringList& PrinterListForQuick() const { return FPrinterListForQuick; }
    TBillHotDataList& HotDataList() { return *FHotDataList; }
    // A print keeps a waybill record of each copy (the paper express leaf).
    virtual bool KeepsExpressTrack() const { return false; }
    THotContextList& HotContextList() { return *FHotContextList; }

    bool DisplayJpg(int ATemplateID);
    bool DisplayBlocks_WhenSwitch(int ATemplateID);
    void ReloadBlocksConfig();
    // The design on the sheet when the user changed it (also with every
    // block deleted); a failure is told (the sheet keeps the design,
    // unsaved) and gives false.
    [[nodiscard]] bool SaveBlocksConfig();
    // Before a changed design is left (another template, closing): saves it
    // without asking; false when that failed (told), so the user stays.
    [[nodiscard]] bool Sub_SaveDesign_WhenLeave();
    // With no template chosen, a new one is made first (the new-template
    // dialog) and chosen; false when there is still none.
    bool Sub_EnsureTemplate();
    // Stores, as the template's remembered values, those the user changed
    // since the template was opened or last printed; the others keep their
    // stored values (a window only looked at stores nothing).
    void SaveLastFieldValues(); // unchecked: told inside as a hint
    // The values on the sheet are the template's remembered ones now (a
    // print stored them).
    void KeepShownValues();
    // Fields a batch window fills from its rows: neither a print nor
    // SaveLastFieldValues makes their values the template's remembered ones.
    const QStringList& BatchRowFields() const { return m_batchRowFields; }
    void SetBatchRowFields(const QStringList& AFieldNames) { m_batchRowFields = AFieldNames; }
    [[nodiscard]] bool Sub_SaveTemplate_BeforePrint();
    void SaveHotData(const QString& AInnerValues = QString()); // unchecked: told inside
    // Reads the remembered values again (after they were maintained) and
    // offers them in the editor bar of the active block.
    void ReloadHotData();
    bool Sub_SetPrinterParams();
    QString GetLastPrinterName() const;

    // --- design ---
    TBlock* Sub_AddBlock(TBlockKindType ABlockKindType);
    TBlock* Sub_AddBlockAndActive(TBlockKindType ABlockKindType);
    TBlock* Sub_AddText();
    TBlock* Sub_AddCheck();
    TBlock* Sub_AddMoney();
    TBlock* Sub_AddDateTime();
    TBlock* Sub_AddPicture();
    TBlock* Sub_AddRectangle();
    TBlock* Sub_AddLine_Hor();
    TBlock* Sub_AddLine_Ver();
    bool Sub_AddSysBlocks();
    bool Sub_ModifyFontBatch();
    bool Sub_ModifyMargins();
    bool Sub_ModifyPaperSize();
    int Sub_NewTemplate();
    // "另存为...": a copy of the current template with the blocks as designed
    // now, under a new name; the frame goes on with the copy. Its ID, 0 when cancelled.
    int Sub_SaveAsTemplate();
    [[nodiscard]] bool Sub_SaveTemplate();
    // Makes the new or copied template current and a favourite of its kind.
    void Sub_GoToOwnTemplate(int ATemplateID);
    // After the delete dialog: a deleted current template gives way to the kind's first.
    void Sub_LeaveDeletedTemplate();
    [[nodiscard]] bool Sub_ResetTemplate();
    // Background picture: a chosen JPEG file / none.
    bool Sub_SelectBgPicture();
    bool Sub_ClearBgPicture();
    void Sub_MoreTemplates();

    // --- menus the hosting forms drop under their buttons ---
    void Sub_PopupMenu_BestTemplates(QObject* Sender);
    void Sub_PopupMenu_Design(QObject* Sender);
    void Sub_PopupMenu_ModifyBgPicture();
    bool Sub_PopupMenu_PrintQuicklyThenHold(QObject* ASender);
    bool Sub_PopupMenu_PrintQuicklyThenClose(QObject* ASender);
    bool Sub_PopupMenu_PrintQuicklyTest(QObject* ASender);
    // Fills the favourites / quick-print menu without showing it.
    void BuildBestTemplatesMenu();
    void BuildQuickPrintMenu(TQuickPrintKind AKind);
    // A click on the favourite / quick-print item.
    void BestTemplateClicked(QAction* AItem);
    void QuickPrintClicked(QAction* AItem);
    // The block editor's drop-down from the remembered values.
    void CallBack_ForEditorHotData();

    // --- components ---
    QScrollArea* ScrollBox1 = nullptr;
    TBillPanel* BillPanel1 = nullptr;
    TFrameBlockEditer* frmBlockEditer = nullptr;

    QMenu* PopupMenuBestTemplates = nullptr;
    QMenu* PopupMenuQuickPrint = nullptr;
    QMenu* PopupMenu_ModifyBgPicture = nullptr;
    QMenu* PopupMenu_AddTextBlocks = nullptr;
    QMenu* PopupMenu_DesignLeft = nullptr;
    QMenu* PopupMenu_DesignTop = nullptr;
    QMenu* PopupMenu_Mark = nullptr;
    QMenu* PopupMenu_SelectReceiver = nullptr;
    QMenu* PopupMenuInputAddressMore = nullptr;
    QAction* ActionCallBack_ForEditorHotData = nullptr;

    // Menu items and actions by their component names.
    QAction* Item(const QString& AName) const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // The cached template with its memo columns read afresh.
    bool FindAndReload(int ATemplateID, TBillTemplate*& ATemplate);
    // The form that owns the frame closes after "快速打印并关闭".
    virtual void CloseOwnerForm();

private:
    void CreateControls();
    void CreateMenus();
    QAction* NewAction(const QString& AName, const QString& ACaption, std::function<void()> AHandler);
    QAction* NewItem(
        QMenu* AMenu, const QString& AName, const QString& ACaption, std::function<void()> AHandler);
    void AdjustDesignMenus();
    void DeactivateBlock();
    bool ConfirmUnlock();
    // The paper picture when it is there and is the published one, else the
    // paper's outline (and a published picture is fetched).
    void ShowPaperPicture(const TBillTemplate& ATemplate, const TBill& ABill);
    void PictureArrived(int ATemplateID);
    void ApplyPanelSize();
    // Stores the design (an empty one too) unless it is stored already.
    [[nodiscard]] bool StoreDesign(const QString& ABlocksConfig);
    bool PopupQuick(TQuickPrintKind AKind, QObject* ASender);

    int FTemplateID = 0;
    bool m_tellingDesignFailure = false;
    TQuickPrintKind FQuickPrintKind = pkManualPrint;
    QStringList FPrinterListForQuick;
    QStringList m_batchRowFields;
    // The fields' values as the template's remembered ones gave them.
    QHash<QString, QString> m_shownValues;
    std::unique_ptr<THotContextList> FHotContextList;
    std::unique_ptr<TBillHotDataList> FHotDataList;
    QWidget* FContent = nullptr;
    QAction* popBestTemplateMod = nullptr;
    QAction* popQuickPrint_Mod = nullptr;
};

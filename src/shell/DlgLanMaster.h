#pragma once
// The LAN master's windows: the choice of the network adapter whose address
// is reported (TDlgSelectNetworkCard) and the status window with the
// report counters, the server values and the pairing code the clients need
// (TDlgLanMasterStatus).

#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSingle_WithTopToolBar.h"
#include "utils/system/NetworkCardList.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeWidget;

class TDlgSelectNetworkCard : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgSelectNetworkCard(QWidget* AOwner = nullptr);

    // What was found: how many adapters, or that there is none but the
    // loopback one and what to do then.
    QLabel* lblFound = nullptr;
    // Columns "网卡名称", "当前IP地址", "备注".
    QTreeWidget* lvMain = nullptr;

    // Loads the adapters sorted by device name and selects AOldCardName.
    void Init(const QString& AOldCardName);
    // The selected adapter's description, "" without a selection.
    QString SelectedCardName() const;

    // The remark of a description (the last matching rule wins).
    static QString RemarkOf(const QString& ADescription);

protected:
    bool CheckAndSave() override;

private:
    TNetworkCardList FNetworkCardList;
};

class TDlgSelectNetworkCard_UI {
public:
    TDlgSelectNetworkCard_UI() = delete;
    // The chosen adapter's description, "" when cancelled.
    static QString Show_ForLanMaster(QWidget* AOwner, const QString& AOldCardName);
};

class TDlgLanMasterStatus : public TBaseFormSingle {
    Q_OBJECT
public:
    explicit TDlgLanMasterStatus(QWidget* AOwner = nullptr);

    QWidget* layoutClient = nullptr;
    QLineEdit* EditPcName = nullptr;
    QLineEdit* EditIpAddress = nullptr;
    QLineEdit* EditFdbFilePath = nullptr;
    QLineEdit* EditUserID = nullptr;
    QLineEdit* EditNetworkCardName = nullptr;
    QLineEdit* EditBusinessPort = nullptr;
    QLineEdit* EditPairingCode = nullptr;
    QLabel* lblBusinessPort = nullptr;
    QPushButton* btnReportIP = nullptr;
    QPushButton* btnSelectNetworkCard = nullptr;
    QPushButton* btnOpenFolder = nullptr;
    // Shown while pairing is locked after many wrong codes.
    QPushButton* btnAllowPairing = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* TimerDisplayStatus = nullptr;

    void DisplayServerValues();
    void DisplayCounters();
    void btnReportIPClick();
    void btnSelectNetworkCardClick();
    // Opens the folder that holds the database.
    void btnOpenFolderClick();
    void lblBusinessPortClick();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

class TDlgLanMasterStatus_UI {
public:
    TDlgLanMasterStatus_UI() = delete;
    static void Show(QWidget* AOwner);
};

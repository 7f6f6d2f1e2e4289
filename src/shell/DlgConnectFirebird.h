#pragma once
// The LAN client's windows for reaching its master: the connection window,
// which runs the steps of LanRendezvous.h with their progress lines once it
// is shown and closes itself with the outcome, and the small dialog that
// asks for the master ID and the workstation ID.

#include "app/DatabaseConnect.h"
#include "app/LanRendezvous.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSingle_WithTopToolBar.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QShowEvent;
class QTimer;

class TDlgConnectFirebird : public TBaseFormSingle {
    Q_OBJECT

public:
    // A window of its own (own task-bar entry), whatever AOwner is.
    explicit TDlgConnectFirebird(const TLanClientIDs& AIDs, QWidget* AOwner = nullptr);
    ~TDlgConnectFirebird() override;

    // The progress lines; read-only, no wrapping.
    QPlainTextEdit* Memo1 = nullptr;
    // 10 ms, started on the first show; runs the steps once.
    QTimer* Timer1 = nullptr;

    TConnectFirebirdSteps& Steps() { return *m_steps; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void Timer1Timer();

    std::unique_ptr<TConnectFirebirdSteps> m_steps;
    bool m_started = false;
};

class TDlgConnectFirebird_UI {
public:
    TDlgConnectFirebird_UI() = delete;

    // Runs the connection window for the stored IDs; true when it closed
    // with the master's database open.
    static bool Show(QWidget* AOwner);
    static bool Show(QWidget* AOwner, const TLanClientIDs& AIDs);

    // What TConnectByRole::TryConnect needs of the windows.
    static TConnectByRoleHooks MakeConnectHooks(QWidget* AOwner);
};

// "主机编号" and "分机编号": both must be positive whole numbers.
class TDlgLanClientIDs : public TBaseDlgOKCancel {
    Q_OBJECT

public:
    explicit TDlgLanClientIDs(QWidget* AOwner = nullptr);

    QLineEdit* edtMasterID = nullptr;
    QLineEdit* edtWorkstationID = nullptr;

    // Shows the IDs (0 as an empty box).
    void Init(const TLanClientIDs& AIDs);
    TLanClientIDs GetIDs() const;

protected:
    bool CheckAndSave() override;
};

class TDlgLanClientIDs_UI {
public:
    TDlgLanClientIDs_UI() = delete;

    // Shows AIDs; on OK AIDs := what was entered, true.
    static bool Show(QWidget* AOwner, TLanClientIDs& AIDs);
};

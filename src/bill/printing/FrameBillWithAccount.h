// The account layer of the waybill frame: the three account buttons that
// bank and enterprise bills put on their forms, the accounts they fill into
// the bill's fields, and the print job those bills share.
#pragma once

#include "bill/printing/FrameBillWithAddress.h"
#include "bill/printing/model/BillAccount.h"

class QToolButton;
class TBillPrintJob;

class TFrameBillWithAccount : public TFrameBillWithAddress {
    Q_OBJECT
public:
    using TFrameBillWithAddress::TFrameBillWithAddress;

    // Prepares up to three buttons of the hosting form from the bill kind's
    // account-button configurations, in order: a button with a valid party
    // reads "选择" + its nick name, shows the party's picture and is shown;
    // the others are hidden. All given buttons are hidden when the bill kind
    // is unknown.
    void UpdateButtons_ByBillAccountConfig(QToolButton* btn1, QToolButton* btn2, QToolButton* btn3);

    // The account of button 1..3 from its configured fields (all values, or
    // only those a visible block shows), trimmed; empty for an unknown kind.
    TAccountRecord Get_AccountRecord(int AButtonID) const { return ReadAccount(AButtonID, false); }
    TAccountRecord GetAccountValue_VisibleOnly(int AButtonID) const { return ReadAccount(AButtonID, true); }
    // Writes the values into the button's fields (no repaint).
    void Set_AccountRecord(int AButtonID, const TAccountRecord& AValue);
    TAccountRecords AccountRecords() const;
    void SetAccountRecords(const TAccountRecords& AValue);

    // The one- or two-party input dialog by the kind's active buttons; true
    // after OK (the fields then hold the dialog's accounts).
    bool Show_DlgInputBillAccount();
    // The account chooser of the button; true after OK (fields repainted).
    bool Show_DlgSelectBillAccount(int AButtonID);

protected:
    TAccountRecord ReadAccount(int AButtonID, bool AVisibleOnly) const;
    // Bank and enterprise bills: the accounts of the buttons learnt before
    // the first copy, and a bill print record per copy.
    // not a write: sets the job's steps, whose results the job reads
    void SetUpAccountBillJob(TBillPrintJob& AJob);
};

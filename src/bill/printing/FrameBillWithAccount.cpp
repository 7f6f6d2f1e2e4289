#include "bill/printing/FrameBillWithAccount.h"

#include "bill/model/BillNames.h"
#include "bill/printing/BillAccountDialogs.h"
#include "bill/printing/model/BillPrintJob.h"
#include "bill/printing/model/BillTrack.h"
#include "bill/screens/BillPanel.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

void TFrameBillWithAccount::UpdateButtons_ByBillAccountConfig(
    QToolButton* btn1, QToolButton* btn2, QToolButton* btn3)
{
    const TBill* bill = CurrentBill();
    QToolButton* buttons[3] = {btn1, btn2, btn3};
    for (int i = 0; i < 3; ++i) {
        QToolButton* b = buttons[i];
        if (!b)
            continue;
        if (!bill) {
            b->setVisible(false);
            continue;
        }
        const TBillAccountButtonConfig& config = bill->BillAccountButtonConfigs[size_t(i)];
        // A party of its own ("Me" or "Friend") is what makes a button valid.
        const QString bmp = config.BmpResName();
        const bool valid = !bmp.isEmpty();
        if (valid) {
            b->setText(QStringLiteral("选择") + config.NickName);
            b->setIcon(QIcon(QPixmap(QStringLiteral(":/res/") + bmp)));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->resize(b->sizeHint().width() + 8, b->height());
        }
        b->setVisible(valid);
    }
}

TAccountRecord TFrameBillWithAccount::ReadAccount(int AButtonID, bool AVisibleOnly) const
{
    TAccountRecord r;
    const TBill* bill = CurrentBill();
    if (!bill || AButtonID < 1 || AButtonID > 3)
        return r;
    const auto names = TAccountRecord::FieldNamesOf(bill->BillAccountButtonConfigs[size_t(AButtonID - 1)]);
    for (int i = 0; i < TAccountRecord::FieldCount; ++i) {
        const QString& name = names[size_t(i)];
        if (!name.isEmpty())
            r.Field(i) = AVisibleOnly ? VisibleValue(name) : FieldValue(name);
    }
    r.TrimAll();
    return r;
}

void TFrameBillWithAccount::Set_AccountRecord(int AButtonID, const TAccountRecord& AValue)
{
    const TBill* bill = CurrentBill();
    if (!bill || AButtonID < 1 || AButtonID > 3)
        return;
    const auto names = TAccountRecord::FieldNamesOf(bill->BillAccountButtonConfigs[size_t(AButtonID - 1)]);
    for (int i = 0; i < TAccountRecord::FieldCount; ++i)
        if (!names[size_t(i)].isEmpty())
            SetFieldValue(names[size_t(i)], AValue.Field(i));
}

TAccountRecords TFrameBillWithAccount::AccountRecords() const
{
    return {Get_AccountRecord(1), Get_AccountRecord(2), Get_AccountRecord(3)};
}

void TFrameBillWithAccount::SetAccountRecords(const TAccountRecords& AValue)
{
    for (int i = 0; i < 3; ++i)
        Set_AccountRecord(i + 1, AValue[size_t(i)]);
}

bool TFrameBillWithAccount::Show_DlgInputBillAccount()
{
    const TBill* bill = CurrentBill();
    if (!bill)
        return false;
    TAccountRecords records = AccountRecords();
    bool ok = false;
    switch (bill->ActiveAccountButtonCount()) {
    case 1:
        ok = TDlgInputBillAccount1_UI::Show(window(), bill->BillID, records);
        break;
    case 2:
        ok = TDlgInputBillAccount2_UI::Show(window(), bill->BillID, records);
        break;
    default:
        return false;
    }
    if (!ok)
        return false;
    SetAccountRecords(records);
    BillPanel1->Sheet().RepaintAllBlocks_Force();
    return true;
}

bool TFrameBillWithAccount::Show_DlgSelectBillAccount(int AButtonID)
{
    const TBill* bill = CurrentBill();
    if (!bill)
        return false;
    TAccountRecord chosen;
    if (!TDlgSelectBillAccount_UI::Show(
            window(), bill->BillID, chosen, Get_AccountRecord(AButtonID), AButtonID))
        return false;
    Set_AccountRecord(AButtonID, chosen);
    BillPanel1->Sheet().RepaintAllBlocks_Force();
    return true;
}

void TFrameBillWithAccount::SetUpAccountBillJob(TBillPrintJob& AJob)
{
    const TBill* bill = CurrentBill();
    if (!bill)
        return;
    const int billID = bill->BillID;
    if (bill->IsEnabledModule_Account()) {
        // Read now: the job's first transaction learns what was printed.
        std::vector<std::pair<TAccountRecord, TAccountPartyType>> accounts;
        for (int i = 0; i < 3; ++i) {
            const TBillAccountButtonConfig& c = bill->BillAccountButtonConfigs[size_t(i)];
            const TAccountPartyType party = TBillAccountUtils::PartyNameToT(c.PartyName);
            if (c.NickName.isEmpty() || c.PartyName.isEmpty() || !TBillAccountUtils::IsValidParty(party))
                continue;
            accounts.emplace_back(GetAccountValue_VisibleOnly(i + 1), party);
        }
        AJob.SaveExtraBeforePrint = [accounts] {
            TBillAccountList* list = BillAccountList();
            if (!list)
                return true;
            list->TryLoadFromDB();
            for (const auto& [record, party] : accounts)
                if (!record.IsAllEmpty() && !list->SaveRecord(record, party))
                    return false;
            return true;
        };
        AJob.AfterRollback = [] {
            if (TBillAccountList* list = BillAccountList())
                list->LoadFromDB();
        };
    }
    TBillSheet* sheet = &BillPanel1->Sheet();
    const int templateID = TemplateID();
    AJob.SaveRecord = [sheet, billID, templateID](const TExpressTrackBillValues&) {
        TBillTrack track = TBillTrack::FromSheet(*sheet, billID, templateID);
        return track.DB_Insert() ? track.TrackID : 0;
    };
}

#pragma once
// The Cainiao actions: the master action asks the gateway for a number and
// its label data (TMS_WAYBILL_GET), records the number at once, has the print
// component render a preview and print the label, then marks the record
// printed and keeps the preview picture; the cancel action gives a number
// back (TMS_WAYBILL_DISCARD).
//
// A number is never asked for twice for one parcel: the record is written
// (0 copies, with request and answer) before anything is printed, and a
// retry of a failed print (FOutput handed in, see TEwbMasterAction) prints
// the stored label data again.

#include "ewb/model/CainiaoApiMessages.h"
#include "ewb/model/EwbActions.h"

#include <functional>

class TCainiaoTemplate;

class TEwbMasterAction_Cainiao : public TEwbMasterAction {
public:
    TEwbMasterAction_Cainiao();
    ~TEwbMasterAction_Cainiao() override;

    [[nodiscard]] bool Virtual_Execute_Print() override;

    // The sender-address correction dialog lives with the screens; it
    // installs itself here (owner, template, new address out, old address).
    using TCorrectSenderAddressDialog = std::function<bool(
        QWidget* AOwner, int ATemplateID, QString& ANewAddress, const QString& AOldAddress)>;
    static TCorrectSenderAddressDialog& CorrectSenderAddressDialog();

    // "VR-yyyymmdd-hhnnss-<tick>", at most 32 characters.
    static QString GenerateRequestID32();
    static QString GenerateTradeOrderID32();

    const TCainiaoHttpClient_TmsWaybillGet& HttpClient() const { return *FHttpClient; }
    QString PreviewJpgUrl() const { return FPreviewJpgUrl; }

protected:
    // Fills and posts the request; the number goes to FOutput.EwbNo.
    bool Sub_GetEwbNo();
    // The record of the number, with 0 copies; its key goes to FOutput.TrackID.
    bool Sub_SaveExpressTrack();
    bool Sub_SaveJpg();

private:
    void FillRequest(const TCainiaoTemplate& ATemplate);
    // Printer set-up, preview and print of FPrintData; false at the first
    // failure (the component's client has shown it).
    // False when the label did not go out; FNotPrintedTold: the box was shown.
    [[nodiscard]] bool PrintLabel(const TCainiaoTemplate& ATemplate, const QString& APrinter);
    void ShowGatewayFailure();
    // The label data of an earlier run's record; "" when it holds none.
    QString StoredPrintData() const;

    std::unique_ptr<TCainiaoHttpClient_TmsWaybillGet> FHttpClient;
    QString FPrintData;
    QString FPreviewJpgUrl;
    bool FNotPrintedTold = false;
    QString FLastTrackError;
    int FAskedID = 0; // the request's row in t_Ewb_Asked
};

class TEwbCancelAction_Cainiao : public TEwbCancelAction {
public:
    bool Virtual_Execute() override;
};

class TEwbCainiaoActions {
public:
    TEwbCainiaoActions() = delete;
    // Puts the two Cainiao actions into the factories.
    static void Register();
};

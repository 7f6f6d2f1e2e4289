#pragma once
// Work on electronic waybills printed earlier: child waybills added to an old
// master, a label printed again with its old number, the texts of the
// child-number window and of the waybill view.
//
// A reprint never asks a courier or Cainiao for a number and writes no print
// record of its own: a Cainiao label goes to the print component with the
// print data stored in its record, a direct-courier label is redrawn on the
// template from its stored field values. A given-back number (EwbState::
// Cancelled) is never printed again and gets no children.

#include "ewb/model/EwbActions.h"
#include "ewb/model/EwbAsked.h"

#include <QString>
#include <QStringList>

#include <functional>

class TExpressTrack;

class TPrintOldEwbAction : public TEwbAction {
public:
    TExpressTrack* FTrack = nullptr; // not owned

    // The printer dialog for old waybills (printer and offsets stored for the
    // template); installed by the screens. Unset: the stored printer is used.
    using TPrinterDialog = std::function<bool(QWidget* AOwner, int ATemplateID)>;
    static TPrinterDialog& PrinterDialog();
    // The pauses after sending the label (the panel stays readable); tests set 0.
    static int& PauseMs();

    // The Cainiao reprint for a Cainiao template, else the direct one.
    [[nodiscard]] bool DoPrint();
    [[nodiscard]] bool DoPrint_Cainiao();
    [[nodiscard]] bool DoPrint_Direct();

    // "" when the record may be printed again, else why not.
    static QString ReprintRefusal(const TExpressTrack& ATrack);

private:
    void Pause(int AMs) const;
    // The children of the record's master (or only AOnlyNumber of them) that
    // came with it and wait unprinted, through the courier's child action.
    bool PrintObtainedChildren(const QString& AOnlyNumber) const;
};

class TPrintOldEwbAction_UI {
public:
    TPrintOldEwbAction_UI() = delete;
    [[nodiscard]] static bool Execute(QWidget* ACallerForm, QWidget* AHintContainer, TExpressTrack* ATrack);
};

// Children added to a master printed earlier.
class TEwbAppendChildren {
public:
    TEwbAppendChildren() = delete;
    // True when the record's template may get children; otherwise an error
    // box parented to ACaller says why.
    static bool Check_IsSupportChild(QWidget* ACaller, int ATemplateID);
    // The refusal text of Check_IsSupportChild ("" when children are possible).
    static QString SupportChildRefusal(int ATemplateID);
    // Runs the child action of the master's template for ACount children in
    // append mode; the new numbers (comma list) in AChildEwbNos.
    static bool Run(
        QWidget* ACaller, QWidget* AHintContainer, int AMasterTrackID, int ACount, QString& AChildEwbNos);
};

// What the child-number window shows after children were printed.
struct TEwbChildNumbersText {
    QString Label;
    QStringList MemoLines;
    // False when the master has no number, no child records exist under it
    // or AChildEwbNos is empty.
    bool Make(int AMasterTrackID, const QString& AChildEwbNos, bool AMasterAndChild);
};

// The waybill view of one print record.
class TEwbTrackViewPage {
public:
    TEwbTrackViewPage() = delete;
    // "%s - 快递单号%s - %s": template name, number, receiver.
    static QString Title(const TExpressTrack& ATrack);
    // The local label picture; on a LAN client without it, its address on the master.
    static QString PictureSource(const TExpressTrack& ATrack);
    // The page of the resource "html_EwbTrackView_html" showing the picture
    // (the source HTML-escaped); "" when the resource is missing.
    static QString Html(const QString& APictureSource);
};

// The text of the pending-number window: for each number obtained and not
// printed, what a further print will really do with it, then the requests
// whose answer is unknown (a crash cut them off and the log has none).
class TEwbPendingNotice {
public:
    TEwbPendingNotice() = delete;
    static QString Text(const class TExpressTrackList& AObtained, const QList<TEwbAskedRow>& AUnknown);
};

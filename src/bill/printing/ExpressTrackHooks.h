#pragma once
// The electronic-waybill entries of the print-record screens. The waybill
// screens sit above this library, so they install these functions at start-up;
// an entry whose function is not installed says the module is not installed.

#include <QString>

#include <functional>

class QWidget;
class TExpressTrack;

class TExpressTrackHooks {
public:
    TExpressTrackHooks() = delete;

    // True when the waybill side has a cancel action for the template.
    static inline std::function<bool(int ATemplateID)> HasCancelAction;

    // Runs the cancel action of the template for one waybill number. ACaller
    // is the calling frame, AHintContainer the widget hints are shown over.
    // The action reports its own success or failure; the record is not
    // changed by the caller. False when the template has no cancel action.
    static inline std::function<bool(QWidget* ACaller, QWidget* AHintContainer, int ATemplateID,
        const QString& AVROrderNo, const QString& AEwbNo)>
        CancelEwb;

    // Shows an electronic record with its label picture; true when the user
    // confirmed.
    static inline std::function<bool(QWidget* AOwner, TExpressTrack* ATrack)> ShowEwbTrackView;
};

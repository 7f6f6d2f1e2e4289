#pragma once
// Pictures of printed electronic waybills: one JPEG per print record in the
// folder "EwbPictures" beside the program, named by the print date, the
// record's key and the waybill number ("20240305_000042_7735.jpg"). A LAN
// client copies each picture to its master, which serves it to every
// computer of the shop.

#include "utils/text/DateTimeValue.h"

#include <QString>

class TEwbPictureUtils {
public:
    TEwbPictureUtils() = delete;

    // "yyyymmdd_<key, at least six digits>_<number>[_<child number>].jpg";
    // empty when ATrackID is 0 or AEwbNo is empty.
    static QString MakeJpgFileName(
        int ATrackID, const QString& AEwbNo, const QString& AChildEwbNo, TDateTime dt);
    // The picture folder and the name; empty when the name is.
    static QString MakeJpgFilePath(
        int ATrackID, const QString& AEwbNo, const QString& AChildEwbNo, TDateTime dt);
    // The picture's address on the LAN master (the name put in as it is).
    static QString MakeJpgUrl(const QString& AFileName);
    // Uploads the picture to the LAN master; false when the file is missing,
    // this computer is not a LAN client or the upload failed (nothing shown).
    static bool Try_UploadJpgToMaster(const QString& AFilePath);
};

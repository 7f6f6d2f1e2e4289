#pragma once
// Goods pictures: one file per goods in the folder "GoodsPictures" beside
// the program, named by the goods key (00042.png); the name is kept in
// PictureFileName. And the remark texts that goods and document grids
// show in one line.

#include <QString>

class QImage;
class TDataSet;

class TJxcGoodsPictureAccess {
public:
    TJxcGoodsPictureAccess() = delete;
    // The key padded to 5 digits, then AExtNameOrFileName when it starts
    // with ".", else that file's extension: (457, "a/b.jpg") gives 00457.jpg.
    static QString MakePictureFileName(int AGoodsID, const QString& AExtNameOrFileName);
    // The full path of a picture file name in the picture folder.
    static QString PicturePath(const QString& AFileName);
    // Deletes the file when it exists; true when it is gone afterwards.
    static bool TryDeletePictureFile(const QString& AOldFileName);
    // False (the image emptied) for an empty name, a missing or unreadable file.
    static bool TryLoadPictureFromFile(QImage& AImage, const QString& AFileName);
    // The LAN client's copy: fetched from the master's business port
    // ("/Jxc/GoodsPicture?FileName=<name>"); false (the image emptied) for
    // an empty name, no LAN master known, or an answer that is no picture.
    static bool TryLoadPictureFromMaster(QImage& AImage, const QString& AFileName);
    // The address fetched above ("" without a LAN master).
    static QString MasterPictureUrl(const QString& AFileName);
};

class TJxcRemark {
public:
    TJxcRemark() = delete;
    // "Calc_Remark" := GetRemarkString(ADataSet) when the field exists.
    static void Calc_Remark(TDataSet& ADataSet);
    // Remark, RemarkForPrint and RemarkForSelf (those present) joined by
    // one blank, empty ones skipped, then normalised.
    static QString GetRemarkString(const TDataSet& ADataSet);
    // Trimmed, every CR LF as one blank, every double blank halved once
    // per pass (a run of blanks is only halved, as it always was).
    static QString GetRemarkString(const QString& AMemoText);
    static QString GetRemarkString(const QString& S1, const QString& S2);
};

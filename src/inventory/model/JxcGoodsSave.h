#pragma once
// What the goods dialog does on OK, without the window: the checks, the
// row written in one transaction with the business log, then the picture
// and the goods cache. A save that failed leaves the cache and the picture
// folder as they were and says why, so the dialog can stay open.

#include <QString>

class TJxcGoods;

// What happens to the goods' picture on save.
enum TPictureState : int { psNone, psLoaded, psSelected, psDeleted };

// Kept for the run of the program: the defaults of the next added goods
// and the last price-revision rate.
struct TJxcGoodsDialogMemory {
    static int LastGroupID;
    static QString LastGoodsUnit; // "个" before the first add
    static QString LastRevisePriceRate; // "1.05" before the first revision
};

class TJxcGoodsSave {
public:
    TJxcGoodsSave() = delete;
    // A new goods (AGoods.GoodsID is taken again here); on success the key
    // is in AGoods, the goods is in the cache and the group and unit are
    // remembered. False with AError when nothing was stored.
    [[nodiscard]] static bool Save_ForAdd(
        TJxcGoods& AGoods, TPictureState APictureState, const QString& AChosenPicture, QString& AError);
    // An existing goods; on success the cached goods is reloaded.
    [[nodiscard]] static bool Save_ForModify(
        TJxcGoods& AGoods, TPictureState APictureState, const QString& AChosenPicture, QString& AError);
    // A stored goods takes a copy of AFile as its picture, named by its own
    // key (an imported goods: the file another shop's folder names by its
    // old key). "" when the copy and its name are stored, else why not (the
    // goods keeps the picture it had).
    [[nodiscard]] static QString AttachPicture(TJxcGoods& AGoods, const QString& AFile);
    // The price-revision rate: empty when accepted (and then remembered),
    // else the message ("调价系数不能为负数", "调价系数不能为0",
    // "调价系数不能大于2.00").
    static QString CheckRevisePriceRate(const QString& ARateText, double& ARate);
};

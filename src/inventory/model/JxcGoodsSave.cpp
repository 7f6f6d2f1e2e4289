/*
 * Stores a goods row first and commits it, then writes the log, puts the picture file in place,
 * stores its name in a second transaction and finally brings the goods cache up to date. Because
 * the row is already committed, a picture that fails can only give a warning, not undo the save.
 * Both save functions therefore return true with a text in AError in that case, and callers must
 * go by the return value. The shared picture steps need a goods whose key is already stored, since
 * the file is named by it.
 */
#include "inventory/model/JxcGoodsSave.h"

#include "app/BusinessLog.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcTable.h"
#include "utils/system/xFile.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/TypedNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int TJxcGoodsDialogMemory::LastGroupID = 0;
QString TJxcGoodsDialogMemory::LastGoodsUnit = QStringLiteral("个");
QString TJxcGoodsDialogMemory::LastRevisePriceRate = QStringLiteral("1.05");

namespace jxcgoodssave_detail {

// The picture step after the row is stored: the new file name, or the old
// one when nothing changed or the copy failed (AWarning then says so).
QString ApplyPicture(const TJxcGoods& AGoods, const QString& AOldName, TPictureState AState,
    const QString& AChosen, QString& AWarning)
{
    // The empty name is returned whatever the removal gave, so the row stops naming a picture.
    if (AState == psDeleted) {
        TJxcGoodsPictureAccess::TryDeletePictureFile(AOldName);
        return QString();
    }
    // psNone and psLoaded both end here, as does a selection without a file: the old name is
    // handed back and no file is touched.
    if (AState != psSelected || AChosen.isEmpty())
        return AOldName;
    const QString name = TJxcGoodsPictureAccess::MakePictureFileName(AGoods.GoodsID, AChosen);
    const QString target = TJxcGoodsPictureAccess::PicturePath(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The stored picture chosen again is already in place.
    const bool inPlace = QFileInfo::exists(target)
        && QFileInfo(AChosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
    // The old picture stays until the new one is whole: on a full disk the
    // record keeps naming a file that is there.
    QString reason;
    // Copying is skipped when source and target are the same file. The test asks first whether the
    // target exists, because canonicalFilePath() is empty for a missing file and two missing files
    // would compare as equal.
    if (!inPlace && !TAtomicFile::CopyFile(AChosen, target, &reason)) {
        AWarning = QStringLiteral("商品已保存，但图片没有复制：%1\r\n\r\n%2").arg(AChosen, reason);
        if (!QFileInfo(AOldName).fileName().isEmpty())
            AWarning += QStringLiteral("\r\n商品原来的图片保持不变。");
        return AOldName;
    }
    // For goods 42, going from 00042.png to a chosen .jpg leaves the old .png to remove. With the
    // same extension the copy has already replaced the old file, and deleting that name would
    // remove the new picture.
    if (QFileInfo(AOldName).fileName() != name)
        TJxcGoodsPictureAccess::TryDeletePictureFile(AOldName);
    return name;
}

[[nodiscard]] bool StorePictureName(TJxcGoods& AGoods, const QString& ANewName)
{
    // No write is needed when the name stays the same, as when one .png replaces another or when
    // ApplyPicture kept the old name after a failed copy. Its warning is thus never overwritten by
    // a failed name update.
    if (ANewName == AGoods.PictureFileName)
        return true;
    AGoods.PictureFileName = ANewName;
    const bool ok = TJxcTable::UpdateColumn(QStringLiteral("t_Jxc_Goods"), QStringLiteral("GoodsID"),
                        AGoods.GoodsID, QStringLiteral("PictureFileName"), ANewName)
        && !AnyDB().LastExecutionFailed();
    // This ends a transaction of its own, so a rollback here takes back the name alone and leaves
    // the goods row stored before.
    if (ok)
        AnyDB().CommitTrans();
    else
        AnyDB().RollbackTrans();
    return ok;
}

} // namespace jxcgoodssave_detail

bool TJxcGoodsSave::Save_ForAdd(
    TJxcGoods& AGoods, TPictureState APictureState, const QString& AChosenPicture, QString& AError)
{
    AError.clear();
    if (AGoods.GoodsName.trimmed().isEmpty()) {
        AError = QStringLiteral("商品名称不能为空，请输入！");
        return false;
    }
    // Kept only to give the caller its value back if the insert fails.
    const QString oldPicture = AGoods.PictureFileName;
    AGoods.PictureFileName.clear(); // written after the picture is in place
    TBusinessLogRecord_Saving log;
    log.ModuleChsName = QStringLiteral("商品");
    // The key is taken again now, inside the insert (another workstation may
    // have taken the one shown).
    const int key = TJxcTable::InsertRow_NewKey<TEntity_Jxc_Goods>(
        AGoods, &TEntity_Jxc_Goods::GoodsID, TJxcKeySources::GoodsID);
    // No key above 0 means no row. The key goes back to 0 so that AGoods does not carry the number
    // of a goods that was never stored.
    if (key <= 0) {
        AnyDB().RollbackTrans();
        AGoods.GoodsID = 0;
        AGoods.PictureFileName = oldPicture;
        AError = QStringLiteral("保存商品失败，请重试！\r\n\r\n%1").arg(AnyDB().LastExceptionMessage);
        return false;
    }
    AnyDB().CommitTrans();
    log.NewObjectIDString = AGoods.GoodsIDString();
    log.NewObjectName = AGoods.GoodsName;
    log.NewText = TJxcGoodsLogText::GetGoodsLogText_FromEntity(AGoods);
    (void)log.SaveWhenChanged(QStringLiteral("Jxc")); // a log never stops a save
    // Remembered only after the commit, so a failed add does not change the defaults of the next
    // one.
    TJxcGoodsDialogMemory::LastGroupID = AGoods.GroupID;
    TJxcGoodsDialogMemory::LastGoodsUnit = AGoods.GoodsUnit;

    QString warning;
    // The old name is passed as empty: a new goods owns no file yet, and a name the caller left in
    // AGoods must not lead to the deletion of another goods' picture.
    const QString picture
        = jxcgoodssave_detail::ApplyPicture(AGoods, QString(), APictureState, AChosenPicture, warning);
    if (!jxcgoodssave_detail::StorePictureName(AGoods, picture))
        warning = QStringLiteral("商品已保存，但图片名称保存失败。");
    if (TJxcGoodsList* cache = JxcGoodsList()) {
        // The cache gets an object of its own, read back after the picture name was stored, so it
        // holds the row as it now stands. If that read fails, the object is deleted and the list
        // stays without it.
        auto* cached = new TJxcGoods;
        if (cached->LoadFromDB_ByGoodsID(AGoods.GoodsID))
            cache->Add(cached);
        else
            delete cached;
    }
    AError = warning;
    return true;
}

bool TJxcGoodsSave::Save_ForModify(
    TJxcGoods& AGoods, TPictureState APictureState, const QString& AChosenPicture, QString& AError)
{
    AError.clear();
    if (AGoods.GoodsName.trimmed().isEmpty()) {
        AError = QStringLiteral("商品名称不能为空，请输入！");
        return false;
    }
    // The row as it is now supplies the old log texts, the picture name and the stock. If the
    // dialog opened at stock 10 and a sale has since made it 7, 7 is written back.
    TJxcGoods stored;
    // Cleared first, or the message of an earlier failure would be taken as the reason for this
    // read and hide that the goods is gone.
    AnyDB().LastExceptionMessage.clear();
    if (!stored.LoadFromDB_ByGoodsID(AGoods.GoodsID)) {
        // Not read is not gone: the engine's reason, when it gave one.
        const QString reason = AnyDB().LastExceptionMessage;
        AError = reason.isEmpty() ? QStringLiteral("保存商品失败：该商品已不存在！")
                                  : QStringLiteral("保存商品失败，请重试！\r\n\r\n%1").arg(reason);
        return false;
    }
    TBusinessLogRecord_Saving log;
    log.ModifyingID = AGoods.GoodsID;
    log.ModuleChsName = QStringLiteral("商品");
    log.OldObjectIDString = stored.GoodsIDString();
    log.OldObjectName = stored.GoodsName;
    log.OldText = TJxcGoodsLogText::GetGoodsLogText_FromEntity(stored);

    // The picture name is the stored one until the file step below.
    const QString oldPicture = stored.PictureFileName;
    AGoods.PictureFileName = oldPicture;
    // The stock is not edited here: documents saved elsewhere while the
    // dialog was open keep their balance.
    AGoods.StockQty = stored.StockQty;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // The parameters are taken from AGoods as it stands here, so the stored picture name and stock
    // must be set before this line.
    db.AddInParams_FromEntify(TRttiInstance(AGoods), QStringLiteral("all"));
    // A failed update returns before the file step and the cache reload, so both stay as they
    // were.
    if (!db.DoUpdate(QStringLiteral("t_Jxc_Goods"), QStringLiteral("GoodsID"), AGoods.GoodsID)
        || db.LastExecutionFailed()) {
        db.RollbackTrans();
        AError = QStringLiteral("保存商品失败，请重试！\r\n\r\n%1").arg(db.LastExceptionMessage);
        return false;
    }
    db.CommitTrans();
    log.NewObjectIDString = AGoods.GoodsIDString();
    log.NewObjectName = AGoods.GoodsName;
    log.NewText = TJxcGoodsLogText::GetGoodsLogText_FromEntity(AGoods);
    (void)log.SaveWhenChanged(QStringLiteral("Jxc")); // a log never stops a save
    QString warning;
    const QString picture
        = jxcgoodssave_detail::ApplyPicture(AGoods, oldPicture, APictureState, AChosenPicture, warning);
    if (!jxcgoodssave_detail::StorePictureName(AGoods, picture))
        warning = QStringLiteral("商品已保存，但图片名称保存失败。");
    // Reloaded even when the picture name was not stored, since the cache follows the row and not
    // AGoods.
    if (TJxcGoodsList* cache = JxcGoodsList())
        cache->ReloadOne(AGoods.GoodsID);
    AError = warning;
    return true;
}

QString TJxcGoodsSave::AttachPicture(TJxcGoods& AGoods, const QString& AFile)
{
    // A folder or a missing file is refused before anything changes. Unlike the two save
    // functions, this one does not update the goods cache.
    if (!QFileInfo(AFile).isFile())
        return QStringLiteral("图片文件不存在：%1").arg(AFile);
    QString warning;
    const QString oldPicture = AGoods.PictureFileName;
    const QString picture = jxcgoodssave_detail::ApplyPicture(AGoods, oldPicture, psSelected, AFile, warning);
    if (!jxcgoodssave_detail::StorePictureName(AGoods, picture))
        return QStringLiteral("图片名称保存失败。");
    return warning;
}

QString TJxcGoodsSave::CheckRevisePriceRate(const QString& ARateText, double& ARate)
{
    // Set to 0 before the checks, so a refused text leaves no usable rate. Accepted rates lie
    // above 0 and below 2: 1.05 passes, 2 does not.
    ARate = 0;
    double rate = 0;
    QString error;
    if (!TTypedNumber::ReadDecimal(ARateText, QStringLiteral("调价系数"), rate, error))
        return error;
    if (rate < 0)
        return QStringLiteral("调价系数不能为负数");
    if (rate == 0)
        return QStringLiteral("调价系数不能为0");
    if (rate >= 2)
        return QStringLiteral("调价系数不能大于2.00");
    ARate = rate;
    // The typed text is remembered, not the number, so " 1.10 " comes back as "1.10" with its last
    // zero.
    TJxcGoodsDialogMemory::LastRevisePriceRate = ARateText.trimmed();
    return QString();
}

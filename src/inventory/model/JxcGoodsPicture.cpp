/*
 * Builds a goods picture's file name from its key, finds its place in the picture folder, and
 * deletes or loads it there or fetches it over HTTP from the LAN master. The local delete and load
 * both go through PicturePath, so they look in the same folder. No call keeps state: the folder
 * and the master are asked from App() each time. The remark functions gather texts and pass them
 * to one function that makes a single line of them.
 */
#include "inventory/model/JxcGoodsPicture.h"

#include "app/App.h"
#include "app/LanRendezvous.h"
#include "data/DataSet.h"
#include "utils/system/xIdHttp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QUrl>

QString TJxcGoodsPictureAccess::MakePictureFileName(int AGoodsID, const QString& AExtNameOrFileName)
{
    // A text starting with a dot is used whole; otherwise only what follows the last dot counts. A
    // bare "png" has no dot, so goods 7 would get 00007 with no extension.
    QString ext = AExtNameOrFileName;
    if (!ext.startsWith(QLatin1Char('.'))) {
        const QString suffix = QFileInfo(AExtNameOrFileName).suffix();
        ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    }
    return QStringLiteral("%1").arg(AGoodsID, 5, 10, QLatin1Char('0')) + ext;
}

QString TJxcGoodsPictureAccess::PicturePath(const QString& AFileName)
{
    // The folder is put directly before the name, so it must end with its own separator. Without
    // an App object the path is the bare name, relative to the working directory.
    const QString dir = App() ? App()->ExeDir_GoodsPictures() : QString();
    // Only a plain file name: a stored name never leaves the picture folder.
    return dir + QFileInfo(AFileName).fileName();
}

bool TJxcGoodsPictureAccess::TryDeletePictureFile(const QString& AOldFileName)
{
    // An empty name, or one ending in "/", would make the path the folder itself, so it counts as
    // already gone.
    if (QFileInfo(AOldFileName).fileName().isEmpty())
        return true;
    const QString path = PicturePath(AOldFileName);
    if (!QFile::exists(path))
        return true;
    return QFile::remove(path);
}

bool TJxcGoodsPictureAccess::TryLoadPictureFromFile(QImage& AImage, const QString& AFileName)
{
    AImage = QImage();
    if (QFileInfo(AFileName).fileName().isEmpty())
        return false;
    const QString path = PicturePath(AFileName);
    if (!QFile::exists(path))
        return false;
    return AImage.load(path);
}

// The name is filled in last: an encoded "&" is "%26", which a later arg() would take for a place
// marker.
QString TJxcGoodsPictureAccess::MasterPictureUrl(const QString& AFileName)
{
    const TApp* app = App();
    if (!app || !app->LanClient || app->LanClient->LanMaster_IpAddress.trimmed().isEmpty())
        return QString();
    // The name is a query value: encoded, so it cannot add parameters.
    return QStringLiteral("http://%1:%2/Jxc/GoodsPicture?FileName=%3")
        .arg(app->LanClient->LanMaster_IpAddress.trimmed())
        .arg(app->LanClient->GetMasterBusinessPort())
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(AFileName)));
}

bool TJxcGoodsPictureAccess::TryLoadPictureFromMaster(QImage& AImage, const QString& AFileName)
{
    AImage = QImage();
    if (AFileName.isEmpty())
        return false;
    const QString url = MasterPictureUrl(AFileName);
    if (url.isEmpty())
        return false;
    return TxIdHttp::Get_ResponseStream_ToPicture(url, AImage, TLanRendezvous::PairingHeaders());
}

QString TJxcRemark::GetRemarkString(const QString& AMemoText)
{
    QString s = AMemoText.trimmed();
    // CR LF goes first, or the LF step would leave the CR behind. Blanks come last because line
    // breaks turn into blanks too: "a", CR LF, " b" ends as "a b", while four blanks end as two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // A remark typed here breaks its lines with LF alone.
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s;
}

QString TJxcRemark::GetRemarkString(const QString& S1, const QString& S2)
{
    QStringList parts;
    for (const QString& s : {S1, S2})
        if (!s.isEmpty())
            parts << s;
    return GetRemarkString(parts.join(QLatin1Char(' ')));
}

QString TJxcRemark::GetRemarkString(const TDataSet& ADataSet)
{
    QStringList parts;
    for (const char* name : {"Remark", "RemarkForPrint", "RemarkForSelf"})
        if (const TField* f = ADataSet.FindField(QLatin1String(name)))
            if (!f->AsString().isEmpty())
                parts << f->AsString();
    return GetRemarkString(parts.join(QLatin1Char(' ')));
}

void TJxcRemark::Calc_Remark(TDataSet& ADataSet)
{
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_Remark")))
        f->SetAsString(GetRemarkString(ADataSet));
}

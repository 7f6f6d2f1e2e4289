#include "bill/printing/model/EwbPictureUtils.h"

#include "app/App.h"
#include "app/LanRendezvous.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xIdHttp.h"

#include <QDate>
#include <QFileInfo>

namespace ewbpictureutils_detail {

QString MasterIp()
{
    const TApp* app = App();
    return app && app->LanClient ? app->LanClient->LanMaster_IpAddress.trimmed() : QString();
}

int MasterPort()
{
    const TApp* app = App();
    return app && app->LanClient ? app->LanClient->GetMasterBusinessPort() : 3060;
}

} // namespace ewbpictureutils_detail

QString TEwbPictureUtils::MakeJpgFileName(
    int ATrackID, const QString& AEwbNo, const QString& AChildEwbNo, TDateTime dt)
{
    if (ATrackID == 0 || AEwbNo.isEmpty())
        return QString();
    const QString day = dtv::ToQDate(dt).toString(QStringLiteral("yyyyMMdd"));
    // Leading zeros fill up to six digits; longer keys stay whole.
    const QString key = QStringLiteral("%1").arg(ATrackID, 6, 10, QLatin1Char('0'));
    if (AChildEwbNo.isEmpty())
        return QStringLiteral("%1_%2_%3.jpg").arg(day, key, AEwbNo);
    return QStringLiteral("%1_%2_%3_%4.jpg").arg(day, key, AEwbNo, AChildEwbNo);
}

QString TEwbPictureUtils::MakeJpgFilePath(
    int ATrackID, const QString& AEwbNo, const QString& AChildEwbNo, TDateTime dt)
{
    const QString name = MakeJpgFileName(ATrackID, AEwbNo, AChildEwbNo, dt);
    if (name.isEmpty())
        return QString();
    const TApp* app = App();
    const QString dir
        = app ? app->ExeDir_EwbPictures() : TApplicationHelper::GetExePath() + QStringLiteral("EwbPictures/");
    return dir + name;
}

QString TEwbPictureUtils::MakeJpgUrl(const QString& AFileName)
{
    namespace d = ewbpictureutils_detail;
    return QStringLiteral("http://%1:%2/EwbPictureGet?FileName=%3")
        .arg(d::MasterIp())
        .arg(d::MasterPort())
        .arg(AFileName);
}

bool TEwbPictureUtils::Try_UploadJpgToMaster(const QString& AFilePath)
{
    namespace d = ewbpictureutils_detail;
    if (AFilePath.isEmpty() || !QFileInfo::exists(AFilePath))
        return false;
    const TApp* app = App();
    if (!app || !app->IsLanClientDeployment())
        return false;
    const QString url
        = QStringLiteral("http://%1:%2/EwbPictureUpload").arg(d::MasterIp()).arg(d::MasterPort());
    QString error;
    return TxIdHttp::UploadFile(AFilePath, url, error, 60000, TLanRendezvous::PairingHeaders());
}

#include "bill/model/TemplateDownload.h"
#include "bill/model/BillTemplate.h"

#include "app/App.h"
#include "app/CommonProcedure.h"
#include "app/MakerWebService.h"
#include "app/ManualConfig.h"
#include "app/Procedure.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/text/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace templatedownload_detail {

// Set by SetArchivePassword; empty: the setting.
QString& Password()
{
    static QString password;
    return password;
}

TBillTemplateDownload::TImporter& Importer()
{
    static TBillTemplateDownload::TImporter importer;
    return importer;
}

TBillTemplateDownload::TDownloader& Downloader()
{
    static TBillTemplateDownload::TDownloader hook;
    return hook;
}

TBillTemplateDownload::TStatusHook& StatusHook()
{
    static TBillTemplateDownload::TStatusHook hook;
    return hook;
}

// Whether the unreachable service was said and not yet taken back.
bool& SaidUnreachable()
{
    static bool said = false;
    return said;
}

void RemoveCatalogueFiles()
{
    QFile::remove(TBillTemplateDownload::ZipFilePath());
    QFile::remove(TBillTemplateDownload::FdbFilePath());
}

} // namespace templatedownload_detail

using namespace templatedownload_detail;

// ------------------------------------------------------- catalogue and pictures

QString TBillTemplateDownload::AddQueryItem(const QString& AUrl, const QString& AName, const QString& AValue)
{
    if (AUrl.contains(AName + QLatin1Char('=')))
        return AUrl;
    const QChar sep = AUrl.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return AUrl + sep + AName + QLatin1Char('=') + AValue;
}

QString TBillTemplateDownload::AddRandom(const QString& AUrl)
{
    return AddQueryItem(
        AUrl, QStringLiteral("rand"), QString::number(QRandomGenerator::global()->bounded(10000000)));
}

QString TBillTemplateDownload::TempDir()
{
    const QString dir = TApplicationHelper::GetTempPath();
    QDir().mkpath(dir);
    return dir;
}

QString TBillTemplateDownload::ZipFilePath()
{
    return TempDir() + QStringLiteral("templates_down.zip");
}
QString TBillTemplateDownload::FdbFilePath()
{
    return TempDir() + QStringLiteral("templates_down.fdb");
}

QString TBillTemplateDownload::ArchivePassword()
{
    if (!Password().isEmpty())
        return Password();
    const QString file = TManualConfig::GetIniFileFullPath();
    const QString standard = QStringLiteral("574qmk316");
    if (!QFile::exists(file))
        return standard;
    TIniFile ini(file);
    const QString value
        = ini.ReadString(QStringLiteral("Templates"), QStringLiteral("ZipPassword"), standard);
    return value.isEmpty() ? standard : value;
}
void TBillTemplateDownload::SetArchivePassword(const QString& APassword)
{
    Password() = APassword;
}

TBillTemplateDownload::TImporter TBillTemplateDownload::SetImporter(TImporter AImporter)
{
    return std::exchange(Importer(), std::move(AImporter));
}

TBillTemplateDownload::TDownloader TBillTemplateDownload::SetDownloader(TDownloader ADownloader)
{
    return std::exchange(Downloader(), std::move(ADownloader));
}

TBillTemplateDownload::TStatusHook TBillTemplateDownload::SetStatusHook(TStatusHook AHook)
{
    return std::exchange(StatusHook(), std::move(AHook));
}

void TBillTemplateDownload::ReportUnreachable()
{
    if (SaidUnreachable())
        return;
    SaidUnreachable() = true;
    if (StatusHook())
        StatusHook()(UnreachableText());
}

void TBillTemplateDownload::ReportReached()
{
    if (!SaidUnreachable())
        return;
    SaidUnreachable() = false;
    if (StatusHook())
        StatusHook()(QString());
}

bool TBillTemplateDownload::HasPublishedPicture(const TBillTemplate& ATemplate)
{
    return !ATemplate.JpgCrcCode.trimmed().isEmpty();
}

QString TBillTemplateDownload::PictureUrl(int ATemplateID)
{
    const QString url
        = TMakerWebService::MakeUrl(TMakerWebRoot::ClientRoot, TMakerWebService::Route_Qa_DownloadJpg_700());
    return AddRandom(AddQueryItem(url, QStringLiteral("TemplateID"), QString::number(ATemplateID)));
}

bool TBillTemplateDownload::AcceptPicture(
    const QString& ADownloaded, const QString& ACrcCode, const QString& ATarget)
{
    // Only the picture the template was published with may replace one.
    if (!QFile::exists(ADownloaded) || TCommonProcedure::GetJpgFileCrcCode(ADownloaded) != ACrcCode)
        return false;
    QDir().mkpath(QFileInfo(ATarget).absolutePath());
    QFile in(ADownloaded);
    // The old picture stays until the new one is there whole.
    return in.open(QIODevice::ReadOnly) && TAtomicFile::WriteBytes(ATarget, in.readAll());
}

bool TBillTemplateDownload::UnzipFirstEntry(const QString& AZipFilePath, const QString& APassword,
    const QString& AOutFilePath, qint64 AMaxBytes, QString& AError)
{
    AError.clear();
    QuaZip zip(AZipFilePath);
    if (!zip.open(QuaZip::mdUnzip)) {
        AError = QStringLiteral("无法打开压缩文件");
        return false;
    }
    if (!zip.goToFirstFile()) {
        AError = QStringLiteral("zip内文件个数为0");
        return false;
    }
    QuaZipFileInfo64 info;
    zip.getCurrentFileInfo(&info);
    if (qint64(info.uncompressedSize) > AMaxBytes) {
        AError = QStringLiteral("压缩文件内的文件过大");
        return false;
    }
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly, APassword.toLatin1().constData())) {
        AError = QStringLiteral("解压缩失败，密码错误或文件损坏");
        return false;
    }
    QString systemError;
    const TAtomicFile::Result written = TAtomicFile::Write(
        AOutFilePath,
        [&](QFileDevice& AOut) {
            qint64 total = 0;
            QByteArray chunk;
            while (!(chunk = entry.read(1 << 16)).isEmpty()) {
                total += chunk.size();
                // The stored size may lie; the cap holds on what really comes out.
                if (total > AMaxBytes) {
                    AError = QStringLiteral("压缩文件内的文件过大");
                    return false;
                }
                if (AOut.write(chunk) != chunk.size())
                    return false;
            }
            // A wrong password passes the one-byte check now and then and then
            // inflates garbage: the read error, the size and the CRC tell.
            const bool readOk = entry.getZipError() == UNZ_OK && total == qint64(info.uncompressedSize);
            entry.close();
            if (!readOk || entry.getZipError() != UNZ_OK) {
                AError = QStringLiteral("解压缩失败，密码错误或文件损坏");
                return false;
            }
            return true;
        },
        false, &systemError);
    if (written == TAtomicFile::Result::Written)
        return true;
    if (AError.isEmpty())
        AError = systemError;
    return false;
}

bool TBillTemplateDownload::DownloadZipAndImport(QWidget* AOwner)
{
    if (App() && App()->IsMakerDeployment())
        return true;
    RemoveCatalogueFiles();
    const QString url = AddRandom(TMakerWebService::MakeUrl(
        TMakerWebRoot::ClientRoot, TMakerWebService::Route_Qa_DownloadTemplatesZip_700()));
    if (!Downloader() || !Downloader()(AOwner, url, QStringLiteral("下载模板"), ZipFilePath(), MaxZipBytes)) {
        RemoveCatalogueFiles();
        return false;
    }
    // The archive is only read under its password, its size capped and its
    // entry's checksum checked; the database it holds is imported.
    QString error;
    if (!UnzipFirstEntry(ZipFilePath(), ArchivePassword(), FdbFilePath(), MaxFdbBytes, error)) {
        RemoveCatalogueFiles();
        TProcedure::MsgBox(AOwner, QStringLiteral("下载模板失败，代码001解压缩过程出现问题"), QString(), 16);
        return false;
    }
    if (!Importer() || !Importer()(AOwner, FdbFilePath())) {
        RemoveCatalogueFiles();
        TProcedure::MsgBox(AOwner, QStringLiteral("下载模板失败，代码002导入过程出现问题"), QString(), 16);
        return false;
    }
    if (BillCompanyList())
        BillCompanyList()->LoadFromDB_All();
    if (BillTemplateList())
        BillTemplateList()->LoadFromDB_All();
    if (App() && App()->Bill)
        App()->Bill->IsImportedSuccessed = true;
    RemoveCatalogueFiles();
    return true;
}

bool TBillTemplateDownload::Check_HasTemplateByBillID(QWidget* AOwner, int ABillID)
{
    if ((App() && App()->IsMakerDeployment())
        || (BillTemplateList() && BillTemplateList()->CountOfBill(ABillID) > 0))
        return true;
    DownloadZipAndImport(AOwner);
    return BillTemplateList() && BillTemplateList()->CountOfBill(ABillID) > 0;
}

bool TBillTemplateDownload::DownloadJpg_CopyToJpgDir(QWidget* AOwner, TBillTemplate* ATemplate)
{
    if (!ATemplate || !BillTemplateList() || !BillTemplateList()->Find_ByTemplateID(ATemplate->TemplateID))
        return false;
    const QString local
        = TempDir() + TCommonProcedure::MakeTemplateIDString(ATemplate->TemplateID) + QStringLiteral(".jpg");
    const bool result = Downloader()
        && Downloader()(AOwner, PictureUrl(ATemplate->TemplateID),
            QStringLiteral("下载模板 - %1").arg(ATemplate->TemplateName), local, MaxJpgBytes)
        && AcceptPicture(local, ATemplate->JpgCrcCode, ATemplate->JpgFilePath());
    QFile::remove(local);
    return result;
}

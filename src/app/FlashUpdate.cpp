/*
 * Takes the program from a signed version file to a started replacer, and also holds the
 * replacer's own work of swapping the program files. RunUpdate reads the version file, compares
 * versions, talks to the user, then downloads, checks and unpacks the package. The signature
 * covers the package's digest, so the manifest must be verified before the digest is compared, and
 * the digest before anything is unpacked. TReplaceMasterSteps works on the unpacked folder
 * afterwards, with a rollback when a step fails. The key, the hooks and the file operations are
 * process-wide statics, where an empty value means the built-in behaviour.
 */
#include "app/FlashUpdate.h"

#include "app/MakerWebService.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xFile.h"
#include "utils/system/xUrl.h"
#include "utils/system/xVclZip.h"
#include "utils/system/xVersionString.h"
#include "utils/text/AtomicFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <openssl/evp.h>

#ifndef PP_UPDATE_PUBLIC_KEY
// Applies only when the build does not define the macro. The text must be 64 hex digits: PublicKey
// decodes it to raw bytes, and VerifySignature refuses every manifest when the key is not 32 bytes
// long.
#define PP_UPDATE_PUBLIC_KEY "07fb3a601ebfee9c363597a69384ace9bc834e7213342c2069823d79986162d1"
#endif

namespace flashupdate_detail {

// The key installed by SetPublicKey. Empty means that PublicKey uses the built-in one.
QByteArray& TestKey()
{
    static QByteArray key;
    return key;
}

TxFlashUpdateForMaster::Hooks& TheHooks()
{
    static TxFlashUpdateForMaster::Hooks hooks;
    return hooks;
}

// Shared by all TReplaceMasterSteps objects. An empty function in it selects the real file
// operation.
TReplaceFileOps& FileOps()
{
    static TReplaceFileOps ops;
    return ops;
}

bool DoRename(const QString& AFrom, const QString& ATo)
{
    const auto& ops = FileOps();
    return ops.Rename ? ops.Rename(AFrom, ATo) : QFile::rename(AFrom, ATo);
}

// An installed Copy replaces the whole step, including the creation of the target folder.
bool DoCopy(const QString& AFrom, const QString& ATo)
{
    const auto& ops = FileOps();
    if (ops.Copy)
        return ops.Copy(AFrom, ATo);
    QDir().mkpath(QFileInfo(ATo).absolutePath());
    // The file there stays until the copy is whole (a full disk keeps it).
    return TAtomicFile::CopyFile(AFrom, ATo);
}

int Box(const QString& AText, const QString& ACaption, int AFlags)
{
    return TProcedure::MsgBox(nullptr, AText, ACaption, AFlags);
}

// The default applies when the settings file is missing, and also when the key is missing or
// empty. Any type other than the two named ones reads the "_Qa" key.
QString ZipPasswordSetting(TSoftwareType AType, const QString& ADefault)
{
    const QString path = TCopyright::ManualConfigFilePath();
    if (!QFileInfo(path).isFile())
        return ADefault;
    TMemIniFile ini(path);
    const QString key = AType == stSlipPrinter ? QStringLiteral("UpdateZipPassword_SlipPrinter")
        : AType == stJxc                       ? QStringLiteral("UpdateZipPassword_Jxc")
                                               : QStringLiteral("UpdateZipPassword_Qa");
    const QString value = ini.ReadString(QStringLiteral("Maker"), key, QString());
    return value.isEmpty() ? ADefault : value;
}

} // namespace flashupdate_detail

// --- TUpdateVersion ---

std::optional<int> TUpdateVersion::Compare(const QString& A, const QString& B)
{
    // One bad part rejects the whole text: "8..1" has an empty part, "8.0b" is no number, and a
    // part too large for 64 bits fails the conversion as well.
    auto parts = [](const QString& S, QList<qlonglong>& AOut) {
        const QStringList pieces = S.trimmed().split(QLatin1Char('.'));
        for (const QString& p : pieces) {
            bool ok = false;
            const qlonglong v = p.toLongLong(&ok);
            if (!ok || v < 0 || p.isEmpty())
                return false;
            AOut << v;
        }
        return !AOut.isEmpty();
    };
    QList<qlonglong> a, b;
    if (!parts(A, a) || !parts(B, b))
        return std::nullopt;
    // The shorter list is filled with zeros so both can be compared index by index: "8.0" against
    // "8.0.3" becomes 8,0,0 against 8,0,3 and gives -1 at the third part.
    while (a.size() < b.size())
        a << 0;
    while (b.size() < a.size())
        b << 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return a.at(i) < b.at(i) ? -1 : 1;
    return 0;
}

// --- TUpdatePackageCheck ---

QByteArray TUpdatePackageCheck::PublicKey()
{
    const QByteArray& test = flashupdate_detail::TestKey();
    return test.isEmpty() ? QByteArray::fromHex(PP_UPDATE_PUBLIC_KEY) : test;
}

void TUpdatePackageCheck::SetPublicKey(const QByteArray& ARawKey)
{
    flashupdate_detail::TestKey() = ARawKey;
}

// Any change to this layout makes existing signatures fail. The digest is put in lower case, so
// the version file may spell it either way. The three values are filled in by one arg call, so a
// "%2" inside a value is not replaced in turn.
QByteArray TUpdatePackageCheck::SignedText(
    const QString& AZipRoute, const QString& AVersion, const QString& ASha256Hex)
{
    return QStringLiteral("ParcelPrinterUpdate\n%1\n%2\n%3")
        .arg(AZipRoute, AVersion, ASha256Hex.toLower())
        .toUtf8();
}

bool TUpdatePackageCheck::VerifySignature(
    const QByteArray& APublicKey, const QByteArray& AMessage, const QByteArray& ASignature)
{
    // The lengths are checked first because OpenSSL gets bare pointers below, and the key is read
    // as exactly 32 bytes.
    if (APublicKey.size() != 32 || ASignature.size() != 64)
        return false;
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(APublicKey.constData()), 32);
    if (!key)
        return false;
    bool ok = false;
    if (EVP_MD_CTX* ctx = EVP_MD_CTX_new()) {
        // Ed25519 does its own hashing, so no digest is named here, and OpenSSL verifies it only
        // in one call over the whole message, not in pieces.
        if (EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1)
            ok = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(ASignature.constData()),
                     size_t(ASignature.size()), reinterpret_cast<const unsigned char*>(AMessage.constData()),
                     size_t(AMessage.size()))
                == 1;
        // Context and key are released whether or not the signature verified. The result counts as
        // good only when it is exactly 1, since OpenSSL also reports errors with other values.
        EVP_MD_CTX_free(ctx);
    }
    EVP_PKEY_free(key);
    return ok;
}

// AManifest is written only after every check has passed, so a false result leaves it as it was.
bool TUpdatePackageCheck::ReadManifest(
    const QString& AIniText, const QString& AZipRoute, TUpdateManifest& AManifest)
{
    TMemIniFile ini;
    ini.SetText(AIniText);
    const QString v1
        = ini.ReadString(QStringLiteral("Version"), QStringLiteral("Version1"), QString()).trimmed();
    const QString v2
        = ini.ReadString(QStringLiteral("Version"), QStringLiteral("Version2"), QString()).trimmed();
    // An empty text ends here too, because both versions then read as empty.
    if (v1.isEmpty() || v1 != v2)
        return false;
    const QString shaHex
        = ini.ReadString(QStringLiteral("Package"), QStringLiteral("Sha256"), QString()).trimmed();
    const QByteArray sha = QByteArray::fromHex(shaHex.toLatin1());
    const QByteArray signature = QByteArray::fromBase64(
        ini.ReadString(QStringLiteral("Package"), QStringLiteral("Signature"), QString())
            .trimmed()
            .toLatin1());
    // Both lengths are needed: fromHex skips characters that are not hex digits, so 64 characters
    // with one stray letter give fewer than 32 bytes, and a longer text with separators could
    // still give 32.
    if (sha.size() != 32 || shaHex.size() != 64)
        return false;
    if (!VerifySignature(PublicKey(), SignedText(AZipRoute, v1, shaHex), signature))
        return false;
    AManifest.Version = v1;
    AManifest.Sha256 = sha;
    return true;
}

// An empty result means only that the file could not be opened or read; an empty file still has a
// 32-byte digest. The file is read through the device, not loaded into memory as a whole.
QByteArray TUpdatePackageCheck::Sha256OfFile(const QString& AFilePath)
{
    QFile file(AFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

bool TUpdatePackageCheck::IsPackageIntact(const QString& AZipPath, const TUpdateManifest& AManifest)
{
    const QByteArray sha = Sha256OfFile(AZipPath);
    // A file that could not be read counts as not intact.
    return !sha.isEmpty() && sha == AManifest.Sha256;
}

// --- TUpFileList ---

void TUpFileList::Delete_BakFiles(QString& AFailedPath) const
{
    // All deletions are tried before the first survivor is looked for. Only "_bak" is reported,
    // because that is the name ReplaceFiles renames to, and QFile::rename does not overwrite an
    // existing file.
    AFailedPath.clear();
    for (const TUpFile& f : Items) {
        QFile::remove(f.MasterFilePath + QStringLiteral("_bak"));
        QFile::remove(f.MasterFilePath + QStringLiteral(".bak"));
    }
    for (const TUpFile& f : Items) {
        if (QFileInfo::exists(f.MasterFilePath + QStringLiteral("_bak"))) {
            AFailedPath = f.MasterFilePath + QStringLiteral("_bak");
            return;
        }
    }
}

bool TUpFileList::Delete_UpFiles() const
{
    for (const TUpFile& f : Items)
        QFile::remove(f.UpdateFilePath);
    return true;
}

// --- TReplaceMasterSteps ---

QString UpdateReplacerFileName()
{
    return QStringLiteral("_Main");
}

TReplaceMasterSteps::TReplaceMasterSteps(const QString& AUpdateDir, const QString& AMasterExeName)
{
    // cleanPath drops a final "/". With it, absolutePath would return the update folder itself
    // instead of its parent: "/app/_TempUpdate" gives "/app", and the slash is added again below.
    QString dir = QDir::cleanPath(AUpdateDir);
    FUpdateDir = dir + QLatin1Char('/');
    FMasterDir = QFileInfo(dir).absolutePath();
    // A parent that is the root already ends in "/".
    if (!FMasterDir.endsWith(QLatin1Char('/')))
        FMasterDir += QLatin1Char('/');
    FMasterExeName = AMasterExeName;
    // The replacer's file is also the new program, so it is copied over the program file under
    // that file's own name. It does not end in "_", so the loop below cannot add it twice.
    FFileList.Add(FMasterDir + FMasterExeName, FUpdateDir + UpdateReplacerFileName());
    const QStringList names = QDir(FUpdateDir).entryList(QDir::Files, QDir::Name);
    // "_a.dll_" has 7 characters, and mid(1, 5) gives "a.dll". The length test leaves out "__",
    // which would give an empty name. Other files in the folder are not installed.
    for (const QString& name : names) {
        if (name.size() > 2 && name.startsWith(QLatin1Char('_')) && name.endsWith(QLatin1Char('_')))
            FFileList.Add(FMasterDir + name.mid(1, name.size() - 2), FUpdateDir + name);
    }
}

// Looks at the disk again, so it also finds a file that vanished after the constructor listed the
// folder.
QString TReplaceMasterSteps::MissingFile() const
{
    for (const TUpFile& f : FFileList.Items)
        if (!QFileInfo(f.UpdateFilePath).isFile())
            return QFileInfo(f.UpdateFilePath).fileName();
    return QString();
}

// Two passes: first every existing program file is renamed away, then the new ones are copied in.
// Nothing is copied until all renames have worked, so a locked file is noticed before any new file
// is in place.
bool TReplaceMasterSteps::ReplaceFiles(QString& AFailedFile)
{
    using namespace flashupdate_detail;
    AFailedFile.clear();
    QString leftBak;
    FFileList.Delete_BakFiles(leftBak);
    if (!leftBak.isEmpty()) {
        AFailedFile = QFileInfo(leftBak).fileName();
        return false;
    }
    // Both lists point into FFileList.Items, which must not grow or shrink until the rollback is
    // done.
    QList<const TUpFile*> renamed;
    QList<const TUpFile*> copied;
    bool ok = true;
    for (const TUpFile& f : FFileList.Items) {
        // A file that is new in this version has nothing to back up. If the update fails, it is
        // removed through the copied list only.
        if (!QFileInfo::exists(f.MasterFilePath))
            continue;
        if (!DoRename(f.MasterFilePath, f.MasterFilePath + QStringLiteral("_bak"))) {
            AFailedFile = QFileInfo(f.MasterFilePath).fileName();
            ok = false;
            break;
        }
        renamed << &f;
    }
    if (ok) {
        for (const TUpFile& f : FFileList.Items) {
            if (!DoCopy(f.UpdateFilePath, f.MasterFilePath)) {
                AFailedFile = QFileInfo(f.MasterFilePath).fileName();
                ok = false;
                break;
            }
            // The program files must stay runnable.
            QFile(f.MasterFilePath)
                .setPermissions(
                    QFile(f.UpdateFilePath).permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            copied << &f;
        }
    }
    if (!ok) {
        // Undoes the copies first, which also takes away files the old version did not have.
        for (const TUpFile* f : std::as_const(copied))
            QFile::remove(f->MasterFilePath);
        // The target is removed before the rename because QFile::rename fails when it exists.
        // QFile is used directly here, so installed file operations do not affect the restoring. A
        // file whose rename failed is not in the list and stays where it is.
        for (const TUpFile* f : std::as_const(renamed)) {
            QFile::remove(f->MasterFilePath);
            QFile::rename(f->MasterFilePath + QStringLiteral("_bak"), f->MasterFilePath);
        }
    }
    QString ignored;
    FFileList.Delete_BakFiles(ignored);
    FFileList.Delete_UpFiles();
    return ok;
}

void TReplaceMasterSteps::SetFileOps(const TReplaceFileOps& AOps)
{
    flashupdate_detail::FileOps() = AOps;
}

void TReplaceMasterSteps::ResetFileOps()
{
    // Default-made operations have both functions empty, which brings back the real rename and
    // copy.
    flashupdate_detail::FileOps() = TReplaceFileOps();
}

// --- TxFlashUpdateForMaster ---

QString TxFlashUpdateForMaster::UpdateDir()
{
    return TApplicationHelper::GetExePath() + QStringLiteral("_TempUpdate/");
}

bool TxFlashUpdateForMaster::DeleteUpdateDir()
{
    const QString dir = UpdateDir();
    if (QFileInfo::exists(dir))
        QDir(dir).removeRecursively();
    // The result comes from looking at the disk, so a folder that was never there counts as
    // deleted.
    return !QFileInfo::exists(dir);
}

// Repeats because the folder may still be in use when the updated program starts: Windows does not
// delete the file of a running process. Without a timer there is a single attempt.
bool TxFlashUpdateForMaster::DeleteUpdateDir_WithTimer(QTimer* ATimer)
{
    if (!ATimer)
        return DeleteUpdateDir();
    ATimer->setInterval(500);
    const int tag = ATimer->property("tag").toInt() + 1;
    ATimer->setProperty("tag", tag);
    // The tag is counted up before the test, so the 11th tick stops the timer but still makes its
    // attempt below.
    if (tag > 10)
        ATimer->stop();
    const bool gone = DeleteUpdateDir();
    if (gone)
        ATimer->stop();
    return gone;
}

TUpdateConstRecord TxFlashUpdateForMaster::MakeConstRecord(TSoftwareType AType)
{
    TUpdateConstRecord r;
    // The same route goes into the download address and into the signed text, so a manifest signed
    // for one route does not verify for another.
    r.ZipRoute = TMakerWebService::Route_UpdateZipFile(AType);
    r.TxtUrl = TMakerWebService::MakeUrl(
        TMakerWebRoot::FilesRoot, TMakerWebService::Route_UpdateVersionFile(AType));
    r.ZipUrl = TMakerWebService::MakeUrl(TMakerWebRoot::FilesRoot, r.ZipRoute);
    const QString defaultPassword = AType == stSlipPrinter ? QStringLiteral("quietOakGardenia")
        : AType == stJxc                                   ? QStringLiteral("brightMx")
                                                           : QStringLiteral("crispmaze");
    r.Password = flashupdate_detail::ZipPasswordSetting(AType, defaultPassword);
    return r;
}

void TxFlashUpdateForMaster::SetHooks(const Hooks& AHooks)
{
    flashupdate_detail::TheHooks() = AHooks;
}

// Until a newer version is found, only Manual shows messages, so the other two modes end quietly.
// From the news box on, messages no longer depend on that flag.
bool TxFlashUpdateForMaster::RunUpdate(
    TUpdateMode AMode, const TUpdateConstRecord& ARecord, const QString& ACurrentVersion)
{
    using namespace flashupdate_detail;
    const bool manual = AMode == TUpdateMode::Manual;
    const QString failCaption = QStringLiteral("升级失败");

    // 1-3: the version file.
    const QString tempDir = TApplicationHelper::GetTempPath();
    QDir().mkpath(tempDir);
    const QString txtPath = tempDir + QStringLiteral("_temp_update.txt");
    QFile::remove(txtPath);
    // A leftover that cannot be deleted stops the update, since it could otherwise be read as the
    // answer of the server.
    if (QFileInfo::exists(txtPath)) {
        if (manual)
            Box(QStringLiteral("本地文件 %1 已经存在，并且写保护，无法删除，无法写入！").arg(txtPath),
                failCaption, 16);
        return false;
    }
    if (!TxFile::DownloadFile(TxUrl::AddRand(ARecord.TxtUrl), txtPath, true)) {
        if (manual)
            Box(QStringLiteral("网络连接失败，无法下载配置文件！"), failCaption, 16);
        // A failed download may leave part of the file behind.
        QFile::remove(txtPath);
        return false;
    }
    QString text;
    {
        // The block closes the file before it is removed, as Windows does not delete an open file.
        // If it cannot be opened, the text stays empty and ReadManifest refuses it.
        QFile f(txtPath);
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
    }
    QFile::remove(txtPath);
    TUpdateManifest manifest;
    if (!TUpdatePackageCheck::ReadManifest(text, ARecord.ZipRoute, manifest)) {
        if (manual)
            Box(QStringLiteral("配置文件校验失败，无法读取升级信息！"), failCaption, 48);
        return false;
    }

    // 4: is it newer?
    const std::optional<int> cmp = TUpdateVersion::Compare(ACurrentVersion, manifest.Version);
    // A version that cannot be compared is treated as not newer. An older version on the server
    // never replaces this one: 8.0.10 here against 8.0.3 there gives 1 and ends the update.
    if (!cmp || *cmp >= 0) {
        if (manual)
            Box(QStringLiteral("您使用的软件版本为V%1，已经是最新版本，不需要升级！\r\n\r\n"
                               "如果您对软件有任何意见或者建议，可以直接联系我们。")
                    .arg(QString::number(TxVersionString::VersionStrToFloat(ACurrentVersion, 0), 'f', 2)),
                QStringLiteral("升级"), 64);
        return false;
    }

    // 5: ask, or tell.
    const QString news
        = QStringLiteral("新版本软件 V%1 已经发布，请立即升级到最新版本！\r\n\r\n升级会保留原有数据！")
              .arg(manifest.Version);
    const QString newsCaption = QStringLiteral("发现新版本 V%1").arg(manifest.Version);
    // Force only informs and goes on whatever the box returns; the other modes go on only with the
    // answer 6.
    if (AMode == TUpdateMode::Force)
        Box(news, newsCaption, 64);
    else if (Box(news, newsCaption, 36) != 6)
        return false;

    // 6: the package.
    const QString updateDir = UpdateDir();
    const QString zipPath = updateDir + QStringLiteral("update.zip");
    const auto& hooks = TheHooks();
    QDir().mkpath(updateDir);
    // An installed hook gets the plain address and must itself leave the package at zipPath.
    const bool downloaded = hooks.DownloadPackage
        ? hooks.DownloadPackage(ARecord.ZipUrl, zipPath)
        : TxFile::DownloadFile(TxUrl::AddRand(ARecord.ZipUrl), zipPath, true);
    if (!downloaded) {
        DeleteUpdateDir();
        return false;
    }

    // 7: checked before anything is unpacked.
    if (!TUpdatePackageCheck::IsPackageIntact(zipPath, manifest)) {
        // Logged before the box, which waits for the user.
        TBasicTextFileLogUtils::WriteToFile_HeadAndBody(QStringLiteral("升级包校验失败"),
            QStringLiteral("升级包的SHA-256与签名的不一致，已拒绝：%1").arg(ARecord.ZipUrl), 0);
        Box(QStringLiteral("升级包校验失败，可能已被篡改，已拒绝安装！"), failCaption, 48);
        DeleteUpdateDir();
        return false;
    }
    QString unsafeEntry;
    // The digest shows only that the package is the signed one. The entry paths are checked
    // separately, because a name such as "../x" would be written outside the update folder.
    if (TxVclZip::HasUnsafeEntry(zipPath, unsafeEntry)) {
        TBasicTextFileLogUtils::WriteToFile_HeadAndBody(QStringLiteral("升级包不安全"),
            QStringLiteral("升级包内的文件路径超出升级文件夹，已拒绝：%1（%2）")
                .arg(unsafeEntry, ARecord.ZipUrl),
            0);
        Box(QStringLiteral("升级包不安全（含有升级文件夹以外的文件路径），已拒绝安装！"), failCaption, 48);
        DeleteUpdateDir();
        return false;
    }
    const bool unpacked = TxVclZip::UnZipAllFilesToDir(zipPath, updateDir, ARecord.Password);
    QFile::remove(zipPath);
    const QString replacer = updateDir + UpdateReplacerFileName();
    // The replacer is required even when unpacking reports success, as nothing could be started or
    // installed without it.
    if (!unpacked || !QFileInfo(replacer).isFile()) {
        Box(QStringLiteral("升级包下载不完整，请稍后再试！"), failCaption, 48);
        DeleteUpdateDir();
        return false;
    }
    // Unpacked files may lack the execute permission that Unix needs for the start. ReplaceFiles
    // passes the permissions of this file on to the installed program.
    QFile(replacer).setPermissions(QFile(replacer).permissions() | QFileDevice::ExeOwner
        | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther);

    // 8: hand over to the replacer.
    const QStringList arguments {QStringLiteral("MasterExeName=") + TApplicationHelper::GetExeFileName()};
    if (hooks.StartReplacerAndQuit)
        return hooks.StartReplacerAndQuit(replacer, arguments);
    // Quitting comes only after a successful start; otherwise the program goes on running.
    if (!TApplicationHelper::StartDetached(replacer, arguments, updateDir))
        return false;
    // Only asks the event loop to end, so the caller still gets the result.
    QCoreApplication::quit();
    return true;
}

void TxFlashUpdateForMaster::Update_ByManualClick(
    const TUpdateConstRecord& ARecord, const QString& ACurrentVersion)
{
    RunUpdate(TUpdateMode::Manual, ARecord, ACurrentVersion);
}

bool TxFlashUpdateForMaster::Update_ByWebBrowser_Ask(
    const TUpdateConstRecord& ARecord, const QString& ACurrentVersion)
{
    return RunUpdate(TUpdateMode::Ask, ARecord, ACurrentVersion);
}

void TxFlashUpdateForMaster::Update_ByWebBrowser_Force(
    const TUpdateConstRecord& ARecord, const QString& ACurrentVersion)
{
    RunUpdate(TUpdateMode::Force, ARecord, ACurrentVersion);
}

// --- TUpdate_UI ---

namespace flashupdate_detail {
// Without a software object the stQa edition is assumed.
TUpdateConstRecord RecordOfThisProgram()
{
    const TSoftware* software = Software();
    return TxFlashUpdateForMaster::MakeConstRecord(software ? software->SoftwareT : stQa);
}
} // namespace flashupdate_detail

void TUpdate_UI::Update_ByManualClick()
{
    TxFlashUpdateForMaster::Update_ByManualClick(
        flashupdate_detail::RecordOfThisProgram(), TCopyright::VersionAsString());
}

bool TUpdate_UI::Update_ByWebBrowser_Ask()
{
    return TxFlashUpdateForMaster::Update_ByWebBrowser_Ask(
        flashupdate_detail::RecordOfThisProgram(), TCopyright::VersionAsString());
}

void TUpdate_UI::Update_ByWebBrowser_Force()
{
    TxFlashUpdateForMaster::Update_ByWebBrowser_Force(
        flashupdate_detail::RecordOfThisProgram(), TCopyright::VersionAsString());
}

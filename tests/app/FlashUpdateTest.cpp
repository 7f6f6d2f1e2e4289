// Auto-update: versions, the signed version file, the package check, the
// update road against a fake file server, and the replacer's file swap.

#include "app/FlashUpdate.h"
#include "app/Software.h"
#include "shell/DlgUpdate.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedUi.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xVclZip.h"
#include "utils/text/StringList.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <atomic>

namespace flashupdatetest {

// A signing key of the test's own.
class TestSigner {
public:
    // EVP_PKEY_keygen allocates the key because m_key starts as null. The context serves the
    // generation alone and is freed at once. Every signer gets a fresh random key pair, so a
    // signature by one does not verify under the key of another.
    TestSigner()
    {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &m_key);
        EVP_PKEY_CTX_free(ctx);
    }
    // A signer owns its key and releases it here. The helpers take the signer by const reference,
    // so ownership stays with the test or fixture that declared it.
    ~TestSigner() { EVP_PKEY_free(m_key); }
    QByteArray PublicKey() const
    {
        QByteArray raw(32, 0);
        // Goes in as the buffer size and comes back as the number of bytes written; a raw Ed25519
        // public key is 32 bytes.
        size_t len = 32;
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(raw.data()), &len);
        return raw;
    }
    QByteArray Sign(const QByteArray& AMessage) const
    {
        // An Ed25519 signature has a fixed length of 64 bytes, so no first call is needed to ask
        // for the size.
        QByteArray sig(64, 0);
        size_t len = 64;
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        // The digest argument stays null because Ed25519 does its own hashing. For the same reason
        // the message goes through the one-shot EVP_DigestSign, not through update and final
        // calls.
        EVP_DigestSignInit(md, nullptr, nullptr, nullptr, m_key);
        EVP_DigestSign(md, reinterpret_cast<unsigned char*>(sig.data()), &len,
            reinterpret_cast<const unsigned char*>(AMessage.constData()), size_t(AMessage.size()));
        EVP_MD_CTX_free(md);
        return sig;
    }

private:
    EVP_PKEY* m_key = nullptr;
};

// Builds the text of a version file for the package AZip: hash it, sign route, version and hash
// together, then fill in the four values. Without AVersion2 both version keys get AVersion; with
// it they differ, though the signature still covers AVersion alone.
QString VersionFile(const TestSigner& ASigner, const QString& AZipRoute, const QString& AVersion,
    const QByteArray& AZip, const QString& AVersion2 = QString())
{
    const QString sha
        = QString::fromLatin1(QCryptographicHash::hash(AZip, QCryptographicHash::Sha256).toHex());
    // SignedText comes from the class under test, so signer and checker work on the same bytes.
    // The route is signed but not written to the file, so whoever reads the file has to supply it.
    const QByteArray sig = ASigner.Sign(TUpdatePackageCheck::SignedText(AZipRoute, AVersion, sha));
    // One arg call with four values fills the markers in a single pass, so a percent sign inside a
    // value is not taken for a marker.
    return QStringLiteral(
        "[Version]\r\nVersion1=%1\r\nVersion2=%2\r\n[Package]\r\nSha256=%3\r\nSignature=%4\r\n")
        .arg(AVersion, AVersion2.isEmpty() ? AVersion : AVersion2, sha, QString::fromLatin1(sig.toBase64()));
}

void WriteBytes(const QString& APath, const QByteArray& AData)
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile f(APath);
    // A failed ASSERT leaves this helper only; the calling test records the failure and goes on.
    // On success the file is closed when f goes out of scope, so the bytes can be read back right
    // after the call.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AData);
}

QByteArray ReadBytes(const QString& APath)
{
    QFile f(APath);
    // The marker text keeps a file that cannot be opened apart from an empty one, and it shows up
    // readably when a comparison fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(UpdateVersion, ComparesPartByPart)
{
    // Parts are compared as numbers: 10 is above 3, while a text comparison would put "8.0.10"
    // before "8.0.3".
    EXPECT_GT(*TUpdateVersion::Compare(QStringLiteral("8.0.10"), QStringLiteral("8.0.3")), 0);
    EXPECT_LT(*TUpdateVersion::Compare(QStringLiteral("8.0.3"), QStringLiteral("8.0.4")), 0);
    // A part that is absent counts as zero, so two parts can equal three.
    EXPECT_EQ(*TUpdateVersion::Compare(QStringLiteral("8.0"), QStringLiteral("8.0.0")), 0);
    EXPECT_LT(*TUpdateVersion::Compare(QStringLiteral("8.9.9"), QStringLiteral("10.0")), 0);
    // A part that is no number, or an empty version, gives no value at all. A caller must test for
    // that before dereferencing, and cannot mistake it for 0, which means equal.
    EXPECT_FALSE(TUpdateVersion::Compare(QStringLiteral("8.0.x"), QStringLiteral("8.0.1")).has_value());
    EXPECT_FALSE(TUpdateVersion::Compare(QString(), QStringLiteral("8.0.1")).has_value());
}

TEST(UpdateManifest, OnlyASignedVersionFileCounts)
{
    TestSigner signer;
    // The key is static and stays set after the test body, so it is taken off again further down.
    // This test uses EXPECT throughout, so a failed check does not skip that step.
    TUpdatePackageCheck::SetPublicKey(signer.PublicKey());
    const QString route = QStringLiteral("update/qa/exe_610/Free_Update.zip");
    TUpdateManifest m;
    EXPECT_TRUE(TUpdatePackageCheck::ReadManifest(
        VersionFile(signer, route, QStringLiteral("8.0.4"), "zip"), route, m));
    EXPECT_EQ(m.Version, QStringLiteral("8.0.4"));
    // Keys that differ, a signature for another edition, another key.
    EXPECT_FALSE(TUpdatePackageCheck::ReadManifest(
        VersionFile(signer, route, QStringLiteral("8.0.4"), "zip", QStringLiteral("8.0.5")), route, m));
    // The file itself is intact here. Only the route handed to the reader differs from the signed
    // one, which is enough to break the signature.
    EXPECT_FALSE(TUpdatePackageCheck::ReadManifest(VersionFile(signer, route, QStringLiteral("8.0.4"), "zip"),
        QStringLiteral("update/qa/exe_Jxc/Jxc_Update.zip"), m));
    QString forged = VersionFile(signer, route, QStringLiteral("8.0.4"), "zip");
    // Replaces the version in both keys, so they still agree and the signature is what has to
    // fail. Hash and signature text stay as they were, since hex and base64 contain no dots.
    forged.replace(QStringLiteral("8.0.4"), QStringLiteral("9.0.0"));
    EXPECT_FALSE(TUpdatePackageCheck::ReadManifest(forged, route, m));
    TestSigner other;
    EXPECT_FALSE(TUpdatePackageCheck::ReadManifest(
        VersionFile(other, route, QStringLiteral("8.0.4"), "zip"), route, m));
    // The built-in key is the maker's, not the test's.
    TUpdatePackageCheck::SetPublicKey(QByteArray());
    EXPECT_EQ(TUpdatePackageCheck::PublicKey().size(), 32);
    // The same content was accepted at the start of this test; only the key in force has changed.
    EXPECT_FALSE(TUpdatePackageCheck::ReadManifest(
        VersionFile(signer, route, QStringLiteral("8.0.4"), "zip"), route, m));
}

// Runs the whole update against a temporary program folder and a local file server. A test packs
// files with MakeZip, signs them with VersionFile, publishes both with Serve, queues the answers
// in m_ui and calls RunUpdate. The outcome is read from the messages, the update folder and
// m_started.
class UpdateRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash is needed: the program path and UpdateDir are made by plain
        // concatenation.
        m_programDir = m_dir.filePath(QStringLiteral("prog/"));
        QDir().mkpath(m_programDir);
        TApplicationHelper::SetExeName(m_programDir + QStringLiteral("ParcelPrinter"));
        // The server has to run before its base URL is read in the next step. A fatal failure in
        // SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_files.start());
        m_copyright.FilesRootUrl = m_files.baseUrl();
        CopyrightSlot() = &m_copyright;
        TUpdatePackageCheck::SetPublicKey(m_signer.PublicKey());
        m_record = TxFlashUpdateForMaster::MakeConstRecord(stQa);
        TxFlashUpdateForMaster::Hooks hooks;
        // Stands in for starting the replacer: it notes program and arguments, separated by
        // spaces, and reports success, so the test process neither launches anything nor quits. An
        // empty m_started therefore means that the replacer was not asked for.
        hooks.StartReplacerAndQuit = [this](const QString& AProgram, const QStringList& AArguments) {
            m_started = AProgram + QLatin1Char(' ') + AArguments.join(QLatin1Char(' '));
            return true;
        };
        TxFlashUpdateForMaster::SetHooks(hooks);
    }
    void TearDown() override
    {
        TxFlashUpdateForMaster::SetHooks({});
        TUpdatePackageCheck::SetPublicKey(QByteArray());
        CopyrightSlot() = nullptr;
        TApplicationHelper::SetExeName(QString());
    }
    // A package holding these files (name -> content).
    QByteArray MakeZip(const QList<QPair<QString, QByteArray>>& AFiles)
    {
        // Each call gets a folder of its own, pkg1, pkg2 and so on, so two packages in one test
        // can hold different files under the same name.
        const QString src = m_dir.filePath(QStringLiteral("pkg%1/").arg(++m_zips));
        TStringList list;
        for (const auto& f : AFiles) {
            WriteBytes(src + f.first, f.second);
            list.Append(src + f.first);
        }
        const QString zip = src + QStringLiteral("update.zip");
        // Packed with the password of the same record that RunUpdate gets. ASSERT is not possible
        // in a function that returns a value, so a failure is noted and the function goes on.
        EXPECT_TRUE(TxVclZip::ZipFiles(list, zip, m_record.Password));
        return ReadBytes(zip);
    }
    // Text and package are passed separately so that a test can pair a signed text with other
    // bytes. Calling it again puts new answers on the same two routes.
    void Serve(const QString& AVersionText, const QByteArray& AZip)
    {
        m_files.on("GET", QStringLiteral("/update/qa/exe_610/Free_Update.txt"),
            FakeHttpResponse::text(200, AVersionText));
        m_files.on("GET", QStringLiteral("/update/qa/exe_610/Free_Update.zip"),
            FakeHttpResponse::bytes(200, AZip, "application/zip"));
    }
    QString UpdateDir() const { return m_programDir + QStringLiteral("_TempUpdate/"); }

    QTemporaryDir m_dir;
    QString m_programDir;
    FakeHttpServer m_files;
    TCopyright m_copyright;
    TestSigner m_signer;
    TUpdateConstRecord m_record;
    ScriptedUi m_ui;
    QString m_started;
    int m_zips = 0;
};

TEST_F(UpdateRoadTest, ASignedPackageIsUnpackedAndTheReplacerStarted)
{
    const QByteArray zip = MakeZip({{QStringLiteral("_Main"), "NEW-PROGRAM"}, {QStringLiteral("_x_"), "X2"}});
    Serve(VersionFile(m_signer, m_record.ZipRoute, QStringLiteral("8.0.10"), zip), zip);
    // Answers must be queued before RunUpdate, which asks its question during the call.
    m_ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    // Going from 8.0.3 to 8.0.10 also proves the numeric comparison on the full road; compared as
    // text, the new version would look older.
    EXPECT_TRUE(TxFlashUpdateForMaster::RunUpdate(TUpdateMode::Manual, m_record, QStringLiteral("8.0.3")));
    ASSERT_EQ(m_ui.Messages.size(), 1);
    EXPECT_EQ(m_ui.Messages.first().Caption, QStringLiteral("发现新版本 V8.0.10"));
    EXPECT_EQ(m_started, UpdateDir() + QStringLiteral("_Main MasterExeName=ParcelPrinter"));
    EXPECT_EQ(ReadBytes(UpdateDir() + QStringLiteral("_Main")), QByteArray("NEW-PROGRAM"));
    // WriteBytes sets no execute permission on the packed file, so the update itself has to grant
    // it, or the replacer could not be started.
    EXPECT_TRUE(QFileInfo(UpdateDir() + QStringLiteral("_Main")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(UpdateDir() + QStringLiteral("update.zip")));
}

TEST_F(UpdateRoadTest, IncompleteOrTamperedPackagesAreRefused)
{
    // Without the new program.
    QByteArray zip = MakeZip({{QStringLiteral("_x_"), "X2"}});
    // Hash and signature match this package, so only the missing _Main can be the reason for the
    // refusal.
    Serve(VersionFile(m_signer, m_record.ZipRoute, QStringLiteral("8.0.4"), zip), zip);
    m_ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    EXPECT_FALSE(TxFlashUpdateForMaster::RunUpdate(TUpdateMode::Manual, m_record, QStringLiteral("8.0.3")));
    EXPECT_EQ(m_ui.LastMessage(), QStringLiteral("升级包下载不完整，请稍后再试！"));
    // The whole folder is gone, not just its contents, so no partial package is left for a later
    // run.
    EXPECT_FALSE(QFileInfo::exists(UpdateDir()));

    // Changed after signing: refused before anything is unpacked.
    m_ui.Messages.clear();
    zip = MakeZip({{QStringLiteral("_Main"), "GOOD"}});
    const QString versionText = VersionFile(m_signer, m_record.ZipRoute, QStringLiteral("8.0.4"), zip);
    const QByteArray evil = MakeZip({{QStringLiteral("_Main"), "EVIL"}});
    // The text was signed for the GOOD package while EVIL is served: the signature holds, but the
    // hash of the downloaded bytes differs.
    Serve(versionText, evil);
    m_ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    EXPECT_FALSE(TxFlashUpdateForMaster::RunUpdate(TUpdateMode::Force, m_record, QStringLiteral("8.0.3")));
    EXPECT_EQ(m_ui.LastMessage(), QStringLiteral("升级包校验失败，可能已被篡改，已拒绝安装！"));
    EXPECT_FALSE(QFileInfo::exists(UpdateDir()));
    // m_started is not reset between the two halves, so this covers both of them.
    EXPECT_TRUE(m_started.isEmpty());
}

// A signed package whose entry would leave the update folder is refused as
// unsafe, not reported as an incomplete download; nothing is unpacked.
TEST_F(UpdateRoadTest, APackageWithAnEntryOutsideTheUpdateFolderIsRefusedAsUnsafe)
{
    const QString zipPath = m_dir.filePath(QStringLiteral("unsafe.zip"));
    {
        // QuaZip is used directly because the entry names have to be set freely; MakeZip would
        // write real files at such paths.
        QuaZip zip(zipPath);
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        // The required _Main is present, so the package is complete and the path of the second
        // entry has to cause the refusal.
        for (const QString& name : {QStringLiteral("_Main"), QStringLiteral("../../evil.sh")}) {
            QuaZipFile f(&zip);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
            f.write("X");
            f.close();
        }
        // Closing writes the zip's central directory. The file is not a readable archive before
        // that, so this must come ahead of ReadBytes.
        zip.close();
    }
    const QByteArray zip = ReadBytes(zipPath);
    Serve(VersionFile(m_signer, m_record.ZipRoute, QStringLiteral("8.0.4"), zip), zip);
    m_ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    EXPECT_FALSE(TxFlashUpdateForMaster::RunUpdate(TUpdateMode::Manual, m_record, QStringLiteral("8.0.3")));
    EXPECT_EQ(
        m_ui.LastMessage(), QStringLiteral("升级包不安全（含有升级文件夹以外的文件路径），已拒绝安装！"));
    EXPECT_FALSE(QFileInfo::exists(UpdateDir()));
    // From prog/_TempUpdate/ the entry ../../evil.sh climbs two levels and would land beside prog,
    // which is the path checked here.
    EXPECT_FALSE(QFileInfo::exists(m_programDir + QStringLiteral("../evil.sh")));
    EXPECT_TRUE(m_started.isEmpty());
}

TEST_F(UpdateRoadTest, CurrentOrUnreadableVersionsStopEarly)
{
    const QByteArray zip = MakeZip({{QStringLiteral("_Main"), "P"}});
    Serve(VersionFile(m_signer, m_record.ZipRoute, QStringLiteral("8.0.3"), zip), zip);
    EXPECT_FALSE(TxFlashUpdateForMaster::RunUpdate(TUpdateMode::Manual, m_record, QStringLiteral("8.0.3")));
    ASSERT_EQ(m_ui.Messages.size(), 1);
    // The running version 8.0.3 appears as 8.03 in this text, whereas the caption of the question
    // about a new version shows all its parts, as in V8.0.10.
    EXPECT_TRUE(m_ui.Messages.first().Text.startsWith(
        QStringLiteral("您使用的软件版本为V8.03，已经是最新版本，不需要升级！")));
    // The banner's asking mode stays silent.
    EXPECT_FALSE(TxFlashUpdateForMaster::RunUpdate(TUpdateMode::Ask, m_record, QStringLiteral("8.0.3")));
    EXPECT_EQ(m_ui.Messages.size(), 1);

    // The two version keys disagree, so the file is refused although the server delivered it.
    // Manual mode reports this, Ask mode stays silent: one earlier message plus this one makes
    // two.
    Serve(
        VersionFile(m_signer, m_record.ZipRoute, QStringLiteral("8.0.4"), zip, QStringLiteral("8.0.5")), zip);
    EXPECT_FALSE(TxFlashUpdateForMaster::RunUpdate(TUpdateMode::Manual, m_record, QStringLiteral("8.0.3")));
    EXPECT_EQ(m_ui.LastMessage(), QStringLiteral("配置文件校验失败，无法读取升级信息！"));
    EXPECT_FALSE(TxFlashUpdateForMaster::RunUpdate(TUpdateMode::Ask, m_record, QStringLiteral("8.0.3")));
    EXPECT_EQ(m_ui.Messages.size(), 2);

    // Declined: nothing downloaded.
    Serve(VersionFile(m_signer, m_record.ZipRoute, QStringLiteral("8.0.4"), zip), zip);
    m_ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    // The server has already counted the requests of the calls above, so the difference is
    // measured. One more request is the version file; fetching the package would have made it two.
    const int before = m_files.requestCount();
    EXPECT_FALSE(TxFlashUpdateForMaster::Update_ByWebBrowser_Ask(m_record, QStringLiteral("8.0.3")));
    EXPECT_EQ(m_files.requestCount(), before + 1);
}

// Lays out an installed program with an update folder inside it and runs the replacer's steps on
// real files. In the update folder _Main stands for the program under its installed name, and a
// name wrapped in underscores for the file between them: _libx.so_ becomes libx.so.
class ReplacerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_master = m_dir.filePath(QStringLiteral("prog/"));
        m_update = m_master + QStringLiteral("_TempUpdate/");
        WriteBytes(m_master + QStringLiteral("ParcelPrinter"), "OLD-PROGRAM");
        WriteBytes(m_master + QStringLiteral("libx.so"), "OLD-X");
        WriteBytes(m_update + QStringLiteral("_Main"), "NEW-PROGRAM");
        WriteBytes(m_update + QStringLiteral("_libx.so_"), "NEW-X");
        // Has no counterpart in the program folder, so it covers adding a file and, when the copy
        // fails, leaving none behind.
        WriteBytes(m_update + QStringLiteral("_liby.so_"), "NEW-Y");
        // Lacks the closing underscore, so it does not count as an update file.
        WriteBytes(m_update + QStringLiteral("_ignored"), "NO");
    }
    // The file operations are static; a test that replaces them would otherwise change the tests
    // after it.
    void TearDown() override { TReplaceMasterSteps::ResetFileOps(); }
    // Lists files only, so the _TempUpdate folder does not appear. Sorting is case-sensitive,
    // which puts ParcelPrinter before libx.so.
    QStringList MasterFiles() const { return QDir(m_master).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_dir;
    QString m_master;
    QString m_update;
};

TEST_F(ReplacerTest, WrappedFilesReplaceTheProgramFiles)
{
    TReplaceMasterSteps steps(m_update, QStringLiteral("ParcelPrinter"));
    EXPECT_EQ(steps.FMasterDir, m_master);
    // Four files lie in the update folder, but _ignored is left out.
    ASSERT_EQ(steps.FFileList.Items.size(), 3u);
    EXPECT_TRUE(steps.MissingFile().isEmpty());
    QString failed;
    ASSERT_TRUE(steps.ReplaceFiles(failed)) << failed.toStdString();
    EXPECT_EQ(ReadBytes(m_master + QStringLiteral("ParcelPrinter")), QByteArray("NEW-PROGRAM"));
    EXPECT_EQ(ReadBytes(m_master + QStringLiteral("libx.so")), QByteArray("NEW-X"));
    EXPECT_EQ(ReadBytes(m_master + QStringLiteral("liby.so")), QByteArray("NEW-Y"));
    // The exact list also shows that no backup copies stay behind in the program folder.
    EXPECT_EQ(MasterFiles(),
        (QStringList {
            QStringLiteral("ParcelPrinter"), QStringLiteral("libx.so"), QStringLiteral("liby.so")}));
    // The update files are gone; the unwrapped one was never installed.
    EXPECT_EQ(QDir(m_update).entryList(QDir::Files), QStringList {QStringLiteral("_ignored")});
}

TEST_F(ReplacerTest, AFailedCopyRestoresTheOriginals)
{
    TReplaceFileOps ops;
    ops.Copy = [](const QString& AFrom, const QString& ATo) {
        if (ATo.endsWith(QStringLiteral("liby.so")))
            return false; // a read-only target
        // QFile::copy does not overwrite an existing file, so the target is removed first.
        QFile::remove(ATo);
        return QFile::copy(AFrom, ATo);
    };
    TReplaceMasterSteps::SetFileOps(ops);
    TReplaceMasterSteps steps(m_update, QStringLiteral("ParcelPrinter"));
    QString failed;
    EXPECT_FALSE(steps.ReplaceFiles(failed));
    // The failure is reported under the installed name, not as _liby.so_.
    EXPECT_EQ(failed, QStringLiteral("liby.so"));
    EXPECT_EQ(ReadBytes(m_master + QStringLiteral("ParcelPrinter")), QByteArray("OLD-PROGRAM"));
    EXPECT_EQ(ReadBytes(m_master + QStringLiteral("libx.so")), QByteArray("OLD-X"));
    // After the rollback the folder holds the two original files and nothing else: no liby.so and
    // no backups.
    EXPECT_EQ(MasterFiles(), (QStringList {QStringLiteral("ParcelPrinter"), QStringLiteral("libx.so")}));
}

TEST_F(ReplacerTest, AMissingUpdateFileIsNamed)
{
    QFile::remove(m_update + QStringLiteral("_Main"));
    TReplaceMasterSteps steps(m_update, QStringLiteral("ParcelPrinter"));
    // Here the name is the one in the update folder, since that is where the file is lacking.
    EXPECT_EQ(steps.MissingFile(), QStringLiteral("_Main"));
}

// The replacer's boxes carry no caption: a package without its program,
// and the success before the new program starts.
TEST_F(ReplacerTest, TheReplacersBoxesHaveNoCaption)
{
    ScriptedUi ui;
    QStringList started;
    // The starter is static and captures the local list by reference, so it must be taken off
    // before that list goes out of scope.
    TDlgReplaceMaster::SetProgramStarter([&started](const QString& AProgram) {
        started << AProgram;
        return true;
    });
    {
        TDlgReplaceMaster replacer(m_update, QStringLiteral("ParcelPrinter"));
        // No button is pressed by the test: the dialog does its work and closes by itself, and
        // ScriptedUi takes the message box.
        replacer.exec();
    }
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.at(0).Text, QStringLiteral("恭喜，升级成功！按确定后打开新软件。"));
    EXPECT_EQ(ui.Messages.at(0).Caption, MsgFlags::UntitledCaption());
    EXPECT_EQ(started, QStringList {m_master + QStringLiteral("ParcelPrinter")});

    // The first run used up the update files, so one wrapped file is put back. With _Main absent,
    // the package is incomplete but not empty.
    WriteBytes(m_update + QStringLiteral("_libx.so_"), "NEW-X");
    QFile::remove(m_update + QStringLiteral("_Main"));
    {
        TDlgReplaceMaster replacer(m_update, QStringLiteral("ParcelPrinter"));
        replacer.exec();
    }
    TDlgReplaceMaster::SetProgramStarter(nullptr);
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages.at(1).Text.startsWith(QStringLiteral("升级失败！升级包不完整。缺少文件")))
        << ui.Messages.at(1).Text.toStdString();
    EXPECT_EQ(ui.Messages.at(1).Caption, MsgFlags::UntitledCaption());
    // Still the one start from the successful run; the incomplete package started nothing.
    EXPECT_EQ(started.size(), 1);
}

// A package that cannot be fetched is told in a box without a caption.
TEST(UpdateDownloadWindow, AFailedDownloadIsToldWithoutACaption)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.on("GET", QStringLiteral("/update.zip"),
        [](const FakeHttpRequest&) { return FakeHttpResponse::bytes(404, "", "text/plain"); });
    ScriptedUi ui;
    // Show returns only after the download has ended, so result and message can be checked
    // directly afterwards.
    EXPECT_FALSE(TDlgDownloadUpdateZipFile_UI::Show(
        server.url(QStringLiteral("/update.zip")), dir.filePath(QStringLiteral("_TempUpdate/update.zip"))));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(
        ui.Messages.at(0).Text, QStringLiteral("下载失败，请检查网络是否连接！或者服务器繁忙，请稍后再试！"));
    EXPECT_EQ(ui.Messages.at(0).Caption, MsgFlags::UntitledCaption());
}

// The package comes on a thread of its own: the download window goes on
// answering while it comes (a package of minutes never looks hung), and its
// close button waits for the end, when the file is there whole.
TEST(UpdateDownloadWindow, KeepsAnsweringWhileThePackageComes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    // The two semaphores fix the order: the handler signals that the request has arrived and then
    // waits, the probe inspects the window and releases the answer. The package thus cannot be
    // finished before the window was looked at.
    QSemaphore requested;
    QSemaphore answer;
    // Atomic because the handler sets it while the window's thread reads it. The flags below are
    // touched by the test's own thread alone.
    std::atomic<bool> served {false};
    server.on("GET", QStringLiteral("/update.zip"), [&](const FakeHttpRequest&) {
        requested.release();
        (void)answer.tryAcquire(1, 30000); // a bound only against a hang: released below
        served = true;
        return FakeHttpResponse::bytes(200, "PACKAGE", "application/zip");
    });
    bool answered = false;
    bool keptOpen = false;
    // Runs whenever the program's event loop runs: during the download only
    // when the window goes on answering.
    QTimer probe;
    // An interval of 0 fires on every pass of the event loop, including the loop that the modal
    // window runs inside Show.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Does not wait, so the loop stays free. It succeeds once for the single request; earlier
        // and later ticks return here.
        if (!requested.tryAcquire())
            return;
        auto* window = qobject_cast<TDlgDownloadUpdateZipFile*>(QApplication::activeModalWidget());
        // With a blocked window the probe could not run until the handler's 30 seconds were over.
        // By then served is true, so answered stays false and the test fails without hanging.
        answered = window && window->isVisible() && !served;
        if (window) {
            // Tries to close in the middle of the download; a window that is still visible
            // afterwards has refused.
            window->close();
            keptOpen = window->isVisible();
        }
        // Released even when no window was found, otherwise the handler would sit out its full
        // time limit.
        answer.release();
    });
    probe.start();
    // The _TempUpdate folder does not exist yet, so the download has to create it.
    const QString local = dir.filePath(QStringLiteral("_TempUpdate/update.zip"));
    EXPECT_TRUE(TDlgDownloadUpdateZipFile_UI::Show(server.url(QStringLiteral("/update.zip")), local));
    probe.stop();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(keptOpen);
    // The complete content shows that the attempt to close did not cut the download short.
    EXPECT_EQ(ReadBytes(local), QByteArray("PACKAGE"));
}

} // namespace flashupdatetest

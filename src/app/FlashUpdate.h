#pragma once
// The program updates itself from the maker's file server:
//
// 1. The version file (an ini text): [Version] Version1 = Version2 = the new
//    version, and [Package] Sha256 (hex digest of the package) and Signature
//    (base64 Ed25519 signature of "ParcelPrinterUpdate\n<package route>\n
//    <version>\n<sha256>"). It counts only when the signature verifies with
//    the public key built into the program (CMake option
//    PP_UPDATE_PUBLIC_KEY), so neither the version nor the package can be
//    forged on the way.
// 2. Versions compare part by part (8.0.10 is newer than 8.0.3).
// 3. The package (a password-protected zip; the password is the maker's
//    setting "ManualConfig.ini" [Maker] UpdateZipPassword_<edition>) is
//    downloaded into "_TempUpdate/update.zip", its SHA-256 checked against
//    the signed one, and only then unpacked there. It must hold the new
//    program "_Main"; a file "_<name>_" installs <name>.
// 4. The running program starts "_TempUpdate/_Main MasterExeName=<its own
//    file name>" (the replacer) and ends. The replacer waits 4 s, renames
//    each program file to "<name>_bak", copies the new ones in, restores
//    everything from the "_bak" files when a step fails, and starts the
//    updated program, which removes "_TempUpdate" shortly after its start.

#include "utils/text/BLL_Type.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

struct TUpdateConstRecord {
    QString TxtUrl;
    QString ZipUrl;
    QString Password;
    QString ZipRoute; // the package's route, part of the signed text
};

// Modes of the update road.
enum class TUpdateMode { Manual = 0, Ask = 1, Force = 2 };

class TUpdateVersion {
public:
    TUpdateVersion() = delete;
    // <0, 0, >0 by whole-number parts ("8.0" equals "8.0.0"); nullopt when
    // either text is not dotted whole numbers.
    static std::optional<int> Compare(const QString& A, const QString& B);
};

// What the version file says, once its signature is checked.
struct TUpdateManifest {
    QString Version;
    QByteArray Sha256; // raw 32 bytes
};

class TUpdatePackageCheck {
public:
    TUpdatePackageCheck() = delete;

    // The text the maker signs.
    static QByteArray SignedText(
        const QString& AZipRoute, const QString& AVersion, const QString& ASha256Hex);
    // Reads and verifies the version file's text; false when the keys are
    // missing, the two versions differ, or the signature does not verify.
    static bool ReadManifest(const QString& AIniText, const QString& AZipRoute, TUpdateManifest& AManifest);
    // The file's SHA-256 equals the manifest's.
    static bool IsPackageIntact(const QString& AZipPath, const TUpdateManifest& AManifest);
    static QByteArray Sha256OfFile(const QString& AFilePath);
    // Ed25519 with a raw 32-byte public key.
    static bool VerifySignature(
        const QByteArray& APublicKey, const QByteArray& AMessage, const QByteArray& ASignature);

    // The built-in key (raw 32 bytes); tests install their own, an empty
    // array restores the built-in one.
    static QByteArray PublicKey();
    static void SetPublicKey(const QByteArray& ARawKey);
};

class TUpFile {
public:
    QString MasterFilePath;
    QString UpdateFilePath;
};

class TUpFileList {
public:
    std::vector<TUpFile> Items;

    void Add(const QString& AMasterFilePath, const QString& AUpdateFilePath)
    {
        Items.push_back({AMasterFilePath, AUpdateFilePath});
    }
    // Deletes "<master>_bak" and "<master>.bak" of every entry; AFailedPath :=
    // the first "_bak" still there, or "".
    void Delete_BakFiles(QString& AFailedPath) const;
    bool Delete_UpFiles() const;
};

// File operations of the replacement (tests install failing ones).
struct TReplaceFileOps {
    std::function<bool(const QString& AFrom, const QString& ATo)> Rename;
    std::function<bool(const QString& AFrom, const QString& ATo)> Copy;
};

// The replacer's work without its window.
class TReplaceMasterSteps {
public:
    // AUpdateDir: the replacer's folder; the program folder is its parent.
    TReplaceMasterSteps(const QString& AUpdateDir, const QString& AMasterExeName);

    QString FMasterDir; // with a final "/"
    QString FMasterExeName;
    QString FUpdateDir; // with a final "/"
    TUpFileList FFileList;

    // The first missing update file's name, "" when all are there.
    QString MissingFile() const;
    // Renames, copies, rolls back on failure; AFailedFile := the file name
    // the error names.
    bool ReplaceFiles(QString& AFailedFile);

    static void SetFileOps(const TReplaceFileOps& AOps);
    static void ResetFileOps();
};

// The program file of the replacer inside "_TempUpdate".
QString UpdateReplacerFileName();

class TxFlashUpdateForMaster {
public:
    TxFlashUpdateForMaster() = delete;

    static QString UpdateDir(); // program folder + "_TempUpdate/"
    static bool DeleteUpdateDir();
    // One tick of the clean-up timer (interval 500 ms, at most 11 attempts;
    // the attempt count is the timer's "tag" property).
    static bool DeleteUpdateDir_WithTimer(QTimer* ATimer);

    static TUpdateConstRecord MakeConstRecord(TSoftwareType AType);

    // What the road needs of the desktop; defaults: a plain download, and a
    // detached start of the replacer followed by the end of the program.
    struct Hooks {
        std::function<bool(const QString& AUrl, const QString& ALocalPath)> DownloadPackage;
        std::function<bool(const QString& AProgram, const QStringList& AArguments)> StartReplacerAndQuit;
    };
    static void SetHooks(const Hooks& AHooks);

    // The road; true only when the replacer was started.
    static bool RunUpdate(
        TUpdateMode AMode, const TUpdateConstRecord& ARecord, const QString& ACurrentVersion);
    static void Update_ByManualClick(const TUpdateConstRecord& ARecord, const QString& ACurrentVersion);
    static bool Update_ByWebBrowser_Ask(const TUpdateConstRecord& ARecord, const QString& ACurrentVersion);
    static void Update_ByWebBrowser_Force(const TUpdateConstRecord& ARecord, const QString& ACurrentVersion);
};

class TUpdate_UI {
public:
    TUpdate_UI() = delete;
    static void Update_ByManualClick();
    static bool Update_ByWebBrowser_Ask();
    static void Update_ByWebBrowser_Force();
};

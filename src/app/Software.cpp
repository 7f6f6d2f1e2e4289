/*
 * Supplies the program's identity: names, version and web addresses. TSoftware and TCopyright read
 * the same ini file through the helpers below, but each keeps its own copy of the program name, so
 * reloading one leaves the other as it was. The version text is the single source that the numeric
 * version is parsed from. The process-wide objects are plain pointers that start null and can be
 * set through the slots; nothing here creates or deletes them.
 */
#include "app/Software.h"

#include "app/MakerWebService.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/xVersionString.h"
#include "utils/system/xWin.h"
#include "utils/text/TextPrimitives.h"

#include <QFileInfo>

namespace software_detail {

const QString kMakerSection = QStringLiteral("Maker");

// The maker's setting, or ADefault when the file or key is missing or empty.
QString ReadMakerSetting(const TCustomIniFile* AIni, const QString& AKey, const QString& ADefault)
{
    if (!AIni)
        return ADefault;
    // A key with an empty value counts as missing: "CompanyWebsite=" gives the default address, so
    // a setting with a default cannot be blanked from the file.
    const QString value = AIni->ReadString(kMakerSection, AKey, QString());
    return value.isEmpty() ? ADefault : value;
}

std::unique_ptr<TMemIniFile> OpenManualConfig(const QString& APath)
{
    // Null for a missing file is a normal result: ReadMakerSetting then answers each key with its
    // default.
    if (APath.isEmpty() || !QFileInfo::exists(APath))
        return nullptr;
    return std::make_unique<TMemIniFile>(APath);
}

// Adds at most one slash and removes none; an empty text becomes "/".
QString WithSlash(const QString& S)
{
    return S.endsWith(QLatin1Char('/')) ? S : S + QLatin1Char('/');
}

// Returns a reference to the pointer itself, so what is assigned through SoftwareSlot is what
// Software() returns next.
TSoftware*& SoftwareGlobal()
{
    static TSoftware* p = nullptr;
    return p;
}

TCopyright*& CopyrightGlobal()
{
    static TCopyright* p = nullptr;
    return p;
}

} // namespace software_detail

// --- TSoftware ---

void TSoftware::Init_ByCompiler()
{
    SoftwareT = stQa;
    const auto ini = software_detail::OpenManualConfig(TCopyright::ManualConfigFilePath());
    SoftwareName = software_detail::ReadMakerSetting(
        ini.get(), QStringLiteral("SoftwareName"), TCopyright::DefaultSoftwareName());
}

QString TSoftware::SoftwareTypeName(TSoftwareType AType)
{
    switch (AType) {
    case stSlipPrinter:
        return QStringLiteral("SlipPrinter");
    case stJxc:
        return QStringLiteral("Jxc");
    // stQa shares its name with any value not listed above, so a new edition needs its own case
    // here.
    case stQa:
    default:
        return QStringLiteral("ParcelPrinter");
    }
}

QString TSoftware::GetSoftwareTypeName() const
{
    return SoftwareTypeName(SoftwareT);
}

QString TSoftware::GetSoftwareName_NoLanshan() const
{
    // "岚杉 快递单打印" gives "快递单打印": the two brand characters and the space go.
    return SoftwareName.size() <= 3 ? QString() : SoftwareName.mid(3);
}

QString TSoftware::GetConstString_BackupPath_NoDriver() const
{
    // A name of three or fewer characters leaves the parentheses empty.
    return QStringLiteral("我的数据库备份\\岚杉(%1)数据库备份\\").arg(GetSoftwareName_NoLanshan());
}

QString TSoftware::GetConstString_DesktopLinkFileName() const
{
    return QStringLiteral("岚杉%1.lnk").arg(GetSoftwareName_NoLanshan());
}

QString TSoftware::GetOptionsIniFileName()
{
    return QStringLiteral("Options_ParcelPrinter.ini");
}

QString TSoftware::GetOptionsIniFileFullPath()
{
    // No separator is added here, so GetExePath has to end with one.
    return TApplicationHelper::GetExePath() + GetOptionsIniFileName();
}

// --- TCopyright ---

TCopyright::TCopyright()
{
    LoadFromIni(ManualConfigFilePath());
}

void TCopyright::LoadFromIni(const QString& AIniFilePath)
{
    using software_detail::ReadMakerSetting;
    const auto ini = software_detail::OpenManualConfig(AIniFilePath);
    // The name must be read before the title, which falls back to it: with only SoftwareName=X in
    // the file, both become X.
    FSoftwareName = ReadMakerSetting(ini.get(), QStringLiteral("SoftwareName"), DefaultSoftwareName());
    ApplicationTitle = ReadMakerSetting(ini.get(), QStringLiteral("ApplicationTitle"), FSoftwareName);
    CompanyName.clear();
    CompanyAddress = ReadMakerSetting(ini.get(), QStringLiteral("CompanyAddress"), QString());
    CompanyQQ = ReadMakerSetting(ini.get(), QStringLiteral("CompanyQQ"), QString());
    CompanyTel = ReadMakerSetting(ini.get(), QStringLiteral("CompanyTel"), QString());
    CompanyWebsite = ReadMakerSetting(ini.get(), QStringLiteral("CompanyWebsite"), DefaultCompanyWebsite());
    ClientRootUrl = ReadMakerSetting(ini.get(), QStringLiteral("ClientRootUrl"), DefaultClientRootUrl());
    FilesRootUrl = ReadMakerSetting(ini.get(), QStringLiteral("FilesRootUrl"), DefaultFilesRootUrl());
}

QString TCopyright::ManualConfigFilePath()
{
    return TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig.ini");
}

QString TCopyright::DefaultSoftwareName()
{
    return QStringLiteral("岚杉 快递单打印");
}

QString TCopyright::DefaultCompanyWebsite()
{
    return QStringLiteral("https://www.parcelprinter.example/");
}

QString TCopyright::DefaultClientRootUrl()
{
    return QStringLiteral("https://client.parcelprinter.example/");
}

QString TCopyright::DefaultFilesRootUrl()
{
    return QStringLiteral("https://files.parcelprinter.example/");
}

QString TCopyright::VersionAsString()
{
    return QStringLiteral("8.0.3");
}

double TCopyright::VersionAsFloat()
{
    return TVersionProcedure::GetVersionFloat();
}

QString TCopyright::GetClientRootUrlWithSlash() const
{
    return software_detail::WithSlash(ClientRootUrl);
}

QString TCopyright::GetCompanyWebsiteWithSlash() const
{
    return software_detail::WithSlash(CompanyWebsite);
}

QString TCopyright::GetFilesRootUrlWithSlash() const
{
    return software_detail::WithSlash(FilesRootUrl);
}

// --- TVersionProcedure, TWebHelpID ---

double TVersionProcedure::GetVersionFloat()
{
    // Parsed anew on each call from VersionAsString, so changing that text also changes the
    // "version" parameter of MakeUrl_ByRouteName.
    return TxVersionString::VersionStrToFloat(TCopyright::VersionAsString(), 0);
}

QString TWebHelpID::MakeHelpUrl(int AArticleID)
{
    // The article number is put into the route before the root is joined: 12 turns "ArticleID=%d"
    // into "ArticleID=12".
    return TMakerWebService::MakeUrl(TMakerWebRoot::CompanyWebsite,
        TMakerWebService::Route_Home_Help().replace(QStringLiteral("%d"), QString::number(AArticleID)));
}

bool TWebHelpID::OpenBrowser_ByHelpID(int AArticleID)
{
    return TxWin::Shell_OpenUrl_WithDefaultBrowser(MakeHelpUrl(AArticleID));
}

// --- the process-wide objects ---

TSoftware* Software()
{
    return software_detail::SoftwareGlobal();
}

TSoftware*& SoftwareSlot()
{
    return software_detail::SoftwareGlobal();
}

TCopyright* Copyright()
{
    return software_detail::CopyrightGlobal();
}

TCopyright*& CopyrightSlot()
{
    return software_detail::CopyrightGlobal();
}

#pragma once
// Which program this is. TSoftware: the edition of the build, the program
// name and the file and folder names derived from it. TCopyright: version,
// the maker's contact texts and the roots of the maker's web service.
//
// The program name, the contact texts and the web roots are the maker's
// settings, read from "ManualConfig.ini" beside the program, section [Maker]
// (missing keys and a missing file give the defaults):
//
//   [Maker]
//   SoftwareName=岚杉 快递单打印            program name; its first three characters
//                                           are the brand word and its joiner
//   ApplicationTitle=                       defaults to SoftwareName
//   CompanyAddress=  CompanyQQ=  CompanyTel=   contact texts (empty by default)
//   CompanyWebsite=https://www.parcelprinter.example/      help articles, web site
//   ClientRootUrl=https://client.parcelprinter.example/    home pages, banners, routes
//   FilesRootUrl=https://files.parcelprinter.example/      file server (updates, samples)
//
// The defaults live under the reserved example domain, so nothing real is
// contacted until the maker configures its own service.

#include "utils/text/BLL_Type.h"

#include <QString>

class TSoftware {
public:
    TSoftwareType SoftwareT = stQa;
    QString SoftwareName;

    // The build's edition (this program is stQa) and the configured name.
    void Init_ByCompiler();

    bool Is_Qa_ParcelPrinter() const { return SoftwareT == stQa; }
    bool Is_Qd_SlipPrinter() const { return SoftwareT == stSlipPrinter; }
    bool Is_Qb_Jxc() const { return SoftwareT == stJxc; }
    // "ParcelPrinter", "SlipPrinter" or "Jxc".
    QString GetSoftwareTypeName() const;
    static QString SoftwareTypeName(TSoftwareType AType);
    // SoftwareName without its first three characters ("" for three or fewer).
    QString GetSoftwareName_NoLanshan() const;
    // "我的数据库备份\岚杉(%s)数据库备份\" with the name above: the backup folder below a drive root.
    QString GetConstString_BackupPath_NoDriver() const;
    // "岚杉%s.lnk" with the name above.
    QString GetConstString_DesktopLinkFileName() const;
    static QString GetOptionsIniFileName(); // "Options_ParcelPrinter.ini"
    static QString GetOptionsIniFileFullPath(); // beside the program
};

class TCopyright {
public:
    // Reads the maker's settings (see above).
    TCopyright();

    QString FSoftwareName;
    QString ApplicationTitle;
    QString CompanyName; // always empty
    QString CompanyAddress;
    QString CompanyQQ;
    QString CompanyTel;
    QString CompanyWebsite;
    QString ClientRootUrl;
    QString FilesRootUrl;

    static QString VersionAsString(); // "8.0.3"
    static double VersionAsFloat(); // 8.03

    QString GetClientRootUrlWithSlash() const;
    QString GetCompanyWebsiteWithSlash() const;
    QString GetFilesRootUrlWithSlash() const;
    QString GetCompanyWebsiteNoSlash() const { return CompanyWebsite; }
    QString MainFormTitle() const { return QString(); }

    // Re-reads the settings from an ini file (missing keys give the defaults).
    void LoadFromIni(const QString& AIniFilePath);
    static QString ManualConfigFilePath(); // "ManualConfig.ini" beside the program
    static QString DefaultSoftwareName();
    static QString DefaultCompanyWebsite();
    static QString DefaultClientRootUrl();
    static QString DefaultFilesRootUrl();
};

class TVersionProcedure {
public:
    TVersionProcedure() = delete;
    // The version text as a number: 8.03 for "8.0.3".
    static double GetVersionFloat();
};

class TWebHelpID {
public:
    TWebHelpID() = delete;
    // The web site root joined with "Home/Help?ArticleID=%d", one "/" between.
    static QString MakeHelpUrl(int AArticleID);
    // Opens that address in the default browser; false when it could not be opened.
    static bool OpenBrowser_ByHelpID(int AArticleID);
};

// The process-wide objects (null outside the program's run); the slots are
// the globals themselves, for the object registry and for tests.
TSoftware* Software();
TSoftware*& SoftwareSlot();
TCopyright* Copyright();
TCopyright*& CopyrightSlot();

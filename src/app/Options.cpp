/*
 * Moves the workstation options between memory and an INI file. TOptions holds one object per
 * section and runs them through AccessAllSections; a section's AccessIni serves both directions,
 * so a key is named once for reading and writing. The bill-control lock and fonts go another way:
 * static methods open the file named by SetOptionsIniFileName for each access, so that name must
 * be set first. Saving reloads the file, overlays the fields and replaces it in one write.
 * Options() gives the shared object, null until OptionsSlot() is assigned.
 */
#include "app/Options.h"

#include "app/App.h"
#include "app/Software.h"
#include "utils/system/CustomIniFileHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/TextPrimitives.h"

namespace options_detail {

namespace ih = TCustomIniFileHelper;

const QString kBillControls = QStringLiteral("BillControls");
const QString kExpress = QStringLiteral("Express");
const QString kMain = QStringLiteral("Main");
const QString kJxcGeneral = QStringLiteral("JxcGeneral");
const QString kLanMaster = QStringLiteral("LanMaster");
const QString kEwb = QStringLiteral("Ewb");
const QString kEwbPrinters = QStringLiteral("EwbPrinters");

// The template lock and the file the bill-control keys live in.
bool g_isLocked = false;
QString g_billControlsIniFileName;

// Reads or writes one font key, opening the file anew for each call. A read reports success even
// without a file name and then leaves AFontText empty; only a write can return false, and its
// reason goes to ANotSaved if the caller passed one.
bool AccessFontKey(
    const QString& AKey, TReadOrWrite AOperation, QString& AFontText, QString* ANotSaved = nullptr)
{
    const QString fileName = g_billControlsIniFileName;
    if (AOperation == rwRead) {
        AFontText.clear();
        if (fileName.isEmpty())
            return true;
        TIniFile ini(fileName);
        AFontText = ini.ReadString(kBillControls, AKey, QString());
    } else if (AOperation == rwWrite) {
        if (fileName.isEmpty()) {
            if (ANotSaved)
                *ANotSaved = QStringLiteral("字体设置没有保存：没有指定ini文件名");
            return false;
        }
        TIniFile ini(fileName);
        if (!ini.WriteString(kBillControls, AKey, AFontText)) {
            if (ANotSaved)
                *ANotSaved = TAtomicFile::NotSavedText(QStringLiteral("字体设置"), fileName, ini.LastError());
            return false;
        }
    }
    return true;
}

} // namespace options_detail

// ---------------------------------------------------------------- BillControls

void TOptions_BillControls::AccessIni(TCustomIniFile& /*AIni*/, TReadOrWrite /*AOperation*/)
{
    // The lock flag is read and written by the main window itself.
}

bool TOptions_BillControls::IsLocked() const
{
    return GlobalIsLocked();
}

void TOptions_BillControls::SetIsLocked(bool Value)
{
    SetGlobalIsLocked(Value);
}

bool TOptions_BillControls::GlobalIsLocked()
{
    return options_detail::g_isLocked;
}

void TOptions_BillControls::SetGlobalIsLocked(bool Value)
{
    options_detail::g_isLocked = Value;
}

QString TOptions_BillControls::OptionsIniFileName()
{
    return options_detail::g_billControlsIniFileName;
}

void TOptions_BillControls::SetOptionsIniFileName(const QString& AFileName)
{
    options_detail::g_billControlsIniFileName = AFileName;
}

void TOptions_BillControls::LoadIsLockedFromIni()
{
    const QString fileName = OptionsIniFileName();
    if (fileName.isEmpty())
        return;
    TIniFile ini(fileName);
    options_detail::g_isLocked
        = ini.ReadBool(SectionName, QStringLiteral("IsLocked"), options_detail::g_isLocked);
}

void TOptions_BillControls::SaveIsLockedToIni()
{
    const QString fileName = OptionsIniFileName();
    if (fileName.isEmpty())
        return;
    TIniFile ini(fileName);
    ini.WriteBool(SectionName, QStringLiteral("IsLocked"), options_detail::g_isLocked);
}

bool TOptions_BillControls::AccessIni_DefaultFont(
    TReadOrWrite AOperation, QString& AFontText, QString* ANotSaved)
{
    return options_detail::AccessFontKey(QStringLiteral("DefaultFont"), AOperation, AFontText, ANotSaved);
}

void TOptions_BillControls::AccessIni_BatchFont(TReadOrWrite AOperation, QString& AFontText)
{
    options_detail::AccessFontKey(QStringLiteral("BatchFont"), AOperation, AFontText);
}

// ---------------------------------------------------------------- Express

void TOptions_Express::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    options_detail::ih::ReadOrWriteBool(AIni, AOperation, options_detail::kExpress,
        QStringLiteral("AutoPopupRecentExpressTrack"), AutoPopupRecentExpressTrack, false);
    options_detail::ih::ReadOrWriteString(
        AIni, AOperation, options_detail::kExpress, QStringLiteral("PdfPrinterFolder"), PdfPrinterFolder);
}

// ---------------------------------------------------------------- Main

QString TOptions_Main::CurrentVersion()
{
    return TCopyright::VersionAsString();
}

void TOptions_Main::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = options_detail::ih;
    const QString& s = options_detail::kMain;
    ih::ReadOrWriteFloat(AIni, AOperation, s, QStringLiteral("InstallDateTime"), InstallDateTime);
    // An absent or zero install time becomes the present moment, in memory only until the next
    // save writes it; later starts then read that stored value.
    if (AOperation == rwRead && InstallDateTime == 0)
        InstallDateTime = dtv::Now();
    ih::ReadOrWriteFloat(AIni, AOperation, s, QStringLiteral("TerminatedDateTime"), TerminatedDateTime);
    ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("LaunchCount"), LaunchCount, 0);
    ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("UsedMinutes"), UsedMinutes, 0);
    ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("LastModuleID"), LastModuleID, 0);
    ih::ReadOrWriteInteger(
        AIni, AOperation, s, QStringLiteral("LastLoginEmployeeID"), LastLoginEmployeeID, 0);
    // The file always records the version that wrote it last.
    if (AOperation == rwWrite)
        LastVersion = CurrentVersion();
    // After a read LastVersion still names the version that wrote the file; it turns into the
    // running one only during a write, so compare the two before saving.
    ih::ReadOrWriteString(AIni, AOperation, s, QStringLiteral("LastVersion"), LastVersion);
}

// ---------------------------------------------------------------- JxcGeneral

void TOptions_JxcGeneral::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = options_detail::ih;
    const QString& s = options_detail::kJxcGeneral;
    ih::ReadOrWriteString(AIni, AOperation, s, QStringLiteral("LastFrxPrinterName1"), LastFrxPrinterName1);
    ih::ReadOrWriteString(AIni, AOperation, s, QStringLiteral("LastFrxPrinterName2"), LastFrxPrinterName2);
}

QString TOptions_JxcGeneral::Get_LastFrxPrinterNames(int ATemplateID) const
{
    return ATemplateID == 2 ? LastFrxPrinterName2 : LastFrxPrinterName1;
}

void TOptions_JxcGeneral::Set_LastFrxPrinterNames(int ATemplateID, const QString& Value)
{
    // Template 1 and lower IDs, 0 and negative ones included, share the first name; a value for 3
    // is dropped, while a read for 3 returns the first name.
    if (ATemplateID < 2)
        LastFrxPrinterName1 = Value;
    else if (ATemplateID == 2)
        LastFrxPrinterName2 = Value;
}

// ---------------------------------------------------------------- LanMaster

void TOptions_LanMaster::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = options_detail::ih;
    const QString& s = options_detail::kLanMaster;
    ih::ReadOrWriteString_DeleteDefault(
        AIni, AOperation, s, QStringLiteral("NetworkAdapterName"), NetworkAdapterName, QString());
    // Both 0 and 3060 are given as defaults because GetRealBusinessPort turns either into 3060.
    ih::ReadOrWriteInteger_DeleteDefaults(
        AIni, AOperation, s, QStringLiteral("BusinessPort"), BusinessPort, 0, DefaultBusinessPort);
    ih::ReadOrWriteInteger_DeleteDefault(AIni, AOperation, s, QStringLiteral("MasterID"), MasterID, 0);
    ih::ReadOrWriteInteger_DeleteDefault(
        AIni, AOperation, s, QStringLiteral("WorkstationID"), WorkstationID, 0);
    ih::ReadOrWriteString_DeleteDefault(
        AIni, AOperation, s, QStringLiteral("PairingCode"), PairingCode, QString());
    ih::ReadOrWriteString_DeleteDefault(
        AIni, AOperation, s, QStringLiteral("PairingKey"), PairingKey, QString());
}

int TOptions_LanMaster::GetRealBusinessPort() const
{
    // Only unset or negative numbers are replaced: -5 gives 3060, but 70000 is returned as it
    // stands. Ask BusinessPortError before opening a port with the result.
    return BusinessPort > 0 ? BusinessPort : DefaultBusinessPort;
}

QString TOptions_LanMaster::BusinessPortError() const
{
    // 0 passes because it means unset, not port 0. For 70000 the text below names the section and
    // the number; cut to 16 bits it would have become port 4464.
    if (BusinessPort >= 0 && BusinessPort <= 65535)
        return QString();
    // A port is 16 bits: a larger number would be cut to another port.
    return QStringLiteral(
        "选项文件中的业务端口 [%1] BusinessPort=%2 不是有效的端口，只能在1到65535之间。\r\n\r\n"
        "本机的局域网业务服务没有启动，工作站暂时无法连接本机。"
        "请在【主机状态】窗口中点击业务端口，重新设置。")
        .arg(options_detail::kLanMaster)
        .arg(BusinessPort);
}

QString TOptions_LanMaster::GetBackupDescSuffix() const
{
    const TApp* app = App();
    if (!app || !app->IsLanMasterDeployment())
        return QString();
    // 0 and 3060 both mean the standard port and add no suffix. With port 4000, MasterID 7 gives
    // "_7" and MasterID 0 gives "_4000".
    if (BusinessPort == 0 || BusinessPort == DefaultBusinessPort)
        return QString();
    return QStringLiteral("_%1").arg(MasterID > 0 ? MasterID : BusinessPort);
}

// ---------------------------------------------------------------- Ewb

void TNeedLogoTemplates::Add(int ATemplateID)
{
    // An ID is held only once, so a single Delete is enough to make IsNeedLogo false.
    FList.AddNoRepeat(ATemplateID);
}

void TNeedLogoTemplates::Delete(int ATemplateID)
{
    FList.Remove(ATemplateID);
}

bool TNeedLogoTemplates::IsNeedLogo(int ATemplateID) const
{
    return FList.Contains(ATemplateID);
}

void TNeedLogoTemplates::SetText(const QString& AText)
{
    FList.Clear();
    const QStringList pieces = AText.split(QLatin1Char(','));
    for (const QString& piece : pieces) {
        // A piece that does not parse becomes 0, so the one test below drops bad text, zeros and
        // negatives alike; " 5" is trimmed and kept, and a second 5 is skipped by Add.
        const int id = prim::StrToIntDef(prim::Trim(piece), 0);
        if (id > 0)
            Add(id);
    }
}

QString TNeedLogoTemplates::GetText()
{
    // Sorts the member list itself, which is why this method is not const; a caller holding List()
    // sees the new order.
    FList.Sort();
    return FList.ToString_WithComma();
}

void TOptions_Ewb::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = options_detail::ih;
    const QString& s = options_detail::kEwb;
    ih::ReadOrWriteInteger_DeleteDefault(
        AIni, AOperation, s, QStringLiteral("MutiplePackagePrintMode"), MutiplePackagePrintMode, 0);
    ih::ReadOrWriteBool(
        AIni, AOperation, s, QStringLiteral("CopyEwbNoAfterPrint"), CopyEwbNoAfterPrint, true);
    // Carries the list as text through the shared call: filled from the list before a write,
    // parsed back into it after a read. On a read it starts empty, so a missing key gives an empty
    // list.
    QString logoText;
    if (AOperation == rwWrite)
        logoText = FNeedLogoTemplates.GetText();
    ih::ReadOrWriteString(AIni, AOperation, s, QStringLiteral("NeedLogoTemplates"), logoText, QString());
    if (AOperation == rwRead)
        FNeedLogoTemplates.SetText(logoText);
}

TMutiplePackageMode TOptions_Ewb::MutiplePackagePrintModeT() const
{
    // A stored number other than 1 counts as mmMasterMaster, so 7 from the file is accepted here,
    // yet the field keeps 7 and the next save writes it back.
    return MutiplePackagePrintMode == int(mmMasteChild) ? mmMasteChild : mmMasterMaster;
}

void TOptions_Ewb::SetMutiplePackagePrintModeT(TMutiplePackageMode Value)
{
    MutiplePackagePrintMode = int(Value);
}

// ---------------------------------------------------------------- EwbPrinters

void TOptions_EwbPrinters::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    const QString& s = options_detail::kEwbPrinters;
    if (AOperation == rwRead) {
        AIni.ReadSectionValues(s, FList);
    } else if (AOperation == rwWrite) {
        // Runs from the end because Delete shifts the later lines down; going forwards, the line
        // after a deleted one would be skipped. The blank entries go from the in-memory list too,
        // not just from the file.
        for (int i = FList.Count() - 1; i >= 0; --i) {
            if (prim::Trim(FList.ValueFromIndex(i)).isEmpty())
                FList.Delete(i);
        }
        // Erases the section, then writes each line trimmed, skipping lines without a name.
        options_detail::ih::WriteSectionValues(AIni, s, FList, 0);
    }
}

void TOptions_EwbPrinters::AddPrinterName(int ATemplateID, const QString& APrinterName)
{
    FList.SetValues(QString::number(ATemplateID), APrinterName);
}

QString TOptions_EwbPrinters::GetPrinterName_ByTemplateID(int ATemplateID) const
{
    return FList.Values(QString::number(ATemplateID));
}

// ---------------------------------------------------------------- TOptions

TOptions::TOptions()
    : BillControls(*CreateByClass_AsPointer<TOptions_BillControls>())
    , Express(*CreateByClass_AsPointer<TOptions_Express>())
    , Main(*CreateByClass_AsPointer<TOptions_Main>())
    , JxcGeneral(*CreateByClass_AsPointer<TOptions_JxcGeneral>())
    , LanMaster(*CreateByClass_AsPointer<TOptions_LanMaster>())
    , Ewb(*CreateByClass_AsPointer<TOptions_Ewb>())
    , EwbPrinters(*CreateByClass_AsPointer<TOptions_EwbPrinters>())
{
}

TOptions::~TOptions() = default;

void TOptions::AccessIni(TCustomIniFile& /*AIni*/, TReadOrWrite /*AOperation*/) { }

QString TOptions::GetIniFileFullPath()
{
    return TSoftware::GetOptionsIniFileFullPath();
}

void TOptions::LoadFromIni()
{
    LoadFromIni(GetIniFileFullPath());
}

void TOptions::LoadFromIni(const QString& AFileName)
{
    // The file is read into memory once and the sections draw from that copy. Loading again
    // replaces field changes that were not saved.
    TMemIniFile ini(AFileName);
    AccessAllSections(ini, rwRead);
}

bool TOptions::SaveToIni()
{
    return SaveToIni(GetIniFileFullPath());
}

bool TOptions::SaveToIni(const QString& AFileName)
{
    // One pass in memory, one write: the file is replaced whole or not at all.
    TMemIniFile ini(AFileName);
    // The existing file is loaded first so that keys no section handles survive the rewrite. If it
    // could not be read, saving would replace it with only the known keys, so the save stops here
    // and the file stays untouched.
    if (ini.LoadFailed()) {
        FLastSaveError = ini.LastError();
        return false;
    }
    AccessAllSections(ini, rwWrite);
    const bool saved = ini.UpdateFile();
    FLastSaveError = saved ? QString() : ini.LastError();
    return saved;
}

bool TOptions::SaveToIniOrReport()
{
    if (SaveToIni())
        return true;
    const QString path = GetIniFileFullPath();
    // The save error may carry no text; the fallback keeps the log line and the message from
    // ending without a reason.
    const QString reason = FLastSaveError.isEmpty() ? QStringLiteral("无法写入文件") : FLastSaveError;
    TBasicTextFileLogUtils::WriteToFile_Auto(
        QStringLiteral("选项设置保存失败：%1（%2）").arg(path, reason), 0);
    // Set before the box opens, so a save that fails while the box is showing is logged without
    // opening a second one. The flag is never reset, even by a later successful save.
    if (!FSaveFailureTold) {
        FSaveFailureTold = true;
        Ui().MessageBox(
            QStringLiteral("选项设置无法保存，本次所做的设置修改将会丢失！\r\n\r\n%1\r\n%2\r\n\r\n"
                           "请检查软件所在的文件夹是否只读、磁盘是否已满。")
                .arg(path, reason),
            QStringLiteral("保存设置失败"), MsgFlags::IconWarning);
    }
    return false;
}

TOptions*& OptionsSlot()
{
    // The one pointer, returned by reference so that the program can assign it at start and clear
    // it later; this function neither creates nor frees the object.
    static TOptions* instance = nullptr;
    return instance;
}

TOptions* Options()
{
    return OptionsSlot();
}

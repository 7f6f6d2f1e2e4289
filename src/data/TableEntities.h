#pragma once
// Row classes of the database tables, made by tools/gen_table_entities.py
// from src/resources/res/SQL_Schema: edit the script, not this file.
// Each class's Q_PROPERTY list is its table's columns in stored order;
// money and quantities are doubles, date-times TDateTime, Boolean
// columns (1/0) bool, text blobs QString and binary blobs QByteArray.
//
// The classes sit in an inline namespace: callers name them without a
// qualifier, and a test's own sample class of the same name stays a
// distinct symbol.

#include "data/KestBaseEntityInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

inline namespace table_entities {

// t_Employee
struct TEntity_Employee : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int EmployeeID MEMBER EmployeeID)
    Q_PROPERTY(QString EmployeeName MEMBER EmployeeName)
    Q_PROPERTY(QString Password MEMBER Password)
    Q_PROPERTY(QString PasswordMD5 MEMBER PasswordMD5)
    Q_PROPERTY(QString PermissionText MEMBER PermissionText)
public:
    int EmployeeID = 0;
    QString EmployeeName;
    QString Password;
    QString PasswordMD5;
    QString PermissionText;
};

// t_Log
struct TEntity_Log : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int LogID MEMBER LogID)
    Q_PROPERTY(QString PcName MEMBER PcName)
    Q_PROPERTY(QString Ver MEMBER Ver)
    Q_PROPERTY(QString ActionType MEMBER ActionType)
    Q_PROPERTY(QString ActionName MEMBER ActionName)
    Q_PROPERTY(QString ObjectIDString MEMBER ObjectIDString)
    Q_PROPERTY(QString ObjectName MEMBER ObjectName)
    Q_PROPERTY(QString OldText MEMBER OldText)
    Q_PROPERTY(QString NewText MEMBER NewText)
    Q_PROPERTY(int CreationEmployeeID MEMBER CreationEmployeeID)
    Q_PROPERTY(QString CreationEmployeeName MEMBER CreationEmployeeName)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
public:
    int LogID = 0;
    QString PcName;
    QString Ver;
    QString ActionType;
    QString ActionName;
    QString ObjectIDString;
    QString ObjectName;
    QString OldText;
    QString NewText;
    int CreationEmployeeID = 0;
    QString CreationEmployeeName;
    TDateTime CreationDateTime = 0;
};

// t_Sys
struct TEntity_Sys : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int ID MEMBER ID)
    Q_PROPERTY(QString CompanyName MEMBER CompanyName)
    Q_PROPERTY(QString CompanyAddr MEMBER CompanyAddr)
    Q_PROPERTY(QString CompanyTel MEMBER CompanyTel)
    Q_PROPERTY(QString AREACODE MEMBER AREACODE)
    Q_PROPERTY(QString SALESREPORT_REPORTNAME MEMBER SALESREPORT_REPORTNAME)
    Q_PROPERTY(double SALESREPORT_MARGINMM_LEFT MEMBER SALESREPORT_MARGINMM_LEFT)
    Q_PROPERTY(double SALESREPORT_MARGINMM_RIGHT MEMBER SALESREPORT_MARGINMM_RIGHT)
    Q_PROPERTY(double SALESREPORT_MARGINMM_TOP MEMBER SALESREPORT_MARGINMM_TOP)
    Q_PROPERTY(double SALESREPORT_MARGINMM_BOTTOM MEMBER SALESREPORT_MARGINMM_BOTTOM)
    Q_PROPERTY(QString SALESREPORT_REMARK1 MEMBER SALESREPORT_REMARK1)
    Q_PROPERTY(QString SALESREPORT_REMARK2 MEMBER SALESREPORT_REMARK2)
    Q_PROPERTY(QString SALESREPORT_REMARK3 MEMBER SALESREPORT_REMARK3)
    Q_PROPERTY(QString SALESREPORT_REMARK4 MEMBER SALESREPORT_REMARK4)
    Q_PROPERTY(QString SALESREPORT_REMARK5 MEMBER SALESREPORT_REMARK5)
    Q_PROPERTY(QString SettingText MEMBER SettingText)
    Q_PROPERTY(QString StatesText MEMBER StatesText)
    Q_PROPERTY(QByteArray SAELSFRXBODY MEMBER SAELSFRXBODY)
    Q_PROPERTY(QByteArray PURCHASEFRXBODY MEMBER PURCHASEFRXBODY)
    Q_PROPERTY(QByteArray FrxLogo MEMBER FrxLogo)
    Q_PROPERTY(QByteArray FRXLOGO2 MEMBER FRXLOGO2)
    Q_PROPERTY(QByteArray FRXLOGO3 MEMBER FRXLOGO3)
    Q_PROPERTY(QByteArray FRXLOGO4 MEMBER FRXLOGO4)
    Q_PROPERTY(QByteArray FRXLOGO5 MEMBER FRXLOGO5)
    Q_PROPERTY(QString FrxConfig MEMBER FrxConfig)
    Q_PROPERTY(QString FRXGRIDCONFIG MEMBER FRXGRIDCONFIG)
    Q_PROPERTY(QString ForbiddenKeywords MEMBER ForbiddenKeywords)
    Q_PROPERTY(QString LastEwbContent MEMBER LastEwbContent)
public:
    int ID = 0;
    QString CompanyName;
    QString CompanyAddr;
    QString CompanyTel;
    QString AREACODE;
    QString SALESREPORT_REPORTNAME;
    double SALESREPORT_MARGINMM_LEFT = 0;
    double SALESREPORT_MARGINMM_RIGHT = 0;
    double SALESREPORT_MARGINMM_TOP = 0;
    double SALESREPORT_MARGINMM_BOTTOM = 0;
    QString SALESREPORT_REMARK1;
    QString SALESREPORT_REMARK2;
    QString SALESREPORT_REMARK3;
    QString SALESREPORT_REMARK4;
    QString SALESREPORT_REMARK5;
    QString SettingText;
    QString StatesText;
    QByteArray SAELSFRXBODY;
    QByteArray PURCHASEFRXBODY;
    QByteArray FrxLogo;
    QByteArray FRXLOGO2;
    QByteArray FRXLOGO3;
    QByteArray FRXLOGO4;
    QByteArray FRXLOGO5;
    QString FrxConfig;
    QString FRXGRIDCONFIG;
    QString ForbiddenKeywords;
    QString LastEwbContent;
};

// t_Bill_Company
struct TEntity_BillCompany : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int CompanyID MEMBER CompanyID)
    Q_PROPERTY(int BillID MEMBER BillID)
    Q_PROPERTY(QString CompanyName MEMBER CompanyName)
public:
    int CompanyID = 0;
    int BillID = 0;
    QString CompanyName;
};

// t_Bill_Template
struct TEntity_BillTemplate : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int TemplateID MEMBER TemplateID)
    Q_PROPERTY(int BillID MEMBER BillID)
    Q_PROPERTY(int CompanyID MEMBER CompanyID)
    Q_PROPERTY(QString TemplateName MEMBER TemplateName)
    Q_PROPERTY(double PaperWidthMM MEMBER PaperWidthMM)
    Q_PROPERTY(double PaperHeightMM MEMBER PaperHeightMM)
    Q_PROPERTY(double Offset_Hor MEMBER Offset_Hor)
    Q_PROPERTY(double Offset_Ver MEMBER Offset_Ver)
    Q_PROPERTY(bool PAPERENTERISHORIZONTAL MEMBER PAPERENTERISHORIZONTAL)
    Q_PROPERTY(int Orientation MEMBER Orientation)
    Q_PROPERTY(double FactHeight MEMBER FactHeight)
    Q_PROPERTY(double FactWidth MEMBER FactWidth)
    Q_PROPERTY(bool ACCURATEFEEDPAPER MEMBER ACCURATEFEEDPAPER)
    Q_PROPERTY(QString BlocksConfig MEMBER BlocksConfig)
    Q_PROPERTY(QString BlocksConfigDef MEMBER BlocksConfigDef)
    Q_PROPERTY(bool BLOCKSISCHANGED MEMBER BLOCKSISCHANGED)
    Q_PROPERTY(QString LastInnerValues MEMBER LastInnerValues)
    Q_PROPERTY(TVarDateTime LastPrintedDateTime MEMBER LastPrintedDateTime)
    Q_PROPERTY(int TotalPrintedCount MEMBER TotalPrintedCount)
    Q_PROPERTY(QString JpgCrcCode MEMBER JpgCrcCode)
    Q_PROPERTY(TVarDateTime PublishedDateTime MEMBER PublishedDateTime)
    Q_PROPERTY(int ExpressNoInterval MEMBER ExpressNoInterval)
    Q_PROPERTY(QString LastExpressNo MEMBER LastExpressNo)
    Q_PROPERTY(QString BlocksCrcCode MEMBER BlocksCrcCode)
    Q_PROPERTY(QString BlocksCrcCodeDef MEMBER BlocksCrcCodeDef)
    Q_PROPERTY(QString NeedVersion MEMBER NeedVersion)
    Q_PROPERTY(QString LastEwbContent MEMBER LastEwbContent)
public:
    int TemplateID = 0;
    int BillID = 0;
    int CompanyID = 0;
    QString TemplateName;
    double PaperWidthMM = 0;
    double PaperHeightMM = 0;
    double Offset_Hor = 0;
    double Offset_Ver = 0;
    bool PAPERENTERISHORIZONTAL = false;
    int Orientation = 0;
    double FactHeight = 0;
    double FactWidth = 0;
    bool ACCURATEFEEDPAPER = false;
    QString BlocksConfig;
    QString BlocksConfigDef;
    bool BLOCKSISCHANGED = false;
    QString LastInnerValues;
    TDateTime LastPrintedDateTime = 0;
    int TotalPrintedCount = 0;
    QString JpgCrcCode;
    TDateTime PublishedDateTime = 0;
    int ExpressNoInterval = 0;
    QString LastExpressNo;
    QString BlocksCrcCode;
    QString BlocksCrcCodeDef;
    QString NeedVersion;
    QString LastEwbContent;
};

// t_Express_Address
struct TEntity_ExpressAddress : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int AddressID MEMBER AddressID)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QString DetailedAddress MEMBER DetailedAddress)
    Q_PROPERTY(QString CompanyName MEMBER CompanyName)
    Q_PROPERTY(QString PhoneMobileNo MEMBER PhoneMobileNo)
    Q_PROPERTY(QString PostCode MEMBER PostCode)
    Q_PROPERTY(QString Remark MEMBER Remark)
    Q_PROPERTY(bool IsSender MEMBER IsSender)
    Q_PROPERTY(QString GroupName MEMBER GroupName)
    Q_PROPERTY(int PrintedCount MEMBER PrintedCount)
    Q_PROPERTY(TVarDateTime LastPrintedDateTime MEMBER LastPrintedDateTime)
public:
    int AddressID = 0;
    QString Name;
    QString DetailedAddress;
    QString CompanyName;
    QString PhoneMobileNo;
    QString PostCode;
    QString Remark;
    bool IsSender = false;
    QString GroupName;
    int PrintedCount = 0;
    TDateTime LastPrintedDateTime = 0;
};

// t_Bill_Account
struct TEntity_BillAccount : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int AccountID MEMBER AccountID)
    Q_PROPERTY(int PartyID MEMBER PartyID)
    Q_PROPERTY(QString AccountName MEMBER AccountName)
    Q_PROPERTY(QString AccountNumber MEMBER AccountNumber)
    Q_PROPERTY(QString BankName MEMBER BankName)
    Q_PROPERTY(QString Province MEMBER Province)
    Q_PROPERTY(QString City MEMBER City)
    Q_PROPERTY(QString PhoneNumber MEMBER PhoneNumber)
    Q_PROPERTY(QString IDType MEMBER IDType)
    Q_PROPERTY(QString IDNumber MEMBER IDNumber)
    Q_PROPERTY(QString Nationality MEMBER Nationality)
    Q_PROPERTY(QString Profession MEMBER Profession)
    Q_PROPERTY(QString Remark MEMBER Remark)
    Q_PROPERTY(int PrintedCount MEMBER PrintedCount)
    Q_PROPERTY(TVarDateTime LastPrintedDateTime MEMBER LastPrintedDateTime)
public:
    int AccountID = 0;
    int PartyID = 0;
    QString AccountName;
    QString AccountNumber;
    QString BankName;
    QString Province;
    QString City;
    QString PhoneNumber;
    QString IDType;
    QString IDNumber;
    QString Nationality;
    QString Profession;
    QString Remark;
    int PrintedCount = 0;
    TDateTime LastPrintedDateTime = 0;
};

// t_Bill_Track
struct TEntity_BillTrack : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int TrackID MEMBER TrackID)
    Q_PROPERTY(int BillID MEMBER BillID)
    Q_PROPERTY(int TemplateID MEMBER TemplateID)
    Q_PROPERTY(QString InnerValues MEMBER InnerValues)
    Q_PROPERTY(int CopiesCount MEMBER CopiesCount)
    Q_PROPERTY(TVarDateTime PrintedDateTime MEMBER PrintedDateTime)
    Q_PROPERTY(double Amount MEMBER Amount)
    Q_PROPERTY(QString MyRemark MEMBER MyRemark)
public:
    int TrackID = 0;
    int BillID = 0;
    int TemplateID = 0;
    QString InnerValues;
    int CopiesCount = 0;
    TDateTime PrintedDateTime = 0;
    double Amount = 0;
    QString MyRemark;
};

// t_Express_Track
struct TEntity_ExpressTrack : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int TrackID MEMBER TrackID)
    Q_PROPERTY(int TemplateID MEMBER TemplateID)
    Q_PROPERTY(QString ExpressNo MEMBER ExpressNo)
    Q_PROPERTY(QString SenderName MEMBER SenderName)
    Q_PROPERTY(QString SenderDetailedAddress MEMBER SenderDetailedAddress)
    Q_PROPERTY(QString SenderCompanyName MEMBER SenderCompanyName)
    Q_PROPERTY(QString SenderPhoneMobileNo MEMBER SenderPhoneMobileNo)
    Q_PROPERTY(QString SenderPostCode MEMBER SenderPostCode)
    Q_PROPERTY(QString ReceiverName MEMBER ReceiverName)
    Q_PROPERTY(QString ReceiverDetailedAddress MEMBER ReceiverDetailedAddress)
    Q_PROPERTY(QString ReceiverCompanyName MEMBER ReceiverCompanyName)
    Q_PROPERTY(QString ReceiverPhoneMobileNo MEMBER ReceiverPhoneMobileNo)
    Q_PROPERTY(QString ReceiverPostCode MEMBER ReceiverPostCode)
    Q_PROPERTY(double CODMoney MEMBER CODMoney)
    Q_PROPERTY(QString GoodsContent MEMBER GoodsContent)
    Q_PROPERTY(QString InnerValuesText MEMBER InnerValuesText)
    Q_PROPERTY(int CopiesCount MEMBER CopiesCount)
    Q_PROPERTY(TVarDateTime PrintedDateTime MEMBER PrintedDateTime)
    Q_PROPERTY(bool SMSISSENT MEMBER SMSISSENT)
    Q_PROPERTY(int WebID MEMBER WebID)
    Q_PROPERTY(QString EBuyerID MEMBER EBuyerID)
    Q_PROPERTY(QString EOrderID MEMBER EOrderID)
    Q_PROPERTY(QString VROrderNo MEMBER VROrderNo)
    Q_PROPERTY(QString EwbNo MEMBER EwbNo)
    Q_PROPERTY(QString ChildEwbNo MEMBER ChildEwbNo)
    Q_PROPERTY(QString OpenPlatform MEMBER OpenPlatform)
    Q_PROPERTY(QString EwbContent MEMBER EwbContent)
    Q_PROPERTY(QString EwbRequestJson MEMBER EwbRequestJson)
    Q_PROPERTY(QString EwbResponseJson MEMBER EwbResponseJson)
    Q_PROPERTY(QString MyRemark MEMBER MyRemark)
    Q_PROPERTY(QString GoodsQty MEMBER GoodsQty)
    Q_PROPERTY(QString Remark MEMBER Remark)
public:
    int TrackID = 0;
    int TemplateID = 0;
    QString ExpressNo;
    QString SenderName;
    QString SenderDetailedAddress;
    QString SenderCompanyName;
    QString SenderPhoneMobileNo;
    QString SenderPostCode;
    QString ReceiverName;
    QString ReceiverDetailedAddress;
    QString ReceiverCompanyName;
    QString ReceiverPhoneMobileNo;
    QString ReceiverPostCode;
    double CODMoney = 0;
    QString GoodsContent;
    QString InnerValuesText;
    int CopiesCount = 0;
    TDateTime PrintedDateTime = 0;
    bool SMSISSENT = false;
    int WebID = 0;
    QString EBuyerID;
    QString EOrderID;
    QString VROrderNo;
    QString EwbNo;
    QString ChildEwbNo;
    QString OpenPlatform;
    QString EwbContent;
    QString EwbRequestJson;
    QString EwbResponseJson;
    QString MyRemark;
    QString GoodsQty;
    QString Remark;
};

// t_Hot_Context
struct TEntity_BillHotContext : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int HotID MEMBER HotID)
    Q_PROPERTY(int BillID MEMBER BillID)
    Q_PROPERTY(int ContextID MEMBER ContextID)
    Q_PROPERTY(QString ValuesText MEMBER ValuesText)
    Q_PROPERTY(int PrintedCount MEMBER PrintedCount)
    Q_PROPERTY(TVarDateTime PrintedDateTime MEMBER PrintedDateTime)
public:
    int HotID = 0;
    int BillID = 0;
    int ContextID = 0;
    QString ValuesText;
    int PrintedCount = 0;
    TDateTime PrintedDateTime = 0;
};

// t_Hot_Data
struct TEntity_BillHotData : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int HotID MEMBER HotID)
    Q_PROPERTY(int BillID MEMBER BillID)
    Q_PROPERTY(QString InnerName MEMBER InnerName)
    Q_PROPERTY(QString InnerValue MEMBER InnerValue)
    Q_PROPERTY(int PrintedCount MEMBER PrintedCount)
    Q_PROPERTY(TVarDateTime PrintedDateTime MEMBER PrintedDateTime)
public:
    int HotID = 0;
    int BillID = 0;
    QString InnerName;
    QString InnerValue;
    int PrintedCount = 0;
    TDateTime PrintedDateTime = 0;
};

// t_Cainiao_Template
struct TEntity_CainiaoTemplate : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int TemplateID MEMBER TemplateID)
    Q_PROPERTY(QString TemplateName MEMBER TemplateName)
    Q_PROPERTY(double HorOffset MEMBER HorOffset)
    Q_PROPERTY(double VEROFFSET MEMBER VEROFFSET)
    Q_PROPERTY(TVarDateTime PublishedDateTime MEMBER PublishedDateTime)
    Q_PROPERTY(int TotalPrintedCount MEMBER TotalPrintedCount)
    Q_PROPERTY(TVarDateTime LastPrintedDateTime MEMBER LastPrintedDateTime)
    Q_PROPERTY(QString LastEwbContent MEMBER LastEwbContent)
public:
    int TemplateID = 0;
    QString TemplateName;
    double HorOffset = 0;
    double VEROFFSET = 0;
    TDateTime PublishedDateTime = 0;
    int TotalPrintedCount = 0;
    TDateTime LastPrintedDateTime = 0;
    QString LastEwbContent;
};

// t_Group
struct TEntity_Group : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int GroupID MEMBER GroupID)
    Q_PROPERTY(QString GroupName MEMBER GroupName)
    Q_PROPERTY(int GroupKind MEMBER GroupKind)
    Q_PROPERTY(int ParentGroupID MEMBER ParentGroupID)
public:
    int GroupID = 0;
    QString GroupName;
    int GroupKind = 0;
    int ParentGroupID = 0;
};

// t_Large_Text
struct TEntity_LargeText : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int LargeID MEMBER LargeID)
    Q_PROPERTY(QString LargeName MEMBER LargeName)
    Q_PROPERTY(QString LargeText MEMBER LargeText)
public:
    int LargeID = 0;
    QString LargeName;
    QString LargeText;
};

// t_Jxc_Account_Change
struct TEntity_Jxc_AccountChange : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int ChangeID MEMBER ChangeID)
    Q_PROPERTY(int AccountChangeAction MEMBER AccountChangeAction)
    Q_PROPERTY(int SalesID MEMBER SalesID)
    Q_PROPERTY(int PurchaseID MEMBER PurchaseID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendRef MEMBER FriendRef)
    Q_PROPERTY(QString AccountName MEMBER AccountName)
    Q_PROPERTY(double InMoney MEMBER InMoney)
    Q_PROPERTY(double OutMoney MEMBER OutMoney)
    Q_PROPERTY(QString Reason MEMBER Reason)
    Q_PROPERTY(QString Remark MEMBER Remark)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(TVarDateTime BusinessDateTime MEMBER BusinessDateTime)
public:
    int ChangeID = 0;
    int AccountChangeAction = 0;
    int SalesID = 0;
    int PurchaseID = 0;
    int FriendID = 0;
    QString FriendRef;
    QString AccountName;
    double InMoney = 0;
    double OutMoney = 0;
    QString Reason;
    QString Remark;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    TDateTime BusinessDateTime = 0;
};

// t_Jxc_Friend
struct TEntity_Jxc_Friend : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(int FriendKind MEMBER FriendKind)
    Q_PROPERTY(int GroupID MEMBER GroupID)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(QString ContactName MEMBER ContactName)
    Q_PROPERTY(QString Address MEMBER Address)
    Q_PROPERTY(QString PhoneNumbers MEMBER PhoneNumbers)
    Q_PROPERTY(QString PhoneCodes MEMBER PhoneCodes)
    Q_PROPERTY(QString PostCode MEMBER PostCode)
    Q_PROPERTY(QString QQNumber MEMBER QQNumber)
    Q_PROPERTY(QString WeChatNumber MEMBER WeChatNumber)
    Q_PROPERTY(QString Aliwangwang MEMBER Aliwangwang)
    Q_PROPERTY(QString Email MEMBER Email)
    Q_PROPERTY(QString Website MEMBER Website)
    Q_PROPERTY(QString Remark MEMBER Remark)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(TVarDateTime ORDERDATETIME MEMBER ORDERDATETIME)
    Q_PROPERTY(TVarDateTime UpdateDateTime MEMBER UpdateDateTime)
public:
    int FriendID = 0;
    int FriendKind = 0;
    int GroupID = 0;
    QString FriendName;
    QString ContactName;
    QString Address;
    QString PhoneNumbers;
    QString PhoneCodes;
    QString PostCode;
    QString QQNumber;
    QString WeChatNumber;
    QString Aliwangwang;
    QString Email;
    QString Website;
    QString Remark;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    TDateTime ORDERDATETIME = 0;
    TDateTime UpdateDateTime = 0;
};

// t_Jxc_Goods
struct TEntity_Jxc_Goods : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int GoodsID MEMBER GoodsID)
    Q_PROPERTY(int GroupID MEMBER GroupID)
    Q_PROPERTY(QString GoodsNo MEMBER GoodsNo)
    Q_PROPERTY(QString BarCode MEMBER BarCode)
    Q_PROPERTY(QString GoodsName MEMBER GoodsName)
    Q_PROPERTY(QString GoodsSpec1 MEMBER GoodsSpec1)
    Q_PROPERTY(QString GoodsSpec2 MEMBER GoodsSpec2)
    Q_PROPERTY(QString GoodsSpec3 MEMBER GoodsSpec3)
    Q_PROPERTY(QString GoodsSpec4 MEMBER GoodsSpec4)
    Q_PROPERTY(QString GoodsSpec5 MEMBER GoodsSpec5)
    Q_PROPERTY(QString GoodsUnit MEMBER GoodsUnit)
    Q_PROPERTY(double CostPrice MEMBER CostPrice)
    Q_PROPERTY(double SalesPrice MEMBER SalesPrice)
    Q_PROPERTY(QString AgencyPrices MEMBER AgencyPrices)
    Q_PROPERTY(int PackageIncluded MEMBER PackageIncluded)
    Q_PROPERTY(QString PackageUnit MEMBER PackageUnit)
    Q_PROPERTY(double StockQty MEMBER StockQty)
    Q_PROPERTY(QString Remark MEMBER Remark)
    Q_PROPERTY(int LowerLimit MEMBER LowerLimit)
    Q_PROPERTY(QString PictureFileName MEMBER PictureFileName)
    Q_PROPERTY(double Weight MEMBER Weight)
public:
    int GoodsID = 0;
    int GroupID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    double CostPrice = 0;
    double SalesPrice = 0;
    QString AgencyPrices;
    int PackageIncluded = 0;
    QString PackageUnit;
    double StockQty = 0;
    QString Remark;
    int LowerLimit = 0;
    QString PictureFileName;
    double Weight = 0;
};

// t_Jxc_Production
struct TEntity_Jxc_Production : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int ProductionID MEMBER ProductionID)
    Q_PROPERTY(int GoodsID MEMBER GoodsID)
    Q_PROPERTY(QString GoodsNo MEMBER GoodsNo)
    Q_PROPERTY(QString BarCode MEMBER BarCode)
    Q_PROPERTY(QString GoodsName MEMBER GoodsName)
    Q_PROPERTY(QString GoodsSpec1 MEMBER GoodsSpec1)
    Q_PROPERTY(QString GoodsSpec2 MEMBER GoodsSpec2)
    Q_PROPERTY(QString GoodsSpec3 MEMBER GoodsSpec3)
    Q_PROPERTY(QString GoodsSpec4 MEMBER GoodsSpec4)
    Q_PROPERTY(QString GoodsSpec5 MEMBER GoodsSpec5)
    Q_PROPERTY(QString GoodsUnit MEMBER GoodsUnit)
    Q_PROPERTY(int ProductionQty MEMBER ProductionQty)
    Q_PROPERTY(int ProductionState MEMBER ProductionState)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(QString ForeignOrderNo MEMBER ForeignOrderNo)
    Q_PROPERTY(QString Remark MEMBER Remark)
    Q_PROPERTY(TVarDateTime BeginProductionDatetime MEMBER BeginProductionDatetime)
    Q_PROPERTY(int BeginProductionEmployeeID MEMBER BeginProductionEmployeeID)
    Q_PROPERTY(QString BeginProductionEmployeeName MEMBER BeginProductionEmployeeName)
    Q_PROPERTY(TVarDateTime FinishProductionDatetime MEMBER FinishProductionDatetime)
    Q_PROPERTY(int FinishProductionEmployeeID MEMBER FinishProductionEmployeeID)
    Q_PROPERTY(QString FinishProductionEmployeeName MEMBER FinishProductionEmployeeName)
    Q_PROPERTY(double TotalMaterialMoney MEMBER TotalMaterialMoney)
    Q_PROPERTY(double OtherCost MEMBER OtherCost)
    Q_PROPERTY(int RequiredMaterialKindCount MEMBER RequiredMaterialKindCount)
    Q_PROPERTY(double RequiredMaterialQty MEMBER RequiredMaterialQty)
    Q_PROPERTY(double RequiredMaterialMoney MEMBER RequiredMaterialMoney)
    Q_PROPERTY(double TotalMaterialQty MEMBER TotalMaterialQty)
    Q_PROPERTY(QString RequiredMaterialText MEMBER RequiredMaterialText)
public:
    int ProductionID = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    int ProductionQty = 0;
    int ProductionState = 0;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    QString ForeignOrderNo;
    QString Remark;
    TDateTime BeginProductionDatetime = 0;
    int BeginProductionEmployeeID = 0;
    QString BeginProductionEmployeeName;
    TDateTime FinishProductionDatetime = 0;
    int FinishProductionEmployeeID = 0;
    QString FinishProductionEmployeeName;
    double TotalMaterialMoney = 0;
    double OtherCost = 0;
    int RequiredMaterialKindCount = 0;
    double RequiredMaterialQty = 0;
    double RequiredMaterialMoney = 0;
    double TotalMaterialQty = 0;
    QString RequiredMaterialText;
};

// t_Jxc_Production_Detail
struct TEntity_Jxc_ProductionDetail : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int DetailID MEMBER DetailID)
    Q_PROPERTY(int RowNo MEMBER RowNo)
    Q_PROPERTY(int ProductionID MEMBER ProductionID)
    Q_PROPERTY(int GoodsID MEMBER GoodsID)
    Q_PROPERTY(QString GoodsNo MEMBER GoodsNo)
    Q_PROPERTY(QString BarCode MEMBER BarCode)
    Q_PROPERTY(QString GoodsName MEMBER GoodsName)
    Q_PROPERTY(QString GoodsSpec1 MEMBER GoodsSpec1)
    Q_PROPERTY(QString GoodsSpec2 MEMBER GoodsSpec2)
    Q_PROPERTY(QString GoodsSpec3 MEMBER GoodsSpec3)
    Q_PROPERTY(QString GoodsSpec4 MEMBER GoodsSpec4)
    Q_PROPERTY(QString GoodsSpec5 MEMBER GoodsSpec5)
    Q_PROPERTY(QString GoodsUnit MEMBER GoodsUnit)
    Q_PROPERTY(double RequiredQty MEMBER RequiredQty)
    Q_PROPERTY(int ProductionQty MEMBER ProductionQty)
    Q_PROPERTY(double MaterialQty MEMBER MaterialQty)
    Q_PROPERTY(double CostPrice MEMBER CostPrice)
    Q_PROPERTY(double StockOutQty MEMBER StockOutQty)
    Q_PROPERTY(QString Remark MEMBER Remark)
public:
    int DetailID = 0;
    int RowNo = 0;
    int ProductionID = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    double RequiredQty = 0;
    int ProductionQty = 0;
    double MaterialQty = 0;
    double CostPrice = 0;
    double StockOutQty = 0;
    QString Remark;
};

// t_Jxc_Purchase
struct TEntity_Jxc_Purchase : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int PurchaseID MEMBER PurchaseID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(QString ContactName MEMBER ContactName)
    Q_PROPERTY(QString Address MEMBER Address)
    Q_PROPERTY(QString PhoneNumbers MEMBER PhoneNumbers)
    Q_PROPERTY(QString PostCode MEMBER PostCode)
    Q_PROPERTY(QString GoodsText MEMBER GoodsText)
    Q_PROPERTY(double GoodsQty MEMBER GoodsQty)
    Q_PROPERTY(double GoodsWeight MEMBER GoodsWeight)
    Q_PROPERTY(double GoodsMoney MEMBER GoodsMoney)
    Q_PROPERTY(QString TransactionMode MEMBER TransactionMode)
    Q_PROPERTY(QString LogisticsName MEMBER LogisticsName)
    Q_PROPERTY(int PaymentState MEMBER PaymentState)
    Q_PROPERTY(double PaidMoney MEMBER PaidMoney)
    Q_PROPERTY(int StockInState MEMBER StockInState)
    Q_PROPERTY(double StockInQty MEMBER StockInQty)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(QString RemarkForPrint MEMBER RemarkForPrint)
    Q_PROPERTY(QString RemarkForSelf MEMBER RemarkForSelf)
    Q_PROPERTY(TVarDateTime PaymentDateTime MEMBER PaymentDateTime)
    Q_PROPERTY(TVarDateTime StockInDateTime MEMBER StockInDateTime)
    Q_PROPERTY(int InvoiceState MEMBER InvoiceState)
    Q_PROPERTY(double InvoicedMoney MEMBER InvoicedMoney)
    Q_PROPERTY(TVarDateTime InvoiceDateTime MEMBER InvoiceDateTime)
    Q_PROPERTY(bool IsNoInvoiceRequired MEMBER IsNoInvoiceRequired)
public:
    int PurchaseID = 0;
    int FriendID = 0;
    QString FriendName;
    QString ContactName;
    QString Address;
    QString PhoneNumbers;
    QString PostCode;
    QString GoodsText;
    double GoodsQty = 0;
    double GoodsWeight = 0;
    double GoodsMoney = 0;
    QString TransactionMode;
    QString LogisticsName;
    int PaymentState = 0;
    double PaidMoney = 0;
    int StockInState = 0;
    double StockInQty = 0;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    QString RemarkForPrint;
    QString RemarkForSelf;
    TDateTime PaymentDateTime = 0;
    TDateTime StockInDateTime = 0;
    int InvoiceState = 0;
    double InvoicedMoney = 0;
    TDateTime InvoiceDateTime = 0;
    bool IsNoInvoiceRequired = false;
};

// t_Jxc_Purchase_Detail
struct TEntity_Jxc_PurchaseDetail : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int DetailID MEMBER DetailID)
    Q_PROPERTY(int PurchaseID MEMBER PurchaseID)
    Q_PROPERTY(int RowNo MEMBER RowNo)
    Q_PROPERTY(int GoodsID MEMBER GoodsID)
    Q_PROPERTY(QString GoodsNo MEMBER GoodsNo)
    Q_PROPERTY(QString BarCode MEMBER BarCode)
    Q_PROPERTY(QString GoodsName MEMBER GoodsName)
    Q_PROPERTY(QString GoodsSpec1 MEMBER GoodsSpec1)
    Q_PROPERTY(QString GoodsSpec2 MEMBER GoodsSpec2)
    Q_PROPERTY(QString GoodsSpec3 MEMBER GoodsSpec3)
    Q_PROPERTY(QString GoodsSpec4 MEMBER GoodsSpec4)
    Q_PROPERTY(QString GoodsSpec5 MEMBER GoodsSpec5)
    Q_PROPERTY(QString GoodsUnit MEMBER GoodsUnit)
    Q_PROPERTY(int QtyKind MEMBER QtyKind)
    Q_PROPERTY(QString QtyStr MEMBER QtyStr)
    Q_PROPERTY(double Qty MEMBER Qty)
    Q_PROPERTY(double StockInQty MEMBER StockInQty)
    Q_PROPERTY(double Price MEMBER Price)
    Q_PROPERTY(double Money MEMBER Money)
    Q_PROPERTY(QString Remark MEMBER Remark)
public:
    int DetailID = 0;
    int PurchaseID = 0;
    int RowNo = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    int QtyKind = 0;
    QString QtyStr;
    double Qty = 0;
    double StockInQty = 0;
    double Price = 0;
    double Money = 0;
    QString Remark;
};

// t_Jxc_Purchase_Invoice
struct TEntity_Jxc_PurchaseInvoice : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int InvoiceID MEMBER InvoiceID)
    Q_PROPERTY(int PurchaseID MEMBER PurchaseID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendRef MEMBER FriendRef)
    Q_PROPERTY(double InvoiceMoney MEMBER InvoiceMoney)
    Q_PROPERTY(QString Remark MEMBER Remark)
    Q_PROPERTY(TVarDateTime BusinessDateTime MEMBER BusinessDateTime)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
public:
    int InvoiceID = 0;
    int PurchaseID = 0;
    int FriendID = 0;
    QString FriendRef;
    double InvoiceMoney = 0;
    QString Remark;
    TDateTime BusinessDateTime = 0;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
};

// t_Jxc_Quotation
struct TEntity_Jxc_Quotation : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int QuotationID MEMBER QuotationID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(QString ContactName MEMBER ContactName)
    Q_PROPERTY(QString Address MEMBER Address)
    Q_PROPERTY(QString PhoneNumbers MEMBER PhoneNumbers)
    Q_PROPERTY(QString PostCode MEMBER PostCode)
    Q_PROPERTY(QString GoodsText MEMBER GoodsText)
    Q_PROPERTY(double GoodsQty MEMBER GoodsQty)
    Q_PROPERTY(double GoodsWeight MEMBER GoodsWeight)
    Q_PROPERTY(double GoodsMoney MEMBER GoodsMoney)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(QString RemarkForPrint MEMBER RemarkForPrint)
    Q_PROPERTY(QString RemarkForSelf MEMBER RemarkForSelf)
    Q_PROPERTY(QString TransactionMode MEMBER TransactionMode)
    Q_PROPERTY(QString LogisticsName MEMBER LogisticsName)
public:
    int QuotationID = 0;
    int FriendID = 0;
    QString FriendName;
    QString ContactName;
    QString Address;
    QString PhoneNumbers;
    QString PostCode;
    QString GoodsText;
    double GoodsQty = 0;
    double GoodsWeight = 0;
    double GoodsMoney = 0;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    QString RemarkForPrint;
    QString RemarkForSelf;
    QString TransactionMode;
    QString LogisticsName;
};

// t_Jxc_Quotation_Detail
struct TEntity_Jxc_QuotationDetail : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int DetailID MEMBER DetailID)
    Q_PROPERTY(int QuotationID MEMBER QuotationID)
    Q_PROPERTY(int RowNo MEMBER RowNo)
    Q_PROPERTY(int GoodsID MEMBER GoodsID)
    Q_PROPERTY(QString GoodsNo MEMBER GoodsNo)
    Q_PROPERTY(QString BarCode MEMBER BarCode)
    Q_PROPERTY(QString GoodsName MEMBER GoodsName)
    Q_PROPERTY(QString GoodsSpec1 MEMBER GoodsSpec1)
    Q_PROPERTY(QString GoodsSpec2 MEMBER GoodsSpec2)
    Q_PROPERTY(QString GoodsSpec3 MEMBER GoodsSpec3)
    Q_PROPERTY(QString GoodsSpec4 MEMBER GoodsSpec4)
    Q_PROPERTY(QString GoodsSpec5 MEMBER GoodsSpec5)
    Q_PROPERTY(QString GoodsUnit MEMBER GoodsUnit)
    Q_PROPERTY(double CostPrice MEMBER CostPrice)
    Q_PROPERTY(int QtyKind MEMBER QtyKind)
    Q_PROPERTY(QString QtyStr MEMBER QtyStr)
    Q_PROPERTY(double Qty MEMBER Qty)
    Q_PROPERTY(double Price MEMBER Price)
    Q_PROPERTY(double Money MEMBER Money)
    Q_PROPERTY(QString Remark MEMBER Remark)
public:
    int DetailID = 0;
    int QuotationID = 0;
    int RowNo = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    double CostPrice = 0;
    int QtyKind = 0;
    QString QtyStr;
    double Qty = 0;
    double Price = 0;
    double Money = 0;
    QString Remark;
};

// t_Jxc_Return_Detail
struct TEntity_Jxc_ReturnDetail : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int DetailID MEMBER DetailID)
    Q_PROPERTY(int ReturnID MEMBER ReturnID)
    Q_PROPERTY(int RowNo MEMBER RowNo)
    Q_PROPERTY(int GoodsID MEMBER GoodsID)
    Q_PROPERTY(QString GoodsNo MEMBER GoodsNo)
    Q_PROPERTY(QString BarCode MEMBER BarCode)
    Q_PROPERTY(QString GoodsName MEMBER GoodsName)
    Q_PROPERTY(QString GoodsSpec1 MEMBER GoodsSpec1)
    Q_PROPERTY(QString GoodsSpec2 MEMBER GoodsSpec2)
    Q_PROPERTY(QString GoodsSpec3 MEMBER GoodsSpec3)
    Q_PROPERTY(QString GoodsSpec4 MEMBER GoodsSpec4)
    Q_PROPERTY(QString GoodsSpec5 MEMBER GoodsSpec5)
    Q_PROPERTY(QString GoodsUnit MEMBER GoodsUnit)
    Q_PROPERTY(int QtyKind MEMBER QtyKind)
    Q_PROPERTY(QString QtyStr MEMBER QtyStr)
    Q_PROPERTY(double Qty MEMBER Qty)
    Q_PROPERTY(double Price MEMBER Price)
    Q_PROPERTY(double Money MEMBER Money)
    Q_PROPERTY(QString Remark MEMBER Remark)
public:
    int DetailID = 0;
    int ReturnID = 0;
    int RowNo = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    int QtyKind = 0;
    QString QtyStr;
    double Qty = 0;
    double Price = 0;
    double Money = 0;
    QString Remark;
};

// t_Jxc_Sales
struct TEntity_Jxc_Sales : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int SalesID MEMBER SalesID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(QString ContactName MEMBER ContactName)
    Q_PROPERTY(QString Address MEMBER Address)
    Q_PROPERTY(QString PhoneNumbers MEMBER PhoneNumbers)
    Q_PROPERTY(QString PostCode MEMBER PostCode)
    Q_PROPERTY(QString GoodsText MEMBER GoodsText)
    Q_PROPERTY(double GoodsQty MEMBER GoodsQty)
    Q_PROPERTY(double GoodsWeight MEMBER GoodsWeight)
    Q_PROPERTY(double GoodsMoney MEMBER GoodsMoney)
    Q_PROPERTY(double GoodsCostMoney MEMBER GoodsCostMoney)
    Q_PROPERTY(double OtherCostMoney MEMBER OtherCostMoney)
    Q_PROPERTY(double Profit MEMBER Profit)
    Q_PROPERTY(QString TransactionMode MEMBER TransactionMode)
    Q_PROPERTY(QString LogisticsName MEMBER LogisticsName)
    Q_PROPERTY(int LogisticsPackageCount MEMBER LogisticsPackageCount)
    Q_PROPERTY(double LOGISTICSFREIGHT MEMBER LOGISTICSFREIGHT)
    Q_PROPERTY(QString LogisticsWayBillNo MEMBER LogisticsWayBillNo)
    Q_PROPERTY(QString LogisticsRemark MEMBER LogisticsRemark)
    Q_PROPERTY(int CollectionState MEMBER CollectionState)
    Q_PROPERTY(double CollectedMoney MEMBER CollectedMoney)
    Q_PROPERTY(int StockOutState MEMBER StockOutState)
    Q_PROPERTY(double StockOutQty MEMBER StockOutQty)
    Q_PROPERTY(int InvoiceState MEMBER InvoiceState)
    Q_PROPERTY(bool IsNoInvoiceRequired MEMBER IsNoInvoiceRequired)
    Q_PROPERTY(double InvoicedMoney MEMBER InvoicedMoney)
    Q_PROPERTY(QString SalesMan MEMBER SalesMan)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(QString RemarkForPrint MEMBER RemarkForPrint)
    Q_PROPERTY(QString RemarkForSelf MEMBER RemarkForSelf)
    Q_PROPERTY(TVarDateTime CollectionDateTime MEMBER CollectionDateTime)
    Q_PROPERTY(TVarDateTime StockOutDateTime MEMBER StockOutDateTime)
    Q_PROPERTY(TVarDateTime InvoiceDateTime MEMBER InvoiceDateTime)
    Q_PROPERTY(QString SalesKind MEMBER SalesKind)
public:
    int SalesID = 0;
    int FriendID = 0;
    QString FriendName;
    QString ContactName;
    QString Address;
    QString PhoneNumbers;
    QString PostCode;
    QString GoodsText;
    double GoodsQty = 0;
    double GoodsWeight = 0;
    double GoodsMoney = 0;
    double GoodsCostMoney = 0;
    double OtherCostMoney = 0;
    double Profit = 0;
    QString TransactionMode;
    QString LogisticsName;
    int LogisticsPackageCount = 0;
    double LOGISTICSFREIGHT = 0;
    QString LogisticsWayBillNo;
    QString LogisticsRemark;
    int CollectionState = 0;
    double CollectedMoney = 0;
    int StockOutState = 0;
    double StockOutQty = 0;
    int InvoiceState = 0;
    bool IsNoInvoiceRequired = false;
    double InvoicedMoney = 0;
    QString SalesMan;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    QString RemarkForPrint;
    QString RemarkForSelf;
    TDateTime CollectionDateTime = 0;
    TDateTime StockOutDateTime = 0;
    TDateTime InvoiceDateTime = 0;
    QString SalesKind;
};

// t_Jxc_Sales_Detail
struct TEntity_Jxc_SalesDetail : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int DetailID MEMBER DetailID)
    Q_PROPERTY(int SalesID MEMBER SalesID)
    Q_PROPERTY(int RowNo MEMBER RowNo)
    Q_PROPERTY(int GoodsID MEMBER GoodsID)
    Q_PROPERTY(QString GoodsNo MEMBER GoodsNo)
    Q_PROPERTY(QString BarCode MEMBER BarCode)
    Q_PROPERTY(QString GoodsName MEMBER GoodsName)
    Q_PROPERTY(QString GoodsSpec1 MEMBER GoodsSpec1)
    Q_PROPERTY(QString GoodsSpec2 MEMBER GoodsSpec2)
    Q_PROPERTY(QString GoodsSpec3 MEMBER GoodsSpec3)
    Q_PROPERTY(QString GoodsSpec4 MEMBER GoodsSpec4)
    Q_PROPERTY(QString GoodsSpec5 MEMBER GoodsSpec5)
    Q_PROPERTY(QString GoodsUnit MEMBER GoodsUnit)
    Q_PROPERTY(double CostPrice MEMBER CostPrice)
    Q_PROPERTY(int QtyKind MEMBER QtyKind)
    Q_PROPERTY(QString QtyStr MEMBER QtyStr)
    Q_PROPERTY(double Qty MEMBER Qty)
    Q_PROPERTY(double StockOutQty MEMBER StockOutQty)
    Q_PROPERTY(double Price MEMBER Price)
    Q_PROPERTY(double Money MEMBER Money)
    Q_PROPERTY(QString Remark MEMBER Remark)
public:
    int DetailID = 0;
    int SalesID = 0;
    int RowNo = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    double CostPrice = 0;
    int QtyKind = 0;
    QString QtyStr;
    double Qty = 0;
    double StockOutQty = 0;
    double Price = 0;
    double Money = 0;
    QString Remark;
};

// t_Jxc_Sales_Invoice
struct TEntity_Jxc_SalesInvoice : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int InvoiceID MEMBER InvoiceID)
    Q_PROPERTY(int SalesID MEMBER SalesID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendRef MEMBER FriendRef)
    Q_PROPERTY(double InvoiceMoney MEMBER InvoiceMoney)
    Q_PROPERTY(QString Remark MEMBER Remark)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(TVarDateTime BusinessDateTime MEMBER BusinessDateTime)
public:
    int InvoiceID = 0;
    int SalesID = 0;
    int FriendID = 0;
    QString FriendRef;
    double InvoiceMoney = 0;
    QString Remark;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    TDateTime BusinessDateTime = 0;
};

// t_Jxc_Stock_Change
struct TEntity_Jxc_StockChange : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int ChangeID MEMBER ChangeID)
    Q_PROPERTY(int InID MEMBER InID)
    Q_PROPERTY(int OutID MEMBER OutID)
    Q_PROPERTY(int TakeID MEMBER TakeID)
    Q_PROPERTY(int SalesID MEMBER SalesID)
    Q_PROPERTY(int SalesDetailID MEMBER SalesDetailID)
    Q_PROPERTY(int PurchaseID MEMBER PurchaseID)
    Q_PROPERTY(int PurchaseDetailID MEMBER PurchaseDetailID)
    Q_PROPERTY(int ProductionID MEMBER ProductionID)
    Q_PROPERTY(int ProductionDetailID MEMBER ProductionDetailID)
    Q_PROPERTY(int RowNo MEMBER RowNo)
    Q_PROPERTY(int GoodsID MEMBER GoodsID)
    Q_PROPERTY(QString GoodsNo MEMBER GoodsNo)
    Q_PROPERTY(QString BarCode MEMBER BarCode)
    Q_PROPERTY(QString GoodsName MEMBER GoodsName)
    Q_PROPERTY(QString GoodsSpec1 MEMBER GoodsSpec1)
    Q_PROPERTY(QString GoodsSpec2 MEMBER GoodsSpec2)
    Q_PROPERTY(QString GoodsSpec3 MEMBER GoodsSpec3)
    Q_PROPERTY(QString GoodsSpec4 MEMBER GoodsSpec4)
    Q_PROPERTY(QString GoodsSpec5 MEMBER GoodsSpec5)
    Q_PROPERTY(QString GoodsUnit MEMBER GoodsUnit)
    Q_PROPERTY(int StockChangeAction MEMBER StockChangeAction)
    Q_PROPERTY(double Qty0 MEMBER Qty0)
    Q_PROPERTY(double InQty MEMBER InQty)
    Q_PROPERTY(double OutQty MEMBER OutQty)
    Q_PROPERTY(double TakeQty MEMBER TakeQty)
    Q_PROPERTY(double Qty1 MEMBER Qty1)
    Q_PROPERTY(double Price MEMBER Price)
    Q_PROPERTY(double Money MEMBER Money)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(QString Remark MEMBER Remark)
public:
    int ChangeID = 0;
    int InID = 0;
    int OutID = 0;
    int TakeID = 0;
    int SalesID = 0;
    int SalesDetailID = 0;
    int PurchaseID = 0;
    int PurchaseDetailID = 0;
    int ProductionID = 0;
    int ProductionDetailID = 0;
    int RowNo = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    int StockChangeAction = 0;
    double Qty0 = 0;
    double InQty = 0;
    double OutQty = 0;
    double TakeQty = 0;
    double Qty1 = 0;
    double Price = 0;
    double Money = 0;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    QString Remark;
};

// t_Jxc_Stock_In
struct TEntity_Jxc_StockIn : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int InID MEMBER InID)
    Q_PROPERTY(int PurchaseID MEMBER PurchaseID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendRef MEMBER FriendRef)
    Q_PROPERTY(int InTimes MEMBER InTimes)
    Q_PROPERTY(QString InGoodsText MEMBER InGoodsText)
    Q_PROPERTY(double InGoodsQty MEMBER InGoodsQty)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(TVarDateTime BusinessDateTime MEMBER BusinessDateTime)
    Q_PROPERTY(QString RemarkForSelf MEMBER RemarkForSelf)
public:
    int InID = 0;
    int PurchaseID = 0;
    int FriendID = 0;
    QString FriendRef;
    int InTimes = 0;
    QString InGoodsText;
    double InGoodsQty = 0;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    TDateTime BusinessDateTime = 0;
    QString RemarkForSelf;
};

// t_Jxc_Stock_Out
struct TEntity_Jxc_StockOut : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int OutID MEMBER OutID)
    Q_PROPERTY(int SalesID MEMBER SalesID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendRef MEMBER FriendRef)
    Q_PROPERTY(int OutTimes MEMBER OutTimes)
    Q_PROPERTY(QString OutGoodsText MEMBER OutGoodsText)
    Q_PROPERTY(double OutGoodsQty MEMBER OutGoodsQty)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(TVarDateTime BusinessDateTime MEMBER BusinessDateTime)
    Q_PROPERTY(QString RemarkForSelf MEMBER RemarkForSelf)
public:
    int OutID = 0;
    int SalesID = 0;
    int FriendID = 0;
    QString FriendRef;
    int OutTimes = 0;
    QString OutGoodsText;
    double OutGoodsQty = 0;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    TDateTime BusinessDateTime = 0;
    QString RemarkForSelf;
};

// t_Jxc_Friend_Talk
struct TEntity_Jxc_FriendTalk : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int TalkID MEMBER TalkID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(QString Topic MEMBER Topic)
    Q_PROPERTY(QString Content MEMBER Content)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
public:
    int TalkID = 0;
    int FriendID = 0;
    QString FriendName;
    QString Topic;
    QString Content;
    TDateTime CreationDateTime = 0;
};

// t_Jxc_Return
struct TEntity_Jxc_Return : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int ReturnID MEMBER ReturnID)
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(QString ContactName MEMBER ContactName)
    Q_PROPERTY(QString Address MEMBER Address)
    Q_PROPERTY(QString PhoneNumbers MEMBER PhoneNumbers)
    Q_PROPERTY(QString PostCode MEMBER PostCode)
    Q_PROPERTY(QString GoodsText MEMBER GoodsText)
    Q_PROPERTY(double GoodsQty MEMBER GoodsQty)
    Q_PROPERTY(double GoodsMoney MEMBER GoodsMoney)
    Q_PROPERTY(double GoodsWeight MEMBER GoodsWeight)
    Q_PROPERTY(QString RemarkForPrint MEMBER RemarkForPrint)
    Q_PROPERTY(QString RemarkForSelf MEMBER RemarkForSelf)
    Q_PROPERTY(TVarDateTime CreationDateTime MEMBER CreationDateTime)
    Q_PROPERTY(int CreatorEmployeeID MEMBER CreatorEmployeeID)
    Q_PROPERTY(QString CreatorEmployeeName MEMBER CreatorEmployeeName)
    Q_PROPERTY(QString TransactionMode MEMBER TransactionMode)
    Q_PROPERTY(QString LogisticsName MEMBER LogisticsName)
    Q_PROPERTY(QString BusinessEmpName MEMBER BusinessEmpName)
public:
    int ReturnID = 0;
    int FriendID = 0;
    QString FriendName;
    QString ContactName;
    QString Address;
    QString PhoneNumbers;
    QString PostCode;
    QString GoodsText;
    double GoodsQty = 0;
    double GoodsMoney = 0;
    double GoodsWeight = 0;
    QString RemarkForPrint;
    QString RemarkForSelf;
    TDateTime CreationDateTime = 0;
    int CreatorEmployeeID = 0;
    QString CreatorEmployeeName;
    QString TransactionMode;
    QString LogisticsName;
    QString BusinessEmpName;
};

// t_RedPacket_Friend
struct TEntity_RedPacketFriend : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int FriendID MEMBER FriendID)
    Q_PROPERTY(int GroupID MEMBER GroupID)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(QString FriendAddress MEMBER FriendAddress)
    Q_PROPERTY(QString FriendPhoneNumbers MEMBER FriendPhoneNumbers)
    Q_PROPERTY(QString Remark MEMBER Remark)
public:
    int FriendID = 0;
    int GroupID = 0;
    QString FriendName;
    QString FriendAddress;
    QString FriendPhoneNumbers;
    QString Remark;
};

} // namespace table_entities

// A table and the row class that maps it.
struct TTableEntityClass {
    QString TableName;
    const QMetaObject* EntityClass = nullptr;
};

// Every table that has a row class, in schema order.
const QList<TTableEntityClass>& TableEntityClasses();
// The row class of a table (name compared ignoring ASCII case); null when none.
const QMetaObject* TableEntityClass(const QString& ATableName);

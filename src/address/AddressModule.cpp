#include "address/AddressModule.h"

#include "address/ExpressAddress.h"
#include "app/AppSingletons.h"
#include "app/Procedure.h"
#include "utils/system/UiServices.h"

#include <QFile>

void TAddressModule::Register()
{
    TAppSingletons::RegisterCreator(TGlobalSingleton::ExpressAddressList,
        [](TVarMan& AVarMan) { AVarMan.AddObject(new TExpressAddressList, ExpressAddressListSlot()); });
    // Read on first use, not at the start: after a login (another
    // database perhaps) the book is only marked to be read again.
    TAppSingletons::RegisterCacheLoader(TGlobalSingleton::ExpressAddressList, [] {
        if (TExpressAddressList* book = ExpressAddressListSlot()) {
            book->Clear();
            book->SetLoadOnFirstUse(true);
        }
    });
}

bool TAddressModule::ImportOldDataFile(QWidget* AOwner)
{
    const QString path = Ui().OpenFileDialog(QStringLiteral("请选择3.20版的数据文件data.dat"),
        QStringLiteral("dat数据文件 (*.dat)"), QString(), QStringLiteral("data.dat"));
    if (path.isEmpty())
        return false;
    if (TxFileHeader::IsFdbFile(path)) {
        TProcedure::MsgBox(
            AOwner, QStringLiteral("这是一个fdb数据库文件，不是V3.20的数据文件，不能导入！"), QString(), 16);
        return false;
    }
    TProcedure::MsgBox(AOwner,
        QStringLiteral("V3.20的数据文件data.dat是Access数据库，本系统不能读取Access数据库，无法导入。\r\n\r\n"
                       "请在原来的电脑上把收件人资料导出为Excel表格，再通过“从Excel导入收件人资料”导入。"),
        QStringLiteral("导入失败"), 16);
    return false;
}

bool TxFileHeader::ReadHead(const QString& AFilePath, int ASize, QByteArray& ABytes)
{
    ABytes.clear();
    QFile f(AFilePath);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    ABytes = f.read(ASize);
    return ABytes.size() == ASize;
}

bool TxFileHeader::IsMatchBytes(const QString& AFilePath, const QByteArray& ABytes)
{
    QByteArray head;
    return ReadHead(AFilePath, int(ABytes.size()), head) && head == ABytes;
}

bool TxFileHeader::IsFdbFile(const QString& AFilePath)
{
    return IsMatchBytes(AFilePath, QByteArray::fromHex("01003930"));
}

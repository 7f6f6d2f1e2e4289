#include "bill/printing/FrameBillForBusiness.h"

#include "address/ExpressAddress.h"
#include "bill/engine/BillNames.h"
#include "bill/engine/BillPanel.h"
#include "bill/engine/BillTemplate.h"
#include "bill/printing/BillPrinter.h"
#include "utils/system/xWin.h"
#include "utils/text/xStr.h"

#include <exception>
#include <limits>

namespace framebillforbusiness_detail {

// The first run of digits counted up by one; a part without digits, or with
// more digits than a number holds, is left as it is.
QString AdvancePart(const QString& APart)
{
    QString head, number, foot;
    TxStr::PickMiddleNumber_Int(APart, head, number, foot);
    if (number.isEmpty())
        return APart;
    bool ok = false;
    const qulonglong value = number.toULongLong(&ok);
    if (!ok || value == std::numeric_limits<qulonglong>::max())
        return APart;
    return head + QString::number(value + 1) + foot;
}

} // namespace framebillforbusiness_detail

bool TFrameBillForBusiness::PrintDocument(int)
{
    return false;
}

bool TFrameBillForBusiness::PrintDocument_Manual()
{
    SetActiveBlock(nullptr);
    int copies = 1;
    if (!ShowDialog_SelectSlipPrinter(copies))
        return false;
    return PrintDocument(copies);
}

QString TFrameBillForBusiness::NextGoodsPackageNoText(const QString& ACurrentText)
{
    using framebillforbusiness_detail::AdvancePart;
    if (ACurrentText.isEmpty())
        return QString();
    qsizetype at = ACurrentText.indexOf(QLatin1Char('/'));
    if (at >= 0)
        return AdvancePart(ACurrentText.left(at)) + ACurrentText.mid(at);
    at = ACurrentText.indexOf(QLatin1Char('-'));
    if (at >= 0)
        return ACurrentText.left(at + 1) + AdvancePart(ACurrentText.mid(at + 1));
    at = ACurrentText.indexOf(QChar(0xFF0D)); // full-width "－"
    if (at >= 0)
        return ACurrentText.left(at) + QLatin1Char('-') + AdvancePart(ACurrentText.mid(at + 1));
    return AdvancePart(ACurrentText);
}

bool TFrameBillForBusiness::Try_IncreaseGoodsPackageNo_AfterCopy()
{
    const QString field = QStringLiteral("件号");
    if (!BillPanel1->Sheet().IsExistBlock_ByFieldName(field))
        return false;
    SetFieldValue(field, NextGoodsPackageNoText(FieldValue(field)));
    BillPanel1->Sheet().RepaintAllBlocks_WhenInnerChanged();
    return true;
}

bool TFrameBillForBusiness::PrintPaperCopies(int ACopiesCount)
{
    TBill* bill = CurrentBill();
    if (!bill || !CurrentTemplate())
        return false;
    if (!ConfirmBeforePrint())
        return false;
    Sub_SaveTemplate_BeforePrint();
    if (bill->IsEnabledModule_Address() && ExpressAddressList()) {
        ExpressAddressList()->SaveAddressRecord(SenderAddressRecord(), true);
        ExpressAddressList()->SaveAddressRecord(ReceiverAddressRecord(), false);
    }
    SaveHotData();
    Sub_SetPrinterParams();
    QString error;
    try {
        for (int i = 0; i < ACopiesCount; ++i) {
            if (!TBillPrinter::PrintSheet(BillPanel1->Sheet(), GetPrinterTitle())) {
                error = QStringLiteral("打印机拒绝了打印任务。");
                break;
            }
            AfterCopyPrinted();
            Try_IncreaseGoodsPackageNo_AfterCopy();
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error.isEmpty())
        return true;
    TxWin::MsgBox(QStringLiteral("打印失败，原因如下：\n\n%1").arg(error), QStringLiteral("错误提示"), 16);
    return false;
}

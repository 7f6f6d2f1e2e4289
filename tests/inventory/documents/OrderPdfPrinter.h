#pragma once
// "立即打印" on the order print window as a shop without a printer does it:
// the printer choice opens, End goes to the list's last entry (the PDF
// printer, always last) and Enter confirms. The PDF printer's folder must be
// known or answered (ScriptedUi::PathAnswers); the window must be shown.

#include "inventory/stock_reports/screens/DlgFrx.h"
#include "inventory/stock_reports/screens/JxcFormOrderFrx.h"
#include "inventory/stock_reports/screens/OrderReportPrinter.h"
#include "support/ModalDriver.h"
#include "utils/widgets/xPrinter.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orderpdfprinter {

// The file the PDF printer wrote; "" when nothing was written.
inline QString PrintToPdfPrinter(TJxcFormOrderFrx& AForm)
{
    const QString before = TOrderReportPrinter::LastPdfFilePath();
    modaldriver::WhenShown<TKestDlgSelectPrinter>([](TKestDlgSelectPrinter* d) {
        QTest::keyClick(d->cboPrinter, Qt::Key_End);
        EXPECT_EQ(d->cboPrinter->currentText(), TxPrinter::PdfPrinterName());
        QTest::keyClick(d->cboPrinter, Qt::Key_Return);
    });
    QTest::mouseClick(AForm.btnPrint, Qt::LeftButton);
    const QString written = TOrderReportPrinter::LastPdfFilePath();
    return written == before ? QString() : written;
}

} // namespace orderpdfprinter

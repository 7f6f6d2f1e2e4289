/*
 * Asks for a price multiplier. The entry opens with the text that TJxcRevisePriceRate::LastText
 * returns, CheckAndSave leaves the judgement of the typed text to TJxcRevisePriceRate::Accept, and
 * Show passes the number on once the dialog was accepted. No price is changed here.
 */
#include "inventory/stock_reports/screens/JxcDlgRevisePriceBatch.h"

#include "app/Procedure.h"
#include "inventory/stock_reports/model/JxcRevisePriceRate.h"
#include "utils/widgets/ControlHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TJxcDlgRevisePriceBatch::TJxcDlgRevisePriceBatch(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgRevisePriceBatch"));
    setWindowTitle(QStringLiteral("批量调价 - 请输入调价系数"));
    resize(420, 300);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 16, 20, 8);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("调价系数："), body));
    EditRate = new QLineEdit(body);
    EditRate->setObjectName(QStringLiteral("EditRate"));
    row->addWidget(EditRate, 1);
    layout->addLayout(row);
    auto* note
        = new QLabel(QStringLiteral("新价 = 原价 * 调价系数\r\n\r\n示例1：调价系数1.05，表示价格上调5%\r\n"
                                    "示例2：调价系数1.10，表示价格上调10%\r\n\r\n"
                                    "示例3：调价系数0.95，表示价格下调5%\r\n"
                                    "示例4：调价系数0.90，表示价格下调10%"),
            body);
    note->setObjectName(QStringLiteral("lblNote"));
    layout->addWidget(note, 1);
    TControlHelper::SetAlign(body, alClient);
    EditRate->setText(TJxcRevisePriceRate::LastText());
    EditRate->setFocus();
}

bool TJxcDlgRevisePriceBatch::CheckAndSave()
{
    // An empty error text is the sign of success, and FRate then holds the number that Rate()
    // gives to Show.
    const QString error = TJxcRevisePriceRate::Accept(EditRate->text(), FRate);
    if (error.isEmpty())
        return true;
    TProcedure::MsgBox(this, error, windowTitle(), 16);
    // With the whole text selected, the next keystroke replaces the refused entry, so the user can
    // retype it at once.
    EditRate->selectAll();
    EditRate->setFocus();
    return false;
}

bool TJxcDlgRevisePriceBatch_UI::Show(QWidget* AOwner, double& ARate)
{
    TJxcDlgRevisePriceBatch dlg(AOwner);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ARate = dlg.Rate();
    return true;
}

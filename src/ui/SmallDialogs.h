#pragma once
// Small modal dialogs of the inventory screens (a money amount, a discount
// rate, a pause with a message), the readable date texts of list grids
// ("今天", "昨天", "前天") and the date range behind a filter menu item.

#include "ui/BaseDlgOKCancel.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/KestDateTimeTypes.h"

#include <QString>
#include <QtGlobal>

class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QTimer;
class TDataSet;

// Asks for an amount; OK takes a number whose absolute value is below 100000000.
class TDlgInputMoney : public TBaseDlgOKCancel {
    Q_OBJECT

public:
    explicit TDlgInputMoney(QWidget* AOwner = nullptr);

    QLabel* lblMoney = nullptr;
    QLineEdit* EditMoney = nullptr;

    // Shows AMoney with two decimals.
    void Init_(double AMoney);
    // The accepted amount (valid after OK).
    double Money() const { return FMoney; }

protected:
    bool CheckAndSave() override;
    void FormShow() override;

private:
    double FMoney = 0;
};

class TDlgInputMoney_UI {
public:
    TDlgInputMoney_UI() = delete;
    // AMoney in and out: unchanged on Cancel.
    static bool Show(QWidget* AOwner, double& AMoney);
    static bool Show(QWidget* AOwner, double& AMoney, const QString& ATitle);
    static bool Show(QWidget* AOwner, double& AMoney, const QString& ALabelCaption, const QString& ATitle);
};

// Asks for a discount rate from 0 to 1.00 (1.00 = no discount).
class TDlgInputDiscountRate : public TBaseDlgOKCancel {
    Q_OBJECT

public:
    explicit TDlgInputDiscountRate(QWidget* AOwner = nullptr);

    QLabel* lblMoney = nullptr;
    QComboBox* cboDiscountRate = nullptr;
    QLabel* Label1 = nullptr;

    void Init_(double ARate);
    double Rate() const { return FRate; }

protected:
    bool CheckAndSave() override;
    void FormShow() override;

private:
    double FRate = 1;
};

class TDlgInputDiscountRate_UI {
public:
    TDlgInputDiscountRate_UI() = delete;
    static bool Show(QWidget* AOwner, double& ARate);
    static bool Show(QWidget* AOwner, double& ARate, const QString& ATitle);
    static bool Show(QWidget* AOwner, double& ARate, const QString& ALabelCaption, const QString& ATitle);
};

// A pause with a message that closes itself after a delay (Esc closes it at once).
class TDlgWaitingForDup : public TBaseDlgOKCancel {
    Q_OBJECT

public:
    explicit TDlgWaitingForDup(QWidget* AOwner = nullptr);

    QLabel* lblWaiting = nullptr;
    QTimer* Timer1 = nullptr;
    quint32 FOldTickCount = 0;
    quint32 FDelayMillSeconds = 0;

    // A non-empty AText replaces the message; takes the tick count and starts the timer.
    void Init_(const QString& AText, quint32 ADelayMillSeconds);
    // One timer step: closes the dialog once more than the delay has passed.
    void Timer1Timer();
};

class TDlgWaitingForDup_UI {
public:
    TDlgWaitingForDup_UI() = delete;
    static void Show(QWidget* AOwner, const QString& AText, quint32 ADelayMillSeconds);
};

// Readable dates: "today", "yesterday" and "the day before" by whole days
// between today and the date; other days (the future too) as the date.
class TDateTimeProcedure {
public:
    TDateTimeProcedure() = delete;

    // "yyyy-mm-dd", followed by " (今天)", " (昨天)" or " (前天)".
    static QString ToChinese_YYYYMMDD_Today123(TDateTime ADateTime);
    static QString ToChsReadable_Date_Today123(TDateTime ADateTime);
    static QString ToChsReadable_Date_BaseFrameSalesGrid(TDateTime ADateTime);
    static QString ToChsReadable_Date_DlgSelectOurPrice(TDateTime ADateTime);
    // "今天 ", "昨天 ", "前天 " or "yyyy-mm-dd".
    static QString ToChsReadable_DateOnly(TDateTime ADateTime);
    // "今天", "昨天", "前天" or "yyyy-mm-dd".
    static QString ToChsReadable_Today123(TDateTime ADateTime);
    // "今天 hh:nn", ... or "yyyy-mm-dd hh:nn".
    static QString ToChsReadable_DateTime(TDateTime ADateTime);

    // When the dataset has both fields, the calculated one gets
    // ToChinese_YYYYMMDD_Today123 of the source; false otherwise.
    static bool Calc_YYYYMMDD_Today123(
        TDataSet* ADataSet, const QString& ASourceFieldName, const QString& ACalcFieldName);
};

// The date range a filter button or menu item stands for (by the end of its
// object name), or asked from the user for a custom one.
class TxDateTimeRangeGetterOrSelector {
public:
    TxDateTimeRangeGetterOrSelector() = delete;

    // SS and EE in and out. A custom range proposes SS..EE (today to tomorrow
    // when both are 0) in the range dialog; false when cancelled or without sender.
    static bool GetDateTimeRangeVar(QObject* ASender, TDateTime& SS, TDateTime& EE);
    // Both ends 0 when no range was obtained.
    static TDateTimeRange GetDateTimeRange(QObject* ASender);
};

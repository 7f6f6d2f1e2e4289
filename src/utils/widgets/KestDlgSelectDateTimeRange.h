#pragma once
// The period dialog: the user picks a named period with one click (today, a
// month, a quarter, a year, a single day or month from a menu, everything) or
// sets start and end by hand. Ends are exclusive throughout; in date-only mode
// the end row shows the last day included and callers still get the
// exclusive end. "Now" is dtv::Now().

#include "utils/text/DateTimeValue.h"

#include <QDialog>
#include <QString>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTimeEdit;
class QWidget;

struct TKestDlgSelectDateTimeRange_ResultRecord {
    bool IsOK = false;
    TDateTime SS = 0;
    TDateTime EE = 0; // exclusive
    QString RangeName; // caption of the period that closed the dialog, "" otherwise

    void Clear();
};

class TKestDlgSelectDateTimeRange : public QDialog {
    Q_OBJECT
public:
    explicit TKestDlgSelectDateTimeRange(QWidget* AOwner = nullptr);

    bool IsDateOnly() const { return FIsDateOnley; }
    // true hides the time pickers and widens the date pickers; false only clears the flag.
    void SetIsDateOnly(bool AValue);

    TDateTime S_DateTime() const;
    void SetS_DateTime(TDateTime AValue);
    // Date-only: written as the last day included (date - 1), read back as date + 1.
    TDateTime E_DateTime() const;
    void SetE_DateTime(TDateTime AValue);

    QString RangeName;
    TDateTime OffsetTime = 0; // only its time of day is added to the one-click periods

    // Controls, reachable like a form's fields.
    QWidget* pnlTop = nullptr;
    QWidget* pnlBottom = nullptr;
    QLabel* lblStart = nullptr;
    QLabel* lblEnd = nullptr;
    QDateEdit* dtpS_Date = nullptr;
    QTimeEdit* dtpS_Time = nullptr;
    QDateEdit* dtpE_Date = nullptr;
    QTimeEdit* dtpE_Time = nullptr;
    QPushButton* btnS_Input = nullptr;
    QPushButton* btnE_Input = nullptr;
    QPushButton* btnS_Copy = nullptr;
    QPushButton* btnS_Paste = nullptr;
    QPushButton* btnE_Copy = nullptr;
    QPushButton* btnE_Paste = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    QPushButton* btnDay0 = nullptr;
    QPushButton* btnDay1 = nullptr;
    QPushButton* btnDay2 = nullptr;
    QPushButton* btnDay9 = nullptr;
    QPushButton* btnDay30 = nullptr;
    QPushButton* btnThisMonth = nullptr;
    QPushButton* btnPreMonth = nullptr;
    QPushButton* btnMonth[12] = {};
    QPushButton* btnQuarter1 = nullptr;
    QPushButton* btnQuarter2 = nullptr;
    QPushButton* btnQuarter3 = nullptr;
    QPushButton* btnQuarter4 = nullptr;
    QPushButton* btnYear0 = nullptr;
    QPushButton* btnYear_1 = nullptr;
    QPushButton* btnYear_2 = nullptr;
    QPushButton* btnYearMonth = nullptr; // "某年某月"
    QPushButton* btnMonthDay = nullptr; // "某月某日"
    QPushButton* btnYears = nullptr; // "20xx年"
    QPushButton* btnAll = nullptr;

    QMenu* pmYears = nullptr; // built once on creation
    QAction* miYearsAll = nullptr;
    QAction* miYearTemplate = nullptr;
    QMenu* pmYearMonth = nullptr; // rebuilt on each press
    QMenu* pmMonthDay = nullptr; // rebuilt on each press

    // The menus' contents; the buttons call these before popping them up.
    void BuildYearsMenu();
    void BuildYearMonthMenu();
    void BuildMonthDayMenu();

private:
    void CreateControls();
    QPushButton* AddPeriodButton(const QString& ACaption, int ARow, int ACol, const QString& AName);
    void ApplyPeriod(int AKind, const QString& ACaption);
    void SetRangeAndAccept(TDateTime S, TDateTime E, const QString& ARangeName);
    void MonthButtonClick(QPushButton* AButton);
    void InputDateTime(bool AStart);
    void CopyDateTime(bool AStart);
    void PasteDateTime(bool AStart);

    bool FIsDateOnley = false;
};

class TKestDlgSelectDateTimeRange_UI {
public:
    TKestDlgSelectDateTimeRange_UI() = delete;

    // Whole days; the result's EE is the exclusive end.
    static TKestDlgSelectDateTimeRange_ResultRecord ShowForSelectDate(
        QWidget* AOwner, TDateTime SS, TDateTime EE);
    // Dates and times; the time of day of AOffsetTime is added to the one-click periods.
    static TKestDlgSelectDateTimeRange_ResultRecord ShowForSelectDateTime(
        QWidget* AOwner, TDateTime SS, TDateTime EE, TDateTime AOffsetTime);
};

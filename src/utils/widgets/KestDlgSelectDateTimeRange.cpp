/*
 * Lets the user pick a start and an end in a modal dialog, by typing, by quick buttons or from
 * pop-up menus. The pickers are the only store of the range: quick choices go through
 * SetRangeAndAccept, which writes the pickers and presses OK, and the result is read back from
 * them. Ends are exclusive in the values passed around, but in date-only mode the end picker shows
 * the last day included, and the end's getter and setter convert between the two. Run drives it
 * all: it sets the mode, then the offset and the dates, runs the dialog and copies the result out
 * before deleting it.
 */
#include "utils/widgets/KestDlgSelectDateTimeRange.h"

#include "utils/system/CjkFontFamily.h"
#include "utils/system/UiServices.h"
#include "utils/system/xDateTimeRangeType.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/PopupMenuHelper.h"

#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>

#include <cmath>
#include <limits>

namespace kestdlgselectdatetimerange_detail {

constexpr int kClientWidth = 432;
constexpr int kClientHeight = 328;
// The top strip holds the pickers with OK and Cancel; the button grid gets the remaining 328 - 88
// = 240 pixels.
constexpr int kTopHeight = 88;
constexpr int kDateWidth = 98;
constexpr int kTimeWidth = 98;

// Written for dtv::FormatDateTime, where nn stands for minutes and mm for the month. The pickers
// use Qt's own pattern letters instead, so the two kinds of format cannot be exchanged.
const QString kDateTimeFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");

QFont DialogFont()
{
    QFont f(CjkFontFamily(QStringLiteral("宋体")));
    f.setPointSize(9);
    return f;
}

// Builds one value from the day and the time of day, the latter as milliseconds since midnight
// over the milliseconds of a day. Without time the result is the bare day.
TDateTime ReadPickers(const QDateEdit* ADate, const QTimeEdit* ATime, bool AWithTime)
{
    const TDateTime d = dtv::FromQDate(ADate->date());
    if (!AWithTime)
        return d;
    return dtv::ComposeDateTime(d, ATime->time().msecsSinceStartOfDay() / dtv::MSecsPerDay);
}

// The day is passed apart from the value because the end picker may show the day before the
// value's own date. In date-only mode the hidden time picker is set to midnight.
void WritePickers(QDateEdit* ADate, QTimeEdit* ATime, TDateTime ADay, TDateTime AValue, bool AWithTime)
{
    ADate->setDate(dtv::ToQDate(ADay));
    ATime->setTime(AWithTime ? dtv::ToQTime(AValue) : QTime(0, 0));
}

// Reads a date-time the way the user's settings write one; false when it is none.
bool ParseDateTime(const QString& AText, TDateTime& AValue)
{
    // NaN serves as the default because no date-time equals it; a default of 0 could not be told
    // from a text that really means 0. AValue is written only on success.
    const TDateTime v
        = TxString::StrToDateTimeDef(prim::Trim(AText), std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(v))
        return false;
    AValue = v;
    return true;
}

QDateEdit* NewDatePicker(QWidget* AParent, const QString& AName)
{
    auto* e = new QDateEdit(AParent);
    e->setObjectName(AName);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Set explicitly because a QDateEdit by default starts at 14 September 1752. A date outside
    // the range is not taken as given.
    e->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

QTimeEdit* NewTimePicker(QWidget* AParent, const QString& AName)
{
    auto* e = new QTimeEdit(AParent);
    e->setObjectName(AName);
    e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

QPushButton* NewSmallButton(
    QWidget* AParent, const QString& AName, const QString& AText, const QRect& AGeometry)
{
    auto* b = new QPushButton(AText, AParent);
    b->setObjectName(AName);
    b->setGeometry(AGeometry);
    // Inside a dialog a push button is auto-default unless told otherwise and would take over
    // Enter when focused; this keeps Enter on the OK button.
    b->setAutoDefault(false);
    return b;
}

// Rebuilt menus own sub-menus that clear() alone would leave behind.
void ClearMenu(QMenu* AMenu)
{
    // Collected before clear(), which drops the actions but not the menus made by addMenu. These
    // are direct children, and deleting one takes its own items along.
    const auto subMenus = AMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    AMenu->clear();
    qDeleteAll(subMenus);
}

// A day or month in the future can be seen but not chosen.
void MarkIfFuture(QAction* AAction, TDateTime ADay, TDateTime ANow)
{
    // ADay is a midnight and ANow carries the time, so today still counts as past. At 10:00 on 15
    // May, day 15 stays enabled and day 16 becomes a disabled "//16日"; likewise May can be chosen
    // and June cannot.
    if (ADay > ANow) {
        AAction->setEnabled(false);
        AAction->setText(QStringLiteral("//%1").arg(AAction->text()));
    }
}

} // namespace kestdlgselectdatetimerange_detail

void TKestDlgSelectDateTimeRange_ResultRecord::Clear()
{
    IsOK = false;
    SS = 0;
    EE = 0;
    RangeName.clear();
}

TKestDlgSelectDateTimeRange::TKestDlgSelectDateTimeRange(QWidget* AOwner)
    : QDialog(AOwner,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("KestDlgSelectDateTimeRange"));
    setWindowTitle(QStringLiteral("选择起止时间范围"));
    setFont(kestdlgselectdatetimerange_detail::DialogFont());
    setFixedSize(
        kestdlgselectdatetimerange_detail::kClientWidth, kestdlgselectdatetimerange_detail::kClientHeight);
    // Has to come before the setters and BuildYearsMenu, which use the pickers and the pmYears
    // menu created here.
    CreateControls();

    const TDateTime today = dtv::Today();
    SetS_DateTime(today);
    SetE_DateTime(today);
    OffsetTime = 0;
    BuildYearsMenu();
    // The dialog opens on 确定, not in the start date: Enter takes the range
    // shown, and a date is typed once the user has clicked or tabbed there.
    TKeyboardHelper::SetOpeningField(btnOK);
}

void TKestDlgSelectDateTimeRange::CreateControls()
{
    using namespace kestdlgselectdatetimerange_detail;

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, kClientWidth, kTopHeight);

    // Each column starts 4 pixels after the one before: xTime = 84 + 98 + 4 = 186 and xInput = 186
    // + 98 + 4 = 288. The input button thus ends at 314, clear of OK and Cancel at 432 - 92 = 340.
    const int x0 = 12, xDate = 84, xTime = xDate + kDateWidth + 4, xInput = xTime + kTimeWidth + 4;
    const int y1 = 14, y2 = 50, h = 26;
    lblStart = new QLabel(QStringLiteral("开始时间："), pnlTop);
    lblStart->setGeometry(x0, y1, xDate - x0, h);
    dtpS_Date = NewDatePicker(pnlTop, QStringLiteral("dtpS_Date"));
    dtpS_Date->setGeometry(xDate, y1, kDateWidth, h);
    dtpS_Time = NewTimePicker(pnlTop, QStringLiteral("dtpS_Time"));
    dtpS_Time->setGeometry(xTime, y1, kTimeWidth, h);
    btnS_Input
        = NewSmallButton(pnlTop, QStringLiteral("btnS_Input"), QStringLiteral("…"), {xInput, y1, 26, h});
    // Copy and paste share the input button's rectangle, which works only because they are hidden
    // below; showing them needs new positions.
    btnS_Copy
        = NewSmallButton(pnlTop, QStringLiteral("btnS_Copy"), QStringLiteral("复制"), {xInput, y1, 26, h});
    btnS_Paste
        = NewSmallButton(pnlTop, QStringLiteral("btnS_Paste"), QStringLiteral("粘贴"), {xInput, y1, 26, h});

    lblEnd = new QLabel(QStringLiteral("结束时间："), pnlTop);
    lblEnd->setGeometry(x0, y2, xDate - x0, h);
    dtpE_Date = NewDatePicker(pnlTop, QStringLiteral("dtpE_Date"));
    dtpE_Date->setGeometry(xDate, y2, kDateWidth, h);
    dtpE_Time = NewTimePicker(pnlTop, QStringLiteral("dtpE_Time"));
    dtpE_Time->setGeometry(xTime, y2, kTimeWidth, h);
    btnE_Input
        = NewSmallButton(pnlTop, QStringLiteral("btnE_Input"), QStringLiteral("…"), {xInput, y2, 26, h});
    btnE_Copy
        = NewSmallButton(pnlTop, QStringLiteral("btnE_Copy"), QStringLiteral("复制"), {xInput, y2, 26, h});
    btnE_Paste
        = NewSmallButton(pnlTop, QStringLiteral("btnE_Paste"), QStringLiteral("粘贴"), {xInput, y2, 26, h});
    // Copy and paste work but have no place in the layout.
    for (QPushButton* b : {btnS_Copy, btnS_Paste, btnE_Copy, btnE_Paste})
        b->hide();

    btnOK = new QPushButton(QStringLiteral("确定"), pnlTop);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(kClientWidth - 92, 12, 80, 28);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlTop);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(kClientWidth - 92, 48, 80, 28);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(btnS_Input, &QPushButton::clicked, this, [this] { InputDateTime(true); });
    connect(btnE_Input, &QPushButton::clicked, this, [this] { InputDateTime(false); });
    connect(btnS_Copy, &QPushButton::clicked, this, [this] { CopyDateTime(true); });
    connect(btnE_Copy, &QPushButton::clicked, this, [this] { CopyDateTime(false); });
    connect(btnS_Paste, &QPushButton::clicked, this, [this] { PasteDateTime(true); });
    connect(btnE_Paste, &QPushButton::clicked, this, [this] { PasteDateTime(false); });

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, kTopHeight, kClientWidth, kClientHeight - kTopHeight);
    auto* grid = new QGridLayout(pnlBottom);
    grid->setContentsMargins(8, 4, 8, 8);
    grid->setSpacing(4);

    // Adds a button and ties it to a period. The click handler copies b and kind, since the locals
    // are gone by the time of a click, and reads the caption at the click, so a changed caption is
    // what becomes the range name.
    auto period
        = [this](const QString& caption, int row, int col, const QString& name, TDateTimeRangeType kind) {
              QPushButton* b = AddPeriodButton(caption, row, col, name);
              connect(b, &QPushButton::clicked, this, [this, b, kind] { ApplyPeriod(kind, b->text()); });
              return b;
          };
    // Grid places are fixed by hand: the months fill rows 1 to 3 of columns 0 to 3, and the
    // buttons here go around them. A new button needs a cell that neither group uses.
    btnDay0 = period(QStringLiteral("今天"), 0, 0, QStringLiteral("btnDay0"), rtToday);
    btnDay1 = period(QStringLiteral("昨天"), 0, 1, QStringLiteral("btnDay1"), rtYesterday);
    btnDay9 = period(QStringLiteral("最近10天"), 0, 2, QStringLiteral("btnDay9"), rtRecent10Days);
    btnDay30 = period(QStringLiteral("最近30天"), 0, 3, QStringLiteral("btnDay30"), rtRecent30Days);
    btnThisMonth = period(QStringLiteral("本月"), 0, 4, QStringLiteral("btnThisMonth"), rtThisMonth);
    btnYear0 = period(QStringLiteral("今年"), 0, 5, QStringLiteral("btnYear0"), rtThisYear);
    btnPreMonth = period(QStringLiteral("上月"), 1, 4, QStringLiteral("btnPreMonth"), rtPreMonth);
    btnYear_1 = period(QStringLiteral("去年"), 1, 5, QStringLiteral("btnYear_1"), rtPreYear);
    btnYear_2 = period(QStringLiteral("前年"), 2, 5, QStringLiteral("btnYear_2"), rtPreYear2);
    btnQuarter1 = period(QStringLiteral("1月-3月"), 4, 0, QStringLiteral("btnQuarter1"), rtQuarter1);
    btnQuarter2 = period(QStringLiteral("4月-6月"), 4, 1, QStringLiteral("btnQuarter2"), rtQuarter2);
    btnQuarter3 = period(QStringLiteral("7月-9月"), 4, 2, QStringLiteral("btnQuarter3"), rtQuarter3);
    btnQuarter4 = period(QStringLiteral("10月-12月"), 4, 3, QStringLiteral("btnQuarter4"), rtQuarter4);

    // The day before yesterday is kept but not offered.
    btnDay2 = new QPushButton(QStringLiteral("前天"), pnlBottom);
    btnDay2->setObjectName(QStringLiteral("btnDay2"));
    btnDay2->setAutoDefault(false);
    btnDay2->hide();
    connect(
        btnDay2, &QPushButton::clicked, this, [this] { ApplyPeriod(rtBeforeYesterday, btnDay2->text()); });

    for (int m = 1; m <= 12; ++m) {
        // Four months to a row: for m = 7 the row is 1 + 6 / 4 = 2 and the column 6 % 4 = 2. The
        // caption must keep its number before 月, because MonthButtonClick reads the month from it.
        QPushButton* b = AddPeriodButton(
            QStringLiteral("%1月").arg(m), 1 + (m - 1) / 4, (m - 1) % 4, QStringLiteral("btnMonth%1").arg(m));
        btnMonth[m - 1] = b;
        connect(b, &QPushButton::clicked, this, [this, b] { MonthButtonClick(b); });
    }

    btnYearMonth = AddPeriodButton(QStringLiteral("某年某月"), 2, 4, QStringLiteral("btnYearMonth"));
    btnMonthDay = AddPeriodButton(QStringLiteral("某月某日"), 3, 4, QStringLiteral("btnMonthDay"));
    btnYears = AddPeriodButton(QStringLiteral("20xx年"), 3, 5, QStringLiteral("btnYears"));
    btnAll = AddPeriodButton(QStringLiteral("全部"), 4, 5, QStringLiteral("btnAll"));

    pmYears = new QMenu(this);
    pmYears->setObjectName(QStringLiteral("pmYears"));
    pmYearMonth = new QMenu(this);
    pmYearMonth->setObjectName(QStringLiteral("pmYearMonth"));
    pmMonthDay = new QMenu(this);
    pmMonthDay->setObjectName(QStringLiteral("pmMonthDay"));

    // The year list is built once in the constructor, whereas the two menus below are rebuilt at
    // each click so that their future marks follow the current time.
    connect(btnYears, &QPushButton::clicked, this, [this] { TPopupMenuHelper::PopupAtCursor(pmYears); });
    connect(btnYearMonth, &QPushButton::clicked, this, [this] {
        BuildYearMonthMenu();
        TPopupMenuHelper::PopupUnderControl(pmYearMonth, btnYearMonth);
    });
    connect(btnMonthDay, &QPushButton::clicked, this, [this] {
        BuildMonthDayMenu();
        TPopupMenuHelper::PopupUnderControl(pmMonthDay, btnMonthDay);
    });
    // Passes its bounds directly and not through ApplyPeriod, so OffsetTime is not added to them.
    connect(btnAll, &QPushButton::clicked, this, [this] {
        SetRangeAndAccept(0,
            dtv::ComposeDateTime(dtv::EncodeDate(2099, 12, 31), dtv::EncodeTime(23, 59, 59, 999)),
            btnAll->text());
    });
}

// Creates the button and places it in the grid; connecting it is left to the caller. pnlBottom
// must already have its QGridLayout, as the cast below is unchecked.
QPushButton* TKestDlgSelectDateTimeRange::AddPeriodButton(
    const QString& ACaption, int ARow, int ACol, const QString& AName)
{
    auto* b = new QPushButton(ACaption, pnlBottom);
    b->setObjectName(AName);
    b->setAutoDefault(false);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    static_cast<QGridLayout*>(pnlBottom->layout())->addWidget(b, ARow, ACol);
    return b;
}

// Call this before setting the dates, because the setters read the flag to decide what to display.
// It is meant to be called once per dialog: true widens the pickers from their current width, and
// false only stores the flag without bringing hidden time pickers back.
void TKestDlgSelectDateTimeRange::SetIsDateOnly(bool AValue)
{
    FIsDateOnley = AValue;
    if (!AValue)
        return;
    dtpS_Time->hide();
    dtpE_Time->hide();
    // Twice 98 is 196, so the date picker now runs from 84 to 280 and fills the place of the
    // hidden time picker, ending short of the input button at 288. The end picker below copies the
    // width already doubled.
    dtpS_Date->resize(dtpS_Date->width() * 2, dtpS_Date->height());
    dtpE_Date->resize(dtpS_Date->width(), dtpE_Date->height());
}

TDateTime TKestDlgSelectDateTimeRange::S_DateTime() const
{
    return kestdlgselectdatetimerange_detail::ReadPickers(dtpS_Date, dtpS_Time, !FIsDateOnley);
}

void TKestDlgSelectDateTimeRange::SetS_DateTime(TDateTime AValue)
{
    kestdlgselectdatetimerange_detail::WritePickers(
        dtpS_Date, dtpS_Time, dtv::DateOf(AValue), AValue, !FIsDateOnley);
}

TDateTime TKestDlgSelectDateTimeRange::E_DateTime() const
{
    const TDateTime v = kestdlgselectdatetimerange_detail::ReadPickers(dtpE_Date, dtpE_Time, !FIsDateOnley);
    // In date-only mode the picked day belongs to the range, so the exclusive end is the next
    // midnight: 31 May on screen gives 1 June.
    return FIsDateOnley ? v + 1 : v;
}

void TKestDlgSelectDateTimeRange::SetE_DateTime(TDateTime AValue)
{
    // The reverse of E_DateTime: an exclusive end of 1 June is shown as 31 May. The time is cut
    // off before the day is subtracted, and both functions must change together or the end would
    // drift by a day on each round trip.
    const TDateTime day = FIsDateOnley ? dtv::DateOf(AValue) - 1 : dtv::DateOf(AValue);
    kestdlgselectdatetimerange_detail::WritePickers(dtpE_Date, dtpE_Time, day, AValue, !FIsDateOnley);
}

// Works out the named period as of now and shifts both ends by the time of day in OffsetTime. With
// an offset of 08:00, a period from 7 May to 8 May becomes 7 May 08:00 to 8 May 08:00. AKind must
// be a TDateTimeRangeType value; it is an int so that the month buttons can compute it.
void TKestDlgSelectDateTimeRange::ApplyPeriod(int AKind, const QString& ACaption)
{
    const TDateTimeRange r
        = TxDateTimeRangeType::GetDateTimeRange(static_cast<TDateTimeRangeType>(AKind), dtv::Now());
    const TDateTime offset = dtv::TimeOf(OffsetTime);
    SetRangeAndAccept(dtv::DateOf(r.S_DateTime) + offset, dtv::DateOf(r.E_DateTime) + offset, ACaption);
}

// The common end of the quick choices. The pickers and the name have to be set before the click,
// because accepting ends the modal run and Run then reads them. The menus are hidden first, as the
// choice may have come from one of them.
void TKestDlgSelectDateTimeRange::SetRangeAndAccept(TDateTime S, TDateTime E, const QString& ARangeName)
{
    SetS_DateTime(S);
    SetE_DateTime(E);
    RangeName = ARangeName;
    for (QMenu* m : {pmYears, pmYearMonth, pmMonthDay})
        m->hide();
    btnOK->click();
}

void TKestDlgSelectDateTimeRange::MonthButtonClick(QPushButton* AButton)
{
    const QString caption = AButton->text();
    // Takes the digits before the month sign. In "12月" the sign is at position 3, counted from 1,
    // so two characters are copied and give 12. A caption without a number gives 0 and is dropped
    // by the range test.
    const int month
        = prim::StrToIntDef(prim::Copy(caption, 1, prim::Pos(QStringLiteral("月"), caption) - 1), 0);
    if (month >= 1 && month <= 12)
        ApplyPeriod(rtMonth1 + month - 1, caption);
}

void TKestDlgSelectDateTimeRange::BuildYearsMenu()
{
    kestdlgselectdatetimerange_detail::ClearMenu(pmYears);
    miYearsAll = pmYears->addAction(QStringLiteral("全部"));
    connect(miYearsAll, &QAction::triggered, this, [this] {
        SetRangeAndAccept(dtv::EncodeDate(1900, 1, 1), dtv::EncodeDate(2099, 1, 1), miYearsAll->text());
    });
    pmYears->addSeparator();

    auto yearClick = [this](QAction* item) {
        // The year travels in the action's data, not its caption. An action without data gives 0
        // and is ignored, and 9999 is refused because the end needs the following year, which the
        // pickers cannot hold.
        const int year = item->data().toInt();
        if (year < 1 || year >= 9999)
            return;
        SetRangeAndAccept(dtv::EncodeDate(year, 1, 1), dtv::EncodeDate(year + 1, 1, 1), item->text());
    };
    miYearTemplate = pmYears->addAction(QStringLiteral("年份"));
    // Hidden and without data, so triggering it changes nothing.
    miYearTemplate->setVisible(false);
    connect(
        miYearTemplate, &QAction::triggered, this, [yearClick, item = miYearTemplate] { yearClick(item); });

    int y = 0, m = 0, d = 0;
    dtv::DecodeDate(dtv::Now(), y, m, d);
    // Newest year first, with a line after each year divisible by ten: from 2024 the groups are
    // 2024 to 2020, 2019 to 2010 and 2009 to 2000.
    for (int year = y; year >= 2000; --year) {
        QAction* item = pmYears->addAction(QStringLiteral("%1年").arg(year));
        item->setData(year);
        connect(item, &QAction::triggered, this, [yearClick, item] { yearClick(item); });
        if (year % 10 == 0)
            pmYears->addSeparator();
    }
}

void TKestDlgSelectDateTimeRange::BuildYearMonthMenu()
{
    using namespace kestdlgselectdatetimerange_detail;
    ClearMenu(pmYearMonth);
    const TDateTime now = dtv::Now();
    int yc = 0, mc = 0, dc = 0;
    dtv::DecodeDate(now, yc, mc, dc);
    // Early in a decade the previous one is still of interest.
    int first = yc / 10 * 10;
    // In 2022 the last digit is 2, so the list starts at 2010; in 2023 it starts at 2020.
    if (yc % 10 < 3)
        first -= 10;
    // The current year is listed with all twelve months, and MarkIfFuture disables those still to
    // come.
    for (int year = first; year <= yc; ++year) {
        QMenu* sub = pmYearMonth->addMenu(QStringLiteral("%1年").arg(year));
        for (int month = 1; month <= 12; ++month) {
            const TDateTime day1 = dtv::EncodeDate(year, month, 1);
            QAction* item = sub->addAction(QStringLiteral("%1月").arg(month));
            item->setData(day1);
            MarkIfFuture(item, day1, now);
            // The end is the first day of the next month, so December 2024 ends at 1 January 2025.
            // The range name is left empty here, unlike in the years menu, which passes the
            // caption.
            connect(item, &QAction::triggered, this,
                [this, day1] { SetRangeAndAccept(day1, dtv::IncMonth(day1, 1), QString()); });
            if (month % 3 == 0)
                sub->addSeparator();
        }
    }
}

void TKestDlgSelectDateTimeRange::BuildMonthDayMenu()
{
    using namespace kestdlgselectdatetimerange_detail;
    ClearMenu(pmMonthDay);
    const TDateTime now = dtv::Now();
    int yc = 0, mc = 0, dc = 0;
    dtv::DecodeDate(now, yc, mc, dc);
    // Stops at the current month of the current year, so only that last month can contain days
    // marked as future.
    for (int month = 1; month <= mc; ++month) {
        QMenu* sub = pmMonthDay->addMenu(QStringLiteral("%1年%2月").arg(yc).arg(month));
        const int days = dtv::DaysInMonth(yc, month);
        for (int day = 1; day <= days; ++day) {
            const TDateTime date = dtv::EncodeDate(yc, month, day);
            QAction* item = sub->addAction(QStringLiteral("%1日").arg(day));
            item->setData(date);
            MarkIfFuture(item, date, now);
            // A single day as a half-open range: it starts at its own midnight and ends at the
            // next one.
            connect(item, &QAction::triggered, this,
                [this, date] { SetRangeAndAccept(date, date + 1, QString()); });
            if (day % 10 == 0)
                sub->addSeparator();
        }
    }
}

void TKestDlgSelectDateTimeRange::InputDateTime(bool AStart)
{
    using namespace kestdlgselectdatetimerange_detail;
    // The text is the value and not the picker's display. In date-only mode an end picker on 31
    // May offers 1 June 00:00:00, and entering 1 June leaves the picker on 31 May.
    QString text = dtv::FormatDateTime(kDateTimeFormat, AStart ? S_DateTime() : E_DateTime());
    TDateTime v = 0;
    for (;;) {
        // The text is declared outside the loop so that a refused entry survives to the next
        // round. Cancelling returns before any setter runs, and the pickers keep their dates.
        if (!Ui().InputBox(QStringLiteral("手动输入"),
                AStart ? QStringLiteral("请输入开始时间：") : QStringLiteral("请输入结束时间："), text))
            return;
        if (ParseDateTime(text, v))
            break;
        // The refused text comes back as typed, to be corrected.
        Ui().MessageBox(QStringLiteral("时间格式不正确，请重新输入!"), QString(), MsgFlags::IconStop);
    }
    if (AStart)
        SetS_DateTime(v);
    else
        SetE_DateTime(v);
}

void TKestDlgSelectDateTimeRange::CopyDateTime(bool AStart)
{
    // Copies the same text that InputDateTime offers, so in date-only mode the end is again the
    // exclusive one.
    QGuiApplication::clipboard()->setText(dtv::FormatDateTime(
        kestdlgselectdatetimerange_detail::kDateTimeFormat, AStart ? S_DateTime() : E_DateTime()));
}

void TKestDlgSelectDateTimeRange::PasteDateTime(bool AStart)
{
    // Unlike typed input, a bad text brings no message. Values of 1 or less, counted in days, are
    // ignored too; a bare time of day, being a fraction of a day, falls among them.
    const QString text = QGuiApplication::clipboard()->text();
    TDateTime v = 0;
    // Clipboard text that is no date-time is ignored, like an empty one.
    if (text.isEmpty() || !kestdlgselectdatetimerange_detail::ParseDateTime(text, v) || v <= 1)
        return;
    if (AStart)
        SetS_DateTime(v);
    else
        SetE_DateTime(v);
}

namespace kestdlgselectdatetimerange_detail {

// Runs the dialog for both public entry points. SS and EE come in and go out with an exclusive
// end. Unless the user accepts, the result stays cleared: IsOK false and both bounds 0.
TKestDlgSelectDateTimeRange_ResultRecord Run(
    QWidget* AOwner, TDateTime SS, TDateTime EE, bool ADateOnly, TDateTime AOffsetTime)
{
    TKestDlgSelectDateTimeRange_ResultRecord result;
    result.Clear();
    QPointer<TKestDlgSelectDateTimeRange> dlg = new TKestDlgSelectDateTimeRange(AOwner);
    // First of the settings, because the two date setters below depend on the mode: set earlier,
    // an end of 1 June would be shown as 1 June instead of 31 May.
    dlg->SetIsDateOnly(ADateOnly);
    // Only the time of day of the offset counts. Date-only ranges run from midnight to midnight,
    // so there it is 0.
    dlg->OffsetTime = ADateOnly ? 0 : dtv::TimeOf(AOffsetTime);
    dlg->SetS_DateTime(SS);
    dlg->SetE_DateTime(EE);
    // Centres the dialog on the usable area of its screen, not over its owner.
    if (QScreen* screen = dlg->screen()) {
        QRect r = dlg->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        dlg->move(r.topLeft());
    }
    const int modal = dlg->exec();
    // The owner may have gone during the modal run, and the dialog with it.
    if (!dlg)
        return result;
    // The quick buttons arrive here as well, since they press OK. Cancel and closing the window
    // give another code and leave the result cleared.
    if (modal == QDialog::Accepted) {
        result.IsOK = true;
        result.SS = ADateOnly ? dtv::DateOf(dlg->S_DateTime()) : dlg->S_DateTime();
        result.EE = ADateOnly ? dtv::DateOf(dlg->E_DateTime()) : dlg->E_DateTime();
        result.RangeName = dlg->RangeName;
    }
    // exec() only hides the dialog when it ends. Without this delete, each call would leave one
    // more dialog behind until the owner goes, or for good when there is no owner. It comes after
    // the last read of the dialog.
    delete dlg.data();
    return result;
}

} // namespace kestdlgselectdatetimerange_detail

TKestDlgSelectDateTimeRange_ResultRecord TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(
    QWidget* AOwner, TDateTime SS, TDateTime EE)
{
    return kestdlgselectdatetimerange_detail::Run(AOwner, SS, EE, true, 0);
}

TKestDlgSelectDateTimeRange_ResultRecord TKestDlgSelectDateTimeRange_UI::ShowForSelectDateTime(
    QWidget* AOwner, TDateTime SS, TDateTime EE, TDateTime AOffsetTime)
{
    // Both bounds keep their time of day here, and the end is returned exactly as the pickers show
    // it, with no day added.
    return kestdlgselectdatetimerange_detail::Run(AOwner, SS, EE, false, AOffsetTime);
}

#include "KeyChecks.h"

#include "WindowWalker.h"

#include "support/TypedKeys.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>
#include <tuple>

namespace keychecks_detail {

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A spin box or combo box stands for the line edit inside it; a list's
// cell editor is no control of the window.
QWidget* Owner(QWidget* AWidget)
{
    if (!AWidget)
        return nullptr;
    for (QWidget* p = AWidget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            return p;
    QWidget* parent = AWidget->parentWidget();
    if (qobject_cast<QLineEdit*>(AWidget)
        && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
        return parent;
    for (QWidget* p = parent; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p))
            return p;
    return AWidget;
}

// What looks like a box to type into, whether it takes typing or not.
bool IsBox(const QWidget* AWidget)
{
    return qobject_cast<const QLineEdit*>(AWidget) || qobject_cast<const QPlainTextEdit*>(AWidget)
        || qobject_cast<const QTextEdit*>(AWidget) || qobject_cast<const QAbstractSpinBox*>(AWidget);
}

bool TakesTyping(const QWidget* AWidget)
{
    if (auto* c = qobject_cast<const QComboBox*>(AWidget))
        return c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly();
    if (auto* e = qobject_cast<const QLineEdit*>(AWidget))
        return !e->isReadOnly();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(AWidget))
        return !m->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(AWidget))
        return !t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(AWidget))
        return !s->isReadOnly();
    return false;
}

bool IsButton(const QWidget* AWidget)
{
    auto* b = qobject_cast<const QAbstractButton*>(AWidget);
    return b && !qobject_cast<const QCheckBox*>(b) && !qobject_cast<const QRadioButton*>(b);
}

QRect PlaceIn(const QWidget* AWidget, const QWidget* AWindow)
{
    return QRect(AWidget->mapTo(AWindow, QPoint(0, 0)), AWidget->size());
}

// Rows top to bottom, each left to right (see the header).
void SortInRows(QList<const QWidget*>& AWidgets, const QWidget* AWindow)
{
    std::stable_sort(AWidgets.begin(), AWidgets.end(), [&](const QWidget* A, const QWidget* B) {
        return PlaceIn(A, AWindow).top() < PlaceIn(B, AWindow).top();
    });
    QList<QList<const QWidget*>> rows;
    int rowTop = 0;
    for (const QWidget* w : std::as_const(AWidgets)) {
        const QRect r = PlaceIn(w, AWindow);
        if (rows.isEmpty() || r.top() - rowTop >= std::max(8, r.height() / 2)) {
            rows.append(QList<const QWidget*>());
            rowTop = r.top();
        }
        rows.last() << w;
    }
    AWidgets.clear();
    for (QList<const QWidget*>& row : rows) {
        std::stable_sort(row.begin(), row.end(), [&](const QWidget* A, const QWidget* B) {
            return PlaceIn(A, AWindow).left() < PlaceIn(B, AWindow).left();
        });
        AWidgets << row;
    }
}

// Top to bottom, left to right; the fields of a group the window declared
// (a sender's panel beside a receiver's) one after the other where it stands.
void SortInReadingOrder(QList<QWidget*>& AWidgets, const QWidget* AWindow)
{
    QList<const QWidget*> places;
    QHash<const QWidget*, QList<const QWidget*>> members;
    for (const QWidget* w : std::as_const(AWidgets)) {
        const QWidget* group = TKeyboardHelper::FieldGroupOf(w, AWindow);
        if (group && !members.contains(group))
            places << group;
        if (group)
            members[group] << w;
        else
            places << w;
    }
    SortInRows(places, AWindow);
    AWidgets.clear();
    for (const QWidget* place : std::as_const(places)) {
        QList<const QWidget*> in = members.value(place, {place});
        SortInRows(in, AWindow);
        for (const QWidget* w : std::as_const(in))
            AWidgets << const_cast<QWidget*>(w);
    }
}

QString Clean(QString AText)
{
    AText.remove(QLatin1Char('&'));
    AText.remove(QChar(0xFF1A)); // full-width colon
    AText.remove(QLatin1Char(':'));
    return AText.simplified();
}

// The nearest label on the control's left in its row, else its hint, else its name.
QString LabelOf(QWidget* AWidget, QWidget* AWindow)
{
    if (auto* b = qobject_cast<QAbstractButton*>(AWidget); b && !Clean(b->text()).isEmpty())
        return Clean(b->text());
    const QRect r = PlaceIn(AWidget, AWindow);
    QLabel* best = nullptr;
    int bestGap = 200;
    for (QLabel* l : AWindow->findChildren<QLabel*>()) {
        if (!l->isVisible() || Clean(l->text()).isEmpty() || l->text().contains(QLatin1Char('<')))
            continue;
        const QRect lr = PlaceIn(l, AWindow);
        const int gap = r.left() - lr.right();
        if (gap >= -4 && gap < bestGap
            && std::abs(lr.center().y() - r.center().y()) <= std::max(8, r.height() / 2)) {
            best = l;
            bestGap = gap;
        }
    }
    if (best)
        return Clean(best->text());
    if (auto* e = qobject_cast<QLineEdit*>(AWidget); e && !e->placeholderText().isEmpty())
        return e->placeholderText();
    if (auto* c = qobject_cast<QComboBox*>(AWidget);
        c && c->lineEdit() && !c->lineEdit()->placeholderText().isEmpty())
        return c->lineEdit()->placeholderText();
    if (auto* b = qobject_cast<QAbstractButton*>(AWidget); b && !Clean(b->text()).isEmpty())
        return Clean(b->text());
    return AWidget->objectName().isEmpty() ? QLatin1String(AWidget->metaObject()->className())
                                           : AWidget->objectName();
}

QList<QWidget*> Fields(QWidget* AWindow)
{
    QList<QWidget*> fields;
    for (QWidget* w : AWindow->findChildren<QWidget*>())
        if (w->window() == AWindow && Owner(w) == w && TakesTyping(w) && w->isVisible() && w->isEnabled()
            && w->focusPolicy() != Qt::NoFocus)
            fields << w;
    SortInReadingOrder(fields, AWindow);
    return fields;
}

QWidget* Focused(QWidget* AWindow)
{
    return Owner(AWindow->focusWidget());
}

// What a box shows.
QString TextOf(const QWidget* AWidget)
{
    if (auto* c = qobject_cast<const QComboBox*>(AWidget))
        return c->currentText();
    if (auto* e = qobject_cast<const QLineEdit*>(AWidget))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(AWidget))
        return m->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(AWidget))
        return t->toPlainText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(AWidget))
        return s->text();
    return QString();
}

// --- the caret and Tab

// Windows whose own design opens on a button, not in a field: the first
// keys there go nowhere and Enter presses that button. By class, the
// window's caption and the button's name, each with why. Any other window
// that opens on a button, a field or none, is named.
struct TOpensOnButton {
    const char* Class;
    const char16_t* Window;
    const char* Button;
    const char16_t* Why;
};
constexpr TOpensOnButton OpensOnButton[] = {
    {"TKestDlgSelectDateTimeRange", u"选择起止时间范围", "btnOK",
        u"opens on 确定: Enter at once takes the range it shows, Esc cancels; a date is typed once the "
        u"user clicks or tabs into its box"},
    {"TJxcDlgOrderToExcel", u"导出销售单|导出采购单|导出报价单|导出退货单", "btnOK",
        u"a note before the export with its 确定，继续导出: Enter at once goes on to the save dialog, which "
        u"asks where; nothing the shop holds changes"},
    {"TDlgAbout", u"关于软件", "btnOK",
        u"only shows the program's version and maker; its 确定 closes it, as Esc does"},
    {"TFormExpressP1", u"批量打印 - Excel固定格式导入", "btnImport2",
        u"empty, it opens on its first step, 选择Excel文件，并导入: Enter opens the file chooser, which asks "
        u"for the sheet; nothing is read before a file is chosen (with rows, it opens in their list)"},
    {"TDlgFrxComponentVisible", u"显示/隐藏字段", "btnOK",
        u"fifteen ticks and no field: its 确定 stores the ticks as they are shown, so Enter at once "
        u"keeps what the report shows; a tick is changed by Space or a click"},
    {"TBaseFormPrintExpressBatch", u"批量打印快递单 [*]", "btnClose",
        u"a batch row's waybill shown to be checked (either kind of batch): its prints are pressed, never "
        u"a first Enter; on 关闭返回 a stray Enter or scan only closes it and stores nothing"},
};

// Whether the caption is one of ACaptions ("|" between them, "*" any text).
bool CaptionIs(const QString& ACaption, const char16_t* ACaptions)
{
    const QStringList choices = QString::fromUtf16(ACaptions).split(u'|');
    return std::any_of(choices.begin(), choices.end(), [&](const QString& AOne) {
        QStringList parts = AOne.split(u'*');
        for (QString& part : parts)
            part = QRegularExpression::escape(part);
        return QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))))
            .match(ACaption)
            .hasMatch();
    });
}

// The button the window's own design opens on; null for a window not
// listed (by its class and caption).
QWidget* ButtonToOpenOn(QWidget* AWindow)
{
    for (const TOpensOnButton& row : OpensOnButton)
        if (AWindow->inherits(row.Class) && CaptionIs(AWindow->windowTitle(), row.Window))
            return AWindow->findChild<QWidget*>(QLatin1String(row.Button));
    return nullptr;
}

// What Enter at the opening presses when the caret is on no control: the
// window's default button.
QPushButton* DefaultButton(QWidget* AWindow)
{
    for (QPushButton* b : AWindow->findChildren<QPushButton*>())
        if (b->window() == AWindow && b->isDefault() && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

void CheckCaretAndTab(QWidget* AWindow, QStringList& AFaults)
{
    const QList<QWidget*> fields = Fields(AWindow);
    // The first field, or what the window declared (the margin named by the
    // clicked item, a list, the scanner's box, a button listed above).
    QWidget* opening = TKeyboardHelper::OpeningField(AWindow);
    if (!fields.contains(opening) && !(opening && opening->isVisible() && opening->isEnabled()))
        opening = fields.isEmpty() ? nullptr : fields.first();
    QWidget* at = Focused(AWindow);
    if (QWidget* meant = ButtonToOpenOn(AWindow); meant && meant->isVisible()) {
        if (at != meant && !((!at || at == AWindow) && DefaultButton(AWindow) == meant))
            AFaults << QStringLiteral("打开时光标不在按钮「%1」上，而在「%2」上")
                           .arg(LabelOf(meant, AWindow),
                               at ? LabelOf(at, AWindow) : QStringLiteral("（没有控件）"));
        opening = at = meant;
    } else if (fields.isEmpty()) {
        // No field to type into: the first Enter presses the button the
        // caret is on, or, on no control, the window's default one.
        QWidget* pressed = IsButton(at) ? at : nullptr;
        if (!at || at == AWindow)
            pressed = DefaultButton(AWindow);
        if (pressed)
            AFaults << QStringLiteral("打开时回车就按下按钮「%1」（窗口没有框，没写明为什么）")
                           .arg(LabelOf(pressed, AWindow));
    } else if (IsButton(opening))
        AFaults << QStringLiteral("打开时光标放在按钮「%1」上，不在第一个框「%2」里（没写明为什么）")
                       .arg(LabelOf(opening, AWindow), LabelOf(fields.first(), AWindow));
    if (fields.isEmpty())
        return;
    if (QWidget* meant = TKeyboardHelper::CaretMovedFrom(AWindow))
        AFaults << QStringLiteral("窗口自己把光标放进「%1」，打开时却被移到「%2」里")
                       .arg(LabelOf(meant, AWindow), LabelOf(opening, AWindow));
    if (at != opening)
        AFaults << QStringLiteral("打开时光标不在第一个框「%1」里，而在「%2」上")
                       .arg(LabelOf(opening, AWindow),
                           at ? LabelOf(at, AWindow) : QStringLiteral("（没有控件）"));
    QPointer<QWidget> before(AWindow->focusWidget());
    fields.first()->setFocus(Qt::TabFocusReason);
    Settle();
    QList<QWidget*> visited;
    QWidget* button = nullptr;
    QWidget* stuck = nullptr;
    for (int step = 0; step < 200 && AWindow->isVisible(); ++step) {
        QWidget* now = Focused(AWindow);
        if (!now || visited.contains(now))
            break;
        visited << now;
        if (IsButton(now)) {
            button = now;
            break;
        }
        if (qobject_cast<QAbstractItemView*>(now))
            break; // Tab goes on inside a list
        // A date box takes Tab from one part of the date to the next first.
        const int presses = qobject_cast<QAbstractSpinBox*>(now) ? 8 : 1;
        for (int i = 0; i < presses && Focused(AWindow) == now && AWindow->isVisible(); ++i) {
            QTest::keyClick(AWindow->focusWidget(), Qt::Key_Tab);
            Settle();
        }
        if (Focused(AWindow) == now) {
            stuck = now;
            break;
        }
    }
    QList<QWidget*> reached;
    for (QWidget* w : std::as_const(visited)) {
        if (fields.contains(w))
            reached << w;
        else if (IsBox(w) && !TakesTyping(w))
            AFaults
                << QStringLiteral("不能打字的框「%1」占了一个 Tab 位置，打的字会丢").arg(LabelOf(w, AWindow));
    }
    for (qsizetype i = 1; i < reached.size(); ++i)
        if (fields.indexOf(reached[i]) < fields.indexOf(reached[i - 1])) {
            AFaults << QStringLiteral("Tab 从「%1」跳到了「%2」，不是从上到下、从左到右的顺序")
                           .arg(LabelOf(reached[i - 1], AWindow), LabelOf(reached[i], AWindow));
            break;
        }
    if (button || stuck)
        for (QWidget* f : fields)
            if (!reached.contains(f)) {
                AFaults << (button ? QStringLiteral("按 Tab 在框「%1」之前先到了按钮「%2」")
                                         .arg(LabelOf(f, AWindow), LabelOf(button, AWindow))
                                   : QStringLiteral("按 Tab 停在「%1」里，到不了框「%2」")
                                         .arg(LabelOf(stuck, AWindow), LabelOf(f, AWindow)));
                break;
            }
    if (before)
        before->setFocus(Qt::OtherFocusReason);
    Settle();
}

// --- Tab to the way out

// What a user presses to leave a window without taking it.
bool IsWayOut(const QWidget* AWidget)
{
    static const QStringList labels {QStringLiteral("取消"), QStringLiteral("关闭"),
        QStringLiteral("关闭返回"), QStringLiteral("退出"), QStringLiteral("返回")};
    auto* b = qobject_cast<const QAbstractButton*>(AWidget);
    return b && IsButton(b) && labels.contains(Clean(b->text()));
}

// The window's visible, enabled ways out, 取消 first.
QList<QWidget*> WaysOut(QWidget* AWindow)
{
    QList<QWidget*> ways;
    for (QAbstractButton* b : AWindow->findChildren<QAbstractButton*>())
        if (b->window() == AWindow && b->isVisible() && b->isEnabled() && IsWayOut(b))
            ways << b;
    std::stable_partition(ways.begin(), ways.end(),
        [](const QWidget* A) { return Clean(static_cast<const QAbstractButton*>(A)->text()) == u"取消"; });
    return ways;
}

// Windows whose 取消 or close button Tab does not reach, by class and
// caption, each with why. Any other window is named.
struct TTabMissesWayOut {
    const char* Class;
    const char16_t* Window;
    const char16_t* Why;
};
constexpr TTabMissesWayOut TabMissesWayOut[] = {
    {"TFormRecentExpressTrack", u"补填单号*",
        u"its list is where the waybill numbers are filled in, cell after cell: Tab moves on to the next "
        u"cell as in a sheet, and Esc closes the window"},
    {"TDlgFrxGridWidth", u"表格宽度自定义",
        u"the report's columns are set in its list cell by cell (shown, title, width): Tab moves on to "
        u"the next cell as in a sheet, and Esc closes the window"},
    {"TFormExpressP2", u"批量打印 - Excel自由格式导入",
        u"the imported addresses are corrected in their list cell by cell: Tab moves on to the next cell "
        u"as in a sheet, and Esc closes the window"},
};

// From where the caret opens, Tab key by key reaches the window's 取消 (or
// its close button): a user without a mouse leaves the window that way.
void CheckTabReachesWayOut(QWidget* AWindow, QStringList& AFaults)
{
    // Without a button, Esc is the only way out: the walk's last step,
    // its Esc, asks NoWayOutByKeys once it left the window open.
    const QList<QWidget*> ways = WaysOut(AWindow);
    if (ways.isEmpty())
        return;
    for (const TTabMissesWayOut& row : TabMissesWayOut)
        if (AWindow->inherits(row.Class) && CaptionIs(AWindow->windowTitle(), row.Window))
            return;
    QPointer<QWidget> window(AWindow);
    QPointer<QWidget> before(AWindow->focusWidget());
    // Where Tab has been: a control, in a grid its cell, in a date box the
    // part of the date (Tab goes from one part to the next first).
    QList<std::tuple<QWidget*, QPersistentModelIndex, int>> seen;
    QList<QWidget*> passed;
    bool reached = false;
    for (int step = 0; step < 400 && window && window->isVisible(); ++step) {
        QWidget* now = window->focusWidget();
        if (ways.contains(now)) {
            reached = true;
            break;
        }
        QWidget* control = Focused(window);
        auto* view = qobject_cast<QAbstractItemView*>(control);
        auto* date = qobject_cast<QDateTimeEdit*>(control);
        const std::tuple<QWidget*, QPersistentModelIndex, int> at {control,
            view ? QPersistentModelIndex(view->currentIndex()) : QPersistentModelIndex(),
            date ? date->currentSectionIndex() : -1};
        if (seen.contains(at))
            break;
        seen << at;
        if (control && !passed.contains(control))
            passed << control;
        QTest::keyClick(now ? now : window.data(), Qt::Key_Tab);
        Settle();
    }
    if (!window || !window->isVisible())
        return;
    if (!reached) {
        QStringList names;
        for (QWidget* w : std::as_const(passed))
            names << LabelOf(w, window);
        AFaults << QStringLiteral("按 Tab 到不了「%1」，只走过「%2」")
                       .arg(LabelOf(ways.first(), window), names.join(QStringLiteral("」「")));
    }
    if (before)
        before->setFocus(Qt::OtherFocusReason);
    Settle();
}

// --- Space on ticks

QString ImageDigest(const QVariant& AValue)
{
    QIcon icon;
    if (AValue.canConvert<QIcon>())
        icon = AValue.value<QIcon>();
    if (icon.isNull() && AValue.canConvert<QPixmap>())
        icon = QIcon(AValue.value<QPixmap>());
    if (icon.isNull())
        return QString();
    const QImage image = icon.pixmap(16, 16).toImage();
    return QString::fromLatin1(QCryptographicHash::hash(
        QByteArray::fromRawData(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
        QCryptographicHash::Md5)
                                   .toHex());
}

bool ColumnHidden(const QAbstractItemView* AView, int AColumn)
{
    if (auto* t = qobject_cast<const QTableView*>(AView))
        return t->isColumnHidden(AColumn);
    if (auto* t = qobject_cast<const QTreeView*>(AView))
        return t->isColumnHidden(AColumn);
    return false;
}

QList<QAbstractItemView*> Views(QWidget* AWindow)
{
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* v : AWindow->findChildren<QAbstractItemView*>())
        if (v->window() == AWindow && v->isVisible() && v->model() && !qobject_cast<QHeaderView*>(v))
            views << v;
    return views;
}

// What the user sees of the window's lists: their columns shown, and the
// ticks of the row tried.
QStringList Seen(QWidget* AWindow, QAbstractItemView* AView, int ARow)
{
    QStringList out;
    for (QAbstractItemView* v : Views(AWindow)) {
        QAbstractItemModel* m = v->model();
        QString line = QStringLiteral("%1 %2x%3 hidden:")
                           .arg(v->objectName())
                           .arg(m->rowCount())
                           .arg(m->columnCount());
        for (int c = 0; c < m->columnCount(); ++c)
            if (ColumnHidden(v, c))
                line += QString::number(c) + QLatin1Char(',');
        out << line;
    }
    QAbstractItemModel* m = AView->model();
    for (int c = 0; c < m->columnCount() && ARow < m->rowCount(); ++c) {
        const QModelIndex i = m->index(ARow, c);
        out << QStringLiteral("%1:%2:%3")
                   .arg(c)
                   .arg(i.data(Qt::CheckStateRole).toString(), ImageDigest(i.data(Qt::DecorationRole)));
    }
    return out;
}

// Where a click ticks the cell: its check box, else the middle of the cell.
QPoint TickPoint(QAbstractItemView* AView, const QModelIndex& AIndex)
{
    const QRect cell = AView->visualRect(AIndex);
    if (!AIndex.data(Qt::CheckStateRole).isValid())
        return cell.center();
    QStyleOptionViewItem option;
    option.initFrom(AView->viewport());
    option.rect = cell;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    if (!AIndex.data(Qt::DisplayRole).toString().isEmpty()) {
        option.features |= QStyleOptionViewItem::HasDisplay;
        option.text = AIndex.data(Qt::DisplayRole).toString();
    }
    if (AIndex.data(Qt::DecorationRole).isValid()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = AView->iconSize().isValid() ? AView->iconSize() : QSize(16, 16);
    }
    return AView->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, AView).center();
}

// The first cell of the first row that shows a tick: a check box, or a
// picture without text (a tick drawn as a picture).
QModelIndex TickCell(QAbstractItemView* AView)
{
    QAbstractItemModel* m = AView->model();
    for (int row = 0; row < std::min(m->rowCount(), 3); ++row)
        for (int c = 0; c < std::min(m->columnCount(), 3); ++c) {
            const QModelIndex i = m->index(row, c);
            if (ColumnHidden(AView, c) || AView->visualRect(i).isEmpty())
                continue;
            if ((i.flags() & Qt::ItemIsUserCheckable) && i.data(Qt::CheckStateRole).isValid())
                return i;
            if (i.data(Qt::DisplayRole).toString().isEmpty()
                && !ImageDigest(i.data(Qt::DecorationRole)).isEmpty())
                return i;
        }
    return QModelIndex();
}

void CheckSpaceOnTicks(QWidget* AWindow, QStringList& AFaults)
{
    for (QAbstractItemView* view : Views(AWindow)) {
        QPointer<QAbstractItemView> v(view);
        const QModelIndex cell = TickCell(v);
        if (!cell.isValid())
            continue;
        const QPersistentModelIndex at(cell);
        const auto click = [&] {
            if (v && at.isValid())
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, TickPoint(v, at));
            Settle();
        };
        const QStringList before = Seen(AWindow, v, at.row());
        click();
        if (!v || !AWindow->isVisible() || !at.isValid())
            return;
        const QStringList clicked = Seen(AWindow, v, at.row());
        click();
        if (!v || !AWindow->isVisible() || !at.isValid())
            return;
        // Not a tick, or one that does not come back by a second click.
        if (clicked == before || Seen(AWindow, v, at.row()) != before)
            continue;
        v->setFocus(Qt::OtherFocusReason);
        v->setCurrentIndex(at);
        Settle();
        QTest::keyClick(v, Qt::Key_Space);
        Settle();
        if (!v || !AWindow->isVisible() || !at.isValid())
            return;
        const QStringList spaced = Seen(AWindow, v, at.row());
        if (spaced != clicked)
            AFaults << QStringLiteral("在列表「%1」的行上按空格键和用鼠标点它的勾不一样")
                           .arg(LabelOf(v, AWindow));
        if (spaced == clicked)
            click();
        else if (spaced != before) {
            QTest::keyClick(v, Qt::Key_Space);
            Settle();
        }
    }
}

// --- Enter in search boxes

bool SaysSearch(const QString& AText)
{
    static const QStringList words
        = {QStringLiteral("查找"), QStringLiteral("搜索"), QStringLiteral("关键词"), QStringLiteral("关键字"),
            QStringLiteral("查询"), QStringLiteral("模糊"), QStringLiteral("过滤"), QStringLiteral("筛选")};
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return AText.contains(w); });
}

bool IsSearchBox(QWidget* ABox, QWidget* AWindow)
{
    if (!qobject_cast<QLineEdit*>(ABox) && !qobject_cast<QComboBox*>(ABox))
        return false;
    if (SaysSearch(LabelOf(ABox, AWindow)))
        return true;
    const QRect r = PlaceIn(ABox, AWindow);
    for (QAbstractButton* b : AWindow->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !IsButton(b))
            continue;
        const QRect br = PlaceIn(b, AWindow);
        const int gap = br.left() - r.right();
        if (gap >= -4 && gap < 60 && std::abs(br.center().y() - r.center().y()) <= std::max(8, r.height() / 2)
            && SaysSearch(Clean(b->text())))
            return true;
    }
    return false;
}

// The beginning of the first value a list of the window shows: what a user
// types to find it. Empty for a window that lists nothing.
QString ListedBeginning(QWidget* AWindow)
{
    for (QAbstractItemView* v : Views(AWindow)) {
        QAbstractItemModel* m = v->model();
        for (int c = 0; m->rowCount() > 0 && c < m->columnCount(); ++c) {
            const QString text = m->index(0, c).data(Qt::DisplayRole).toString().trimmed();
            if (!ColumnHidden(v, c) && !text.isEmpty())
                return text.left(2);
        }
    }
    return QString();
}

void TypeOver(QWidget* ABox, const QString& AText)
{
    QTest::keyClick(ABox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ABox, Qt::Key_Backspace);
    typedkeys::Keys(ABox, AText);
    Settle();
}

// Enter after the beginning of a listed value, as a user searches: the
// window stays, and no button but a search one is pressed (确定 with an
// empty box may refuse and keep the window, which hides the press).
void CheckEnterInSearchBoxes(QWidget* AWindow, QStringList& AFaults)
{
    const QString typed = ListedBeginning(AWindow);
    for (QWidget* box : Fields(AWindow)) {
        if (!IsSearchBox(box, AWindow))
            continue;
        const QString label = LabelOf(box, AWindow);
        box->setFocus(Qt::OtherFocusReason);
        Settle();
        QPointer<QWidget> at(AWindow->focusWidget() ? AWindow->focusWidget() : box);
        if (!typed.isEmpty())
            TypeOver(at, typed);
        QStringList pressed;
        QList<QMetaObject::Connection> watched;
        for (QAbstractButton* b : AWindow->findChildren<QAbstractButton*>())
            if (b->window() == AWindow && IsButton(b) && !SaysSearch(Clean(b->text())))
                watched << QObject::connect(b, &QAbstractButton::clicked, b,
                    [&pressed, b, AWindow] { pressed << LabelOf(b, AWindow); });
        QTest::keyClick(at, Qt::Key_Return);
        Settle();
        for (const QMetaObject::Connection& c : std::as_const(watched))
            QObject::disconnect(c);
        const QString keys = typed.isEmpty()
            ? QStringLiteral("在查找框「%1」里按回车").arg(label)
            : QStringLiteral("在查找框「%1」里打「%2」按回车").arg(label, typed);
        if (!pressed.isEmpty())
            AFaults << keys + QStringLiteral("，按下了按钮「%1」（回车只应查找）").arg(pressed.first());
        else if (!AWindow->isVisible())
            AFaults << keys + QStringLiteral("，窗口关了（回车只应查找）");
        if (!AWindow->isVisible())
            return;
        // The box emptied and searched again: the walk goes on with the whole list.
        if (at && !typed.isEmpty()) {
            TypeOver(at, QString());
            if (pressed.isEmpty())
                QTest::keyClick(at, Qt::Key_Return);
            Settle();
            if (!AWindow->isVisible())
                return;
        }
    }
}

// --- case in search boxes

// A listed value with Latin letters in it, by the run of letters: what a
// user types in the other case. Empty when no list shows one.
QString ListedLatin(QWidget* AWindow)
{
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{3,}"));
    for (QAbstractItemView* v : Views(AWindow)) {
        QAbstractItemModel* m = v->model();
        for (int row = 0; row < std::min(m->rowCount(), 30); ++row)
            for (int c = 0; c < m->columnCount(); ++c) {
                if (ColumnHidden(v, c))
                    continue;
                const QRegularExpressionMatch found
                    = letters.match(m->index(row, c).data(Qt::DisplayRole).toString());
                if (found.hasMatch())
                    return found.captured();
            }
    }
    return QString();
}

// Whether a list of the window shows a value holding AText, any case (a
// row a filter hides shows nothing).
bool Lists(QWidget* AWindow, const QString& AText)
{
    for (QAbstractItemView* v : Views(AWindow)) {
        QAbstractItemModel* m = v->model();
        for (int row = 0; row < m->rowCount(); ++row)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(row, c);
                if (!ColumnHidden(v, c) && !v->visualRect(i).isEmpty()
                    && i.data(Qt::DisplayRole).toString().contains(AText, Qt::CaseInsensitive))
                    return true;
            }
    }
    return false;
}

QString OtherCase(const QString& AText)
{
    QString out = AText;
    for (QChar& c : out)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return out;
}

// A listed value typed in its own case and searched is found; typed in the
// other case it is found too (the program's searches ignore the case of
// Latin letters). A search that does not look where the value is listed
// (its own case not found) is left alone.
void CheckCaseInSearchBoxes(QWidget* AWindow, QStringList& AFaults)
{
    const QString value = ListedLatin(AWindow);
    if (value.isEmpty())
        return;
    for (QWidget* box : Fields(AWindow)) {
        if (!IsSearchBox(box, AWindow) || !AWindow->isVisible())
            continue;
        box->setFocus(Qt::OtherFocusReason);
        Settle();
        QPointer<QWidget> at(AWindow->focusWidget() ? AWindow->focusWidget() : box);
        const auto search = [&](const QString& AText) {
            if (!at || !AWindow->isVisible())
                return false;
            TypeOver(at, AText);
            if (at)
                QTest::keyClick(at, Qt::Key_Return);
            Settle();
            return AWindow->isVisible() && Lists(AWindow, value);
        };
        const bool own = search(value);
        const QString other = OtherCase(value);
        if (own && !search(other))
            AFaults << QStringLiteral("在查找框「%1」里打「%2」按回车，找不到列出的「%3」（查找不分大小写）")
                           .arg(LabelOf(box, AWindow), other, value);
        if (at && AWindow->isVisible()) {
            TypeOver(at, QString());
            QTest::keyClick(at, Qt::Key_Return);
            Settle();
        }
    }
}

// --- the first keys

// The button a user presses to take what the window shows: its default
// button, else the first of 确定, 保存, 确认, 打印.
QAbstractButton* AcceptButton(QWidget* AWindow)
{
    QList<QWidget*> buttons;
    for (QAbstractButton* b : AWindow->findChildren<QAbstractButton*>())
        if (b->window() == AWindow && IsButton(b) && b->isVisible() && b->isEnabled())
            buttons << b;
    SortInReadingOrder(buttons, AWindow);
    for (QWidget* w : std::as_const(buttons))
        if (auto* p = qobject_cast<QPushButton*>(w); p && p->isDefault())
            return p;
    for (const char16_t* word : {u"确定", u"保存", u"确认", u"打印"})
        for (QWidget* w : std::as_const(buttons))
            if (Clean(static_cast<QAbstractButton*>(w)->text()) == QString::fromUtf16(word))
                return static_cast<QAbstractButton*>(w);
    return nullptr;
}

} // namespace keychecks_detail

namespace keychecks_detail {

// Once the window is in front (its first activation's work done): where the
// caret is; null when the window closed meanwhile.
QWidget* CaretOnceInFront(QWidget* AWindow)
{
    QPointer<QWidget> window(AWindow);
    for (int round = 0; round < 100 && window && window->isVisible() && !window->isActiveWindow(); ++round)
        Settle();
    if (!window || !window->isVisible())
        return nullptr;
    QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != window)
        at = window->focusWidget() ? window->focusWidget() : window.data();
    return at;
}

} // namespace keychecks_detail

void keychecks::TypeOnly(QWidget* AWindow, const QString& AKeys)
{
    QPointer<QWidget> target(keychecks_detail::CaretOnceInFront(AWindow));
    if (target)
        typedkeys::Keys(target, AKeys);
    keychecks_detail::Settle();
}

void keychecks::EnterAtOnce(QWidget* AWindow)
{
    QPointer<QWidget> target(keychecks_detail::CaretOnceInFront(AWindow));
    if (target)
        QTest::keyClick(target, Qt::Key_Return);
    keychecks_detail::Settle();
}

QString keychecks::HiddenOpeningField(QWidget* AWindow)
{
    QPointer<QWidget> window(AWindow);
    if (!keychecks_detail::CaretOnceInFront(window) || !window)
        return QString();
    QWidget* opening = TKeyboardHelper::OpeningField(window);
    if (!opening || opening->isVisible())
        return QString();
    return opening->objectName().isEmpty() ? QLatin1String(opening->metaObject()->className())
                                           : opening->objectName();
}

QString keychecks::TypeAtOpening(QWidget* AWindow, const QString& AKeys)
{
    using namespace keychecks_detail;
    QPointer<QWidget> window(AWindow);
    QPointer<QWidget> target(CaretOnceInFront(window));
    if (!target || !window)
        return QString();
    typedkeys::Keys(target, AKeys);
    if (target)
        QTest::keyClick(target, Qt::Key_Return);
    Settle();
    if (!window || !window->isVisible())
        return QString();
    // Still open: the user goes on to take what the window shows.
    QAbstractButton* accept = AcceptButton(window);
    if (!accept)
        return QString();
    const QString label = Clean(accept->text());
    QTest::mouseClick(accept, Qt::LeftButton, {}, accept->rect().center());
    Settle();
    return label;
}

QList<std::pair<QString, QString>> keychecks::Proposal(QWidget* AWindow)
{
    using namespace keychecks_detail;
    QList<std::pair<QString, QString>> out;
    if (!AWindow)
        return out;
    // A search box's text is no proposal: Enter there only lists.
    for (QWidget* field : Fields(AWindow))
        if (!qobject_cast<QAbstractItemView*>(field) && !IsSearchBox(field, AWindow))
            out.append({LabelOf(field, AWindow) + QLatin1Char('|') + field->objectName(), TextOf(field)});
    return out;
}

QStringList keychecks::OpeningsOnButtonsUnexplained()
{
    QStringList out;
    for (const keychecks_detail::TOpensOnButton& row : keychecks_detail::OpensOnButton) {
        const QString window = QString::fromUtf16(row.Window).trimmed();
        const QString why = QString::fromUtf16(row.Why).simplified();
        if (window.isEmpty() || why.size() <= 8 || !QByteArray(row.Button).size())
            out << QStringLiteral("%1「%2」").arg(QLatin1String(row.Class), window);
    }
    return out;
}

QStringList keychecks::WaysOutTabMissesUnexplained()
{
    QStringList out;
    for (const keychecks_detail::TTabMissesWayOut& row : keychecks_detail::TabMissesWayOut) {
        const QString window = QString::fromUtf16(row.Window).trimmed();
        if (window.isEmpty() || QString::fromUtf16(row.Why).simplified().size() <= 8)
            out << QStringLiteral("%1「%2」").arg(QLatin1String(row.Class), window);
    }
    return out;
}

QString keychecks::NoWayOutByKeys(QWidget* AWindow)
{
    using namespace keychecks_detail;
    if (!AWindow || !AWindow->isVisible() || QByteArray(AWindow->metaObject()->className()).startsWith('Q')
        || !WaysOut(AWindow).isEmpty())
        return {};
    return QStringLiteral("没有「取消」或关闭按钮，按 Esc 也关不上：只用键盘出不了这个窗口");
}

QStringList keychecks::Check(QWidget* AWindow)
{
    using namespace keychecks_detail;
    QStringList faults;
    // The program's own windows; Qt's boxes are Qt's.
    if (!AWindow || QByteArray(AWindow->metaObject()->className()).startsWith('Q'))
        return faults;
    static QSet<QString> checked;
    const QString identity = TWindowWalker::Identity(AWindow);
    if (checked.contains(identity))
        return faults;
    checked.insert(identity);
    QPointer<QWidget> window(AWindow);
    // The user types once the window is in front: its first activation's
    // work (which may build its fields) is done by then.
    for (int round = 0; round < 100 && window && window->isVisible() && !window->isActiveWindow(); ++round)
        Settle();
    if (!window || !window->isVisible())
        return faults;
    CheckCaretAndTab(window, faults);
    if (window && window->isVisible())
        CheckTabReachesWayOut(window, faults);
    if (window && window->isVisible())
        CheckSpaceOnTicks(window, faults);
    if (window && window->isVisible())
        CheckEnterInSearchBoxes(window, faults);
    if (window && window->isVisible())
        CheckCaseInSearchBoxes(window, faults);
    return faults;
}

#include "data/widgets/DBGridEh.h"

#include "data/DataSetModel.h"
#include "data/DisplayFormat.h"
#include "utils/system/ImageList.h"
#include "utils/system/UiServices.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/CheckedCellDelegate.h"
#include "utils/widgets/EditHelper.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <limits>

namespace dbgrideh_detail {

// A number through the same display formats the fields use.
QString FormatSum(const QVariant& AValue, const QString& AFormat)
{
    return TDisplayFormat::FormatNumber(AFormat, AValue);
}

// Sum over the records the dataset shows: integers and exact decimals stay
// exact, and fall back to a double only when the exact sum would overflow.
QVariant SumOf(TDataSet& ADataSet, const TField* AField)
{
    const TFieldType t = AField->DataType();
    // Data values are read where the rows keep them, calculated ones
    // record by record.
    const int slot = AField->DataSlot();
    const auto each = [&](const std::function<void(const QVariant&)>& AAdd) {
        if (slot >= 0) {
            ADataSet.ForEachRecord({slot}, [&](const QVariant* const* AData) { AAdd(*AData[0]); });
            return;
        }
        const int n = ADataSet.RecordCount();
        for (int i = 0; i < n; ++i)
            AAdd(ADataSet.ValueAt(i, AField));
    };
    if (TField::IsBcdType(t)) {
        qint64 acc = 0;
        double dacc = 0;
        bool exact = true;
        const int scale = AField->Size();
        const QMetaType bcdType = QMetaType::fromType<TBcd>();
        each([&](const QVariant& v) {
            if (!v.isValid())
                return;
            const TBcd b
                = v.metaType() == bcdType ? *static_cast<const TBcd*>(v.constData()) : v.value<TBcd>();
            dacc += b.ToDouble();
            TBcd r;
            if (exact && (!b.Rescale(scale, r) || __builtin_add_overflow(acc, r.Value, &acc)))
                exact = false;
        });
        return exact ? QVariant::fromValue(TBcd(acc, scale)) : QVariant(dacc);
    }
    if (TField::IsIntegerType(t) || TField::IsLargeIntType(t)) {
        qint64 acc = 0;
        double dacc = 0;
        bool exact = true;
        each([&](const QVariant& v) {
            if (!v.isValid())
                return;
            const qint64 x = v.toLongLong();
            dacc += double(x);
            if (exact && __builtin_add_overflow(acc, x, &acc))
                exact = false;
        });
        return exact ? QVariant(acc) : QVariant(dacc);
    }
    double acc = 0;
    each([&](const QVariant& v) {
        if (!v.isValid())
            return;
        bool ok = false;
        const double x = v.toDouble(&ok);
        if (ok)
            acc += x;
    });
    return QVariant(acc);
}

// Column colours and fonts, and the title caption, applied while drawing.
// A number cell's text is read on Enter or Tab: one that cannot be stored
// keeps its editor open with what was typed, and the user is told why.
class ColumnDelegate : public TCheckedCellDelegate {
public:
    ColumnDelegate(TDBGridEh* AGrid)
        : TCheckedCellDelegate(AGrid)
        , m_grid(AGrid)
    {
    }

    // A column with an edit button shows it inside the cell's line editor:
    // ellipsis for a dialog, arrow for a drop-down list of choices.
    QWidget* createEditor(
        QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        const TColumnEh* c = m_grid->ColumnOfSection(AIndex.column());
        if (c && (c->OnGetPickList || !c->PickList.isEmpty()))
            return PickListEditor(AParent, *c, AIndex);
        const TField* f = c ? c->Field() : nullptr;
        QWidget* editor = IsNumberCell(c) ? NumberEditor(AParent)
                                          : QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        RememberCell(editor, AIndex);
        auto* line = qobject_cast<QLineEdit*>(editor);
        // A text cell takes no more than its field holds, and says so.
        if (line && f && TField::IsStringType(f->DataType()) && f->Size() > 0)
            TCustomEditHelper::SetMaxLength(*line, f->Size());
        if (!line || !c || !c->EditButtonVisible || !c->OnEditButtonClick)
            return editor;
        const bool dropDown = c->EditButtonStyle == cbsDropDown;
        const QIcon icon = m_grid->style()->standardIcon(
            dropDown ? QStyle::SP_ArrowDown : QStyle::SP_FileDialogDetailedView, nullptr, line);
        QAction* button = line->addAction(icon, QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("EditButton"));
        const std::function<void()> click = c->OnEditButtonClick;
        connect(button, &QAction::triggered, line, [click] { click(); });
        return editor;
    }

    // A number cell: one its column reads itself, or one of a number field.
    static bool IsNumberCell(const TColumnEh* AColumn)
    {
        if (!AColumn)
            return false;
        if (AColumn->OnReadTyped)
            return true;
        const TField* f = AColumn->Field();
        if (!f)
            return false;
        const TFieldType t = f->DataType();
        return TField::IsFloatType(t) || TField::IsBcdType(t) || TField::IsIntegerType(t)
            || TField::IsLargeIntType(t);
    }

    // A number is typed as text and kept as typed: every place arrives (a
    // spin box would cut it to its own two places), nothing is dropped
    // while typing (a letter, a comma or a package text such as "3包*500"),
    // and the column's edit button has a line editor to sit in. The text is
    // read when the editor closes.
    static QLineEdit* NumberEditor(QWidget* AParent)
    {
        auto* line = new QLineEdit(AParent);
        line->setObjectName(QStringLiteral("NumberEditor"));
        line->setFrame(false);
        return line;
    }

    // The text as its column reads it; by the field's type when the column
    // has no reading of its own.
    static bool ReadNumber(const TColumnEh& AColumn, const QString& ACaption, const QString& AText,
        QVariant& AValue, QString& AError)
    {
        if (AColumn.OnReadTyped)
            return AColumn.OnReadTyped(AText, ACaption, AValue, AError);
        const TFieldType t = AColumn.Field() ? AColumn.Field()->DataType() : ftUnknown;
        if (TField::IsIntegerType(t) || TField::IsLargeIntType(t)) {
            qint64 v = 0;
            const qint64 limit = TField::IsLargeIntType(t) ? std::numeric_limits<qint64>::max()
                                                           : std::numeric_limits<int>::max();
            if (!TTypedNumber::ReadInteger(AText, ACaption, -limit, limit, v, AError))
                return false;
            AValue = v;
            return true;
        }
        // Written out in digits, and a decimal column's to its places and
        // whole digits: what the cell shows afterwards is what was typed.
        double v = 0;
        const bool bcd = TField::IsBcdType(t);
        const int scale = bcd ? AColumn.Field()->Size() : -1;
        const int precision = !bcd ? 0 : AColumn.Field()->Precision() > 0 ? AColumn.Field()->Precision() : 18;
        if (!TTypedNumber::ReadDecimal(AText, ACaption, v, AError)
            || !TTypedNumber::CheckDigits(AText, AText.trimmed(), ACaption, precision, scale, AError))
            return false;
        // The decimal as its text: the cell writes texts, and a double's
        // text could carry an exponent the column does not read.
        TBcd exact;
        if (bcd && TBcd::FromString(AText.trimmed(), scale, exact))
            AValue = exact.ToString();
        else
            AValue = v;
        return true;
    }

    // The caption a refusal names: the column's title without blanks.
    static QString CaptionOf(const QAbstractItemModel* AModel, const QModelIndex& AIndex)
    {
        return AModel->headerData(AIndex.column(), Qt::Horizontal).toString().remove(u' ');
    }

    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        if (AEditor->objectName() == QLatin1String("NumberEditor")) {
            if (auto* line = qobject_cast<QLineEdit*>(AEditor)) {
                line->setText(NumberText(AIndex.data(Qt::EditRole)));
                return;
            }
        }
        QStyledItemDelegate::setEditorData(AEditor, AIndex);
    }

    // A number cell's text that does not read is not written: the cell
    // keeps its value and the user hears what could not be read.
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        auto* line = AEditor->objectName() == QLatin1String("NumberEditor")
            ? qobject_cast<QLineEdit*>(AEditor)
            : nullptr;
        const TColumnEh* c = m_grid->ColumnOfSection(AIndex.column());
        if (!line || !c) {
            QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
            return;
        }
        const QString caption = CaptionOf(AModel, AIndex);
        QVariant value;
        QString error;
        if (ReadNumber(*c, caption, line->text(), value, error)) {
            AModel->setData(AIndex, value, Qt::EditRole);
            return;
        }
        m_grid->RefuseTypedEdit(error);
    }

protected:
    // Enter or Tab in a number cell: the text reads as its column keeps it,
    // or the user is told and the editor stays.
    bool CheckTyped(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        auto* line = AEditor->objectName() == QLatin1String("NumberEditor")
            ? qobject_cast<QLineEdit*>(AEditor)
            : nullptr;
        const TColumnEh* c = m_grid->ColumnOfSection(AIndex.column());
        if (!line || !c)
            return true;
        QVariant value;
        QString error;
        if (ReadNumber(*c, CaptionOf(AIndex.model(), AIndex), line->text(), value, error))
            return true;
        Ui().MessageBoxFor(m_grid->window(), error, QStringLiteral("提示"), MsgFlags::IconWarning);
        return false;
    }

public:
    // The value as an exact decimal, without an exponent and without
    // trailing zeros: a price of 0.00001 edits as "0.00001", not "1e-05",
    // a million as "1000000", a sum of 0.1 and 0.2 as "0.3".
    static QString NumberText(const QVariant& AValue)
    {
        TBcd exact;
        bool read = AValue.metaType() == QMetaType::fromType<TBcd>();
        if (read)
            exact = AValue.value<TBcd>();
        // A double to 8 places, fewer for a value too large for them.
        for (int scale = 8; !read && AValue.typeId() == QMetaType::Double && scale >= 0; --scale)
            read = TBcd::FromDouble(AValue.toDouble(), scale, exact);
        if (!read)
            return AValue.toString();
        const QString t = TDisplayFormat::BcdText(exact);
        return t == QLatin1String("-0") ? QStringLiteral("0") : t;
    }

    // The column's texts, the cell's own first when it is none of them (so
    // that opening the list changes nothing); a pick is written at once.
    QWidget* PickListEditor(QWidget* AParent, const TColumnEh& AColumn, const QModelIndex& AIndex) const
    {
        QStringList items = AColumn.OnGetPickList ? AColumn.OnGetPickList() : AColumn.PickList;
        const QString current = AIndex.data(Qt::EditRole).toString();
        if (!items.contains(current))
            items.prepend(current);
        auto* combo = new QComboBox(AParent);
        combo->setObjectName(QStringLiteral("PickList"));
        combo->addItems(items);
        combo->setMaxVisibleItems(std::max(1, AColumn.DropDownRows));
        auto* self = const_cast<ColumnDelegate*>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }

    // A text cut to its cell shows whole in a tip.
    bool helpEvent(QHelpEvent* AEvent, QAbstractItemView* AView, const QStyleOptionViewItem& AOption,
        const QModelIndex& AIndex) override
    {
        if (AEvent && AView && AEvent->type() == QEvent::ToolTip && AIndex.isValid()) {
            QStyleOptionViewItem option = AOption;
            initStyleOption(&option, AIndex);
            const int room = AView->visualRect(AIndex).width() - 2 * CellTextMargin(AView);
            if (!option.text.isEmpty() && option.fontMetrics.horizontalAdvance(option.text) > room) {
                QToolTip::showText(AEvent->globalPos(), option.text, AView);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(AEvent, AView, AOption, AIndex);
    }

protected:
    static int CellTextMargin(const QWidget* AView)
    {
        return AView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, AView) + 1;
    }
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        const TColumnEh* c = m_grid->ColumnOfSection(AIndex.column());
        if (!c)
            return;
        if (m_grid->OnGetCellParams) {
            QColor background = c->Color;
            m_grid->OnGetCellParams(AIndex.row(), c, background);
            if (background.isValid() && background != Qt::white)
                AOption->backgroundBrush = background;
        } else if (c->Color.isValid() && c->Color != Qt::white) {
            AOption->backgroundBrush = c->Color;
        }
        if (c->FontColor.isValid())
            AOption->palette.setColor(QPalette::Text, c->FontColor);
        AOption->displayAlignment = (AOption->displayAlignment & Qt::AlignHorizontal_Mask) | c->Layout;
        if (c->WordWrap)
            AOption->features |= QStyleOptionViewItem::WrapText;
        // A number too wide for its cell is cut at its end with "…", never
        // at its start: cut there, a right-aligned number loses its sign and
        // leading digits and reads as a smaller one.
        AOption->textElideMode = c->EndEllipsis || IsNumberCell(c)
                || (AOption->displayAlignment & (Qt::AlignRight | Qt::AlignHCenter))
            ? Qt::ElideRight
            : Qt::ElideNone;
        if (c->HideDuplicates && AIndex.row() > 0
            && AIndex.data(Qt::DisplayRole) == AIndex.siblingAtRow(AIndex.row() - 1).data(Qt::DisplayRole))
            AOption->text.clear();
        // A column bound to an image list shows the picture its value names.
        if (c->ImageList) {
            const QPixmap picture = c->ImageList->Get(AIndex.data(Qt::DisplayRole).toInt());
            AOption->text.clear();
            if (!picture.isNull()) {
                AOption->icon = QIcon(picture);
                AOption->decorationSize = picture.size();
                AOption->decorationAlignment = Qt::AlignCenter;
                AOption->features |= QStyleOptionViewItem::HasDecoration;
            }
        }
    }

private:
    TDBGridEh* m_grid;
};

// The footer row under the data area, one cell per shown column.
class FooterBar : public QWidget {
public:
    FooterBar(TDBGridEh* AGrid)
        : QWidget(AGrid)
        , m_grid(AGrid)
    {
        setObjectName(QStringLiteral("Footer"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_grid->FooterColor());
        for (const auto& [c, cell] : Cells()) {
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::WindowText));
            const TField* f = c->Field();
            const Qt::Alignment a = f ? (f->Alignment() & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
            const QRect room = TextRoom(cell);
            p.drawText(room, int(a | Qt::AlignVCenter), Fitted(c->Footer.DisplayText(), room.width()));
        }
    }

    // A sum cut to its cell shows whole in a tip.
    bool event(QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::ToolTip)
            return QWidget::event(AEvent);
        const auto* help = static_cast<QHelpEvent*>(AEvent);
        for (const auto& [c, cell] : Cells()) {
            if (!cell.contains(help->pos()))
                continue;
            const QString text = c->Footer.DisplayText();
            if (Fitted(text, TextRoom(cell).width()) != text) {
                QToolTip::showText(help->globalPos(), text, this);
                return true;
            }
            break;
        }
        QToolTip::hideText();
        AEvent->ignore();
        return true;
    }

private:
    // Each shown column with its footer cell, under the column's section.
    QList<QPair<TColumnEh*, QRect>> Cells() const
    {
        QList<QPair<TColumnEh*, QRect>> cells;
        const QHeaderView* h = m_grid->horizontalHeader();
        const int dx = m_grid->viewport()->x() - x();
        for (TColumnEh* c : m_grid->ShownColumns())
            if (const int section = m_grid->SectionOfColumn(c); section >= 0)
                cells.append({c,
                    QRect(h->sectionViewportPosition(section) + dx, 0, h->sectionSize(section), height())});
        return cells;
    }
    static QRect TextRoom(const QRect& ACell) { return ACell.adjusted(3, 0, -3, 0); }
    // The text whole, or cut at its end with "…" when the room is too narrow:
    // never at its start, where a sum's sign and leading digits are.
    QString Fitted(const QString& AText, int AWidth) const
    {
        return fontMetrics().elidedText(AText, Qt::ElideRight, std::max(AWidth, 0));
    }

    TDBGridEh* m_grid;
};

} // namespace dbgrideh_detail

QColor clWindowTextEh()
{
    return QColor(0, 0, 0);
}
QColor clInfoBkEh()
{
    return QColor(0xFF, 0xFF, 0xE1);
}

QString TColumnFooterEh::DisplayText() const
{
    if (m_grid && (ValueType == fvtSum || ValueType == fvtCount))
        m_grid->UpdateFooters();
    switch (ValueType) {
    case fvtSum:
        return dbgrideh_detail::FormatSum(SumValue, DisplayFormat);
    case fvtCount:
        return SumValue.isValid() ? SumValue.toString() : QString();
    case fvtStaticText:
        return Value;
    default:
        return QString();
    }
}

// --- TColumnEh ---

TColumnEh::TColumnEh(TDBGridEh* AGrid, const QString& AFieldName)
    : m_grid(AGrid)
    , m_fieldName(AFieldName)
{
    Footer.m_grid = AGrid;
}

void TColumnEh::SetFieldName(const QString& AName)
{
    m_fieldName = AName;
    Changed();
}

TField* TColumnEh::Field() const
{
    TDataSet* ds = m_grid ? m_grid->DataSet() : nullptr;
    return ds ? ds->FindField(m_fieldName.trimmed()) : nullptr;
}

void TColumnEh::SetVisible(bool AVisible)
{
    if (m_visible == AVisible)
        return;
    m_visible = AVisible;
    Changed();
}

void TColumnEh::SetWidth(int AWidth)
{
    if (AWidth < 0 || m_width == AWidth)
        return;
    m_width = AWidth;
    Changed();
}

int TColumnEh::Index() const
{
    return m_grid ? m_grid->IndexOfColumn(this) : -1;
}

void TColumnEh::SetIndex(int AIndex)
{
    if (m_grid)
        m_grid->MoveColumn(Index(), AIndex);
}

void TColumnEh::Changed()
{
    if (m_grid)
        m_grid->ColumnsChanged();
}

// --- TDBGridEh ---

TDBGridEh::TDBGridEh(QWidget* AParent)
    : QTableView(AParent)
    , m_model(new TDataSetModel(nullptr, this))
    , m_footerColor(clInfoBkEh())
{
    m_footer = new dbgrideh_detail::FooterBar(this);
    m_footer->hide();
    setModel(m_model);
    m_model->BindSelection(selectionModel());
    setItemDelegate(new dbgrideh_detail::ColumnDelegate(this));
    // The header shows the column titles; a column without its own caption
    // shows the field's display label (which the dataset translator sets).
    m_model->SetHeaderProvider([this](const TField* AField, int ARole) -> QVariant {
        const TColumnEh* c = nullptr;
        for (const auto& column : m_columns)
            if (column->Field() == AField) {
                c = column.get();
                break;
            }
        if (!c)
            return QVariant();
        switch (ARole) {
        case Qt::DisplayRole:
            return c->Title.Caption.isEmpty() ? QVariant() : QVariant(c->Title.Caption);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue((c->Title.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return c->Title.FontColor.isValid() ? QVariant(c->Title.FontColor) : QVariant();
        default:
            return QVariant();
        }
    });
    horizontalHeader()->setSectionsMovable(true);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int ASection, int, int ANew) {
        if (m_applying)
            return;
        if (TColumnEh* c = ColumnOfSection(ASection)) {
            m_applying = true;
            c->SetWidth(ANew);
            m_applying = false;
        }
        if (m_footer->isVisible())
            m_footer->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int, int) {
        if (m_applying)
            return;
        // The user dragged a column: the column list takes the screen order.
        const QList<TColumnEh*> shown = ShownColumns();
        std::vector<TColumnEh*> order;
        for (int v = 0; v < horizontalHeader()->count(); ++v)
            if (TColumnEh* c = ColumnOfSection(horizontalHeader()->logicalIndex(v)))
                order.push_back(c);
        std::vector<size_t> places;
        std::vector<std::unique_ptr<TColumnEh>> taken;
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (shown.contains(m_columns[i].get())) {
                places.push_back(i);
                taken.push_back(std::move(m_columns[i]));
            }
        for (size_t k = 0; k < places.size(); ++k) {
            TColumnEh* want = k < order.size() ? order[k] : nullptr;
            auto it = std::find_if(
                taken.begin(), taken.end(), [want](const auto& p) { return p && p.get() == want; });
            if (it == taken.end())
                it = std::find_if(taken.begin(), taken.end(), [](const auto& p) { return bool(p); });
            m_columns[places[k]] = std::move(*it);
        }
        ApplyLayout();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    auto recalc = [this] { RecalcFooters(); };
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        ApplyLayout();
        RecalcFooters();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, recalc);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, recalc);
    connect(m_model, &QAbstractItemModel::dataChanged, this, recalc);
    // A changed value shows or hides the same value in the row below.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        for (const auto& c : m_columns)
            if (c->HideDuplicates) {
                viewport()->update();
                return;
            }
    });
}

TDBGridEh::~TDBGridEh() = default;

void TDBGridEh::SetDataSet(TDataSet* ADataSet)
{
    m_dataSet = ADataSet;
    m_model->SetDataSet(ADataSet);
    ApplyLayout();
    RecalcFooters();
}

TColumnEh* TDBGridEh::Column(int AIndex) const
{
    return AIndex >= 0 && AIndex < ColumnCount() ? m_columns[size_t(AIndex)].get() : nullptr;
}

TColumnEh* TDBGridEh::AddColumn(const QString& AFieldName)
{
    m_columns.push_back(std::make_unique<TColumnEh>(this, AFieldName));
    TColumnEh* c = m_columns.back().get();
    // The title caption stays empty: the header follows the field's label.
    if (const TField* f = c->Field()) {
        c->SetWidth(qMax(20, f->DisplayWidth() * fontMetrics().averageCharWidth() + 8));
    }
    ColumnsChanged();
    return c;
}

void TDBGridEh::ClearColumns()
{
    m_columns.clear();
    ColumnsChanged();
}

void TDBGridEh::MoveColumn(int AFrom, int ATo)
{
    const int n = ColumnCount();
    if (AFrom < 0 || AFrom >= n || ATo < 0 || AFrom == ATo)
        return;
    ATo = qMin(ATo, n - 1);
    auto moved = std::move(m_columns[size_t(AFrom)]);
    m_columns.erase(m_columns.begin() + AFrom);
    m_columns.insert(m_columns.begin() + ATo, std::move(moved));
    ColumnsChanged();
}

int TDBGridEh::IndexOfColumn(const TColumnEh* AColumn) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (m_columns[size_t(i)].get() == AColumn)
            return i;
    return -1;
}

void TDBGridEh::RebuildColumnsFromFields()
{
    BeginColumnsUpdate();
    m_columns.clear();
    if (m_dataSet)
        for (int i = 0; i < m_dataSet->FieldCount(); ++i)
            AddColumn(m_dataSet->Fields(i)->FieldName());
    EndColumnsUpdate();
}

TColumnEh* TDBGridEh::FieldColumn(const QString& AFieldName) const
{
    for (const auto& c : m_columns)
        if (c->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

TColumnEh* TDBGridEh::ColumnOfSection(int ALogicalIndex) const
{
    const TField* f = m_model->FieldOfColumn(ALogicalIndex);
    if (!f)
        return nullptr;
    for (const auto& c : m_columns)
        if (c->Field() == f)
            return c.get();
    return nullptr;
}

int TDBGridEh::SectionOfColumn(const TColumnEh* AColumn) const
{
    const TField* f = AColumn ? AColumn->Field() : nullptr;
    if (!f || ColumnOfSection(m_model->ColumnOfField(f)) != AColumn)
        return -1;
    return m_model->ColumnOfField(f);
}

QList<TColumnEh*> TDBGridEh::ShownColumns() const
{
    QList<TColumnEh*> out;
    for (const auto& c : m_columns) {
        const int s = SectionOfColumn(c.get());
        if (s >= 0 && c->Visible())
            out << c.get();
    }
    return out;
}

void TDBGridEh::EndColumnsUpdate()
{
    if (m_updating > 0 && --m_updating == 0)
        ColumnsChanged();
}

void TDBGridEh::ColumnsChanged()
{
    if (m_updating > 0 || m_applying || !m_footer)
        return;
    ApplyLayout();
    m_model->HeaderChanged();
    viewport()->update();
    m_footer->update();
}

void TDBGridEh::ApplyLayout()
{
    if (m_applying)
        return;
    m_applying = true;
    QHeaderView* h = horizontalHeader();
    const int sections = m_model->columnCount();
    std::vector<bool> used(size_t(qMax(0, sections)), false);
    int visual = 0;
    for (const auto& c : m_columns) {
        const int s = SectionOfColumn(c.get());
        if (s < 0 || used[size_t(s)])
            continue;
        used[size_t(s)] = true;
        h->moveSection(h->visualIndex(s), visual++);
        setColumnHidden(s, !c->Visible());
        if (c->Visible())
            setColumnWidth(s, c->Width());
    }
    // Fields without a column are not shown.
    for (int s = 0; s < sections; ++s)
        if (!used[size_t(s)])
            setColumnHidden(s, true);
    // A current cell left in the old home column or in a hidden one moves
    // to the first shown column, else the grid opens scrolled to the right.
    const int oldHome = m_model->HomeColumn();
    int home = 0;
    for (int v = 0; v < sections; ++v)
        if (!isColumnHidden(h->logicalIndex(v))) {
            home = h->logicalIndex(v);
            break;
        }
    m_model->SetHomeColumn(home);
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() != home
        && (current.column() == oldHome || isColumnHidden(current.column())))
        selectionModel()->setCurrentIndex(m_model->index(current.row(), home), QItemSelectionModel::NoUpdate);
    m_applying = false;
}

void TDBGridEh::SetFooterRowCount(int ACount)
{
    m_footerRowCount = qMax(0, ACount);
    LayoutFooter();
}

void TDBGridEh::SetFooterColor(const QColor& AColor)
{
    m_footerColor = AColor;
    m_footer->update();
}

void TDBGridEh::SetSumListActive(bool AActive)
{
    m_sumListActive = AActive;
    RecalcFooters();
}

void TDBGridEh::RefuseTypedEdit(const QString& AMessage)
{
    // The same editor committed twice (Enter, then its focus leaving) says it once.
    if (m_typedEditRefused)
        return;
    m_typedEditRefused = true;
    // After the editor has closed: a box inside its closing would take the
    // focus from under it.
    QTimer::singleShot(0, this, [this, AMessage] {
        Ui().MessageBoxFor(window(), AMessage, QStringLiteral("提示"), MsgFlags::IconWarning);
        m_typedEditRefused = false;
    });
}

void TDBGridEh::RecalcFooters()
{
    m_footersDirty = true;
    m_footer->update();
}

void TDBGridEh::UpdateFooters()
{
    if (!m_footersDirty)
        return;
    m_footersDirty = false;
    for (const auto& c : m_columns) {
        TColumnFooterEh& footer = c->Footer;
        footer.SumValue = QVariant();
        if (!m_sumListActive || !m_dataSet || !m_dataSet->Active())
            continue;
        if (footer.ValueType == fvtCount) {
            footer.SumValue = m_dataSet->RecordCount();
        } else if (footer.ValueType == fvtSum && footer.SumFunction) {
            footer.SumValue = footer.SumFunction(*m_dataSet);
        } else if (footer.ValueType == fvtSum) {
            const QString name = footer.FieldName.trimmed().isEmpty() ? c->FieldName() : footer.FieldName;
            if (const TField* f = m_dataSet->FindField(name.trimmed()))
                footer.SumValue = dbgrideh_detail::SumOf(*m_dataSet, f);
        }
    }
}

void TDBGridEh::SetAlwaysShowSelection(bool AValue)
{
    m_alwaysShowSelection = AValue;
}

void TDBGridEh::SetRowSelect(bool AValue)
{
    m_rowSelect = AValue;
    setSelectionBehavior(AValue ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool TDBGridEh::event(QEvent* AEvent)
{
    if (AEvent->type() != QEvent::Show)
        return QTableView::event(AEvent);
    // A list loaded before its window was laid out would be slid aside to
    // the current cell's column: on showing only the row is scrolled to.
    const int left = horizontalScrollBar()->value();
    const bool done = QTableView::event(AEvent);
    horizontalScrollBar()->setValue(left);
    return done;
}

bool TDBGridEh::focusNextPrevChild(bool ANext)
{
    if (editTriggers() == QAbstractItemView::NoEditTriggers)
        return QWidget::focusNextPrevChild(ANext);
    return QTableView::focusNextPrevChild(ANext);
}

void TDBGridEh::resizeEvent(QResizeEvent* AEvent)
{
    QTableView::resizeEvent(AEvent);
    LayoutFooter();
}

void TDBGridEh::updateGeometries()
{
    QTableView::updateGeometries();
    LayoutFooter();
}

void TDBGridEh::LayoutFooter()
{
    if (!m_footer) // the view lays itself out while being built
        return;
    const int rowH = m_footerRowCount > 0 ? verticalHeader()->defaultSectionSize() * m_footerRowCount : 0;
    const QMargins m = viewportMargins();
    if (m.bottom() != rowH)
        setViewportMargins(m.left(), m.top(), m.right(), rowH);
    if (rowH == 0) {
        m_footer->hide();
        return;
    }
    const QRect vp = viewport()->geometry();
    m_footer->setGeometry(frameWidth(), vp.bottom() + 1, width() - 2 * frameWidth(), rowH);
    m_footer->show();
    m_footer->raise();
}

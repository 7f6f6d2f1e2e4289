#include "ui/OptionsUtils.h"

#include "app/Options.h"
#include "ui/BaseBasicForm.h"
#include "utils/system/IniFile.h"
#include "utils/text/TextPrimitives.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <array>

namespace optionsutils_detail {

// Left, Top, Width, Height.
using Wect = std::array<int, 4>;
const char* const kWectNames[] = {"Left", "Top", "Width", "Height"};

struct ParsedWect {
    Wect values {0, 0, 0, 0};
    std::array<bool, 4> present {false, false, false, false};
};

ParsedWect ParseWect(const QString& AText)
{
    ParsedWect result;
    const QStringList pairs = AText.split(QLatin1Char(','));
    for (const QString& pair : pairs) {
        const int eq = int(pair.indexOf(QLatin1Char('=')));
        if (eq < 0)
            continue;
        const QString name = prim::Trim(pair.left(eq));
        for (int i = 0; i < 4; ++i) {
            if (name.compare(QLatin1String(kWectNames[i]), Qt::CaseInsensitive) == 0) {
                result.values[size_t(i)] = prim::StrToIntDef(prim::Trim(pair.mid(eq + 1)), 0);
                result.present[size_t(i)] = true;
                break;
            }
        }
    }
    return result;
}

QString FullText(const Wect& w)
{
    return QStringLiteral("Left=%1,Top=%2,Width=%3,Height=%4").arg(w[0]).arg(w[1]).arg(w[2]).arg(w[3]);
}

QString ChangedText(const Wect& current, const QString& AOriginalWectString)
{
    const ParsedWect original = ParseWect(AOriginalWectString);
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        if (current[size_t(i)] != original.values[size_t(i)])
            parts.append(
                QLatin1String(kWectNames[i]) + QLatin1Char('=') + QString::number(current[size_t(i)]));
    }
    return parts.join(QLatin1Char(','));
}

Wect CurrentWect(const QWidget* AForm)
{
    return {AForm->x(), AForm->y(), AForm->width(), AForm->height()};
}

const char* const NormalFrameProperty = "pp_normalFrameOffset";

Wect NormalWect(const QWidget* AForm)
{
    const Qt::WindowStates state = AForm->windowState();
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return CurrentWect(AForm);
    const QRect normal = AForm->normalGeometry();
    if (!normal.isValid())
        return CurrentWect(AForm);
    // normalGeometry is the client area; the stored position is the frame's,
    // as it was while the window was normal.
    const QVariant noted = AForm->property(NormalFrameProperty);
    const QPoint frameOffset = noted.isValid() ? noted.toPoint() : AForm->geometry().topLeft() - AForm->pos();
    return {normal.x() - frameOffset.x(), normal.y() - frameOffset.y(), normal.width(), normal.height()};
}

QRect WorkArea(const QWidget* AForm)
{
    return TScreenWorkArea::Get(AForm);
}

// The bounds fit the work area (measured from 0, as the position is) and the minimum size.
bool FitsWorkArea(const QWidget* AForm, qint64 left, qint64 top, qint64 width, qint64 height)
{
    const QRect area = WorkArea(AForm);
    return left >= 0 && top >= 0 && left + width <= area.width() && top + height <= area.height()
        && width >= AForm->minimumWidth() && height >= AForm->minimumHeight();
}

void ApplyBounds(QWidget* AForm, int left, int top, int width, int height)
{
    AForm->resize(width, height);
    TFormHelper::MoveFrameTo(AForm, QPoint(left, top));
}

void NoteFrameAndSetState(QWidget* AForm, const QString& AState)
{
    TDialogWectStringUtils::NoteNormalFrame(AForm);
    if (!AState.isEmpty())
        TDialogWindowStateUtils::SetWindowState(AForm, AState);
}

// Once a shown window is on the screen at its normal place, framed by a
// window manager when there is one: notes its normal frame, then puts it
// into its remembered state. Maximised before, it would come back from
// maximised to no place of its own, and its normal frame would not be known.
class TOnScreen : public QObject {
public:
    TOnScreen(QWidget* AForm, const QString& AState)
        : QObject(AForm->windowHandle())
        , m_form(AForm)
        , m_state(AState)
    {
        AForm->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        auto* window = qobject_cast<QWindow*>(AWatched);
        if (AEvent->type() == QEvent::Expose && window && window->isExposed()) {
            window->removeEventFilter(this);
            if (m_form && m_form->isVisible())
                NoteFrameAndSetState(m_form, m_state);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_form;
    QString m_state;
};

const QString kIsMaximized = QStringLiteral("IsMaximized");
const QString kNormalLeft = QStringLiteral("NormalWect_Left");
const QString kNormalTop = QStringLiteral("NormalWect_Top");
const QString kNormalWidth = QStringLiteral("NormalWect_Width");
const QString kNormalHeight = QStringLiteral("NormalWect_Height");

} // namespace optionsutils_detail

// ---------------------------------------------------------------- TOptionsUtils

QString TOptionsUtils::GetIniFileName()
{
    return TOptions::GetIniFileFullPath();
}

std::unique_ptr<TCustomIniFile> TOptionsUtils::CreateIniFileInstance()
{
    return std::make_unique<TIniFile>(GetIniFileName());
}

bool TOptionsUtils::EraseSection(const QString& ASectionName)
{
    return CreateIniFileInstance()->EraseSection(ASectionName);
}

bool TOptionsUtils::EraseKey(const QString& ASectionName, const QString& AKeyName)
{
    return CreateIniFileInstance()->DeleteKey(ASectionName, AKeyName);
}

int TOptionsUtils::ReadInteger(const QString& ASection, const QString& AIdent, int ADefault)
{
    return CreateIniFileInstance()->ReadInteger(ASection, AIdent, ADefault);
}

bool TOptionsUtils::ReadBool(const QString& ASection, const QString& AIdent, bool ADefault)
{
    return CreateIniFileInstance()->ReadBool(ASection, AIdent, ADefault);
}

QString TOptionsUtils::ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault)
{
    return CreateIniFileInstance()->ReadString(ASection, AIdent, ADefault);
}

bool TOptionsUtils::WriteInteger(const QString& ASection, const QString& AIdent, int AValue)
{
    return CreateIniFileInstance()->WriteInteger(ASection, AIdent, AValue);
}

bool TOptionsUtils::WriteBool(const QString& ASection, const QString& AIdent, bool AValue)
{
    return CreateIniFileInstance()->WriteBool(ASection, AIdent, AValue);
}

bool TOptionsUtils::WriteString(const QString& ASection, const QString& AIdent, const QString& AValue)
{
    return CreateIniFileInstance()->WriteString(ASection, AIdent, AValue);
}

// ---------------------------------------------------------------- dialog keys

QString TOptionsUtils_DialogWect::ReadWectString(const QString& ADialogClassName)
{
    return TOptionsUtils::ReadString(SectionName, ADialogClassName, QString());
}

void TOptionsUtils_DialogWect::SaveWectString(const QString& ADialogClassName, const QString& AWectString)
{
    if (AWectString.isEmpty())
        TOptionsUtils::EraseKey(SectionName, ADialogClassName);
    else
        TOptionsUtils::WriteString(SectionName, ADialogClassName, AWectString);
}

QString TOptionsUtils_DialogWindowState::ReadWindowStateString(const QString& ADialogClassName)
{
    return TOptionsUtils::ReadString(SectionName, ADialogClassName, QString());
}

void TOptionsUtils_DialogWindowState::SaveWindowStateString(
    const QString& ADialogClassName, const QString& AStateString)
{
    if (AStateString.isEmpty())
        TOptionsUtils::EraseKey(SectionName, ADialogClassName);
    else
        TOptionsUtils::WriteString(SectionName, ADialogClassName, AStateString);
}

// ---------------------------------------------------------------- geometry texts

QString TDialogWectStringUtils::GetDialogKeyName(const QObject* AForm)
{
    if (!AForm)
        return QString();
    const QString explicitName = AForm->property("WectKeyName").toString();
    if (!explicitName.isEmpty())
        return explicitName;
    return TComponentHelper::ClassNameNoT(AForm);
}

QString TDialogWectStringUtils::GetWectString(const QWidget* AForm)
{
    if (!AForm)
        return QString();
    return optionsutils_detail::FullText(optionsutils_detail::CurrentWect(AForm));
}

QString TDialogWectStringUtils::GetNormalWectString(const QWidget* AHandle)
{
    if (!AHandle)
        return QString();
    return optionsutils_detail::FullText(optionsutils_detail::NormalWect(AHandle));
}

QString TDialogWectStringUtils::GetWectString_IngoreNoChanged(
    const QWidget* AForm, const QString& AOriginalWectString)
{
    if (!AForm)
        return QString();
    return optionsutils_detail::ChangedText(optionsutils_detail::CurrentWect(AForm), AOriginalWectString);
}

QString TDialogWectStringUtils::GetNormalWectString_IngoreNoChanged(
    const QWidget* AHandle, const QString& AOriginalWectString)
{
    if (!AHandle)
        return QString();
    return optionsutils_detail::ChangedText(optionsutils_detail::NormalWect(AHandle), AOriginalWectString);
}

void TDialogWectStringUtils::ResizeForm(QWidget* AForm, const QString& AWectString)
{
    namespace d = optionsutils_detail;
    if (!AForm || prim::Trim(AWectString).isEmpty())
        return;
    const d::ParsedWect stored = d::ParseWect(AWectString);
    d::Wect w = d::CurrentWect(AForm);
    for (size_t i = 0; i < 4; ++i) {
        if (stored.present[i])
            w[i] = stored.values[i];
    }
    if (w[2] == 0 || w[3] == 0) {
        w[2] = AForm->width();
        w[3] = AForm->height();
    }
    if (d::FitsWorkArea(AForm, w[0], w[1], w[2], w[3]))
        d::ApplyBounds(AForm, w[0], w[1], w[2], w[3]);
}

void TDialogWectStringUtils::NoteNormalFrame(QWidget* AForm)
{
    // Only once the window is on the screen: before that a window manager
    // has not framed it yet.
    const QWindow* window = AForm ? AForm->windowHandle() : nullptr;
    if (!window || !window->isExposed() || !AForm->isVisible()
        || (AForm->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    AForm->setProperty(optionsutils_detail::NormalFrameProperty, AForm->geometry().topLeft() - AForm->pos());
}

// ---------------------------------------------------------------- window state

QString TDialogWindowStateUtils::GetWindowStateString(const QWidget* AForm)
{
    if (!AForm)
        return QString();
    const Qt::WindowStates state = AForm->windowState();
    if (state & Qt::WindowMinimized)
        return QString();
    if (state & Qt::WindowMaximized)
        return QStringLiteral("Max");
    return QStringLiteral("Normal");
}

void TDialogWindowStateUtils::SetWindowState(QWidget* AForm, const QString& AStateString)
{
    if (!AForm)
        return;
    const QString state = prim::Trim(AStateString);
    const Qt::WindowStates kept
        = AForm->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
    if (state.compare(QLatin1String("Max"), Qt::CaseInsensitive) == 0)
        AForm->setWindowState(kept | Qt::WindowMaximized);
    else if (state.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0)
        AForm->setWindowState(kept);
}

// ---------------------------------------------------------------- TDialogWectMemory

void TDialogWectMemory::FormShow(QWidget* AForm, const QString& AKeyName)
{
    if (!AForm)
        return;
    const QString key = AKeyName.isEmpty() ? TDialogWectStringUtils::GetDialogKeyName(AForm) : AKeyName;
    FOriginalWectString = TDialogWectStringUtils::GetWectString(AForm);
    FOriginalWindowStateString = TDialogWindowStateUtils::GetWindowStateString(AForm);
    FLastWectString = TOptionsUtils_DialogWect::ReadWectString(key);
    FLastWindowStateString = TOptionsUtils_DialogWindowState::ReadWindowStateString(key);
    TDialogWectStringUtils::ResizeForm(AForm, FLastWectString);
    const bool restoreState = (AForm->windowFlags() & Qt::WindowMaximizeButtonHint)
        && !FLastWindowStateString.isEmpty() && FLastWindowStateString != FOriginalWindowStateString;
    const QString state = restoreState ? FLastWindowStateString : QString();
    delete m_onScreen;
    if (const QWindow* window = AForm->windowHandle(); window && !window->isExposed()) {
        m_onScreen = new optionsutils_detail::TOnScreen(AForm, state);
        return;
    }
    optionsutils_detail::NoteFrameAndSetState(AForm, state);
}

void TDialogWectMemory::FormClose(QWidget* AForm, const QString& AKeyName)
{
    if (!AForm || FOriginalWectString.isEmpty() || !AForm->isVisible())
        return;
    const QString key = AKeyName.isEmpty() ? TDialogWectStringUtils::GetDialogKeyName(AForm) : AKeyName;

    if (TDialogWectStringUtils::GetNormalWectString(AForm) != FOriginalWectString) {
        const QString changed
            = TDialogWectStringUtils::GetNormalWectString_IngoreNoChanged(AForm, FOriginalWectString);
        if (changed != FLastWectString)
            TOptionsUtils_DialogWect::SaveWectString(key, changed);
    } else if (!FLastWectString.isEmpty()) {
        TOptionsUtils_DialogWect::SaveWectString(key, QString());
    }

    const QString state = TDialogWindowStateUtils::GetWindowStateString(AForm);
    if (state == FOriginalWindowStateString) {
        if (!FLastWindowStateString.isEmpty())
            TOptionsUtils_DialogWindowState::SaveWindowStateString(key, QString());
    } else if (state != FLastWindowStateString) {
        TOptionsUtils_DialogWindowState::SaveWindowStateString(key, state);
    }
}

// ---------------------------------------------------------------- main window

void TOptionsUtils_MainFormPosition::RestorePosition(QWidget* AForm)
{
    namespace d = optionsutils_detail;
    if (!AForm)
        return;
    const auto ini = TOptionsUtils::CreateIniFileInstance();
    const bool isMaximized = ini->ReadBool(SectionName, d::kIsMaximized, false);
    const int left = ini->ReadInteger(SectionName, d::kNormalLeft, 0);
    const int top = ini->ReadInteger(SectionName, d::kNormalTop, 0);
    const int width = ini->ReadInteger(SectionName, d::kNormalWidth, 0);
    const int height = ini->ReadInteger(SectionName, d::kNormalHeight, 0);
    const bool allZero = left == 0 && top == 0 && width == 0 && height == 0;
    if (!allZero && width >= 800 && height >= 500 && d::FitsWorkArea(AForm, left, top, width, height))
        d::ApplyBounds(AForm, left, top, width, height);
    if (isMaximized)
        TDialogWindowStateUtils::SetWindowState(AForm, QStringLiteral("Max"));
}

void TOptionsUtils_MainFormPosition::SavePositon(QWidget* AForm)
{
    namespace d = optionsutils_detail;
    if (!AForm)
        return;
    // One read and one write for the five keys.
    TMemIniFile ini(TOptionsUtils::GetIniFileName());
    if (ini.LoadFailed())
        return;
    ini.WriteBool(SectionName, d::kIsMaximized, AForm->isMaximized());
    if (!(AForm->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        ini.WriteInteger(SectionName, d::kNormalLeft, AForm->x());
        ini.WriteInteger(SectionName, d::kNormalTop, AForm->y());
        ini.WriteInteger(SectionName, d::kNormalWidth, AForm->width());
        ini.WriteInteger(SectionName, d::kNormalHeight, AForm->height());
    }
    (void)ini.UpdateFile(); // a window's place
}

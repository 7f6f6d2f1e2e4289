#include "ui/LayoutUtils.h"

#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/ChildrenControlList.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/xVclComponent.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

namespace layoututils_detail {

enum class TToolBarStyle { Master, Detail };

// The largest picture of the icon: a glyph holding two images is twice as
// wide as high, whatever size the button draws it at.
QSize GlyphSize(const QAbstractButton* AButton)
{
    const QIcon icon = AButton->icon();
    if (icon.isNull())
        return QSize();
    QSize best;
    for (const QSize& s : icon.availableSizes())
        if (s.width() * s.height() > best.width() * best.height())
            best = s;
    return best.isValid() ? best : icon.actualSize(AButton->iconSize());
}

QFrame* AsFrame(QWidget* AWidget)
{
    return qobject_cast<QFrame*>(AWidget);
}

void NoBevel(QWidget* AWidget)
{
    if (QFrame* f = AsFrame(AWidget))
        TCustomPanelHelper::SetNoBevel(f);
}

void SetHeight(QWidget* AWidget, int AHeight)
{
    if (AWidget)
        AWidget->resize(AWidget->width(), AHeight);
}

void Realign(QWidget* AParent)
{
    if (TAlignLayout* layout = TAlignLayout::Of(AParent))
        layout->AlignNow();
}

// A panel is a plain QFrame (labels, scroll areas and the like are QFrames too).
bool IsPanel(const QWidget* AWidget)
{
    return AWidget && AWidget->metaObject() == &QFrame::staticMetaObject;
}

void StyleToolBar(QFrame* APanel, TToolBarStyle AStyle)
{
    if (!APanel)
        return;
    const QWidget* form = TxVclComponent::GetRootForm(APanel);
    if (!form)
        return;
    const bool master = AStyle == TToolBarStyle::Master;
    TCustomPanelHelper::SetNoBevel(APanel);
    SetHeight(APanel, master ? TLayoutUtils::MasterToolBarHeight : TLayoutUtils::DetailToolBarHeight);

    const QChar digit = master ? QLatin1Char('1') : QLatin1Char('2');
    const int vertical = master ? 3 : 1;
    const QFontMetrics metrics(form->font());
    TChildrenControlList buttons;
    buttons.GetAllChildControls(APanel, &QToolButton::staticMetaObject);
    for (QWidget* w : std::as_const(buttons)) {
        auto* button = static_cast<QToolButton*>(w);
        const int tag = button->property("tag").toInt();
        if (!button->isHidden() && tag > 0)
            button->setVisible(QString::number(tag).contains(digit));

        const bool hasCaption = !button->text().isEmpty();
        const TAlign align = TControlHelper::GetAlign(button);
        if (align == alLeft || align == alRight) {
            QMargins m(2, vertical, 2, vertical);
            if (!hasCaption) {
                if (align == alLeft) {
                    m.setLeft(0);
                    m.setRight(4);
                } else {
                    m.setRight(0);
                }
            }
            TControlHelper::SetMargins(button, m);
        }
        button->setCursor(Qt::PointingHandCursor);

        int width = 0;
        const QSize glyph = GlyphSize(button);
        if (glyph.width() > 0)
            width = (glyph.width() > 1.5 * glyph.height() ? glyph.width() / 2 : glyph.width()) + 6;
        if (hasCaption)
            width += metrics.horizontalAdvance(button->text()) + 8;
        button->resize(width, button->height());
    }
    for (QWidget* w : std::as_const(buttons))
        Realign(w->parentWidget());
    Realign(APanel);
    Realign(APanel->parentWidget());
}

int RoundEven(double AValue)
{
    return int(std::nearbyint(AValue));
}

} // namespace layoututils_detail

// ---------------------------------------------------------------------------

QWidget* TLayoutUtils::FindControl(const QWidget* AForm, const QString& AName)
{
    if (!AForm)
        return nullptr;
    return qobject_cast<QWidget*>(TComponentHelper::FindComponent_ByName(AForm, AName));
}

void TLayoutUtils::SetToolBarAsMaster(QFrame* APanel)
{
    layoututils_detail::StyleToolBar(APanel, layoututils_detail::TToolBarStyle::Master);
}

void TLayoutUtils::SetToolBarAsBack(QFrame* APanel)
{
    layoututils_detail::StyleToolBar(APanel, layoututils_detail::TToolBarStyle::Master);
}

void TLayoutUtils::SetToolBarAsDetail(QFrame* APanel)
{
    layoututils_detail::StyleToolBar(APanel, layoututils_detail::TToolBarStyle::Detail);
}

void TLayoutUtils::SetButtonsWidth(QWidget* APanel)
{
    if (!APanel)
        return;
    const QWidget* form = TxVclComponent::GetRootForm(APanel);
    if (!form)
        return;
    const QFontMetrics metrics(form->font());
    TChildrenControlList controls;
    controls.GetAllChildControls(APanel, &QAbstractButton::staticMetaObject);
    for (QWidget* w : std::as_const(controls)) {
        auto* button = static_cast<QAbstractButton*>(w);
        const bool speed = qobject_cast<QToolButton*>(button) != nullptr;
        const bool bit = qobject_cast<QPushButton*>(button) != nullptr;
        if (!speed && !bit)
            continue;
        int width = 0;
        const QSize glyph = layoututils_detail::GlyphSize(button);
        if (glyph.width() > 0)
            width += glyph.width() + 6;
        if (!button->text().isEmpty())
            width += metrics.horizontalAdvance(button->text()) + 10;
        if (bit)
            width += 6;
        button->resize(width, button->height());
        layoututils_detail::Realign(button->parentWidget());
    }
}

void TLayoutUtils::SetFormStyle_Left_Client(QWidget* AForm)
{
    using namespace layoututils_detail;
    if (!AForm)
        return;
    if (QWidget* w = FindControl(AForm, QStringLiteral("layoutRoot"))) {
        NoBevel(w);
        TControlHelper::SetAlign(w, alClient);
    }
    if (QWidget* w = FindControl(AForm, QStringLiteral("layoutLeft")))
        NoBevel(w);
    for (const QString& name : {QStringLiteral("layoutClient"), QStringLiteral("layoutRight")})
        if (QWidget* w = FindControl(AForm, name)) {
            NoBevel(w);
            TControlHelper::SetAlign(w, alClient);
        }
    if (QWidget* w = FindControl(AForm, QStringLiteral("pnlBack"))) {
        SetHeight(w, 35);
        NoBevel(w);
        Realign(w->parentWidget());
    }
    SetToolBarAsMaster(AsFrame(FindControl(AForm, QStringLiteral("pnlToolbar"))));
    if (QWidget* w = FindControl(AForm, QStringLiteral("pnlSpace"))) {
        SetHeight(w, 35);
        NoBevel(w);
        Realign(w->parentWidget());
    }
}

void TLayoutUtils::SetFormStyle_WebHome(QWidget* AForm)
{
    using namespace layoututils_detail;
    if (!AForm)
        return;
    if (QWidget* w = FindControl(AForm, QStringLiteral("pnlToolbar"))) {
        NoBevel(w);
        SetToolBarAsMaster(AsFrame(w));
    }
    if (QWidget* w = FindControl(AForm, QStringLiteral("pnlHelp"))) {
        NoBevel(w);
        w->resize(300, w->height());
        SetToolBarAsMaster(AsFrame(w));
        Realign(w->parentWidget());
    }
    for (const QString& name : {QStringLiteral("layoutClient"), QStringLiteral("pnlClient")})
        if (QWidget* w = FindControl(AForm, name)) {
            NoBevel(w);
            TControlHelper::SetAlign(w, alClient);
        }
    if (QWidget* w = FindControl(AForm, QStringLiteral("wbMain"))) {
        TControlHelper::SetAlign(w, alClient);
        w->setAcceptDrops(false);
        if (IWebBrowserControl* browser = TWebBrowserHelper::AsBrowser(w))
            browser->SetSilent(true);
    }
}

void TLayoutUtils::SetFormStyle_Jxc(QWidget* AForm)
{
    using namespace layoututils_detail;
    if (!AForm)
        return;
    SetFormStyle_Left_Client(AForm);
    if (QWidget* w = FindControl(AForm, QStringLiteral("layoutLeft"))) {
        w->resize(180, w->height());
        Realign(w->parentWidget());
    }
    auto* pages = qobject_cast<QTabWidget*>(FindControl(AForm, QStringLiteral("PageControlDetails")));
    if (!pages)
        return;
    SetPageControlDetailsStyles(pages);
    for (int i = 0; i < pages->count(); ++i) {
        TChildrenControlList children;
        children.GetChildControls(pages->widget(i), nullptr);
        for (QWidget* c : std::as_const(children))
            if (IsPanel(c)) {
                SetToolBarAsDetail(static_cast<QFrame*>(c));
                break;
            }
    }
}

void TLayoutUtils::SetPageControlDetailsStyles(QTabWidget* APageControlDetails)
{
    if (!APageControlDetails)
        return;
    const QString color = DetailTabColor().name();
    APageControlDetails->setProperty("HotTrackColor", DetailTabColor());
    APageControlDetails->tabBar()->setExpanding(false);
    APageControlDetails->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: 22px; font-weight: normal; padding-left: 6px; padding-right: 6px; }"
        "QTabBar::tab:hover { color: %1; border-bottom: 2px solid %1; }"
        "QTabBar::tab:selected { font-weight: normal; border-bottom: 2px solid %1; }")
                                           .arg(color));
}

void TLayoutUtils::UpdateDetailHeight(QWidget* AForm, int AMinHeight, double ARate)
{
    if (!AForm)
        return;
    QWidget* target = FindControl(AForm, QStringLiteral("pnlDetails"));
    if (!target)
        target = FindControl(AForm, QStringLiteral("PageControlDetails"));
    if (!target || !target->parentWidget())
        return;
    const int height = std::max(
        layoututils_detail::RoundEven((target->parentWidget()->height() - 80) * ARate), AMinHeight);
    if (height == target->height())
        return;
    target->resize(target->width(), height);
    layoututils_detail::Realign(target->parentWidget());
}

// ---------------------------------------------------------------------------

namespace TRzPageControlHelper {

void PadShortCaptions(QTabWidget* APageControl, int AMaxLength)
{
    if (!APageControl)
        return;
    for (int i = 0; i < APageControl->count(); ++i) {
        const QString caption = APageControl->tabText(i);
        if (caption.length() <= AMaxLength)
            APageControl->setTabText(i, QLatin1Char(' ') + caption + QLatin1Char(' '));
    }
}

QWidget* AddTabSheet(QTabWidget* APageControl, const QString& ACaption, bool AActivate)
{
    if (!APageControl)
        return nullptr;
    auto* page = new QWidget;
    const int index = APageControl->addTab(page, ACaption);
    if (AActivate)
        APageControl->setCurrentIndex(index);
    return page;
}

void FreeAllPages(QTabWidget* APageControl)
{
    if (!APageControl)
        return;
    for (int i = APageControl->count() - 1; i >= 0; --i) {
        QWidget* page = APageControl->widget(i);
        APageControl->removeTab(i);
        delete page;
    }
}

int GetVisibleTabCount(const QTabWidget* APageControl)
{
    if (!APageControl)
        return 0;
    int n = 0;
    for (int i = 0; i < APageControl->count(); ++i)
        if (APageControl->isTabVisible(i))
            ++n;
    return n;
}

void ShowActiveTabOnly(QTabWidget* APageControl)
{
    if (!APageControl)
        return;
    const int current = APageControl->currentIndex();
    for (int i = 0; i < APageControl->count(); ++i)
        APageControl->setTabVisible(i, i == current);
}

void ActivateFirstVisiblePage(QTabWidget* APageControl)
{
    TPageControlHelper::ActivateFirstVisiblePage(APageControl);
}

bool FocusFirstEditOnActivePage(QTabWidget* APageControl)
{
    QWidget* page = APageControl ? APageControl->currentWidget() : nullptr;
    if (!page)
        return false;
    // The window's focus chain is the tab order.
    QWidget* start = page->nextInFocusChain();
    for (QWidget* w = start; w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        bool editable = false;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The edit inside a spin box or combo box is that control's own part.
            const QWidget* holder = edit->parentWidget();
            editable = !edit->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(holder)
                && !qobject_cast<const QComboBox*>(holder);
        } else if (qobject_cast<QComboBox*>(w)) {
            editable = true;
        } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            editable = true;
        }
        if (!editable || w->focusPolicy() == Qt::NoFocus || !w->isEnabled()
            || !TControlHelper::IsAllParentsVisible(w) || w->isHidden())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

} // namespace TRzPageControlHelper

// ---------------------------------------------------------------------------

namespace TWebBrowserHelper {

namespace layoututils_browser_detail {
std::function<QWidget*(QWidget*)>& BrowserCreator()
{
    static std::function<QWidget*(QWidget*)> creator;
    return creator;
}
} // namespace layoututils_browser_detail
using layoututils_browser_detail::BrowserCreator;

void SetBrowserCreator(std::function<QWidget*(QWidget* AParent)> ACreator)
{
    BrowserCreator() = std::move(ACreator);
}

bool IsBrowserInstalled()
{
    return bool(BrowserCreator());
}

QString& UnavailableReason()
{
    static QString reason;
    return reason;
}

void SetBrowserUnavailableReason(const QString& AReason)
{
    UnavailableReason() = AReason;
}

QString BrowserUnavailableText()
{
    return UnavailableReason().isEmpty() ? QStringLiteral("本程序未装内置浏览器，无法显示网页。")
                                         : UnavailableReason();
}

QWidget* CreateBrowser(QWidget* AParent, const QString& AName)
{
    if (!BrowserCreator())
        return nullptr;
    QWidget* w = BrowserCreator()(AParent);
    if (w)
        w->setObjectName(AName);
    return w;
}

IWebBrowserControl* AsBrowser(QWidget* AWebBrowser)
{
    return dynamic_cast<IWebBrowserControl*>(AWebBrowser);
}

void NavigateUrl(QWidget* AWebBrowser, const QString& AUrl)
{
    if (IWebBrowserControl* b = AsBrowser(AWebBrowser))
        b->Navigate(AUrl);
}

void NavigateBlank(QWidget* AWebBrowser)
{
    NavigateUrl(AWebBrowser, QStringLiteral("about:blank"));
}

void StopIfBusy(QWidget* AWebBrowser)
{
    if (IWebBrowserControl* b = AsBrowser(AWebBrowser); b && b->IsBusy())
        b->Stop();
}

void WriteHtml(QWidget* AWebBrowser, const QString& AHtml)
{
    IWebBrowserControl* b = AsBrowser(AWebBrowser);
    if (!b)
        return;
    try {
        if (b->HasDocument())
            b->WriteDocument(AHtml);
    } catch (...) {
        // A page that cannot be written keeps what it shows.
    }
}

} // namespace TWebBrowserHelper

// ---------------------------------------------------------------------------

bool TxActionAndButtons::Execute(QObject* AActionOrButton)
{
    if (auto* action = qobject_cast<QAction*>(AActionOrButton)) {
        action->trigger();
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(AActionOrButton)) {
        button->click();
        return true;
    }
    return false;
}

bool TResProcedure::GetFriendImage(int AFriendKind, QImage& AImage)
{
    QString name;
    if (AFriendKind == fkJxcCustomer)
        name = QStringLiteral(":/res/JxcFriendCustomer_Bmp");
    else if (AFriendKind == fkJxcSupplier)
        name = QStringLiteral(":/res/JxcFriendSupplier_Bmp");
    else
        return false;
    QImage image;
    if (!image.load(name) || image.isNull())
        return false;
    AImage = image;
    return true;
}

// The layout the bill printing forms share: a left panel with the menu tree
// under a top panel, a thin splitter, and the client area with the toolbar
// above the waybill frame; speed buttons docked on the toolbar.
#pragma once

#include <QString>

#include <functional>

class QFrame;
class QToolButton;
class QWidget;

struct TBillPrintFormParts {
    QFrame* layoutLeft = nullptr;
    QFrame* pnlBack = nullptr;
    QFrame* Splitter1 = nullptr;
    QFrame* layoutClient = nullptr;
    QFrame* pnlToolbar = nullptr;

    // Builds the panels on AForm (named as the form style expects).
    void Build(QWidget* AForm, int ALeftWidth);
    // A speed button docked left (or right) on the toolbar; AClick gets the button.
    QToolButton* AddButton(const QString& AName, const QString& ACaption,
        std::function<void(QToolButton*)> AClick, bool ARight = false);
    // A speed button docked on any toolbar, after (or, right-docked, before)
    // the buttons added to that toolbar this way before.
    static QToolButton* AddBarButton(QWidget* ABar, const QString& AName, const QString& ACaption,
        std::function<void(QToolButton*)> AClick, bool ARight = false);
    // Puts AFrame into the client area below the toolbar, filling it.
    void PlaceFrame(QWidget* AFrame);

private:
    // Docked buttons keep the order of their positions: each new one starts
    // beyond the last.
    int m_nextLeft = 0;
    int m_nextRight = 100000;
};

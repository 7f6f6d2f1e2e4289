#pragma once
// Base of the single tool windows (connection window, LAN master status,
// tool windows of other areas): opens centred across the work area with its
// top at 2/5 of the free height, comes to the front while it is first
// activated, and Esc closes it as cancelled. The toolbar variant adds a top
// panel with a close button.

#include <QDialog>

class QPushButton;
class QVBoxLayout;
class QWidget;

class TBaseFormSingle : public QDialog {
    Q_OBJECT

public:
    explicit TBaseFormSingle(QWidget* AOwner = nullptr);

    // Set at creation; descendants that load on first activation clear it.
    bool IsFirstActive = true;

protected:
    // Places the window once, just before it first appears (descendants have
    // sized it by then).
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    bool m_placed = false;
};

class TBaseFormSingle_WithTopToolBar : public TBaseFormSingle {
    Q_OBJECT

public:
    explicit TBaseFormSingle_WithTopToolBar(QWidget* AOwner = nullptr);

    // The top panel (objectName "pnlToolbar"); descendants add their tool
    // buttons to toolbarLayout (btnClose stays last).
    QWidget* pnlToolbar = nullptr;
    QVBoxLayout* rootLayout = nullptr;
    // "关闭返回": closes the window.
    QPushButton* btnClose = nullptr;
    // The area below the toolbar for the window's content ("pnlClient").
    QWidget* pnlClient = nullptr;

    // Inserts a tool button before btnClose.
    void AddToolButton(QWidget* AButton);
};

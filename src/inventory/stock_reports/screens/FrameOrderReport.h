#pragma once
// The order report frame: the order report (designs, settings, the
// document's rows) and a preview that draws the prepared pages at a zoom;
// it prints, saves and copies the report as one JPEG picture.

#include "inventory/stock_reports/model/OrderReport.h"

#include <QWidget>

class QScrollArea;

class TfrxPreview : public QWidget {
    Q_OBJECT
public:
    explicit TfrxPreview(QWidget* AParent = nullptr);
    void SetReport(const TfrxPreparedReport& AReport);
    const TfrxPreparedReport& Report() const { return m_report; }
    double Zoom() const { return m_zoom; }
    void SetZoom(double AZoomPercent);
    void ZoomIn();
    void ZoomOut();
    void ZoomReset() { SetZoom(100); }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void Resize();
    TfrxPreparedReport m_report;
    double m_zoom = 100;
};

class TFrameOrderReport : public QWidget {
    Q_OBJECT
public:
    explicit TFrameOrderReport(QWidget* AParent = nullptr);
    ~TFrameOrderReport() override;

    TOrderReport Report;
    TfrxPreview* Preview1 = nullptr;
    QScrollArea* scroll = nullptr;

    TFrxConfig_Template* GetActiveTemplateConfig() const { return Report.GetActiveTemplateConfig(); }
    TfrxReport* GetActiveReport() const { return Report.GetActiveReport(); }
    void Sub_ShowReport();
    // Asks for the printer (the template's last one offered) and prints.
    bool Sub_SelectPrinterAndPrint();
    [[nodiscard]] bool Sub_SaveJpgToFile();
    bool Sub_CopyJpgToClipboard();
};

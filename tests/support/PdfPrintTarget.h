#pragma once
// A print target that turns every job into a PDF file, "job<N>.pdf" in a
// folder, recording each job's printer and title. Any printer seam whose
// target has BeginJob(QPrinter&, printer name, job name) takes it:
// PdfPrintTarget<IBillPrintTarget>, PdfPrintTarget<IOrderReportPrintTarget>.

#include <QList>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QStringList>

template <class TTarget> class PdfPrintTarget final : public TTarget {
public:
    explicit PdfPrintTarget(const QString& ADir)
        : dir(ADir)
    {
    }
    bool BeginJob(QPrinter& APrinter, const QString& APrinterName, const QString& AJobName) override
    {
        ++attempts;
        if ((RefuseFromJob > 0 && jobs.size() + 1 >= RefuseFromJob) || RefuseAttempts.contains(attempts))
            return false;
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(FilePath(jobs.size() + 1));
        APrinter.setPageLayout(layout);
        jobs << APrinterName;
        titles << AJobName;
        return true;
    }
    QString FilePath(qsizetype AJob) const { return QStringLiteral("%1/job%2.pdf").arg(dir).arg(AJob); }

    QString dir;
    // Jobs from this number on are refused (0: none).
    int RefuseFromJob = 0;
    // These jobs asked for (counting the refused ones, from 1) are refused.
    QList<int> RefuseAttempts;
    int attempts = 0;
    QStringList jobs;
    QStringList titles;
};

/*
 * Reads a workbook in one blocking call and keeps a progress dialog up to date from the reader's
 * callback. Each callback refreshes the label and value, lets events run at intervals and returns
 * whether to go on, so pressing "Отмена" reaches the reader as false.
 */
#include "importexcel/ui/ReadProgressDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

namespace vdm::importexcel {

Workbook readWorkbookShowingProgress(QWidget* parent, const QString& path) {
    QProgressDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ReadProgress"));
    dialog.setWindowTitle(QStringLiteral("Чтение книги"));
    dialog.setLabelText(QStringLiteral("Чтение книги «%1»…").arg(QFileInfo(path).fileName()));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    // With auto reset and auto close on, reaching the maximum would reset and hide the dialog
    // while the read is still running.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    // A range of 0 to 0 shows a busy indicator until the callback knows the sheet count.
    dialog.setRange(0, 0);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto progress = [&](const ReadProgress& p) {
        if (p.sheetCount > 0) {
            dialog.setRange(0, p.sheetCount);
            dialog.setLabelText(QStringLiteral("Лист «%1» (%2 из %3): прочитано строк %4")
                                    .arg(p.sheetName)
                                    .arg(p.sheet + 1)
                                    .arg(p.sheetCount)
                                    .arg(p.rows));
        }
        dialog.setValue(qMax(0, p.sheet));  // shows the window after its delay and lets it repaint
        if (sinceEvents.elapsed() > 50) {
            QApplication::processEvents();
            sinceEvents.restart();
        }
        return !dialog.wasCanceled();
    };
    Workbook workbook = readWorkbook(path, progress);
    dialog.reset();
    return workbook;
}

}  // namespace vdm::importexcel

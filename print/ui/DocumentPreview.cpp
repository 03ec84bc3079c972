/*
 * Shows a document on screen and sends it to a printer or a PDF file. One QPrinter serves both the
 * preview widget and the print dialog, while saving goes through writePdf and a writer of its own.
 * Drawing starts anew from document_ each time, so the dialog itself keeps no rendered pages.
 */
#include "print/ui/DocumentPreview.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "print/data/DocumentError.h"
#include "print/data/PageLayout.h"
#include "print/data/PdfFile.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vdm::print {
namespace {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them, printing or closing by accident.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

DocumentPreview::DocumentPreview(RunContext& context, Document document, QWidget* parent)
    : QDialog(parent), context_(context), document_(std::move(document)), printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("PrintPreview"));
    // Read from the member: the parameter has already been moved from.
    setWindowTitle(document_.title);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1100, 800);
    // The default choosers run the real dialogs. A cancelled file dialog and an empty selection
    // both give an empty path.
    choosePdfFile = [](QFileDialog& dialog) {
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    choosePrinter = [](QPrintDialog& dialog) { return dialog.exec() == QDialog::Accepted; };

    printButton_ = makeButton(this, QStringLiteral("PrintButton"), QStringLiteral("Печать"));
    savePdfButton_ = makeButton(this, QStringLiteral("SavePdfButton"), QStringLiteral("Сохранить в PDF"));
    closeButton_ = makeButton(this, QStringLiteral("CloseButton"), QStringLiteral("Закрыть"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton_);
    buttons->addWidget(savePdfButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);

    printer_.setPageOrientation(document_.orientation);
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // Qt does not support exceptions leaving a slot, so the drawing runs inside guarded.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { guarded([&] { renderDocument(document_, *printer); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(preview_, 1);

    connect(printButton_, &QPushButton::clicked, this, guard([this] { printDocument(); }));
    connect(savePdfButton_, &QPushButton::clicked, this, guard([this] { saveAsPdf(); }));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void DocumentPreview::printDocument() {
    // The dialog works on printer_ itself, so the settings accepted in it are the ones
    // renderDocument prints with.
    QPrintDialog dialog(&printer_, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (!choosePrinter(dialog)) return;
    try {
        renderDocument(document_, printer_);
    } catch (const DocumentError& e) {
        context_.tell(e.message());
    }
}

void DocumentPreview::saveAsPdf() {
    QFileDialog dialog(this, QStringLiteral("Сохранить в PDF"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(document_.fileName);
    QString path = choosePdfFile(dialog);
    if (path.isEmpty()) return;
    // The dialog's default suffix does not cover a name with another suffix, or a path from a
    // replaced choosePdfFile: "plan.v2" becomes "plan.v2.pdf", and "PLAN.PDF" stays.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    try {
        writePdf(document_, path);
    } catch (const DocumentError& e) {
        context_.tell(e.message());
    }
}

}  // namespace vdm::print

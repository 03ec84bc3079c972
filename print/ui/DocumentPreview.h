#pragma once

#include "print/data/DocumentModel.h"

#include <QDialog>
#include <QPrinter>

#include <functional>

class QFileDialog;
class QPrintDialog;
class QPrintPreviewWidget;
class QPushButton;

namespace vdm {
struct RunContext;
}

namespace vdm::print {

// The print preview of a document (objectName "PrintPreview"): its pages as
// they print, "Печать" to any printer the system has, "Сохранить в PDF" with
// a name proposed from the document. The same layout draws the preview, the
// printed pages and the file.
class DocumentPreview : public QDialog {
    Q_OBJECT
public:
    DocumentPreview(RunContext& context, Document document, QWidget* parent = nullptr);

    // Asks where the PDF goes; empty when the user cancels. Tests answer it.
    std::function<QString(QFileDialog&)> choosePdfFile;
    // Asks for the printer; false when the user cancels.
    std::function<bool(QPrintDialog&)> choosePrinter;

    const Document& document() const { return document_; }

private:
    void printDocument();
    void saveAsPdf();

    RunContext& context_;
    QPrintPreviewWidget* preview_;
    QPushButton* printButton_;
    QPushButton* savePdfButton_;
    QPushButton* closeButton_;
    Document document_;
    QPrinter printer_;
};

}  // namespace vdm::print

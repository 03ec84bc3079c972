/*
 * Runs one print job from settings to preview: the context gets its message function first,
 * because both early exits report through it, and the document is built before the preview window
 * exists.
 */
#include "print/ui/DocumentRun.h"

#include "common/frame/RunContext.h"
#include "print/data/DocumentError.h"
#include "print/ui/DocumentPreview.h"

#include <QApplication>
#include <QMessageBox>

namespace vdm::print {

void showPrintMessage(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("PrintMessage"));
    box.exec();
}

void showDocument(std::int32_t user, std::int32_t organisation, const std::function<Document(db::Database&)>& build) {
    RunContext context;
    context.userId = user;
    context.organisationId = organisation;
    context.tell = showPrintMessage;
    if (!context.connection.readOptions()) {
        context.tell(ModuleConnection::missingOptionsMessage());
        return;
    }
    // Outside the try, so a failed connection leaves this function for the caller to report.
    context.connection.open();
    Document document;
    try {
        document = build(context.db());
    } catch (const DocumentError& e) {
        context.tell(e.message());
        return;
    }
    // Declared after context, which it refers to, so it is destroyed first.
    DocumentPreview preview(context, std::move(document), QApplication::activeWindow());
    context.mainWindow = &preview;
    preview.exec();
}

}  // namespace vdm::print

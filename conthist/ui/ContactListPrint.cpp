/*
 * Turns the contact tree into an HTML table and shows it in a print preview. contactListHtml()
 * walks the records in view order and nests a table of files under those that are expanded, so the
 * printout follows what the user has opened on screen. showContactListPreview() makes that HTML
 * once and renders it whenever the dialog asks for pages.
 */
#include "conthist/ui/ContactListPrint.h"

#include "conthist/ui/ContactTree.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTreeView>

namespace vdm::conthist {
namespace {

QString cells(const QStringList& texts, const char* tag) {
    QString html;
    // The texts are escaped so that "A<B" prints as typed and does not start a tag. Both values go
    // into one arg() call, which replaces in a single pass; with chained calls a "%1" inside a
    // cell's text would be taken for a placeholder.
    for (const QString& text : texts)
        html += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text.toHtmlEscaped());
    return html;
}

QStringList rowTexts(const QAbstractItemModel& model, const QModelIndex& parent, int row, int columns) {
    QStringList texts;
    for (int column = 0; column < columns; ++column) texts << model.index(row, column, parent).data().toString();
    return texts;
}

QStringList fileTexts(const QAbstractItemModel& model, const QModelIndex& record, int row) {
    QStringList texts;
    // Reads columns 0, 2 and 3 only, which gives three cells to match the three file captions and
    // skips the column that files leave empty.
    for (int column : kFileColumns) texts << model.index(row, column, record).data().toString();
    return texts;
}

}  // namespace

QString contactListHtml(const QTreeView& view) {
    const QAbstractItemModel* model = view.model();
    const QStringList headers = contactCaptions();
    const auto columns = static_cast<int>(headers.size());
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
    html += cells(headers, "th") + QStringLiteral("</tr>");
    // A view without a model gives a table with nothing but the header row.
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex record = model->index(row, 0);
        html += QStringLiteral("<tr>") + cells(rowTexts(*model, {}, row, columns), "td") + QStringLiteral("</tr>");
        if (!view.isExpanded(record) || model->rowCount(record) == 0) continue;
        html += QStringLiteral(
                    "<tr><td></td><td colspan=\"%1\"><b>ФАЙЛЫ</b>"
                    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>")
                    .arg(columns - 1);
        html += cells(fileCaptions(), "th") + QStringLiteral("</tr>");
        for (int file = 0; file < model->rowCount(record); ++file) {
            // The caption row of the tree is left out, since the column names have just been
            // written as header cells.
            if (treeRowOf(model->index(file, 0, record)) != TreeRow::File) continue;
            html += QStringLiteral("<tr>") + cells(fileTexts(*model, record, file), "td") + QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table></td></tr>");
    }
    return html + QStringLiteral("</table>");
}

void showContactListPreview(QWidget* parent, const QTreeView& view) {
    const QString html = contactListHtml(view);
    QPrintPreviewDialog preview(parent);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    // The signal can come more than once, for instance after a change of page setup, so each call
    // builds its own document. Capturing html by reference works because exec() does not return
    // before the dialog is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&html](QPrinter* printer) {
        QTextDocument document;
        document.setHtml(html);
        document.print(printer);
    });
    preview.exec();
}

}  // namespace vdm::conthist

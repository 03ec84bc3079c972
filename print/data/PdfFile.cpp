#include "print/data/PdfFile.h"

#include "print/data/DocumentError.h"
#include "print/data/PageLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>

namespace vdm::print {

int writePdf(const Document& document, const QString& path) {
    const QString failed = QStringLiteral("Не удалось сохранить файл %1.").arg(QDir::toNativeSeparators(path));
    int pages = 0;
    {
        QPdfWriter writer(path);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Ведомир"));
        try {
            pages = renderDocument(document, writer);
        } catch (const DocumentError&) {
            throw DocumentError(failed);
        }
    }
    // The writer reports no error of its own when the disk refuses the rest.
    if (QFileInfo(path).size() == 0) throw DocumentError(failed);
    return pages;
}

}  // namespace vdm::print

/*
 * Builds paths from the application's own folder, whatever the current directory is.
 */
#include "common/frame/HostFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace vdm {

QString hostFolder() { return QCoreApplication::applicationDirPath(); }

QString hostFile(const QString& name) { return hostFolder() + QLatin1Char('/') + name; }

QString hostFileAnyCase(const QString& name) {
    const QDir dir(hostFolder());
    for (const QString& entry : dir.entryList(QDir::Files)) {
        // If several names differ only in case, the first one listed wins.
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return hostFile(name);
}

}  // namespace vdm

/*
 * Builds the hand-over paths by joining names to the program folder, without checking that they
 * exist.
 */
#include "common/handover/HandOverFolder.h"

#include <QDir>

namespace vdm::handover {

QString handOverFolder(const QString& programFolder) { return QDir(programFolder).filePath(kFolderName); }

QString passThroughPath(const QString& programFolder) {
    return QDir(handOverFolder(programFolder)).filePath(kPassThroughFile);
}

}  // namespace vdm::handover

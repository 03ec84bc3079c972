#pragma once

#include <QString>

namespace vdm {

// The folder of the running host executable (not of a module): options.ini,
// help.ini, Help.chm, the logs and the other programs live there.
QString hostFolder();
QString hostFile(const QString& name);

// A file of the host folder found regardless of letter case ("HELP.chm" finds
// "Help.chm"); the exact-case path when there is none.
QString hostFileAnyCase(const QString& name);

}  // namespace vdm

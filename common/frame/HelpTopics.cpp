#include "common/frame/HelpTopics.h"
#include "common/core/Error.h"

#include "common/frame/HostFolder.h"
#include "common/help/HelpViewer.h"
#include "common/settings/KeyValueFile.h"

#include <stdexcept>

namespace vdm {

QString helpPageFor(const QString& topic) {
    const QString path = hostFile(QStringLiteral("help.ini"));
    const auto helpIni = KeyValueFile::load(path);
    if (!helpIni) throw Error(QStringLiteral("Не удалось открыть файл ") + path);
    return helpIni->value(topic).trimmed();
}

void showHelpTopic(const QString& topic, const std::function<void(const QString&)>& showMessage) {
    const QString page = helpPageFor(topic);
    if (page.isEmpty()) {
        showMessage(QStringLiteral("Данный раздел справки не найден!"));
        return;
    }
    // As with the system's help viewer, a failure to show the page is not
    // reported by the module.
    help::showHelpPage(hostFileAnyCase(QStringLiteral("Help.chm")), page + QStringLiteral(".htm"));
}

void showWholeHelp() { help::showHelpPage(hostFileAnyCase(QStringLiteral("HELP.chm")), QString()); }

}  // namespace vdm

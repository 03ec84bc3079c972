#include "frame/HelpTopics.h"

#include "frame/HostFolder.h"
#include "help/HelpViewer.h"
#include "settings/KeyValueFile.h"
#include "ui/TQMes.h"

#include <stdexcept>

namespace vdm {

QString helpPageFor(const QString& topic) {
    const QString path = hostFile(QStringLiteral("help.ini"));
    const auto helpIni = KeyValueFile::load(path);
    if (!helpIni) throw std::runtime_error(("Не удалось открыть файл " + path).toStdString());
    return helpIni->value(topic).trimmed();
}

void showHelpTopic(const QString& topic, ui::TQMes& messages) {
    const QString page = helpPageFor(topic);
    if (page.isEmpty()) {
        messages.showMessage(QStringLiteral("Данный раздел справки не найден!"));
        return;
    }
    // As with the system's help viewer, a failure to show the page is not
    // reported by the module.
    help::showHelpPage(hostFileAnyCase(QStringLiteral("Help.chm")), page + QStringLiteral(".htm"));
}

void showWholeHelp() { help::showHelpPage(hostFileAnyCase(QStringLiteral("HELP.chm")), QString()); }

}  // namespace vdm

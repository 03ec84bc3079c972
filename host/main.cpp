// VDM: the host program. Without arguments it shows its window; with a module
// name it opens that module directly and ends when the module's run ends:
//
//   VDM vacplan  --user 1 --org 1
//   VDM orgs     --user 1 --org 1
//   VDM conthist --user 1 --org 1 --agent 5
//   VDM import

#include "host/HostWindow.h"
#include "host/ModuleLoader.h"
#include "common/frame/ErrorReporter.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Ведомир"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ведомир"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("module"), QStringLiteral("vacplan, orgs, conthist or import"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("USERS.ID"), QStringLiteral("id"), QStringLiteral("1"));
    const QCommandLineOption org(QStringLiteral("org"), QStringLiteral("ORGS.ID"), QStringLiteral("id"), QStringLiteral("1"));
    const QCommandLineOption agent(QStringLiteral("agent"), QStringLiteral("AGENTS.ID"), QStringLiteral("id"), QStringLiteral("0"));
    parser.addOptions({user, org, agent});
    parser.process(app);

    vdm::host::ModuleLoader loader;
    const QStringList modules = parser.positionalArguments();
    if (!modules.isEmpty()) {
        const QString module = modules.first();
        const int userId = parser.value(user).toInt();
        const int orgId = parser.value(org).toInt();
        bool known = true;
        vdm::guarded([&] {
            if (module == QLatin1String("vacplan")) loader.runVacplan(userId, orgId);
            else if (module == QLatin1String("orgs")) loader.runOrgs(userId, orgId);
            else if (module == QLatin1String("conthist")) loader.runConthist(userId, orgId, parser.value(agent).toInt());
            else if (module == QLatin1String("import")) loader.startImportTool();
            else known = false;
        });
        if (!known) {
            vdm::reportError(QStringLiteral("Неизвестный модуль: ") + module);
            return 2;
        }
        return 0;
    }

    vdm::host::HostWindow window(loader);
    window.show();
    return app.exec();
}

// VDM: the host program. Without arguments it shows its window; with a module
// name it opens that module directly and ends when the module's run ends:
//
//   VDM vacplan  --user 1 --org 1
//   VDM orgs     --user 1 --org 1
//   VDM conthist --user 1 --org 1 --agent 5
//   VDM import
//
// Exit codes: 0 after a run; 1 when the module could not be loaded or started;
// 2 for an unknown module; 128 + the signal when SIGTERM, SIGINT or SIGHUP
// ended the program. Without a screen (QT_QPA_PLATFORM=offscreen) the host's
// own errors go to standard error instead of message boxes nobody could close.

#include "common/db/Database.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/TerminationSignals.h"
#include "host/HostWindow.h"
#include "host/ModuleLoader.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

void writeToStandardError(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

// Opens one module for the user and organisation; returns the exit code.
int runModuleDirectly(vdm::host::ModuleLoader& loader, const QString& module, int user, int org, int agent) {
    const QStringList known{QStringLiteral("vacplan"), QStringLiteral("orgs"), QStringLiteral("conthist"),
                            QStringLiteral("import")};
    if (!known.contains(module)) {
        vdm::reportError(QStringLiteral("Неизвестный модуль: ") + module);
        return 2;
    }
    try {
        if (module == QLatin1String("vacplan"))
            loader.runVacplan(user, org);
        else if (module == QLatin1String("orgs"))
            loader.runOrgs(user, org);
        else if (module == QLatin1String("conthist"))
            loader.runConthist(user, org, agent);
        else
            loader.startImportTool();
    } catch (...) {
        vdm::reportError(vdm::currentExceptionText());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Ведомир"));
    vdm::quitOnTerminationSignals();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) vdm::setErrorPresenter(writeToStandardError);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ведомир"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("module"), QStringLiteral("vacplan, orgs, conthist or import"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("USERS.ID"), QStringLiteral("id"),
                                  QStringLiteral("1"));
    const QCommandLineOption org(QStringLiteral("org"), QStringLiteral("ORGS.ID"), QStringLiteral("id"),
                                 QStringLiteral("1"));
    const QCommandLineOption agent(QStringLiteral("agent"), QStringLiteral("AGENTS.ID"), QStringLiteral("id"),
                                   QStringLiteral("0"));
    parser.addOptions({user, org, agent});
    parser.process(app);

    int exitCode = 0;
    {
        vdm::host::ModuleLoader loader;
        const QStringList modules = parser.positionalArguments();
        if (!modules.isEmpty()) {
            exitCode = runModuleDirectly(loader, modules.first(), parser.value(user).toInt(), parser.value(org).toInt(),
                                         parser.value(agent).toInt());
        } else {
            vdm::host::HostWindow window(loader);
            window.show();
            exitCode = app.exec();
        }
    }
    vdm::db::shutdownEngine();
    return vdm::terminationSignal() ? vdm::terminationExitCode() : exitCode;
}

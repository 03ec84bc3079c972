/*
 * Each module run looks up an exported function by name and calls it in this process, opening the
 * library on first use. The import tool is started as a program of its own instead.
 */
#include "host/ModuleLoader.h"
#include "common/core/Error.h"

#include "common/frame/HostFolder.h"
#include "common/frame/ModuleApi.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <dlfcn.h>

#include <stdexcept>

namespace vdm::host {
namespace {

[[noreturn]] void fail(const QString& text) { throw Error(text); }

void* openModule(const QString& module) {
    // Shared by all ModuleLoader objects. Only successful loads are stored, so a module that
    // failed is tried again on the next call.
    static QHash<QString, void*> loaded;
    if (void* handle = loaded.value(module)) return handle;
    const QString path = hostFile(QStringLiteral("lib") + module + QStringLiteral(".so"));
    if (!QFileInfo::exists(path)) fail(QStringLiteral("Модуль %1 не найден: нет файла %2").arg(module, path));
    // RTLD_NOW makes an unresolved function symbol fail here rather than in the middle of a run;
    // RTLD_LOCAL keeps a module's symbols from being used to resolve those of libraries loaded
    // later.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        fail(QStringLiteral("Не удалось загрузить модуль %1: %2").arg(module, QString::fromLocal8Bit(dlerror())));
    loaded.insert(module, handle);
    return handle;
}

}  // namespace

void* ModuleLoader::resolve(const QString& module, const char* function) {
    void* handle = openModule(module);
    dlerror();
    void* symbol = dlsym(handle, function);
    if (!symbol) fail(QStringLiteral("В модуле %1 нет функции %2").arg(module, QString::fromLatin1(function)));
    return symbol;
}

void ModuleLoader::runVacplan(std::int32_t user, std::int32_t org) {
    // Nothing checks the cast inside entry, so the type named here must match the function the
    // library exports.
    entry<api::CreateVacplanFormFn>(QStringLiteral("vacplan"), "CreateVacplanForm")(user, org);
}

std::int32_t ModuleLoader::runOrgs(std::int32_t user, std::int32_t org) {
    // The module gets the address of this function's own copy; if it writes nothing there, the
    // given organisation comes back.
    entry<api::CreateOrgsFormFn>(QStringLiteral("orgs"), "CreateOrgsForm")(user, &org, 0);
    return org;
}

void ModuleLoader::runConthist(std::int32_t user, std::int32_t org, std::int32_t agent) {
    // Whatever the module writes to agent is dropped.
    entry<api::HisModuleFn>(QStringLiteral("conthist"), "HisModule")(user, org, &agent);
}

void ModuleLoader::startImportTool(const QStringList& arguments) {
    const QString program = hostFile(QStringLiteral("VDMImportExcel"));
    if (!QFileInfo::exists(program)) fail(QStringLiteral("Программа импорта не найдена: нет файла ") + program);
    // Returns once the tool has started, without waiting for its end; the tool can outlive the
    // host.
    if (!QProcess::startDetached(program, arguments, hostFolder()))
        fail(QStringLiteral("Не удалось запустить ") + program);
}

}  // namespace vdm::host

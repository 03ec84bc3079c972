#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vdm::host {

// Loads the product's modules (lib<name>.so beside the host) with dlopen and
// keeps them loaded for the life of the process, as module-wide state lives
// on between runs. Every failure is a vdm::Error whose text names the
// missing module, library or function.
class ModuleLoader {
public:
    void* resolve(const QString& module, const char* function);
    // The function `function` of `module`, typed by its type in ModuleApi.h.
    template <class FunctionType>
    FunctionType* entry(const QString& module, const char* function) {
        return reinterpret_cast<FunctionType*>(resolve(module, function));
    }

    void runVacplan(std::int32_t user, std::int32_t org);
    // Returns the organisation the caller's variable holds afterwards.
    std::int32_t runOrgs(std::int32_t user, std::int32_t org);
    void runConthist(std::int32_t user, std::int32_t org, std::int32_t agent);
    // Starts the import tool as a separate process.
    void startImportTool(const QStringList& arguments = {});
};

}  // namespace vdm::host

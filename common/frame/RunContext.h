#pragma once

#include "common/frame/ModuleConnection.h"
#include "common/frame/Question.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace vdm {

// What the windows of one run of a module share: the connection, who works
// and for which organisation, what that user may do, and where messages,
// questions and help requests go. The module's frame owns one context per
// run and hands it to every window it creates; a window keeps a reference to
// the context and knows nothing else of its callers (no child window
// includes its parent's header).
struct RunContext {
    explicit RunContext(const QString& builtInDatabase = {}) : connection(builtInDatabase) {}
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    ModuleConnection connection;
    // Throws db::DbError when there is no connection.
    db::Database& db() { return connection.db(); }

    std::int32_t userId = 0;          // USERS.ID of the clerk
    std::int32_t organisationId = 0;  // ORGS.ID the run works for
    // The user may look but not change (the module's own rule decides).
    bool viewOnly = false;

    // Shows a message to the user and returns when it is read.
    std::function<void(const QString& text)> tell;
    // Asks a yes/no question; true for yes.
    std::function<bool(const Question& question)> ask;
    // Opens a help topic (a help.ini key) without blocking.
    std::function<void(const QString& topic)> showHelpTopic;

    // The run's main window, over which its other windows open centred
    // (none until the main window exists).
    QWidget* mainWindow = nullptr;
};

}  // namespace vdm

#pragma once

#include "common/core/Error.h"

#include <QtGlobal>

#include <functional>

namespace vdm {

// How long work reports how far it has come: `done` of `total` (rows, bytes,
// cells). Answering false asks the work to stop: it stops at its next safe
// point, leaves nothing half done behind and throws Cancelled. An empty
// Progress is never asked.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// The work stopped because its Progress answered false.
class Cancelled : public Error {
public:
    Cancelled() : Error(QStringLiteral("Операция отменена.")) {}
};

// Asks `progress` (when set) and throws Cancelled when it answers false.
inline void reportProgress(const Progress& progress, qint64 done, qint64 total) {
    if (progress && !progress(done, total)) throw Cancelled();
}

}  // namespace vdm

#pragma once

#include "common/frame/RunContext.h"

#include <cstdint>
#include <memory>

namespace vdm::conthist {

class ContactHistoryWindow;

// One run of the module: the context its windows share and the main window,
// which creates the others. The context is made first and released last, so
// every window may keep a reference to it.
class ConthistRun {
public:
    ConthistRun(std::int32_t userId, std::int32_t organisationId, std::int32_t agentId);
    ~ConthistRun();
    ConthistRun(const ConthistRun&) = delete;
    ConthistRun& operator=(const ConthistRun&) = delete;

    RunContext& context() { return context_; }
    ContactHistoryWindow& mainWindow() { return *mainWindow_; }

private:
    RunContext context_;
    std::unique_ptr<ContactHistoryWindow> mainWindow_;
};

}  // namespace vdm::conthist

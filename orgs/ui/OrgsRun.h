#pragma once

#include "common/frame/RunContext.h"

#include <cstdint>
#include <memory>

namespace vdm::ui {
class MessageWindow;
class QuestionWindow;
}  // namespace vdm::ui

namespace vdm::orgs {

class OrganizationList;

// One run of the organizations module: the context its windows share, the
// message and question windows the context's sinks show, and the list of
// organisations, which creates the card and the card its own windows. The
// context is made first and released last, so every window may keep a
// reference to it.
class OrgsRun {
public:
    // `organisationId`: the caller's organisation, which the list stands on
    // first; the list's choice replaces it (-1 after "Выход").
    OrgsRun(std::int32_t userId, std::int32_t organisationId);
    ~OrgsRun();
    OrgsRun(const OrgsRun&) = delete;
    OrgsRun& operator=(const OrgsRun&) = delete;

    RunContext& context() { return context_; }
    OrganizationList& list() { return *list_; }

private:
    RunContext context_;
    std::unique_ptr<ui::MessageWindow> messageWindow_;
    std::unique_ptr<ui::QuestionWindow> questionWindow_;
    std::unique_ptr<OrganizationList> list_;
};

}  // namespace vdm::orgs

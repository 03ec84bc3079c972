#pragma once

#include "common/frame/RunContext.h"

#include <cstdint>
#include <memory>

namespace vdm::ui {
class MessageWindow;
class QuestionWindow;
class EmployeePicker;
}  // namespace vdm::ui

namespace vdm::vacplan {

class ScheduleWorkspace;

// One run of the module: its run context, the message and question windows
// and the employee picker the run shares, and the main window, which creates
// the other windows. Created in this order (the message window first, since
// the main window's create step may need it) and released main window first,
// then its connection, then the shared windows.
class VacplanFrame {
public:
    VacplanFrame(std::int32_t userId, std::int32_t organisationId);
    ~VacplanFrame();
    VacplanFrame(const VacplanFrame&) = delete;
    VacplanFrame& operator=(const VacplanFrame&) = delete;

    RunContext& context() { return context_; }
    ScheduleWorkspace& workspace() { return *workspace_; }

private:
    RunContext context_;
    std::unique_ptr<ui::MessageWindow> messageWindow_;
    std::unique_ptr<ui::QuestionWindow> questionWindow_;
    std::unique_ptr<ui::EmployeePicker> employeePicker_;
    std::unique_ptr<ScheduleWorkspace> workspace_;
};

}  // namespace vdm::vacplan

#pragma once

#include <memory>

namespace vdm::ui {
class MessageWindow;
class QuestionWindow;
class EmployeePicker;
}  // namespace vdm::ui

namespace vdm::vacplan {

class ScheduleWorkspace;
class ScheduleHeaderEditor;
class AddEmployeeWindow;
class VacationEntryEditor;
class AddDepartmentWindow;
class VacationCheckWindow;
class PrintSelectionWindow;
class ScheduleImportWindow;
class OrdersFillWindow;

// The twelve windows of one run of the module, created in this order (the
// message window first, since the main window's create step may need it;
// the main window before every window that works on its connection) and
// released main window first, then the others in the order of creation.
struct VacplanWindows {
    VacplanWindows();
    ~VacplanWindows();
    VacplanWindows(const VacplanWindows&) = delete;
    VacplanWindows& operator=(const VacplanWindows&) = delete;

    std::unique_ptr<ui::MessageWindow> messageWindow;
    std::unique_ptr<ScheduleWorkspace> workspace;
    std::unique_ptr<ScheduleHeaderEditor> headerEditor;
    std::unique_ptr<AddEmployeeWindow> addEmployeeWindow;
    std::unique_ptr<ui::EmployeePicker> employeePicker;
    std::unique_ptr<VacationEntryEditor> entryEditor;
    std::unique_ptr<AddDepartmentWindow> addDepartmentWindow;
    std::unique_ptr<VacationCheckWindow> checkWindow;
    std::unique_ptr<PrintSelectionWindow> printWindow;
    std::unique_ptr<ScheduleImportWindow> importWindow;
    std::unique_ptr<ui::QuestionWindow> questionWindow;
    std::unique_ptr<OrdersFillWindow> ordersWindow;
};

}  // namespace vdm::vacplan

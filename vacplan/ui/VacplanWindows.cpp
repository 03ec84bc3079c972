/*
 * Builds the module's windows, ties them together and takes them down again. Most windows receive
 * a reference to the whole struct, through which they can reach the others, so its address must
 * stay fixed while they live. The includes supply the complete types that unique_ptr needs to
 * delete what the header only forward-declares.
 */
#include "vacplan/ui/VacplanWindows.h"

#include "common/ui/EmployeePicker.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "vacplan/ui/AddDepartmentWindow.h"
#include "vacplan/ui/AddEmployeeWindow.h"
#include "vacplan/ui/OrdersFillWindow.h"
#include "vacplan/ui/PrintSelectionWindow.h"
#include "vacplan/ui/ScheduleHeaderEditor.h"
#include "vacplan/ui/ScheduleImportWindow.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacationCheckWindow.h"
#include "vacplan/ui/VacationEntryEditor.h"

namespace vdm::vacplan {

VacplanWindows::VacplanWindows() {
    messageWindow = std::make_unique<ui::MessageWindow>();
    // The struct passed here is only partly filled: apart from messageWindow, its pointers are
    // still null while this constructor runs.
    workspace = std::make_unique<ScheduleWorkspace>(*this);
    headerEditor = std::make_unique<ScheduleHeaderEditor>(*this);
    addEmployeeWindow = std::make_unique<AddEmployeeWindow>(*this);
    employeePicker = std::make_unique<ui::EmployeePicker>(ui::EmployeePicker::Variant::VacationSchedule,
                                                          workspace->connection, *messageWindow);
    entryEditor = std::make_unique<VacationEntryEditor>(*this);
    addDepartmentWindow = std::make_unique<AddDepartmentWindow>(*this);
    checkWindow = std::make_unique<VacationCheckWindow>(*this);
    printWindow = std::make_unique<PrintSelectionWindow>(*this);
    importWindow = std::make_unique<ScheduleImportWindow>(*this);
    // The lambda looks workspace up when help is requested, so it must not run after workspace is
    // reset.
    questionWindow = std::make_unique<ui::QuestionWindow>(
        ui::QuestionWindow::Variant::ClearsLines, [this](const QString& topic) { workspace->ShowHelpTopic(topic); });
    ordersWindow = std::make_unique<OrdersFillWindow>(*this);
    // Runs last because get() would give null for a window not yet created.
    for (ui::ModuleWindow* w : std::initializer_list<ui::ModuleWindow*>{
             messageWindow.get(), headerEditor.get(), addEmployeeWindow.get(), employeePicker.get(), entryEditor.get(),
             addDepartmentWindow.get(), checkWindow.get(), printWindow.get(), importWindow.get(), questionWindow.get(),
             ordersWindow.get()}) {
        w->setCentreOver(workspace.get());
    }
}

// Explicit resets are needed because members would otherwise be destroyed in reverse order of
// declaration, ordersWindow first and workspace after ten others.
VacplanWindows::~VacplanWindows() {
    // The main window first (it closes the connection), then the others.
    workspace.reset();
    messageWindow.reset();
    headerEditor.reset();
    addEmployeeWindow.reset();
    employeePicker.reset();
    entryEditor.reset();
    addDepartmentWindow.reset();
    checkWindow.reset();
    printWindow.reset();
    importWindow.reset();
    questionWindow.reset();
    ordersWindow.reset();
}

}  // namespace vdm::vacplan

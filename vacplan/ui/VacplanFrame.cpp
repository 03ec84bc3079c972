#include "vacplan/ui/VacplanFrame.h"

#include "common/frame/HelpTopics.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "vacplan/ui/ScheduleWorkspace.h"

namespace vdm::vacplan {
namespace {

// The database name the connection starts with until options.ini gives
// `bdpath`. It is a drive-letter path, which checkDatabaseName refuses on this
// system, and the window opens the connection only after reading
// options.ini: a run without options.ini shows the window without one.
const QString kBuiltInDatabase = QStringLiteral("C:\\VDMDemo\\ZELT.GDB");

}  // namespace

VacplanFrame::VacplanFrame(std::int32_t userId, std::int32_t organisationId) : context_(kBuiltInDatabase) {
    context_.userId = userId;
    context_.organisationId = organisationId;
    messageWindow_ = std::make_unique<ui::MessageWindow>();
    questionWindow_ = std::make_unique<ui::QuestionWindow>(
        ui::QuestionWindow::Variant::VacationSchedule, [this](const QString& topic) { context_.showHelpTopic(topic); });
    context_.tell = [this](const QString& text) { messageWindow_->showMessage(text); };
    context_.ask = [this](const Question& question) { return questionWindow_->ask(question); };
    context_.showHelpTopic = [this](const QString& topic) { showHelpTopic(topic, context_.tell); };
    employeePicker_ = std::make_unique<ui::EmployeePicker>(ui::EmployeePicker::Variant::VacationSchedule,
                                                           context_.connection, *messageWindow_);
    workspace_ = std::make_unique<ScheduleWorkspace>(context_, *employeePicker_);
    context_.mainWindow = workspace_.get();
    for (ui::ModuleWindow* w :
         std::initializer_list<ui::ModuleWindow*>{messageWindow_.get(), questionWindow_.get(), employeePicker_.get()}) {
        w->setCentreOver(workspace_.get());
    }
}

VacplanFrame::~VacplanFrame() {
    // The main window and the windows it created first, then the connection,
    // then the windows the run shares.
    context_.mainWindow = nullptr;
    workspace_.reset();
    context_.connection.close();
    employeePicker_.reset();
    questionWindow_.reset();
    messageWindow_.reset();
}

}  // namespace vdm::vacplan

/*
 * Builds the windows of a run in dependency order, centres the others over the list window and
 * releases them in a fixed order.
 */
#include "orgs/ui/OrgsWindows.h"

#include "common/ui/EmployeePicker.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "common/ui/ReferencePicker.h"
#include "orgs/ui/DaDataLoadWindow.h"
#include "orgs/ui/OrganizationCard.h"
#include "orgs/ui/OrganizationList.h"

namespace vdm::orgs {

OrgsWindows::OrgsWindows() {
    // Comes first because the pickers below take its connection and the centring loop needs it.
    list = std::make_unique<OrganizationList>(*this);
    card = std::make_unique<OrganizationCard>(*this);
    questionWindow = std::make_unique<ui::QuestionWindow>(ui::QuestionWindow::Variant::KeepsLines);
    // The message window comes sixth, but the pickers only use it once shown.
    messageWindow = std::make_unique<ui::MessageWindow>();
    // The message window is dereferenced here, so it must already exist. The lambda reads the user
    // from the list at each call, so a later change is seen.
    referencePicker = std::make_unique<ui::OrgsReferencePicker>(list->connection, *messageWindow,
                                                                [this] { return list->CurrentUserID; });
    employeePicker = std::make_unique<ui::EmployeePicker>(ui::EmployeePicker::Variant::Organizations, list->connection,
                                                          *messageWindow, [this] { return list->CurrentOrgID; });
    daDataWindow = std::make_unique<DaDataLoadWindow>(*this);
    for (ui::ModuleWindow* w :
         std::initializer_list<ui::ModuleWindow*>{card.get(), questionWindow.get(), referencePicker.get(),
                                                  employeePicker.get(), messageWindow.get(), daDataWindow.get()}) {
        w->setCentreOver(list.get());
    }
}

OrgsWindows::~OrgsWindows() {
    // Explicit resets release the windows in the order they are declared; left to the language,
    // members would go in reverse.
    list.reset();
    card.reset();
    questionWindow.reset();
    referencePicker.reset();
    employeePicker.reset();
    messageWindow.reset();
    daDataWindow.reset();
}

}  // namespace vdm::orgs

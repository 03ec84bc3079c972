#pragma once

#include <memory>

namespace vdm::ui {
class MessageWindow;
class QuestionWindow;
class EmployeePicker;
class OrgsReferencePicker;
}  // namespace vdm::ui

namespace vdm::orgs {

class OrganizationList;
class OrganizationCard;
class DaDataLoadWindow;

// The seven windows of one run of the organizations module, created in this
// order (the list window first: every other window works on its connection)
// and released in the same order.
struct OrgsWindows {
    OrgsWindows();
    ~OrgsWindows();
    OrgsWindows(const OrgsWindows&) = delete;
    OrgsWindows& operator=(const OrgsWindows&) = delete;

    std::unique_ptr<OrganizationList> list;
    std::unique_ptr<OrganizationCard> card;
    std::unique_ptr<ui::QuestionWindow> questionWindow;
    std::unique_ptr<ui::OrgsReferencePicker> referencePicker;
    std::unique_ptr<ui::EmployeePicker> employeePicker;
    std::unique_ptr<ui::MessageWindow> messageWindow;
    std::unique_ptr<DaDataLoadWindow> daDataWindow;
};

}  // namespace vdm::orgs

#pragma once

#include "common/data/EmployeeListQuery.h"
#include "common/ui/ModuleWindow.h"

#include <functional>
#include <optional>

class QLabel;
class QRadioButton;

namespace vdm {
class ModuleConnection;
}

namespace vdm::ui {

class FilterGrid;
class MessageWindow;

// The employee picker "Выбор сотрудника": the caller asks for a person of an
// organisation from one of its lists and gets the person chosen, if any.
//
// The vacation-schedule variant has only the first four lists, reports no
// status and no list, and has a select list that takes the latest assignment
// whether or not it is current.
class EmployeePicker : public ModuleWindow {
    Q_OBJECT
public:
    using Variant = data::AgentPickerVariant;

    // The list the window opens with.
    enum class Offer {
        Everyone,        // "Все", every list may be chosen
        Employees,       // "Сотрудники" only (and "Уволенные" when offered)
        ForeignWorkers,  // "Иностранный работник" of the host's organisation (organizations module)
    };
    struct Request {
        int orgId = 0;  // AGENTS.ID_ORG of the lists
        Offer offer = Offer::Everyone;
        // With Offer::Employees: "Уволенные" may be chosen too (organizations module).
        bool offerDismissed = false;
    };
    struct Choice {
        int id = 0;  // AGENTS.ID
        // Organizations module, chosen with "Выбрать" or a double click (not
        // Enter): the person's AGENTS.STATUS, and whether the list was
        // "Уволенные".
        int status = 0;
        bool fromDismissedList = false;
    };

    // `currentOrgId` gives the organisation the host passed to the
    // organizations module, which the "Внештатные" and "Иностранный работник"
    // lists use; without it they use the request's organisation.
    EmployeePicker(Variant variant, ModuleConnection& connection, MessageWindow& messages,
                   std::function<int()> currentOrgId = {});

    Variant variant() const { return variant_; }

    // Shows the window modally; nothing when it was closed or the list was empty.
    std::optional<Choice> pick(const Request& request);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareToShow() override;
    void chooseCurrent();
    void closePicker();
    void gridDoubleClicked();
    void gridEnterPressed();
    void radioClick(QRadioButton* button, data::AgentListMode mode);
    void load(data::AgentListMode mode, int orgId);
    void closeQuery();
    int currentOrgId() const;
    int currentRowInt(const char* field) const;
    QList<QRadioButton*> radioButtons() const;

    Variant variant_;
    ModuleConnection& connection_;
    MessageWindow& messages_;
    std::function<int()> currentOrgId_;
    Request request_;
    Choice choice_;
    QString columnList_;

    QPushButton* chooseButton_;                    // "Выбрать"
    QPushButton* closeButton_;                     // "Закрыть"
    QRadioButton* allRadio_;                       // "Все"
    QRadioButton* candidatesRadio_;                // "Кандидаты"
    QRadioButton* employeesRadio_;                 // "Сотрудники"
    QRadioButton* dismissedRadio_;                 // "Уволенные"
    QRadioButton* nonStaffRadio_ = nullptr;        // "Внештатные" (organizations module)
    QRadioButton* foreignWorkersRadio_ = nullptr;  // "Иностранный работник" (organizations module)
    FilterGrid* grid_;
    QLabel* hintLabel_;  // the hint about "%"
};

}  // namespace vdm::ui

#pragma once

#include "common/data/EmployeeListQuery.h"
#include "common/ui/ModuleWindow.h"

#include <functional>

class QLabel;
class QRadioButton;

namespace vdm {
class ModuleConnection;
}

namespace vdm::ui {

class FilterGrid;
class MessageWindow;

// The employee picker "Выбор сотрудника". The caller sets SelectedID to 0,
// OrgID, Mode (0 all, 1 employees, 2 foreign workers in the organizations
// module) and, in the organizations module, DismissedState 1 to offer the
// dismissed list; shows the window modally; reads SelectedID (0 = nothing
// chosen) and, in the organizations module, SelectedStatus and DismissedState.
//
// The vacation-schedule variant has only the first four list modes, no
// status or dismissed-list outputs, and a select list that takes the latest
// assignment whether or not it is current.
class EmployeePicker : public ModuleWindow {
    Q_OBJECT
public:
    using Variant = data::AgentPickerVariant;

    // `currentOrgId` gives the organisation the host passed to the
    // organizations module (CurrentOrgID), which the "Внештатные" and
    // "Иностранный работник" lists use; without it they use OrgID.
    EmployeePicker(Variant variant, ModuleConnection& connection, MessageWindow& messages,
                   std::function<int()> currentOrgId = {});

    Variant variant() const { return variant_; }

    int OrgID = 0;
    int Mode = 0;
    int DismissedState = 0;  // organizations module only
    int SelectedID = 0;
    int SelectedStatus = 0;  // organizations module only
    QString ColumnList;

    // The way callers use the window: SelectedID := 0, OrgID, Mode, show it;
    // returns SelectedID (0 when nothing was chosen).
    int pick(int orgId, int mode);

    QPushButton* chooseButton;                    // "Выбрать"
    QPushButton* closeButton;                     // "Закрыть"
    QRadioButton* allRadio;                       // "Все"
    QRadioButton* candidatesRadio;                // "Кандидаты"
    QRadioButton* employeesRadio;                 // "Сотрудники"
    QRadioButton* dismissedRadio;                 // "Уволенные"
    QRadioButton* nonStaffRadio = nullptr;        // "Внештатные" (organizations module)
    QRadioButton* foreignWorkersRadio = nullptr;  // "Иностранный работник" (organizations module)
    FilterGrid* grid;
    QLabel* hintLabel;  // the hint about "%"

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow() override;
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
};

}  // namespace vdm::ui

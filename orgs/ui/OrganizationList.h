#pragma once

#include "common/ui/ModuleWindow.h"
#include "orgs/data/ApiData.h"

#include <memory>

class QToolButton;

namespace vdm {
struct RunContext;
}
namespace vdm::db {
class Database;
}
namespace vdm::ui {
class FilterGrid;
class MessageWindow;
}  // namespace vdm::ui

namespace vdm::orgs {

class OrganizationCard;

// The list of organisations "Организации": choose one for the caller, and,
// with the right "Редактирование организаций", add, edit and delete. The
// choice goes to the context's organisation (-1 after "Выход").
class OrganizationList : public ui::ModuleWindow {
    Q_OBJECT
public:
    // `messages`: the run's message window, where the card's pickers report.
    OrganizationList(RunContext& context, ui::MessageWindow& messages);
    ~OrganizationList() override;

    // "Выход" asked for the host program to end with the run.
    bool endHostRequested() const { return endHostRequested_; }
    // The DaData settings as apidata.ini gave them at the last showing (none
    // when the file could not be read).
    const ApiKeys& apiKeys() const { return apiKeys_; }

protected:
    void reject() override;

private:
    void prepareToShow() override;
    db::Database& db();
    void reloadList();
    void chooseCurrent();
    void addOrganization();
    void editOrganization();
    void deleteCurrent();
    void deleteOrganization(int id);
    void exitList();
    int currentId() const;  // 0 when the list is empty
    // After the card stored an organisation: the list shows it.
    void organisationSaved(int id);

    RunContext& context_;
    ApiKeys apiKeys_;
    bool endHostRequested_ = false;

    QToolButton* chooseButton_;  // "Выбрать"
    QToolButton* addButton_;     // "Добавить организацию"
    QToolButton* editButton_;    // "Редактировать организацию"
    QToolButton* deleteButton_;  // "Удалить организацию"
    QToolButton* helpButton_;    // "Помощь"
    QToolButton* exitButton_;    // "Выход"
    ui::FilterGrid* grid_;

    std::unique_ptr<OrganizationCard> card_;
};

}  // namespace vdm::orgs

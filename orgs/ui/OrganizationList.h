#pragma once

#include "common/frame/ModuleConnection.h"
#include "common/ui/ModuleWindow.h"
#include "orgs/data/ApiData.h"

#include <cstdint>

class QToolButton;

namespace vdm::ui {
class FilterGrid;
}

namespace vdm::orgs {

struct OrgsWindows;

// The list of organisations "Организации": choose one for the caller, and,
// with the right "Редактирование организаций", add, edit and delete.
class OrganizationList : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit OrganizationList(OrgsWindows& windows);

    std::int32_t CurrentUserID = 0;
    std::int32_t CurrentOrgID = 0;
    QString ApiKey;
    QString SecretKey;
    QString DaDataUrl;  // the company search's address (apidata.ini, the real service by default)
    // Set by "Выход" when the run is to end the host program.
    bool EndHostRequested = false;

    ModuleConnection connection;
    db::Database& db() { return connection.db(); }

    void ShowHelpTopic(const QString& topic);
    void DeleteOrganization(int id);
    void ReloadList();

    QToolButton* chooseButton;  // "Выбрать"
    QToolButton* addButton;     // "Добавить организацию"
    QToolButton* editButton;    // "Редактировать организацию"
    QToolButton* deleteButton;  // "Удалить организацию"
    QToolButton* helpButton;    // "Помощь"
    QToolButton* exitButton;    // "Выход"
    ui::FilterGrid* grid;

protected:
    void reject() override;

private:
    void FormShow() override;
    void chooseCurrent();
    void addOrganization();
    void editOrganization();
    void deleteCurrent();
    void exitList();
    int currentId() const;  // 0 when the list is empty

    OrgsWindows& windows_;
};

}  // namespace vdm::orgs

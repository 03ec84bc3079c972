#pragma once

#include "ApiData.h"
#include "frame/ModuleConnection.h"
#include "ui/ModuleWindow.h"

#include <cstdint>

class QToolButton;

namespace vdm::ui {
class FilterGrid;
}

namespace vdm::orgs {

struct Windows;

// The list of organisations "Организации": choose one for the caller, and,
// with the right "Редактирование организаций", add, edit and delete.
class TForm1 : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TForm1(Windows& windows);

    std::int32_t CurrentUserID = 0;
    std::int32_t CurrentOrgID = 0;
    QString ApiKey;
    QString SecretKey;
    // Set by "Выход" when the run is to end the host program.
    bool EndHostRequested = false;

    ModuleConnection connection;
    db::Database& db() { return connection.db(); }

    void ShowHelpTopic(const QString& topic);
    void DeleteOrganization(int id);
    void ReloadList();

    QToolButton* cxButton4;  // "Выбрать"
    QToolButton* cxButton1;  // "Добавить организацию"
    QToolButton* cxButton2;  // "Редактировать организацию"
    QToolButton* cxButton3;  // "Удалить организацию"
    QToolButton* cxButton6;  // "Помощь"
    QToolButton* BtnError;   // "Выход"
    ui::FilterGrid* cxGrid1DBTableView1;

protected:
    void reject() override;

private:
    void FormShow() override;
    void cxButton4Click();
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void BtnErrorClick();
    int currentId() const;  // 0 when the list is empty

    Windows& windows_;
};

}  // namespace vdm::orgs

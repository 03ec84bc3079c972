#pragma once

#include "common/ui/ModuleWindow.h"
#include "conthist/data/ContactRecord.h"

#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class ContactReferencePicker;
class DateField;
}  // namespace vdm::ui

namespace vdm::conthist {

// "История контактов" editor: writes a new contact record of the employee or
// changes one by the save rule: only the fields the user changed are written;
// when another user changed the same fields meanwhile nothing is written, the
// message names them and the user's typing stays for a second "Сохранить".
class ContactEditor : public ui::ModuleWindow {
    Q_OBJECT
public:
    // `agentId`: the employee whose records the editor writes.
    ContactEditor(RunContext& context, std::int32_t agentId);
    ~ContactEditor() override;

    // A new record of the employee: its ID once saved; none when cancelled.
    std::optional<int> create();
    // Changes the record `recordId` (read again as it stands now): true once saved.
    bool edit(int recordId);

protected:
    void done(int result) override;

private:
    void prepareToShow() override;
    db::Database& db();
    void pickCategory();
    void save();
    void loadCategories();
    void chooseCategory(int id);
    // The category chosen in the list; 0 for none or the empty first item.
    int chosenCategory() const;
    void showRecord(const ContactFields& record);
    ContactFields typedFields() const;

    RunContext& context_;
    const std::int32_t agentId_;
    std::optional<int> recordId_;  // the record edited; none for a new one
    std::optional<int> savedId_;   // the record the last "Сохранить" wrote
    ContactFields loaded_;         // the record as the editor showed it (empty for a new one)

    QTabWidget* pages_;
    ui::DateField* dateField_;         // "Дата"
    QComboBox* categoryBox_;           // "Категория контакта"
    QPushButton* pickCategoryButton_;  // "..."
    QPlainTextEdit* descriptionEdit_;  // "Описание"
    QPlainTextEdit* noteEdit_;         // "Примечание"
    QPushButton* saveButton_;          // "Сохранить"
    QPushButton* cancelButton_;        // "Отменить"

    std::unique_ptr<ui::ContactReferencePicker> categoryPicker_;
};

}  // namespace vdm::conthist

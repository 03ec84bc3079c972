#pragma once

#include "common/ui/ModuleWindow.h"
#include "conthist/data/ContactRecord.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vdm::ui {
class DateField;
}

namespace vdm::conthist {

struct ConthistWindows;

// "История контактов" editor: writes a new contact record of the employee or
// changes one by the save rule: only the fields the user changed are written;
// when another user changed the same fields meanwhile nothing is written, the
// message names them and the user's typing stays for a second "Сохранить".
class ContactEditor : public ui::ModuleWindow {
    Q_OBJECT
public:
    enum class Mode { EditRecord = 0, NewRecord = 11 };

    explicit ContactEditor(ConthistWindows& windows);

    // Set by the main window before showing; back to EditRecord on every close.
    Mode EditorMode = Mode::EditRecord;
    // The record edited (EditRecord).
    int EditedID = 0;

    QTabWidget* pages;
    ui::DateField* dateField;         // "Дата"
    QComboBox* categoryBox;           // "Категория контакта"
    QPushButton* pickCategoryButton;  // "..."
    QPlainTextEdit* descriptionEdit;  // "Описание"
    QPlainTextEdit* noteEdit;         // "Примечание"
    QPushButton* saveButton;          // "Сохранить"
    QPushButton* cancelButton;        // "Отменить"

    // The category chosen in the list; 0 for none or the empty first item.
    int chosenCategory() const;

protected:
    void done(int result) override;

private:
    void FormShow() override;
    void pickCategory();
    void save();
    void loadCategories();
    void chooseCategory(int id);
    void showRecord(const ContactFields& record);
    ContactFields typedFields() const;

    ConthistWindows& windows_;
    ContactFields loaded_;  // the record as the editor showed it (empty for a new one)
};

}  // namespace vdm::conthist

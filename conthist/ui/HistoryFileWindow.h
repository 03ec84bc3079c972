#pragma once

#include "common/db/Rows.h"
#include "common/ui/ModuleWindow.h"

#include <cstdint>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class DateField;
}

namespace vdm::conthist {

// "Файл истории контактов": a file chosen from disk (or typed as a path),
// described, dated and stored with a record or with the employee, or a
// stored file given a new description, date or content.
class HistoryFileWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    // `agentId`: the employee whose files the window stores.
    HistoryFileWindow(RunContext& context, std::int32_t agentId);

    // A new file with the record `recordId`: true once stored.
    bool addToRecord(int recordId);
    // A new file of the employee's own (of no record): true once stored.
    bool addOwn();
    // The stored file `fileId` with a new description, date or content,
    // shown as `listed` (its row as the list holds it; nullptr shows empty
    // fields): true once stored.
    bool replace(int fileId, const db::Row* listed);

private:
    // Opens the window for a new file (`fileId_` none) or the stored one.
    bool run();
    // Empties the date, the description and the file name.
    void clearFields();
    // Shows a stored file for replacing: its name, description and date.
    void loadStoredFile(const db::Row& file);
    void chooseFile();
    void save();
    bool isNewFile() const { return !fileId_.has_value(); }
    // The file whose content is to be stored; empty when a replacement keeps
    // the stored content (the field still holds the stored name).
    QString sourcePath() const;

    RunContext& context_;
    const std::int32_t agentId_;
    int recordId_ = 0;           // a new file: the record it goes with (0: none)
    std::optional<int> fileId_;  // the stored file replaced
    QString storedName_;         // the name shown when a stored file was loaded

    ui::DateField* dateField_;         // "Дата создания"
    QPlainTextEdit* descriptionEdit_;  // "Описание"
    QLineEdit* fileNameEdit_;          // "Имя файла"
    QToolButton* chooseFileButton_;    // "Выбрать файл"
    QPushButton* saveButton_;          // "Сохранить"
    QPushButton* cancelButton_;        // "Отменить"
};

}  // namespace vdm::conthist

#pragma once

#include "common/db/Rows.h"
#include "common/ui/ModuleWindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vdm::ui {
class DateField;
}

namespace vdm::conthist {

struct ConthistWindows;

// "Файл истории контактов": a file chosen from disk (or typed as a path),
// described, dated and stored with a record or with the employee, or a
// stored file given a new description, date or content.
class HistoryFileWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    enum class Mode { ReplaceAttached = 0, ReplaceOwn = 1, NewAttached = 11, NewOwn = 12 };

    explicit HistoryFileWindow(ConthistWindows& windows);

    // Set by the main window before showing.
    Mode EditorMode = Mode::ReplaceAttached;
    int RecordID = 0;  // NewAttached: the record the file goes with
    int FileID = 0;    // ReplaceAttached, ReplaceOwn: the stored file

    // The file last chosen in the dialog and its bare name (for a stored
    // file loaded for replacing, its stored name).
    QString ChosenFilePath;
    QString ChosenFileName;

    // Empties the date, the description and the file name.
    void clearFields();
    // Shows a stored file for replacing: its name, description and date.
    void loadStoredFile(const db::Row& file);

    ui::DateField* dateField;         // "Дата создания"
    QPlainTextEdit* descriptionEdit;  // "Описание"
    QLineEdit* fileNameEdit;          // "Имя файла"
    QToolButton* chooseFileButton;    // "Выбрать файл"
    QPushButton* saveButton;          // "Сохранить"
    QPushButton* cancelButton;        // "Отменить"

private:
    void chooseFile();
    void save();
    bool isNewFile() const { return EditorMode == Mode::NewAttached || EditorMode == Mode::NewOwn; }
    // The file whose content is to be stored; empty when a replacement keeps
    // the stored content (the field still holds the stored name).
    QString sourcePath() const;

    ConthistWindows& windows_;
    QString storedName_;  // the name shown when a stored file was loaded
};

}  // namespace vdm::conthist

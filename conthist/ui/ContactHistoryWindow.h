#pragma once

#include "common/db/Rows.h"
#include "common/ui/ModuleWindow.h"
#include "conthist/data/AccessRule.h"

#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QModelIndex;
class QStandardItemModel;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class FilterGrid;
}

namespace vdm::conthist {

class ContactEditor;
class HistoryFileWindow;

// "История контактов": the contact records of one employee with their files,
// and on a second tab the employee's files that belong to no record. It
// creates the module's other windows and opens them with typed requests.
class ContactHistoryWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    // Opens the run's connection (or says why it cannot); `agentId` is the
    // employee whose history is shown.
    ContactHistoryWindow(RunContext& context, std::int32_t agentId);
    ~ContactHistoryWindow() override;

private:
    void openConnection();
    void prepareToShow() override;
    db::Database& db();
    void reloadSettings();
    // Reloads the settings row and the three lists.
    void refreshLists();
    // The file row with this ID as last loaded; nullptr when absent.
    const db::Row* fileRow(int id) const;

    // What the actions address: the rows highlighted in the lists, reached
    // by a click or with the keyboard; none when nothing is highlighted. A
    // highlighted file of a record stands for its record.
    std::optional<int> highlightedRecord() const;
    std::optional<int> highlightedAttachedFile() const;
    std::optional<int> highlightedOwnFile() const;

    // The rights test before an action on a record or file: true when the
    // current user may change it; otherwise says why (`denied`, or that it
    // is gone) and false.
    bool accessAllows(Access access, const QString& denied, const QString& gone);
    bool recordMayChange(int recordId, const QString& denied);
    bool fileMayChange(int fileId, const QString& denied);

    void contactTreeDoubleClicked(const QModelIndex& index);

    void addRecord();
    void editRecord();
    void deleteRecord();
    void printHistory();
    void previewList();
    // `attached`: the file highlighted under a record on "Контакты";
    // otherwise the one highlighted on "Файлы".
    void openFile(bool attached);
    void addAttachedFile();
    void replaceFile(bool attached);
    void deleteFile(bool attached);
    void addOwnFile();
    void openStoredFile(int fileId);

    RunContext& context_;
    const std::int32_t agentId_;
    // The privileged user as the settings row held it at the last reading.
    std::optional<int> privilegedUser_;

    QLabel* employeeLabel_;  // "Сотрудник ..."
    QTabWidget* pages_;
    QToolButton* addButton_;             // "Добавить"
    QToolButton* editButton_;            // "Изменить"
    QToolButton* deleteButton_;          // "Удалить"
    QToolButton* printButton_;           // "Печать"
    QToolButton* previewButton_;         // "Текущий список"
    QToolButton* openFileButton_;        // "Открыть файл" (records)
    QToolButton* addFileButton_;         // "Добавить файл" (records)
    QToolButton* replaceFileButton_;     // "Заменить файл" (records)
    QToolButton* deleteFileButton_;      // "Удалить файл" (records)
    QToolButton* helpButton_;            // "Помощь"
    QToolButton* openOwnFileButton_;     // "Открыть файл" ("Файлы")
    QToolButton* addOwnFileButton_;      // "Добавить файл" ("Файлы")
    QToolButton* replaceOwnFileButton_;  // "Заменить файл" ("Файлы")
    QToolButton* deleteOwnFileButton_;   // "Удалить файл" ("Файлы")
    QTreeView* contactTree_;             // records with their "ФАЙЛЫ" level
    ui::FilterGrid* ownFileGrid_;        // the employee's files of no record
    QStandardItemModel* contactModel_;
    db::Rows contacts_;
    db::Rows attachedFiles_;

    std::unique_ptr<ContactEditor> editor_;
    std::unique_ptr<HistoryFileWindow> fileWindow_;
};

}  // namespace vdm::conthist

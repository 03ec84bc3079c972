#pragma once

#include "common/db/Rows.h"
#include "common/frame/ModuleConnection.h"
#include "common/ui/ModuleWindow.h"
#include "conthist/data/AccessRule.h"

#include <cstdint>
#include <optional>

class QLabel;
class QModelIndex;
class QStandardItemModel;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace vdm::ui {
class FilterGrid;
}

namespace vdm::conthist {

struct ConthistWindows;

// "История контактов": the contact records of one employee with their files,
// and on a second tab the employee's files that belong to no record.
class ContactHistoryWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit ContactHistoryWindow(ConthistWindows& windows);

    std::int32_t CurrentUserID = 0;
    std::int32_t CurrentOrgID = 0;
    std::int32_t CurrentAgentID = 0;

    // What the actions address: the rows highlighted in the lists, reached
    // by a click or with the keyboard; none when nothing is highlighted. A
    // highlighted file of a record stands for its record.
    std::optional<int> highlightedRecord() const;
    std::optional<int> highlightedAttachedFile() const;
    std::optional<int> highlightedOwnFile() const;
    // The privileged user as the settings row held it at the last reading.
    std::optional<int> PrivilegedUser;

    ModuleConnection connection;
    db::Database& db() { return connection.db(); }

    // Reloads the settings row and the three lists.
    void RefreshLists();
    void ShowHelpTopic(const QString& topic);
    const db::Rows& contacts() const { return contacts_; }
    // The file row with this ID as last loaded; nullptr when absent.
    const db::Row* fileRow(int id) const;

    QLabel* employeeLabel;  // "Сотрудник ..."
    QTabWidget* pages;
    QToolButton* addButton;             // "Добавить"
    QToolButton* editButton;            // "Изменить"
    QToolButton* deleteButton;          // "Удалить"
    QToolButton* printButton;           // "Печать"
    QToolButton* previewButton;         // "Текущий список"
    QToolButton* openFileButton;        // "Открыть файл" (records)
    QToolButton* addFileButton;         // "Добавить файл" (records)
    QToolButton* replaceFileButton;     // "Заменить файл" (records)
    QToolButton* deleteFileButton;      // "Удалить файл" (records)
    QToolButton* helpButton;            // "Помощь"
    QToolButton* openOwnFileButton;     // "Открыть файл" ("Файлы")
    QToolButton* addOwnFileButton;      // "Добавить файл" ("Файлы")
    QToolButton* replaceOwnFileButton;  // "Заменить файл" ("Файлы")
    QToolButton* deleteOwnFileButton;   // "Удалить файл" ("Файлы")
    QTreeView* contactTree;             // records with their "ФАЙЛЫ" level
    ui::FilterGrid* ownFileGrid;        // the employee's files of no record

private:
    void FormCreate();
    void FormShow() override;
    void reloadSettings();
    // The rights test before an action on a record or file: true when the
    // current user may change it; otherwise says why (`denied`, or that it
    // is gone) and false.
    // Allowed: true; otherwise the message that says why, and false.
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

    ConthistWindows& windows_;
    QStandardItemModel* contactModel_;
    db::Rows contacts_;
    db::Rows attachedFiles_;
};

}  // namespace vdm::conthist

#pragma once

#include "common/db/Rows.h"

#include <QSet>
#include <Qt>

class QStandardItemModel;
class QModelIndex;
class QTreeView;

namespace vdm::conthist {

// The contact grid: one row per record, and under a record its "ФАЙЛЫ"
// level (a caption row with the level's column names, then one row per
// attached file). Records without files have nothing to expand.
enum class TreeRow { None, Contact, FilesCaption, File };
constexpr int kTreeRowRole = Qt::UserRole + 1;
constexpr int kIdRole = Qt::UserRole + 2;

// The contact columns that show a file's date, description and name: its
// description and name stand under the record's description and note.
constexpr int kFileColumns[] = {0, 2, 3};

// Column captions of the records and of the files level.
QStringList contactCaptions();
QStringList fileCaptions();

// Fills `model` from the contact list and the attached-file list.
void fillContactTree(QStandardItemModel& model, const db::Rows& contacts, const db::Rows& attachedFiles);

TreeRow treeRowOf(const QModelIndex& index);
int idOf(const QModelIndex& index);  // ID of the record or file; 0 for others

// IDs of the records shown expanded, to restore them after a reload.
QSet<int> expandedContacts(const QTreeView& view);
void expandContacts(QTreeView& view, const QSet<int>& ids);
// Makes current the row of the kind and ID; false when there is none.
bool selectTreeRow(QTreeView& view, TreeRow kind, int id);

}  // namespace vdm::conthist

/*
 * Builds and queries the two-level contact tree: records at the top, and under a record with files
 * a caption row followed by its files. Each cell created here carries the kind and ID of its row
 * in two item roles, and the query functions read those roles, not positions or texts. That lets a
 * caller note expanded and current rows as IDs, refill the model and find the same rows again.
 */
#include "conthist/ui/ContactTree.h"

#include "common/data/DateFormat.h"

#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <iterator>

namespace vdm::conthist {
namespace {

struct Field {
    const char16_t* column;
    bool isDate;
};

// The order must match contactCaptions(), because a field's position here is its column in the
// tree.
constexpr Field kContactFields[] = {
    {u"CON_DATE", true}, {u"KAT", false}, {u"OPISANIE", false}, {u"PRIMECH", false}, {u"USE", false}};
// Three lists run in parallel and must be changed together: these fields, fileCaptions() and
// kFileColumns.
constexpr Field kFileFields[] = {{u"DATE_FILE", true}, {u"DESCRIPTION", false}, {u"FILENAME", false}};

QString cellText(const db::Row& row, const Field& field) {
    const db::Value& value = row[QStringView(field.column)];
    return field.isDate ? formatDate(value.toDate()) : value.toString();
}

QStandardItem* cell(const QString& text, TreeRow kind, int id) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    // Kind and ID go on each cell and not just the first, because the current or clicked index can
    // be in any column. The item has no owner until it is appended to the model, which then
    // deletes it.
    item->setData(static_cast<int>(kind), kTreeRowRole);
    item->setData(id, kIdRole);
    return item;
}

QList<QStandardItem*> contactItems(const db::Row& row) {
    QList<QStandardItem*> items;
    for (const Field& field : kContactFields) items << cell(cellText(row, field), TreeRow::Contact, row[u"ID"].toInt());
    return items;
}

// A row of the files level: the file's fields in kFileColumns, the other
// columns empty (but still the file's, so that a click anywhere picks it).
QList<QStandardItem*> fileItems(const db::Row& row, const QStringList& texts, TreeRow kind) {
    QList<QStandardItem*> items;
    const int id = kind == TreeRow::File ? row[u"ID"].toInt() : 0;
    // Runs from 0 to the last entry of kFileColumns, which must therefore be the largest. With {0,
    // 2, 3} this makes four cells: column 1 is not found and stays empty, while column 2 is found
    // at position 1 and takes texts[1], the description.
    for (int column = 0; column <= kFileColumns[std::size(kFileColumns) - 1]; ++column) {
        const auto at = std::find(std::begin(kFileColumns), std::end(kFileColumns), column);
        items << cell(at == std::end(kFileColumns) ? QString() : texts[at - std::begin(kFileColumns)], kind, id);
    }
    return items;
}

QList<QStandardItem*> captionItems(const db::Row& anyFile) {
    // The file row only fills the parameter: for a caption fileItems() does not read its ID and
    // stores 0.
    QList<QStandardItem*> items = fileItems(anyFile, fileCaptions(), TreeRow::FilesCaption);
    items[1]->setText(QStringLiteral("ФАЙЛЫ"));  // the level's caption, in the column files leave empty
    for (QStandardItem* item : items) {
        // A caption that cannot be selected keeps the highlight on records and files, the rows
        // that actions work on.
        item->setSelectable(false);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return items;
}

}  // namespace

QStringList contactCaptions() {
    return {QStringLiteral("Дата"), QStringLiteral("Категория"), QStringLiteral("Описание"),
            QStringLiteral("Примечание"), QStringLiteral("Пользователь")};
}

QStringList fileCaptions() {
    return {QStringLiteral("Дата создания"), QStringLiteral("Описание"), QStringLiteral("Имя файла")};
}

// Two passes: the records are added first and remembered by ID, then each file is hung under the
// record its HIST_ID names. Both levels keep the order of the lists passed in. Expansion and
// selection are lost with the old rows, so the caller has to save them beforehand.
void fillContactTree(QStandardItemModel& model, const db::Rows& contacts, const db::Rows& attachedFiles) {
    // Rows only: the columns (and the widths the view gave them) stay.
    model.removeRows(0, model.rowCount());
    model.setHorizontalHeaderLabels(contactCaptions());
    QHash<int, QStandardItem*> records;
    for (const db::Row& contact : contacts) {
        const QList<QStandardItem*> items = contactItems(contact);
        model.appendRow(items);
        records.insert(contact[u"ID"].toInt(), items.first());
    }
    for (const db::Row& file : attachedFiles) {
        QStandardItem* record = records.value(file[u"HIST_ID"].toInt());
        // A file whose record is not in the contact list is left out of the tree.
        if (!record) continue;
        // The caption goes in with a record's first file, so it is always child 0, and a record
        // without files gets no children.
        if (record->rowCount() == 0) record->appendRow(captionItems(file));
        QStringList texts;
        for (const Field& field : kFileFields) texts << cellText(file, field);
        record->appendRow(fileItems(file, texts, TreeRow::File));
    }
}

TreeRow treeRowOf(const QModelIndex& index) {
    // The validity check matters because an empty tree has an invalid current index. A cell
    // without the role reads as 0, which is TreeRow::None too.
    return index.isValid() ? static_cast<TreeRow>(index.data(kTreeRowRole).toInt()) : TreeRow::None;
}

int idOf(const QModelIndex& index) { return index.isValid() ? index.data(kIdRole).toInt() : 0; }

QSet<int> expandedContacts(const QTreeView& view) {
    QSet<int> ids;
    const QAbstractItemModel* model = view.model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (view.isExpanded(index)) ids.insert(idOf(index));
    }
    return ids;
}

void expandContacts(QTreeView& view, const QSet<int>& ids) {
    const QAbstractItemModel* model = view.model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // IDs of records that have since disappeared match no row and are passed over.
        if (ids.contains(idOf(index))) view.expand(index);
    }
}

// The kind is needed besides the ID because a record and a file may have the same number. Only
// Contact and File can match; for a caption the search runs through and returns false, leaving the
// current row as it was.
bool selectTreeRow(QTreeView& view, TreeRow kind, int id) {
    const QAbstractItemModel* model = view.model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex record = model->index(row, 0);
        if (kind == TreeRow::Contact && idOf(record) == id) {
            view.setCurrentIndex(record);
            return true;
        }
        for (int child = 0; kind == TreeRow::File && child < model->rowCount(record); ++child) {
            const QModelIndex file = model->index(child, 0, record);
            // The kind is checked again here because the caption row is among the children too.
            if (treeRowOf(file) == TreeRow::File && idOf(file) == id) {
                view.setCurrentIndex(file);
                return true;
            }
        }
    }
    return false;
}

}  // namespace vdm::conthist

#include "conthist/ui/ContactTree.h"

#include "common/data/DateFormat.h"

#include <QStandardItemModel>
#include <QTreeView>

namespace vdm::conthist {
namespace {

struct Field {
    const char16_t* column;
    bool isDate;
};

constexpr Field kContactFields[] = {{u"CON_DATE", true}, {u"KAT", false}, {u"OPISANIE", false},
                                    {u"PRIMECH", false}, {u"USE", false}};
constexpr Field kFileFields[] = {{u"DATE_FILE", true}, {u"DESCRIPTION", false}, {u"FILENAME", false}};

QString cellText(const db::Row& row, const Field& field) {
    const db::Value& value = row[QStringView(field.column)];
    return field.isDate ? formatDate(value.toDate()) : value.toString();
}

template <std::size_t N>
QList<QStandardItem*> rowItems(const db::Row& row, const Field (&fields)[N], TreeRow kind, int owner) {
    QList<QStandardItem*> items;
    for (const Field& field : fields) {
        auto* item = new QStandardItem(cellText(row, field));
        item->setEditable(false);
        item->setData(static_cast<int>(kind), kTreeRowRole);
        item->setData(row[u"ID"].toInt(), kIdRole);
        item->setData(owner, kOwnerRole);
        items << item;
    }
    return items;
}

QList<QStandardItem*> captionItems() {
    QList<QStandardItem*> items;
    const QStringList captions = fileCaptions();
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* item = new QStandardItem(i == 0 ? QStringLiteral("ФАЙЛЫ: ") + captions[i] : captions[i]);
        item->setEditable(false);
        item->setSelectable(false);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        item->setData(static_cast<int>(TreeRow::FilesCaption), kTreeRowRole);
        items << item;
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

void fillContactTree(QStandardItemModel& model, const db::Rows& contacts, const db::Rows& attachedFiles) {
    model.clear();
    model.setHorizontalHeaderLabels(contactCaptions());
    QHash<int, QStandardItem*> records;
    for (const db::Row& contact : contacts) {
        const QList<QStandardItem*> items = rowItems(contact, kContactFields, TreeRow::Contact, contact[u"US"].toInt());
        model.appendRow(items);
        records.insert(contact[u"ID"].toInt(), items.first());
    }
    for (const db::Row& file : attachedFiles) {
        QStandardItem* record = records.value(file[u"HIST_ID"].toInt());
        if (!record) continue;
        if (record->rowCount() == 0) record->appendRow(captionItems());
        record->appendRow(rowItems(file, kFileFields, TreeRow::File, file[u"USER_ID"].toInt()));
    }
}

TreeRow treeRowOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<TreeRow>(index.data(kTreeRowRole).toInt()) : TreeRow::None;
}

int idOf(const QModelIndex& index) { return index.isValid() ? index.data(kIdRole).toInt() : 0; }

int ownerOf(const QModelIndex& index) { return index.isValid() ? index.data(kOwnerRole).toInt() : 0; }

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
        if (ids.contains(idOf(index))) view.expand(index);
    }
}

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
            if (treeRowOf(file) == TreeRow::File && idOf(file) == id) {
                view.setCurrentIndex(file);
                return true;
            }
        }
    }
    return false;
}

}  // namespace vdm::conthist

/*
 * Turns one employee's contact records into a printable document: a heading, a line naming the
 * employee, and a table with one row per record. It only builds the model; drawing happens
 * elsewhere.
 */
#include "print/data/ContactHistoryForm.h"

#include "common/text/DateFormat.h"
#include "conthist/data/AccessRule.h"
#include "conthist/data/HistoryLists.h"
#include "print/data/DocumentError.h"
#include "print/data/Employee.h"
#include "print/data/FileName.h"

namespace vdm::print {

Document loadContactHistoryForm(db::Database& db, int agentId, int userId) {
    // Comes first so that an unknown employee throws before any records are read.
    const Employee employee = loadEmployee(db, agentId);
    const db::Rows records = conthist::loadContacts(db, agentId, userId, conthist::readPrivilegedUser(db));

    Document document;
    document.numberPages = true;
    document.title = QStringLiteral("История контактов: ") + employee.fullName;
    // The extension is added after the cleaning, which works on the words alone.
    document.fileName = fileNameOf(QStringLiteral("История контактов ") + employee.fullName) + QStringLiteral(".pdf");
    document.blocks << Paragraph{QStringLiteral("ИСТОРИЯ КОНТАКТОВ С СОТРУДНИКОМ"), Qt::AlignHCenter,
                                 TextStyle{12, true}};
    QString who = QStringLiteral("Сотрудник: ") + employee.fullName;
    if (!employee.personnelNumber.isEmpty()) who += QStringLiteral(", табельный номер ") + employee.personnelNumber;
    document.blocks << Paragraph{who, Qt::AlignLeft, TextStyle{10, false}, 8};

    Table table;
    table.spaceBefore = 8;
    table.style = TextStyle{9, false};
    // The shares add up to 100, so the description column gets 34 percent of the page width.
    table.columnWidths = {11, 15, 34, 20, 20};
    table.centredColumns = {0};
    table.header = {{{QStringLiteral("Дата")},
                     {QStringLiteral("Категория")},
                     {QStringLiteral("Описание")},
                     {QStringLiteral("Примечание")},
                     {QStringLiteral("Пользователь")}}};
    for (const db::Row& record : records) {
        // Cells are matched to columns by position, so this order must follow the header above.
        table.rows.append(QStringList{formatDate(record[u"CON_DATE"].toDate()), record[u"KAT"].toString(),
                                      record[u"OPISANIE"].toString(), record[u"PRIMECH"].toString(),
                                      record[u"USE"].toString()});
    }
    // Added even without records: the header still prints, with the line below saying that there
    // are none.
    document.blocks << table;
    if (records.empty())
        document.blocks << Paragraph{QStringLiteral("Записей нет."), Qt::AlignLeft, TextStyle{9, false}, 4};
    return document;
}

}  // namespace vdm::print

/*
 * Builds the vacation schedule form in two stages. loadScheduleForm fetches the header, the
 * department title if one is asked for, and the rows, which it sorts and may narrow to a branch;
 * scheduleForm then turns those values into paragraphs and tables without touching the database.
 * The stages are tied by column names, so a column dropped from a query must also leave the table
 * builder that reads it. Nothing is drawn here.
 */
#include "print/data/ScheduleForm.h"

#include "common/text/DateFormat.h"
#include "print/data/DocumentError.h"
#include "print/data/FileName.h"
#include "vacplan/data/Branch.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <vector>

namespace vdm::print {
namespace {

// The line left for a value the schedule does not hold.
const QString kBlank = QStringLiteral("__________");

// Text that is empty or only spaces becomes kBlank; other text comes back as it was, its outer
// spaces included.
QString orBlank(const QString& text) { return text.trimmed().isEmpty() ? kBlank : text; }

// NULL prints as an empty cell, while a stored 0 prints as "0", so the two stay distinguishable on
// paper.
QString numberText(const db::Value& value) { return value.isNull() ? QString() : QString::number(value.toInt()); }

// When REKV_ORG_ID is 0 or NULL its comparison is not true, and CASE falls to ORG_ID. The LEFT
// JOIN keeps the header when ORGS has no such organisation: only OKPO is then missing, and the
// schedule does not count as not found.
db::Row loadHeader(db::Database& db, int scheduleId) {
    const db::Rows rows = db.query(
        QStringLiteral("SELECT h.ID, h.DOC_NUM, h.DOC_DATE, h.FOR_YEAR, h.IS_YEAR, h.UTVERJD_DATE, h.ORG_NAME, "
                       "h.RUK_DOLJN, h.RUK_FIO, h.KADR_DOLJN, h.KADR_FIO, h.PROF_NUM, h.PROF_DATE, o.OKPO "
                       "FROM OTP_GRAF_H h LEFT JOIN ORGS o ON o.ID = "
                       "CASE WHEN h.REKV_ORG_ID > 0 THEN h.REKV_ORG_ID ELSE h.ORG_ID END WHERE h.ID = ?"),
        {scheduleId});
    if (rows.empty())
        throw DocumentError(
            QStringLiteral("График отпусков с кодом %1 не найден: возможно, его удалили.").arg(scheduleId));
    return rows.first();
}

// The rows in the order of department, position, then name, compared as a
// Russian reader orders words (letter case aside, Ё beside Е); rows alike in
// all three by their ID. Sorted here: the server sorts rows as wide as these
// (three long texts each) many times slower.
db::Rows loadRows(db::Database& db, int scheduleId) {
    // The LEFT JOIN keeps rows whose AGENT_ID matches nobody in AGENTS; they lose just their
    // TAB_NUM.
    const db::Rows rows = db.query(
        QStringLiteral("SELECT s.ID, s.SHTAT_ID, s.OTDEL, s.DOLJN, s.FIO, a.TAB_NUM, s.COUNT_DAY, s.PLAN_DATE, "
                       "s.FAKT_DATE, s.PERENOS_DOC, s.PERENOS_DATE, s.COMMENT "
                       "FROM OTP_GRAF_STR s LEFT JOIN AGENTS a ON a.ID = s.AGENT_ID WHERE s.DOCH_ID = ?"),
        {scheduleId});
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Key {
        QCollatorSortKey department, position, name;
        int id;
        // Place of the row in `rows`, so that the sort moves keys and the wide rows are copied
        // once, at the end.
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(rows.size()));
    // Texts repeat (a department's name on each of its rows): each is keyed once.
    QHash<QString, QCollatorSortKey> known;
    // Uses constFind and insert because QCollatorSortKey has no default constructor, which
    // QHash::operator[] would need. With 300 rows in 4 departments, the department names cost 4
    // sort keys instead of 300. The three columns can share the cache, as a key depends only on
    // the text and the collator, whose settings must be final by now.
    auto keyOf = [&](const QString& text) {
        auto found = known.constFind(text);
        if (found != known.constEnd()) return *found;
        return *known.insert(text, collator.sortKey(text));
    };
    for (int i = 0; i < rows.size(); ++i) {
        const db::Row& row = rows[i];
        keys.push_back({keyOf(row[u"OTDEL"].toString()), keyOf(row[u"DOLJN"].toString()), keyOf(row[u"FIO"].toString()),
                        row[u"ID"].toInt(), i});
    }
    // The first text that differs decides. The pairs hold pointers, so comparing copies no keys.
    // std::sort does not keep equal elements in their old order, so the last comparison makes the
    // result repeatable: rows 12 and 7, alike in all three texts, come out as 7, 12.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        for (auto [x, y] : {std::pair{&a.department, &b.department}, {&a.position, &b.position}, {&a.name, &b.name}}) {
            const int order = x->compare(*y);
            if (order != 0) return order < 0;
        }
        return a.id < b.id;
    });
    std::vector<db::Row> sorted;
    sorted.reserve(keys.size());
    for (const Key& key : keys) sorted.push_back(rows[key.index]);
    return db::Rows(std::make_shared<db::Columns>(rows.columnNames()), std::move(sorted));
}

QString departmentTitle(db::Database& db, int departmentId) {
    const db::Rows rows = db.query(QStringLiteral("SELECT TITLE_FULL FROM SHTAT WHERE ID = ?"), {departmentId});
    if (rows.empty())
        throw DocumentError(
            QStringLiteral("Подразделение с кодом %1 не найдено в штатном расписании.").arg(departmentId));
    return rows.first()[u"TITLE_FULL"].toString();
}

// The rows whose position lies in the department's branch, in their order.
db::Rows branchRows(db::Database& db, const db::Rows& rows, int departmentId) {
    // Held in a local so that begin() and end() below belong to one list. The set then makes the
    // test of a row a hash lookup instead of a search through the branch.
    const QList<int> ids = vacplan::loadBranch(db, departmentId).ids();
    const QSet<int> branch(ids.begin(), ids.end());
    std::vector<db::Row> kept;
    for (const db::Row& row : rows) {
        if (branch.contains(row[u"SHTAT_ID"].toInt())) kept.push_back(row);
    }
    auto columns = std::make_shared<db::Columns>(rows.columnNames());
    return db::Rows(columns, std::move(kept));
}

Table formCodes(const db::Row& header) {
    Table codes;
    codes.ruled = false;
    codes.columnWidths = {70, 18, 12};
    codes.rows = {{QString(), QString(), QStringLiteral("Код")},
                  {QString(), QStringLiteral("Форма по ОКУД"), QStringLiteral("0301020")},
                  {header[u"ORG_NAME"].toString(), QStringLiteral("по ОКПО"), header[u"OKPO"].toString()},
                  {QStringLiteral("(наименование организации)"), QString(), QString()}};
    codes.centredColumns = {2};
    return codes;
}

Table documentAndApproval(const db::Row& header) {
    Table block;
    block.ruled = false;
    block.spaceBefore = 6;
    block.columnWidths = {30, 14, 14, 12, 30};
    block.centredColumns = {1, 2, 3};
    const QString forWhat = header[u"IS_YEAR"].toInt() == 1 ? QStringLiteral("На месяц") : QStringLiteral("На год");
    // Number, dates and year go through orBlank, so an empty approval date still prints as
    // «__________». The head's post and name do not, and leave just their captions when empty.
    block.rows = {
        {QString(), QStringLiteral("Номер документа"), QStringLiteral("Дата составления"), forWhat,
         QStringLiteral("УТВЕРЖДАЮ")},
        {QString(), orBlank(header[u"DOC_NUM"].toString()), orBlank(formatDate(header[u"DOC_DATE"].toDate())),
         orBlank(header[u"FOR_YEAR"].toString()), QStringLiteral("Руководитель: ") + header[u"RUK_DOLJN"].toString()},
        {QString(), QString(), QString(), QString(), QStringLiteral("______________ ") + header[u"RUK_FIO"].toString()},
        {QString(), QString(), QString(), QString(),
         QStringLiteral("«") + orBlank(formatDate(header[u"UTVERJD_DATE"].toDate())) + QStringLiteral("»")},
    };
    return block;
}

Table scheduleTable(const db::Rows& rows) {
    Table table;
    table.spaceBefore = 6;
    table.columnWidths = {13, 18, 22, 7, 7, 9, 9, 10, 9, 11};
    table.centredColumns = {3, 4, 5, 6, 8};
    // Three header rows over ten columns. The spans of the top row add up as 1+1+1+1+3+2+1 = 10;
    // the second row lists ten cells, empty under captions that are not subdivided. A new column
    // has to be added to the widths, to the header rows and to the cells below, and
    // centredColumns, counted from 0, shifts for the columns after it.
    table.header = {
        {{QStringLiteral("Структурное подразделение")},
         {QStringLiteral("Должность (специальность, профессия) по штатному расписанию")},
         {QStringLiteral("Фамилия, имя, отчество")},
         {QStringLiteral("Табельный номер")},
         {QStringLiteral("ОТПУСК"), 3},
         {QStringLiteral("перенесение отпуска"), 2},
         {QStringLiteral("Примечание")}},
        {{},
         {},
         {},
         {},
         {QStringLiteral("количество календарных дней")},
         {QStringLiteral("дата запланированная")},
         {QStringLiteral("дата фактическая")},
         {QStringLiteral("основание (документ)")},
         {QStringLiteral("дата предполагаемого отпуска")},
         {}},
        {{QStringLiteral("1")},
         {QStringLiteral("2")},
         {QStringLiteral("3")},
         {QStringLiteral("4")},
         {QStringLiteral("5")},
         {QStringLiteral("6")},
         {QStringLiteral("7")},
         {QStringLiteral("8")},
         {QStringLiteral("9")},
         {QStringLiteral("10")}},
    };
    table.rows.reserve(rows.size());
    for (const db::Row& row : rows) {
        table.rows.append(QStringList{row[u"OTDEL"].toString(), row[u"DOLJN"].toString(), row[u"FIO"].toString(),
                                      row[u"TAB_NUM"].toString(), numberText(row[u"COUNT_DAY"]),
                                      formatDate(row[u"PLAN_DATE"].toDate()), formatDate(row[u"FAKT_DATE"].toDate()),
                                      row[u"PERENOS_DOC"].toString(), formatDate(row[u"PERENOS_DATE"].toDate()),
                                      row[u"COMMENT"].toString()});
    }
    return table;
}

Table personnelOfficerSignature(const db::Row& header) {
    Table signature;
    signature.ruled = false;
    signature.spaceBefore = 12;
    signature.columnWidths = {25, 25, 20, 30};
    signature.centredColumns = {1, 2, 3};
    signature.rows = {{QStringLiteral("Руководитель кадровой службы"), header[u"KADR_DOLJN"].toString(),
                       QStringLiteral("______________"), header[u"KADR_FIO"].toString()},
                      {QString(), QStringLiteral("(должность)"), QStringLiteral("(личная подпись)"),
                       QStringLiteral("(расшифровка подписи)")}};
    return signature;
}

}  // namespace

Document scheduleForm(const db::Row& header, const db::Rows& rows, const QString& department) {
    const QString number = header[u"DOC_NUM"].toString();
    const QString year = header[u"FOR_YEAR"].toString();
    Document document;
    document.orientation = QPageLayout::Landscape;
    document.numberPages = true;
    // Both values go through one arg call, so a document number that itself holds "%2" is not
    // substituted again, as chained calls would do.
    document.title = QStringLiteral("График отпусков № %1 на %2").arg(number, year);
    QString name = QStringLiteral("График отпусков № %1 %2").arg(number, year);
    if (!department.isEmpty()) {
        document.title += QStringLiteral(" — ") + department;
        name += QLatin1Char(' ') + department;
    }
    // The suffix is added after fileNameOf has run. Number 5, year 2025 and department "Склад"
    // pass it "График отпусков № 5 2025 Склад", while the title reads "График отпусков № 5 на 2025
    // — Склад".
    document.fileName = fileNameOf(name) + QStringLiteral(".pdf");

    document.blocks << Paragraph{QStringLiteral("Унифицированная форма № Т-7\nУтверждена постановлением Госкомстата "
                                                "России\nот 05.01.2004 № 1"),
                                 Qt::AlignRight, TextStyle{7, false}};
    document.blocks << formCodes(header);
    document.blocks << Paragraph{
        QStringLiteral("Мнение выборного профсоюзного органа от %1 № %2 учтено")
            .arg(orBlank(formatDate(header[u"PROF_DATE"].toDate())), orBlank(header[u"PROF_NUM"].toString())),
        Qt::AlignLeft, TextStyle{8, false}, 4};
    document.blocks << documentAndApproval(header);
    document.blocks << Paragraph{QStringLiteral("ГРАФИК ОТПУСКОВ"), Qt::AlignHCenter, TextStyle{12, true}, 6};
    if (!department.isEmpty())
        document.blocks << Paragraph{QStringLiteral("Подразделение: ") + department, Qt::AlignHCenter,
                                     TextStyle{9, false}};
    document.blocks << scheduleTable(rows);
    document.blocks << personnelOfficerSignature(header);
    return document;
}

// The header comes first, so an unknown schedule is reported even if the department is unknown
// too, and both checks precede the costly row query. branchRows keeps the order it is given, so
// filtering after sorting needs no second sort.
Document loadScheduleForm(db::Database& db, int scheduleId, int departmentId) {
    const db::Row header = loadHeader(db, scheduleId);
    const QString department = departmentId != 0 ? departmentTitle(db, departmentId) : QString();
    db::Rows rows = loadRows(db, scheduleId);
    if (departmentId != 0) rows = branchRows(db, rows, departmentId);
    return scheduleForm(header, rows, department);
}

}  // namespace vdm::print

/*
 * Supplies what the print tests share: the database contents the forms are built from, and the
 * means to check a finished PDF as text. A test fills its database first, has a form written to a
 * file, turns that file into one string per page with pdfPages and then checks the sequence of
 * values with inOrder. The expected texts in the tests are tied to the literals here, so changing
 * a name, date or parent ID changes what those tests must expect.
 */
#pragma once

// Organisation 3 with a staffing tree (a workshop with a section inside it,
// and accounts), five employees and schedule 7 whose rows were added out of
// order; organisation 4 with a staffing branch, an employee and schedule 8
// of its own. Contact records of employee 41 by three users, one of them the
// privileged user 9. The IDs of users, organisations, schedules and
// employees differ, so that a form that takes one for another shows it.

#include "tests/support/TestDatabase.h"

#include "print/data/DocumentModel.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace vdm::test {

// The staffing rows form a tree through PARENT: 10 is its own parent and so the root, 11 and 13
// lie under it, and 12 lies under 11. Positions 21, 22 and 23 hang on 11, 12 and 13. A schedule
// row reaches its department through SHTAT_ID: row 105 has position 22, so it belongs to 12 and
// through it to 11 as well, while row 102 has position 23 and belongs to 13 alone. Moving a
// position therefore changes which rows a department's form must show.
inline void fillPrintFixture(TestDatabase& t) {
    // The statements are separated by semicolons, with none after the last. Doubled quotes are SQL
    // escapes, so 'О''Брайен' is stored as О'Брайен; such names show whether quotes survive the
    // way to the page. Some values differ on purpose between tables: organisation 3 has the head's
    // post as 'Директор' and schedule 7 as 'Генеральный директор', and row 103 says 'Слесарь'
    // although its position 21 is a 'Токарь'. A form that reads the wrong table prints the wrong
    // one.
    t.fill(QStringLiteral(
        "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, OKPO, DOLJN_RUK, FIO_RUK, DOLJN_KADR, FIO_KADR) VALUES "
        "(3, 'Общество с ограниченной ответственностью «Ромашка»', 'ООО «Ромашка»', '12345678', 'Директор', "
        "'О''Брайен П.И.', 'Начальник отдела кадров', 'Кадрова О.С.');"
        "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, OKPO) VALUES (4, 'АО «Другая»', 'АО «Другая»', '87654321');"
        "INSERT INTO LIC (ID, IS_FULL_NAME_ORG, IS_USER_DIR) VALUES (1, 0, 9);"
        "INSERT INTO USERS (ID, FULL_NAME) VALUES (5, 'Кадровик Ольга');"
        "INSERT INTO USERS (ID, FULL_NAME) VALUES (6, 'Табельщица Нина');"
        "INSERT INTO USERS (ID, FULL_NAME) VALUES (9, 'Директор по персоналу');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL) VALUES (10, 10, 3, -1, 'ООО «Ромашка»');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, PODRAZDEL) VALUES (11, 10, 3, 1, 'Цех', 'Цех');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, PODRAZDEL) VALUES "
        "(12, 11, 3, 1, 'Участок сборки', 'Участок сборки');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, PODRAZDEL) VALUES "
        "(13, 10, 3, 1, 'Бухгалтерия', 'Бухгалтерия');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL) VALUES "
        "(21, 11, 3, 0, 'Токарь', 'Токарь', 'Цех');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL) VALUES "
        "(22, 12, 3, 0, 'Сборщик', 'Сборщик', 'Участок сборки');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL) VALUES "
        "(23, 13, 3, 0, 'Бухгалтер', 'Бухгалтер', 'Бухгалтерия');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL) VALUES (30, 30, 4, -1, 'АО «Другая»');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL) VALUES (31, 30, 4, 1, 'Склад');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN) VALUES (32, 31, 4, 0, 'Кладовщик', "
        "'Кладовщик');"
        "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL, KOMU_FULL, KTO_SHORT) VALUES "
        "(41, 3, 1, 'Т-041', 'Яковлев Ян Янович', 'Яковлеву Яну Яновичу', 'Яковлев Я.Я.');"
        "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (42, 3, 1, 'Т-042', 'Д''Артаньян Шарль');"
        "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (43, 3, 1, 'Т-043', 'Борисов Борис');"
        "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (44, 3, 1, 'Т-044', 'Алексеев Алексей');"
        "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (45, 3, 1, 'Т-045', 'Ёлкин Ефим');"
        "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (46, 4, 1, 'Д-046', 'Чужой Сотрудник');"
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, IS_YEAR, FOR_YEAR, DOC_NUM, DOC_DATE, UTVERJD_DATE, REKV_ORG_ID, "
        "ORG_NAME, RUK_DOLJN, RUK_FIO, KADR_DOLJN, KADR_FIO, PROF_NUM, PROF_DATE) VALUES (7, 3, 0, '2026', '15/2026', "
        "'01.12.2025', '05.12.2025', 3, 'ООО «Ромашка»', 'Генеральный директор', 'О''Брайен Пётр Ильич', "
        "'Начальник отдела кадров', 'Кадрова Ольга Сергеевна', '3-п', '02.12.2025');"
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, IS_YEAR, FOR_YEAR, DOC_NUM, ORG_NAME) VALUES (8, 4, 0, '2026', "
        "'99/Д', 'АО «Другая»');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY, PLAN_DATE, "
        "FAKT_DATE, PERENOS_DOC, PERENOS_DATE, COMMENT) VALUES "
        "(101, 7, 21, 41, 'Цех', 'Токарь', 'Яковлев Ян Янович', 28, '06.07.2026', '13.07.2026', "
        "'заявление № 5', '20.07.2026', 'по заявлению ''срочно''');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY, PLAN_DATE) VALUES "
        "(102, 7, 23, 42, 'Бухгалтерия', 'Бухгалтер', 'Д''Артаньян Шарль', 14, '01.06.2026');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY) VALUES "
        "(103, 7, 21, 43, 'Цех', 'Слесарь', 'Борисов Борис', 21);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY) VALUES "
        "(104, 7, 21, 44, 'Цех', 'Токарь', 'Алексеев Алексей', 7);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY) VALUES "
        "(105, 7, 22, 45, 'Участок сборки', 'Сборщик', 'Ёлкин Ефим', 35);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY) VALUES "
        "(106, 8, 32, 46, 'Склад', 'Кладовщик', 'Чужой Сотрудник', 28);"
        "INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (530, 53, 'Беседа');"
        "INSERT INTO HIST_AGENTS (ID, AGENT_ID, CON_DATE, OPISANIE, KATEGORI, PRIMECH, US) VALUES "
        "(201, 41, '10.03.2026', 'Разговор о переводе', 530, 'без замечаний', 5);"
        "INSERT INTO HIST_AGENTS (ID, AGENT_ID, CON_DATE, OPISANIE, KATEGORI, PRIMECH, US) VALUES "
        "(202, 41, '11.03.2026', 'Опоздание ''по уважительной''', 0, NULL, 6);"
        "INSERT INTO HIST_AGENTS (ID, AGENT_ID, CON_DATE, OPISANIE, KATEGORI, PRIMECH, US) VALUES "
        "(203, 41, '12.03.2026', 'Конфиденциальная беседа', 530, 'лично', 9);"
        "INSERT INTO HIST_AGENTS (ID, AGENT_ID, CON_DATE, OPISANIE, KATEGORI, PRIMECH, US) VALUES "
        "(204, 42, '13.03.2026', 'Запись другого сотрудника', 530, NULL, 5)"));
}

// The text of a PDF as poppler's pdftotext reads it, page by page.
inline QStringList pdfPages(const QString& path) {
    QProcess reader;
    // With -layout the cells of a table row stay side by side in the text, which the order checks
    // rely on; the last "-" sends the text to standard output instead of a file.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // waitForFinished is also false when pdftotext could not be started, so a machine without the
    // tool gets a failure here rather than an empty text.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << reader.readAllStandardError().toStdString();
        // The failure is already recorded, but the caller goes on, so it must cope with an empty
        // list before it takes the first page.
        return {};
    }
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last of
    // them empty.
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Only that one tail is dropped. A blank page in the document has its own form feed and stays
    // in the list, so it still shows in the page count.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Whether `texts` appear in `text` in this order.
inline bool inOrder(const QString& text, const QStringList& texts) {
    qsizetype from = 0;
    for (const QString& t : texts) {
        // Taking the earliest match is enough: it leaves the most text for the values that follow.
        // Matches are case-sensitive substrings, not whole words.
        from = text.indexOf(t, from);
        if (from < 0) return false;
        // The search goes on behind the match, so a value listed twice must occur twice. For "А Б
        // А" and the list Б, А, the first is found at 2 and the second at 4, not at 0. An empty
        // list is in order in any text.
        from += t.size();
    }
    return true;
}

}  // namespace vdm::test

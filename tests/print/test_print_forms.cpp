// The print module's forms rendered to PDF from a test database and read back
// with poppler's pdftotext.

#include "tests/print/PrintFixture.h"

#include "print/data/DocumentError.h"
#include "print/data/PdfFile.h"
#include "print/data/PrintedForms.h"

#include <QTemporaryDir>

using namespace vdm;
using namespace vdm::test;

namespace {

// GoogleTest makes a new object for each test, so the rows one test adds, changes or deletes are
// not seen by the others.
class PrintForms : public ::testing::Test {
protected:
    void SetUp() override { fillPrintFixture(t); }

    // The form as a PDF, read back page by page.
    QStringList printed(const print::PrintRequest& request) {
        const QString path = dir.filePath(QStringLiteral("form.pdf"));
        // Some tests print more than once, and each form goes to the same path. Without the
        // removal, an earlier form could be read back as the result of a later call. On the first
        // call there is nothing to remove, and the ignored result does not matter.
        QFile::remove(path);
        print::writePdf(print::buildPrintedForm(t.db(), request), path);
        return pdfPages(path);
    }

    // Only builds the form and writes no file, so the message comes from reading the data. When
    // nothing is thrown, the marker returned at the end matches no expected message and the
    // comparison fails; an exception of another type passes through and fails the test.
    QString failureOf(const print::PrintRequest& request) {
        try {
            print::buildPrintedForm(t.db(), request);
        } catch (const print::DocumentError& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }

    TestDatabase t;
    // Deleted with its contents when the test object goes, so no PDF outlives its test.
    QTemporaryDir dir;
};

// Rows 102, 105, 103, 104, 101 of the fixture. Departments come first (Бухгалтерия, Участок
// сборки, Цех), then positions within Цех (Слесарь before Токарь), then names (Алексеев before
// Яковлев). Neither the order of IDs nor names alone would give this list.
const QStringList kScheduleOrder = {QStringLiteral("Д'Артаньян Шарль"), QStringLiteral("Ёлкин Ефим"),
                                    QStringLiteral("Борисов Борис"), QStringLiteral("Алексеев Алексей"),
                                    QStringLiteral("Яковлев Ян Янович")};

TEST_F(PrintForms, WholeScheduleIsTheFormT7WithItsFieldsAndRowsByDepartmentPositionAndName) {
    // The request holds, in order, the user, the organisation, the form, the record to print (a
    // schedule or an employee) and the department, 0 where the form needs none.
    const QStringList pages = printed({5, 3, print::kWholeSchedule, 7, 0});
    // An assertion that stops the test, because first() must not be called on an empty list.
    ASSERT_EQ(pages.size(), 1);
    const QString& text = pages.first();
    for (const char* expected :
         {"Унифицированная форма № Т-7", "ООО «Ромашка»", "12345678", "0301020", "15/2026", "01.12.2025", "2026",
          "ГРАФИК ОТПУСКОВ", "УТВЕРЖДАЮ", "Генеральный директор", "О'Брайен Пётр Ильич", "05.12.2025",
          "Мнение выборного профсоюзного органа от 02.12.2025 № 3-п учтено", "Начальник отдела кадров",
          "Кадрова Ольга Сергеевна", "Страница 1 из 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    EXPECT_TRUE(inOrder(text, kScheduleOrder)) << text.toStdString();
    // Row 101 with every column: personnel number, days, the three dates, the postponement and the note.
    EXPECT_TRUE(
        inOrder(text, {QStringLiteral("Яковлев Ян Янович"), QStringLiteral("Т-041"), QStringLiteral("28"),
                       QStringLiteral("06.07.2026"), QStringLiteral("13.07.2026"), QStringLiteral("заявление № 5"),
                       QStringLiteral("20.07.2026"), QStringLiteral("по заявлению")}))
        << text.toStdString();
    // Checked apart from the row's sequence, so it holds wherever in the cell the quoted word
    // lands.
    EXPECT_TRUE(text.contains(QStringLiteral("'срочно'")));
    EXPECT_TRUE(inOrder(text, {QStringLiteral("Д'Артаньян Шарль"), QStringLiteral("Т-042"), QStringLiteral("14"),
                               QStringLiteral("01.06.2026")}));
    // Organisation 4's schedule and its OKPO are not on the form.
    EXPECT_FALSE(text.contains(QStringLiteral("Чужой Сотрудник")));
    EXPECT_FALSE(text.contains(QStringLiteral("87654321")));
}

// The added rows share the department and position of row 106, which schedule 8 already has, so
// only the name decides their order.
TEST_F(PrintForms, NamesAreOrderedAsARussianReaderOrdersThem) {
    // By code points, Ё would come before А and a small letter after Я.
    t.fill(QStringLiteral(
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, OTDEL, DOLJN, FIO) VALUES (301, 8, 32, 'Склад', "
        "'Кладовщик', 'Яшин Яков');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, OTDEL, DOLJN, FIO) VALUES (302, 8, 32, 'Склад', "
        "'Кладовщик', 'Ёжиков Ёма');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, OTDEL, DOLJN, FIO) VALUES (303, 8, 32, 'Склад', "
        "'Кладовщик', 'ангелов Антон');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, OTDEL, DOLJN, FIO) VALUES (304, 8, 32, 'Склад', "
        "'Кладовщик', 'Жуков Жан');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, OTDEL, DOLJN, FIO) VALUES (305, 8, 32, 'Склад', "
        "'Кладовщик', 'Егоров Егор')"));
    // value(0) gives an empty string when no page could be read, and the check below then fails
    // instead of going out of range.
    const QString text = printed({5, 4, print::kWholeSchedule, 8, 0}).value(0);
    EXPECT_TRUE(
        inOrder(text, {QStringLiteral("ангелов Антон"), QStringLiteral("Егоров Егор"), QStringLiteral("Ёжиков Ёма"),
                       QStringLiteral("Жуков Жан"), QStringLiteral("Чужой Сотрудник"), QStringLiteral("Яшин Яков")}))
        << text.toStdString();
}

TEST_F(PrintForms, ScheduleOfSeveralPagesRepeatsItsHeaderAndNumbersThePages) {
    QString script;
    for (int i = 0; i < 120; ++i) {
        // The single arg() fills both places of %1, so the ID and the number in the name are the
        // same, 1000 to 1119. All have four digits, so their order as text is also their order as
        // numbers; with 1 to 120, "10" would sort before "2".
        script += QStringLiteral(
                      "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, OTDEL, DOLJN, FIO, COUNT_DAY) VALUES "
                      "(%1, 7, 22, 'Участок сборки', 'Сборщик', 'Сборщиков Номер %1', 28);")
                      .arg(1000 + i);
    }
    // Drops the last semicolon, so that the script ends without one like the fixture's.
    script.chop(1);
    t.fill(script);
    const QStringList pages = printed({5, 3, print::kWholeSchedule, 7, 0});
    // On a single page the loop below could not show that anything is repeated.
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        // A column heading that occurs in none of the rows' data, so finding it means that the
        // table's header was printed on this page.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Примечание"))) << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages.size())));
    }
    // Every row once, in order, over the pages.
    const QString all = pages.join(QLatin1Char('\n'));
    QStringList names;
    for (int i = 0; i < 120; ++i) names << QStringLiteral("Сборщиков Номер %1").arg(1000 + i);
    EXPECT_TRUE(inOrder(all, names));
    // The order check proves that no name is missing; the count proves that none is printed again,
    // for instance at a page break.
    EXPECT_EQ(all.count(QStringLiteral("Сборщиков Номер ")), 120);
    // The signature belongs after the last row, so it must be on the final page.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Кадрова Ольга Сергеевна")));
}

// Department 11 must give rows 101, 103 and 104, whose position 21 is directly in it, and row 105,
// whose position 22 is in the nested department 12. Membership follows the staffing tree, not the
// department name stored in the row.
TEST_F(PrintForms, DepartmentScheduleHoldsExactlyTheRowsOfTheDepartmentsBranch) {
    // Row 102 claims to be the workshop's by its text, but its position lies in the accounts.
    t.fill(QStringLiteral("UPDATE OTP_GRAF_STR SET OTDEL = 'Цех' WHERE ID = 102"));
    const QStringList pages = printed({5, 3, print::kDepartmentSchedule, 7, 11});
    ASSERT_EQ(pages.size(), 1);
    const QString& text = pages.first();
    EXPECT_TRUE(text.contains(QStringLiteral("Подразделение: Цех")));
    EXPECT_TRUE(inOrder(text, {QStringLiteral("Ёлкин Ефим"), QStringLiteral("Борисов Борис"),
                               QStringLiteral("Алексеев Алексей"), QStringLiteral("Яковлев Ян Янович")}))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Д'Артаньян")));
    EXPECT_FALSE(text.contains(QStringLiteral("Чужой Сотрудник")));

    // The nested section alone.
    const QString section = printed({5, 3, print::kDepartmentSchedule, 7, 12}).value(0);
    EXPECT_TRUE(section.contains(QStringLiteral("Ёлкин Ефим")));
    for (const QString& other : {QStringLiteral("Борисов"), QStringLiteral("Алексеев"), QStringLiteral("Яковлев"),
                                 QStringLiteral("Д'Артаньян")})
        EXPECT_FALSE(section.contains(other)) << other.toStdString();
}

// Records 201, 202 and 203 of employee 41 were made by users 5, 6 and 9. Users 5 and 6 see each
// other's records but not that of user 9, who is named in LIC.IS_USER_DIR; user 9 sees all three.
TEST_F(PrintForms, ContactHistoryShowsExactlyTheRecordsTheUserMaySee) {
    struct Case {
        int user;
        QStringList shown;
    };
    const QString own = QStringLiteral("Разговор о переводе");
    const QString others = QStringLiteral("Опоздание 'по уважительной'");
    const QString privileged = QStringLiteral("Конфиденциальная беседа");
    for (const Case& c : {Case{5, {own, others}}, Case{6, {own, others}}, Case{9, {own, others, privileged}}}) {
        const QStringList pages = printed({c.user, 3, print::kContactHistory, 41, 0});
        ASSERT_EQ(pages.size(), 1);
        const QString& text = pages.first();
        EXPECT_TRUE(text.contains(QStringLiteral("Яковлев Ян Янович"))) << c.user;
        EXPECT_TRUE(text.contains(QStringLiteral("Т-041")));
        EXPECT_TRUE(inOrder(text, c.shown)) << c.user << "\n" << text.toStdString();
        // Covers both directions: for users 5 and 6 both sides must be false, for user 9 both must
        // be true. The order check above looks only for records that should be there and would not
        // notice one too many.
        EXPECT_EQ(text.contains(privileged), c.shown.contains(privileged)) << c.user;
        EXPECT_FALSE(text.contains(QStringLiteral("Запись другого сотрудника")));
    }
    const QString text = printed({5, 3, print::kContactHistory, 41, 0}).value(0);
    // The record stores the category as 530 and the user as 5; the form must show the texts those
    // IDs stand for in SPR and USERS.
    EXPECT_TRUE(inOrder(text, {QStringLiteral("10.03.2026"), QStringLiteral("Беседа"), own,
                               QStringLiteral("без замечаний"), QStringLiteral("Кадровик Ольга")}))
        << text.toStdString();
    // Record 202 has category 0, which has no SPR row, and a NULL note. It must still be printed
    // with its author, so a missing category may not drop the record.
    EXPECT_TRUE(inOrder(text, {QStringLiteral("11.03.2026"), others, QStringLiteral("Табельщица Нина")}));
}

TEST_F(PrintForms, WhatCannotBePrintedIsNamedInsteadOfABlankPage) {
    // Only the header of schedule 8 goes; its row 106 stays. The form must therefore notice the
    // missing header itself, not an absence of rows.
    t.fill(QStringLiteral("DELETE FROM OTP_GRAF_H WHERE ID = 8"));
    struct Case {
        print::PrintRequest request;
        QString message;
    };
    // The department cases differ in one value at a time: schedule 8 is gone while department 11
    // exists, then schedule 7 exists with no department chosen (0), then with 77, which is not in
    // the staffing table. Each wrong value must get its own message.
    for (const Case& c : {Case{{5, 3, 99, 7, 0}, QStringLiteral("Печатная форма № 99 модулю печати не известна.")},
                          Case{{5, 3, print::kWholeSchedule, 8, 0},
                               QStringLiteral("График отпусков с кодом 8 не найден: возможно, его удалили.")},
                          Case{{5, 3, print::kDepartmentSchedule, 8, 11},
                               QStringLiteral("График отпусков с кодом 8 не найден: возможно, его удалили.")},
                          Case{{5, 3, print::kDepartmentSchedule, 7, 0},
                               QStringLiteral("Для печатной формы № 80 не выбрано подразделение.")},
                          Case{{5, 3, print::kDepartmentSchedule, 7, 77},
                               QStringLiteral("Подразделение с кодом 77 не найдено в штатном расписании.")},
                          Case{{5, 3, print::kContactHistory, 404, 0},
                               QStringLiteral("Сотрудник с кодом 404 не найден: возможно, его удалили.")}}) {
        EXPECT_EQ(failureOf(c.request), c.message);
    }
}

TEST_F(PrintForms, AFileThatCannotBeWrittenIsNamed) {
    // The folder does not exist, so the file cannot be created. The request is the one that prints
    // without error in the first test, which leaves writing as the step that fails.
    const QString path = dir.filePath(QStringLiteral("нет такой папки/форма.pdf"));
    try {
        print::writePdf(print::buildPrintedForm(t.db(), {5, 3, print::kWholeSchedule, 7, 0}), path);
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "written";
    } catch (const print::DocumentError& e) {
        // The message must carry the full path as it was given, Cyrillic letters and spaces
        // included.
        EXPECT_EQ(e.message(), QStringLiteral("Не удалось сохранить файл %1.").arg(path));
    }
}

}  // namespace

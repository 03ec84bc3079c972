// The documents module: the vacation notice and the order Т-6 rendered to PDF
// from a test database and read back with pdftotext, and its exports as the
// vacation schedules call them.

#include "tests/print/PrintFixture.h"
#include "tests/support/ModalScript.h"

#include "common/frame/ModuleApi.h"
#include "common/text/DateFormat.h"
#include "documents/data/Placement.h"
#include "documents/data/VacationNotice.h"
#include "documents/data/VacationOrder.h"
#include "print/data/DocumentError.h"
#include "print/data/PdfFile.h"

#include <QMessageBox>

using namespace vdm;
using namespace vdm::test;

namespace {

// Checks two printed forms at three levels: the loaders that build a document from database rows,
// the wording of day counts, and the exported calls that show a preview window. Loader tests pass
// the open test database directly, write the document to a PDF and search the text read back from
// it. Export tests pass no database, so they depend on the options.ini that SetUp writes, and they
// need a modal script queued before the call to close the window. Each test gets its own fixture
// object, hence its own database and temporary folder.
class Documents : public ::testing::Test {
protected:
    // The folder is cleared first, since clearing it later would take the new options.ini with it.
    // It also keeps log lines of an earlier test out of the exact log comparison below.
    void SetUp() override {
        clearHostFolder();
        writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        fillPrintFixture(t);
    }

    // Expects exactly one page and returns its text. The old PDF is removed first because a test
    // may print twice, and a write that produced nothing would otherwise be read back as the
    // previous document. With no pages, value(0) gives an empty string instead of an out-of-range
    // access, so the caller's checks fail normally.
    QString printed(const print::Document& document) {
        const QString path = dir.filePath(QStringLiteral("document.pdf"));
        QFile::remove(path);
        print::writePdf(document, path);
        const QStringList pages = pdfPages(path);
        EXPECT_EQ(pages.size(), 1);
        return pages.value(0);
    }

    // Returns the message of a DocumentError, or a marker that matches no expected message when
    // nothing is thrown. Other exception types pass through and fail the test.
    template <class Build>
    QString failureOf(Build build) {
        try {
            build();
        } catch (const print::DocumentError& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }

    TestDatabase t;
    QTemporaryDir dir;
};

// Dates travel as day counts from 30.12.1899, so 6 July 2026 is 46209.0, the number the call log
// shows. Zero means no date was given.
const double kJuly6 = toDelphiDateTime(QDate(2026, 7, 6));
const double kJuly20 = toDelphiDateTime(QDate(2026, 7, 20));

TEST_F(Documents, NoticeNamesTheEmployeePositionStartAndDaysWithAPlaceToSign) {
    const QString text = printed(documents::loadVacationNotice(t.db(), {3, 41, 21, 28, kJuly6}));
    for (const char* expected : {"ООО «Ромашка»", "Токарь", "Цех", "Яковлеву Яну Яновичу", "УВЕДОМЛЕНИЕ",
                                 "о начале ежегодного оплачиваемого отпуска", "Уважаемый(ая) Яковлев Ян Янович!",
                                 "28 календарных дней", "с 06.07.2026", "Начальник отдела кадров", "Кадрова О.С.",
                                 "С уведомлением ознакомлен(а):", "Яковлев Я.Я.", "(дата ознакомления)"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // The full name when the installation asks for it; no start date: a line to fill in.
    t.fill(QStringLiteral("UPDATE LIC SET IS_FULL_NAME_ORG = 1"));
    // 21 takes the singular form, and the zero start date must give blanks, not 30.12.1899.
    const QString full = printed(documents::loadVacationNotice(t.db(), {3, 42, 0, 21, 0}));
    EXPECT_TRUE(full.contains(QStringLiteral("Общество с ограниченной ответственностью «Ромашка»")));
    EXPECT_TRUE(full.contains(QStringLiteral("Д'Артаньян Шарль")));
    EXPECT_TRUE(full.contains(QStringLiteral("21 календарный день с «___» ____________ 20___ г.")))
        << full.toStdString();
}

TEST_F(Documents, OrderT6HasTheMainAndAdditionalDaysWithTheirDates) {
    const QString text = printed(documents::loadVacationOrder(t.db(), {3, 41, 21, 28, 3, kJuly6, kJuly20}));
    for (const char* expected : {"Унифицированная форма № Т-6", "0301005", "ООО «Ромашка»", "12345678",
                                 "о предоставлении отпуска работнику", "Яковлев Ян Янович", "Т-041", "Цех", "Токарь",
                                 "Директор", "О'Брайен П.И.", "С приказом (распоряжением)", "работник ознакомлен"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // Order matters here: the start date is listed twice, for part А and for the total, and a
    // plain search would be content with one. The total is 28 + 3 = 31 days, which takes the
    // singular.
    EXPECT_TRUE(inOrder(text, {QStringLiteral("А. ежегодный основной оплачиваемый отпуск на 28 календарных дней"),
                               QStringLiteral("с 06.07.2026"),
                               QStringLiteral("Б. ежегодный дополнительный оплачиваемый отпуск на 3 календарных дня"),
                               QStringLiteral("с 20.07.2026"), QStringLiteral("В. Всего отпуск на 31 календарный день"),
                               QStringLiteral("с 06.07.2026")}))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("87654321")));
}

TEST_F(Documents, AnEmployeeOrOrganisationThatNoLongerExistsIsNamed) {
    EXPECT_EQ(failureOf([&] {
                  documents::loadVacationNotice(t.db(), {3, 404, 21, 28, kJuly6});
              }),
              QStringLiteral("Сотрудник с кодом 404 не найден: возможно, его удалили."));
    EXPECT_EQ(failureOf([&] {
                  documents::loadVacationOrder(t.db(), {3, 404, 21, 28, 0, kJuly6, 0});
              }),
              QStringLiteral("Сотрудник с кодом 404 не найден: возможно, его удалили."));
    // Employee 41 exists in the other tests, so only the organisation code 77 can cause this
    // failure.
    EXPECT_EQ(failureOf([&] {
                  documents::loadVacationOrder(t.db(), {77, 41, 21, 28, 0, kJuly6, 0});
              }),
              QStringLiteral("Организация с кодом 77 не найдена."));
}

TEST_F(Documents, DaysAreWordedByTheirNumber) {
    // 11 and 112 are the traps: by last digit alone they would be worded like 1 and 3, but endings
    // 11 to 14 take the plural of 14. Zero leaves a blank to fill in by hand.
    const std::vector<std::pair<int, QString>> cases = {
        {1, QStringLiteral("1 календарный день")},     {3, QStringLiteral("3 календарных дня")},
        {11, QStringLiteral("11 календарных дней")},   {14, QStringLiteral("14 календарных дней")},
        {21, QStringLiteral("21 календарный день")},   {28, QStringLiteral("28 календарных дней")},
        {112, QStringLiteral("112 календарных дней")}, {0, QStringLiteral("____ календарных дней")}};
    for (const auto& [days, words] : cases) EXPECT_EQ(documents::calendarDays(days), words) << days;
}

TEST_F(Documents, TheExportsShowTheDocumentAndLogTheCall) {
    QStringList titles;
    ModalScript script;
    auto close = [&](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("PrintPreview"));
        titles << w->windowTitle();
        w->close();
    };
    // One step per export, queued before the calls because each preview is modal and has to be
    // closed for the test to go on.
    script.then(close).then(close);
    CreateUvedomOtpusk(5, 3, 41, 21, 28, kJuly6);
    // Three additional days come with no start date; the preview must still open, and the log
    // writes the zero as 30.12.1899.
    CreateDocVacplan(5, 3, 41, 21, 0, 0, 0, 0, 0, 28, 3, kJuly6, 0);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Уведомление о начале отпуска: Яковлев Ян Янович"),
                                   QStringLiteral("Приказ о предоставлении отпуска: Яковлев Ян Янович")}));
    // The whole log is compared, so an extra, missing or reordered line fails.
    EXPECT_EQ(readHostFile(QStringLiteral("outside-calls.log")),
              QStringLiteral("CreateUvedomOtpusk(5, 3, 41, 21, 28, 46209.0 (06.07.2026))\n"
                             "CreateDocVacplan(5, 3, 41, 21, 0, 0, 0, 0, 0, 28, 3, 46209.0 (06.07.2026), "
                             "0.0 (30.12.1899))\n"));

    // An employee deleted since the row was added: a message naming him, no empty document.
    QString message;
    ModalScript failed;
    failed.then([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("PrintMessage"));
        // The text is copied out before the box closes and compared after the export returns.
        message = static_cast<QMessageBox*>(w)->text();
        w->close();
    });
    CreateUvedomOtpusk(5, 3, 404, 21, 28, kJuly6);
    EXPECT_TRUE(failed.finished());
    EXPECT_EQ(message, QStringLiteral("Сотрудник с кодом 404 не найден: возможно, его удалили."));
}

}  // namespace

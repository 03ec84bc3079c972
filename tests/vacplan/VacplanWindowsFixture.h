#pragma once

// The vacation-schedule windows on a fresh database with two schedules, a
// small staffing tree and two employees: the fixture of the window tests.

#include "tests/support/ModalScript.h"
#include "tests/support/TestDatabase.h"

#include "common/ui/FilterGrid.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace vdm::test {

inline QString messageOf(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text(); }

inline ModalScript::Step answer(bool yes) {
    return [yes](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(yes ? "cxButton1" : "cxButton2")), Qt::LeftButton);
    };
}

inline ModalScript::Step readMessage(QString& into) {
    return [&into](QWidget* w) {
        into = messageOf(w);
        w->close();
    };
}

// Clicks a button whose handler shows one message; returns the message.
inline QString clickForMessage(QAbstractButton* button) {
    QString message;
    ModalScript script;
    script.then(readMessage(message));
    QTest::mouseClick(button, Qt::LeftButton);
    return message;
}

}  // namespace vdm::test

// Organisation 1 with schedules 1 ("7" for 2026, two rows) and 2 ("8" for
// May, none); user 1 may change data, user 2 only look. The main window is
// shown for user 1.
class VacplanWindows : public ::testing::Test {
protected:
    void SetUp() override {
        vdm::test::clearHostFolder();
        vdm::test::writeHostFile(QStringLiteral("options.ini"),
                                 QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        t.fill(QStringLiteral(
            "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, DOLJN_RUK, FIO_RUK, DOLJN_KADR, FIO_KADR) VALUES "
            "(1, 'Общество ''Вектор''', 'Вектор', 'Директор', 'Иванов И.И.', 'Начальник ОК', 'Петрова П.П.');"
            "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (1, 'Полный', 0);"
            "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (2, 'Просмотр', 1);"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL) VALUES (1, 1, 1, -1, 'Вектор');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, PODRAZDEL) VALUES (2, 1, 1, 1, 'Цех', 'Цех');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL, FULL_NAME) VALUES "
            "(3, 2, 1, 0, 'Токарь', 'Токарь', 'Цех', 'Токарь цеха');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL, FULL_NAME) VALUES "
            "(4, 1, 1, 0, 'Бухгалтер', 'Бухгалтер', 'Бухгалтерия', 'Бухгалтер');"
            "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL, KOGO_FULL) VALUES (1, 1, 1, 'Д''Артаньян Шарль', "
            "'Д''Артаньяна Шарля');"
            "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL, KOGO_FULL) VALUES (2, 1, 1, 'Борисова Анна', 'Борисовой "
            "Анны');"
            "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (1, 1, 3, 1, 0);"
            "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (2, 2, 4, 1, 0);"
            "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID) VALUES (1, 1, '2026', 0, "
            "'7', 1);"
            "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID, UTVERJD_DATE, DOC_DATE) "
            "VALUES "
            "(2, 1, 'Май', 1, '8', 1, '01.04.2026', '01.03.2026');"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (1, 1, 3, 1, 'Д''Артаньян Шарль');"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (2, 1, 4, 2, 'Борисова Анна')"));
        t.fill(
            QStringLiteral("ALTER SEQUENCE GEN_OTP_GRAF_H_ID RESTART WITH 10;"
                           "ALTER SEQUENCE GEN_OTP_GRAF_STR_ID RESTART WITH 10"));
        windows = std::make_unique<vdm::vacplan::VacplanWindows>();
        main().CurrentUserID = 1;
        main().CurrentOrgID = 1;
        main().show();
    }
    // Starts the module's windows again for another user, with more lines in options.ini.
    void reopenAs(int user, const QString& moreOptions = {}) {
        windows.reset();
        vdm::test::writeHostFile(QStringLiteral("options.ini"),
                                 QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n") + moreOptions);
        windows = std::make_unique<vdm::vacplan::VacplanWindows>();
        main().CurrentUserID = user;
        main().CurrentOrgID = 1;
        main().show();
    }
    void TearDown() override {
        windows.reset();
        vdm::test::clearHostFolder();
    }
    // Vacation order 1 ("12-о" of 01.06.2026, type 4): employee 2 on
    // position 4, 14 days from 01.07.2026.
    void addVacationOrder() {
        t.fill(QStringLiteral(
            "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE, ORG_ID) VALUES (1, 4, '12-о', '01.06.2026', 1);"
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, NEW_SHTAT_ID, START_PERIOD, OTP_ALL_DAY, OTP_ALL_START, "
            "OTP_ALL_END) VALUES (1, 1, 2, 4, '01.07.2026', 14, '01.07.2026', '14.07.2026')"));
    }
    vdm::vacplan::ScheduleWorkspace& main() { return *windows->workspace; }
    void selectSchedule(int id) { ASSERT_TRUE(main().scheduleGrid->selectWhere(QStringLiteral("ID"), id)); }
    int scheduleRows(int id) {
        return t.db()
            .query(QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {id})
            .first()
            .at(0)
            .toInt();
    }

    vdm::test::TestDatabase t;
    std::unique_ptr<vdm::vacplan::VacplanWindows> windows;
};

#pragma once

// The vacation-schedule windows on a fresh database with two schedules, a
// small staffing tree and two employees, beside a second organisation with
// its own: the fixture of the window tests.

#include "tests/support/ModalScript.h"
#include "tests/support/TestDatabase.h"

#include "common/ui/FilterGrid.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanFrame.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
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

inline void click(QWidget* window, const char* button) {
    QTest::mouseClick(child<QAbstractButton>(window, QString::fromLatin1(button)), Qt::LeftButton);
}

// Runs `body` in the window that `open` shows and closes the window when
// `body` left it open; `message` receives the one message shown after the
// window's step (a message of a click in `body`), if any.
inline void inWindowOpenedBy(const std::function<void()>& open, const std::function<void(QWidget*)>& body,
                             QString* message = nullptr) {
    ModalScript script;
    script.then([&](QWidget* w) {
        body(w);
        if (w->isVisible()) static_cast<QDialog*>(w)->reject();
    });
    if (message) script.then(readMessage(*message));
    open();
    EXPECT_TRUE(script.finished());
}

}  // namespace vdm::test

// Organisation 3 with schedules 1 ("7" for 2026, two rows) and 2 ("8" for
// May, none); user 5 may change data, user 6 only look. Organisation 4 has a
// department, an employee, a schedule and (addVacationOrder) an order of its
// own, which no window of organisation 3 shows. The IDs of the users, the
// organisations and the schedules differ, so that a call that takes one for
// another fails. The main window is shown for user 5.
class VacplanWindows : public ::testing::Test {
protected:
    static constexpr int kClerk = 5;
    static constexpr int kViewer = 6;
    static constexpr int kOrg = 3;

    void SetUp() override {
        vdm::test::clearHostFolder();
        vdm::test::writeHostFile(QStringLiteral("options.ini"),
                                 QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        t.fill(QStringLiteral(
            "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, DOLJN_RUK, FIO_RUK, DOLJN_KADR, FIO_KADR) VALUES "
            "(3, 'Общество ''Вектор''', 'Вектор', 'Директор', 'Иванов И.И.', 'Начальник ОК', 'Петрова П.П.');"
            "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (5, 'Полный', 0);"
            "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (6, 'Просмотр', 1);"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL) VALUES (1, 1, 3, -1, 'Вектор');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, PODRAZDEL) VALUES (2, 1, 3, 1, 'Цех', 'Цех');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL, FULL_NAME) VALUES "
            "(3, 2, 3, 0, 'Токарь', 'Токарь', 'Цех', 'Токарь цеха');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL, FULL_NAME) VALUES "
            "(4, 1, 3, 0, 'Бухгалтер', 'Бухгалтер', 'Бухгалтерия', 'Бухгалтер');"
            "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL, KOGO_FULL) VALUES (1, 3, 1, 'Д''Артаньян Шарль', "
            "'Д''Артаньяна Шарля');"
            "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL, KOGO_FULL) VALUES (2, 3, 1, 'Борисова Анна', 'Борисовой "
            "Анны');"
            "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (1, 1, 3, 1, 0);"
            "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (2, 2, 4, 1, 0);"
            "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID) VALUES (1, 3, '2026', 0, "
            "'7', 3);"
            "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID, UTVERJD_DATE, DOC_DATE) "
            "VALUES "
            "(2, 3, 'Май', 1, '8', 3, '01.04.2026', '01.03.2026');"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (1, 1, 3, 1, 'Д''Артаньян Шарль');"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (2, 1, 4, 2, 'Борисова Анна')"));
        t.fill(QStringLiteral(
            "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (4, 'Общество ''Заря''', 'Заря');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL) VALUES (21, 21, 4, -1, 'Заря');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, PODRAZDEL) VALUES "
            "(22, 21, 4, 1, 'Склад', 'Склад');"
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL, FULL_NAME) VALUES "
            "(23, 22, 4, 0, 'Кладовщик', 'Кладовщик', 'Склад', 'Кладовщик склада');"
            "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL, KOGO_FULL) VALUES (3, 4, 1, 'Кладовщикова Вера', "
            "'Кладовщиковой Веры');"
            "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (3, 3, 23, 1, 0);"
            "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID) VALUES (7, 4, '2026', 0, "
            "'31', 4);"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (7, 7, 23, 3, 'Кладовщикова "
            "Вера')"));
        t.fill(
            QStringLiteral("ALTER SEQUENCE GEN_OTP_GRAF_H_ID RESTART WITH 10;"
                           "ALTER SEQUENCE GEN_OTP_GRAF_STR_ID RESTART WITH 10"));
        frame = std::make_unique<vdm::vacplan::VacplanFrame>(kClerk, kOrg);
        main().show();
    }
    // Starts the module's windows again for another user, with more lines in options.ini.
    void reopenAs(int user, const QString& moreOptions = {}) {
        frame.reset();
        vdm::test::writeHostFile(QStringLiteral("options.ini"),
                                 QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n") + moreOptions);
        frame = std::make_unique<vdm::vacplan::VacplanFrame>(user, kOrg);
        main().show();
    }
    void TearDown() override {
        frame.reset();
        vdm::test::clearHostFolder();
    }
    // Vacation order 1 ("12-о" of 01.06.2026, type 4): employee 2 on
    // position 4, 14 days from 01.07.2026; and organisation 4's order 2 of
    // the same days for its employee.
    void addVacationOrder() {
        t.fill(QStringLiteral(
            "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE, ORG_ID) VALUES (1, 4, '12-о', '01.06.2026', 3);"
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, NEW_SHTAT_ID, START_PERIOD, OTP_ALL_DAY, OTP_ALL_START, "
            "OTP_ALL_END) VALUES (1, 1, 2, 4, '01.07.2026', 14, '01.07.2026', '14.07.2026');"
            "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE, ORG_ID) VALUES (2, 4, '3-о', '01.06.2026', 4);"
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, NEW_SHTAT_ID, START_PERIOD, OTP_ALL_DAY, OTP_ALL_START, "
            "OTP_ALL_END) VALUES (2, 2, 3, 23, '01.07.2026', 14, '01.07.2026', '14.07.2026')"));
    }
    vdm::vacplan::ScheduleWorkspace& main() { return frame->workspace(); }
    // A control of the main window by its objectName.
    template <class T>
    T* mainControl(const char* name) {
        return vdm::test::child<T>(&main(), QString::fromLatin1(name));
    }
    vdm::ui::FilterGrid& scheduleGrid() { return *mainControl<vdm::ui::FilterGrid>("cxGrid2"); }
    vdm::ui::FilterGrid& rowsGrid() { return *mainControl<vdm::ui::FilterGrid>("cxGrid1"); }
    QString rowsTitle() { return mainControl<QGroupBox>("RightPane")->title(); }
    void clickMain(const char* button) { vdm::test::click(&main(), button); }
    void trigger(const char* action) { mainControl<QAction>(action)->trigger(); }
    // Runs `body` in the window that the main window's `button` opens (see inWindowOpenedBy).
    void inWindowOf(const char* button, const std::function<void(QWidget*)>& body, QString* message = nullptr) {
        vdm::test::inWindowOpenedBy([&] { clickMain(button); }, body, message);
    }
    // The header editor of schedule `id` ("Редактировать"), or of a new one ("Новый") for 0.
    void inHeaderEditor(int id, const std::function<void(QWidget*)>& body, QString* message = nullptr) {
        if (id != 0) selectSchedule(id);
        inWindowOf(id == 0 ? "cxButton1" : "BtnEditRecord", body, message);
    }
    // The entry editor of row `rowId` of the current schedule.
    void inEntryEditor(int rowId, const std::function<void(QWidget*)>& body, QString* message = nullptr) {
        ASSERT_TRUE(rowsGrid().selectWhere(QStringLiteral("ID"), rowId));
        inWindowOf("RzToolButton3", body, message);
    }
    void selectSchedule(int id) { ASSERT_TRUE(scheduleGrid().selectWhere(QStringLiteral("ID"), id)); }
    int scheduleRows(int id) {
        return t.db()
            .query(QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {id})
            .first()
            .at(0)
            .toInt();
    }

    vdm::test::TestDatabase t;
    std::unique_ptr<vdm::vacplan::VacplanFrame> frame;
};

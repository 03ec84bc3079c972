#pragma once

#include "common/data/SaveRule.h"
#include "common/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vdm::vacplan {

// One schedule header (OTP_GRAF_H): the fifteen columns the header editor
// writes. An invalid QDate stands for an empty date field (NULL).
struct ScheduleHeader {
    int id = 0;
    int orgId = 0;    // the organisation owning the schedule: the run's organisation
    int isYear = 0;   // 0 = for a year ("На год"), 1 = for a month ("На месяц")
    QString forYear;  // the year's digits, or the month's name
    QString docNum;
    QDate docDate;
    QDate approvalDate;
    int requisitesOrgId = 0;  // the organisation whose requisites the header carries (0 = none)
    QString orgName;
    QString headPosition;
    QString headName;
    QString hrHeadPosition;
    QString hrHeadName;
    QString unionOpinionNumber;
    QDate unionOpinionDate;

    bool operator==(const ScheduleHeader&) const = default;
};

// The month list of the header editor, "Январь" … "Декабрь".
const QStringList& monthNames();

// The header with this ID; nullopt when there is none.
std::optional<ScheduleHeader> loadScheduleHeader(db::Database& db, int scheduleId);

// What a header takes over from an organisation (ORGS).
struct OrgRequisites {
    QString name;            // FULL_NAME when fullOrgNameMode is 1, else SMALL_NAME
    QString headPosition;    // DOLJN_RUK
    QString headName;        // FIO_RUK
    QString hrHeadPosition;  // DOLJN_KADR
    QString hrHeadName;      // FIO_KADR
};
// nullopt when the organisation does not exist.
std::optional<OrgRequisites> loadOrgRequisites(db::Database& db, int orgId, int fullOrgNameMode);

// The save checks, in the order they are made; the first that fails wins.
enum class HeaderCheck {
    Ok,
    NoOrganisation,  // requisitesOrgId is 0
    NoDocDate,       // docDate is empty
    NoYear,          // the year field holds 0 (checked for monthly schedules too)
    NoNumber,        // docNum is empty
};
// `yearFieldValue` is the value of the editor's year field, whichever of
// "На год" / "На месяц" is chosen.
HeaderCheck checkScheduleHeader(const ScheduleHeader& header, int yearFieldValue);
// The message of a failed check ("Не выбрана организация!", ...); empty for Ok.
QString headerCheckMessage(HeaderCheck check);

// Inserts a new header with a key from SP_GEN_OTP_GRAF_H_ID (header.id is
// ignored) and returns the key. Empty dates are stored as NULL.
int insertScheduleHeader(db::Database& db, const ScheduleHeader& header);

// Saves the header `edited.id` that an editor loaded as `loaded`, by the save
// rule (common/data/SaveRule.h): writes the columns whose value the user
// changed (an empty date stores NULL, so a date entered by mistake can be
// removed; a column left as loaded is not written at all); refused when
// another user changed one of them meanwhile, Gone when the header was
// deleted. Throws DbError when another user holds the row longer than
// lock_timeout.
data::SaveResult updateScheduleHeader(db::Database& db, const ScheduleHeader& loaded, const ScheduleHeader& edited);

// After a refused save: `loaded` becomes the header as stored now and `typed`
// keeps what the user changed, showing the stored values elsewhere.
void takeRefusal(ScheduleHeader& loaded, ScheduleHeader& typed, const data::SaveResult& result);

// Deletes the schedule's rows and its header in one change: both or neither.
void deleteSchedule(db::Database& db, int scheduleId);

}  // namespace vdm::vacplan

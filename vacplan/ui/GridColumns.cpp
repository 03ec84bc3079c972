/*
 * Builds the column lists of two grids as plain data: an entry pairs a row field with its Russian
 * caption, and date and number columns carry a Kind as well. Entries without a Kind take the
 * default of ui::FilterGrid::Column. Both functions build a new list on each call and share no
 * state.
 */
#include "vacplan/ui/GridColumns.h"

namespace vdm::vacplan {

using Kind = ui::FilterGrid::Kind;

QList<ui::FilterGrid::Column> scheduleListColumns() {
    // FOR_YEAR gets no Kind, unlike COUNT_DAY in the other list: a monthly schedule keeps a
    // month's name here instead of a year, so the column can't be treated as a number.
    return {{QStringLiteral("FOR_YEAR"), QStringLiteral("На год")},
            {QStringLiteral("DOC_NUM"), QStringLiteral("Номер")},
            {QStringLiteral("DOC_DATE"), QStringLiteral("Составлен"), Kind::Date},
            {QStringLiteral("UTVERJD_DATE"), QStringLiteral("Утвержден"), Kind::Date},
            {QStringLiteral("ORG_NAME"), QStringLiteral("Организация")}};
}

QList<ui::FilterGrid::Column> scheduleRowsColumns() {
    return {{QStringLiteral("SHTAT_ID"), QStringLiteral("SHTAT_ID"), Kind::Number, false},
            {QStringLiteral("AGENT_ID"), QStringLiteral("AGENT_ID"), Kind::Number, false},
            {QStringLiteral("OTDEL"), QStringLiteral("Подразделение")},
            {QStringLiteral("DOLJN"), QStringLiteral("Должность")},
            {QStringLiteral("FIO"), QStringLiteral("ФИО")},
            {QStringLiteral("COUNT_DAY"), QStringLiteral("Кол-во дней отпуска"), Kind::Number},
            {QStringLiteral("DAY_OSN"), QStringLiteral("Дней осн"), Kind::Number},
            {QStringLiteral("DAY_DOP"), QStringLiteral("Дней доп"), Kind::Number},
            {QStringLiteral("PLAN_DATE"), QStringLiteral("План дата"), Kind::Date},
            {QStringLiteral("FAKT_DATE"), QStringLiteral("Фактич дата"), Kind::Date},
            {QStringLiteral("DOP_DATE"), QStringLiteral("Дата начала доп отпуска"), Kind::Date},
            {QStringLiteral("PERENOS_DOC"), QStringLiteral("Перенесение отпуска")},
            {QStringLiteral("PERENOS_DATE"), QStringLiteral("Перенес отп дата"), Kind::Date},
            {QStringLiteral("COMMENT"), QStringLiteral("Примечание")}};
}

}  // namespace vdm::vacplan

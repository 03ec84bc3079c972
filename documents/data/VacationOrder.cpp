/*
 * Composes the vacation order from small table builders and paragraphs, appended in the order of
 * the printed form. The employee, employer and position are loaded first, so a missing employee or
 * organisation throws before any block exists. Sections А, Б and В then give the main, the
 * additional and the whole vacation, each as a day count followed by a line of dates.
 */
#include "documents/data/VacationOrder.h"

#include "documents/data/Placement.h"
#include "print/data/Employee.h"
#include "print/data/FileName.h"

namespace vdm::documents {
namespace {

using print::Paragraph;
using print::Table;
using print::TextStyle;

const TextStyle kText{10, false};
// Stands for each end date and for the date on which the employee signs; neither is known when the
// order is composed.
const QString kEndBlank = QStringLiteral("«___» ____________ 20___ г.");

Table formCodes(const Employer& employer) {
    Table codes;
    codes.ruled = false;
    codes.columnWidths = {62, 22, 16};
    codes.centredColumns = {2};
    // Each row has three cells: the text on the left, the label of the code and the code itself.
    // The organisation's name shares a row with its ОКПО, and its caption follows below.
    codes.rows = {{QString(), QString(), QStringLiteral("Код")},
                  {QString(), QStringLiteral("Форма по ОКУД"), QStringLiteral("0301005")},
                  {employer.name, QStringLiteral("по ОКПО"), employer.okpo},
                  {QStringLiteral("(наименование организации)"), QString(), QString()}};
    return codes;
}

Table numberAndDate() {
    Table block;
    block.ruled = false;
    block.spaceBefore = 12;
    block.style = kText;
    block.columnWidths = {40, 30, 30};
    block.centredColumns = {1, 2};
    // The first column is left empty to push the two headings and their blanks to the right.
    block.rows = {{QString(), QStringLiteral("Номер документа"), QStringLiteral("Дата составления")},
                  {QString(), QStringLiteral("__________"), QStringLiteral("__________")}};
    return block;
}

Table employeeLines(const print::Employee& employee, const Position& position) {
    Table lines;
    lines.ruled = false;
    lines.spaceBefore = 6;
    lines.style = kText;
    lines.columnWidths = {30, 40, 17, 13};
    // The first row uses all four columns; the other two hold a label and a value and stop there.
    // An unknown position leaves its values empty.
    lines.rows = {{QStringLiteral("Фамилия, имя, отчество"), employee.fullName, QStringLiteral("Табельный номер"),
                   employee.personnelNumber},
                  {QStringLiteral("Структурное подразделение"), position.department},
                  {QStringLiteral("Должность (специальность, профессия)"), position.title}};
    return lines;
}

QString startText(double start) {
    // The end is left blank even when the start and the days are known: 46086 gives "с 05.03.2026
    // по «___» ____________ 20___ г."
    return QStringLiteral("с ") + dateOrBlank(start) + QStringLiteral(" по ") + kEndBlank;
}

// The start of the whole vacation: the earlier of the parts that have days and a date.
double wholeStart(const OrderRequest& request) {
    // 0 means that no start has been found yet, and it is also what dateOrBlank() turns into a
    // blank, so a request without a usable part needs no special case.
    double start = 0;
    for (auto [days, date] :
         {std::pair{request.mainDays, request.mainStart}, {request.extraDays, request.extraStart}}) {
        // The start == 0 test lets the first usable date in; without it no real date would be
        // smaller than 0. With 28 days from 46086 and 3 days from 46076 the result is 46076, but
        // with 0 extra days that date is skipped and 46086 stays.
        if (days > 0 && date != 0 && (start == 0 || date < start)) start = date;
    }
    return start;
}

Table signatures(const Employer& employer) {
    Table table;
    table.ruled = false;
    table.spaceBefore = 24;
    table.style = kText;
    table.columnWidths = {30, 25, 20, 25};
    table.centredColumns = {1, 2, 3};
    // The two rows of empty cells set the head's signature apart from the employee's
    // acknowledgement, whose text runs over the last two rows.
    table.rows = {
        {QStringLiteral("Руководитель организации"), employer.headPosition, QStringLiteral("______________"),
         employer.headName},
        {QString(), QStringLiteral("(должность)"), QStringLiteral("(личная подпись)"),
         QStringLiteral("(расшифровка подписи)")},
        {QString(), QString(), QString(), QString()},
        {QString(), QString(), QString(), QString()},
        {QStringLiteral("С приказом (распоряжением)"), QString(), QStringLiteral("______________"), kEndBlank},
        {QStringLiteral("работник ознакомлен"), QString(), QStringLiteral("(личная подпись)"), QString()}};
    return table;
}

}  // namespace

print::Document loadVacationOrder(db::Database& db, const OrderRequest& request) {
    const print::Employee employee = print::loadEmployee(db, request.agent);
    const Employer employer = loadEmployer(db, request.organisation);
    const Position position = loadPosition(db, request.shtat);

    print::Document document;
    document.title = QStringLiteral("Приказ о предоставлении отпуска: ") + employee.fullName;
    document.fileName =
        print::fileNameOf(QStringLiteral("Приказ об отпуске ") + employee.fullName) + QStringLiteral(".pdf");
    document.blocks << Paragraph{QStringLiteral("Унифицированная форма № Т-6\nУтверждена постановлением Госкомстата "
                                                "России\nот 05.01.2004 № 1"),
                                 Qt::AlignRight, TextStyle{7, false}};
    document.blocks << formCodes(employer);
    document.blocks << numberAndDate();
    document.blocks << Paragraph{QStringLiteral("ПРИКАЗ\n(распоряжение)\nо предоставлении отпуска работнику"),
                                 Qt::AlignHCenter, TextStyle{12, true}, 6};
    document.blocks << Paragraph{QStringLiteral("Предоставить отпуск"), Qt::AlignLeft, TextStyle{10, true}, 12};
    document.blocks << employeeLines(employee, position);
    document.blocks << Paragraph{
        QStringLiteral("А. ежегодный основной оплачиваемый отпуск на ") + calendarDays(request.mainDays), Qt::AlignLeft,
        kText, 12};
    document.blocks << Paragraph{startText(request.mainStart), Qt::AlignLeft, kText};
    document.blocks << Paragraph{
        QStringLiteral("Б. ежегодный дополнительный оплачиваемый отпуск на ") + calendarDays(request.extraDays),
        Qt::AlignLeft, kText, 8};
    // Without additional days a date passed along with them is not printed: the line gets the
    // blank instead.
    document.blocks << Paragraph{startText(request.extraDays > 0 ? request.extraStart : 0), Qt::AlignLeft, kText};
    // The sum goes through calendarDays() again, so the wording follows the total: 28 and 3 give
    // "31 календарный день", and a total of 0 gives a blank.
    document.blocks << Paragraph{
        QStringLiteral("В. Всего отпуск на ") + calendarDays(request.mainDays + request.extraDays), Qt::AlignLeft,
        kText, 8};
    // Shows the earlier start of the two parts, so the additional vacation may come before the
    // main one.
    document.blocks << Paragraph{startText(wholeStart(request)), Qt::AlignLeft, kText};
    document.blocks << signatures(employer);
    return document;
}

}  // namespace vdm::documents

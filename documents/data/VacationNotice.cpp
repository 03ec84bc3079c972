/*
 * Composes the vacation notice as a list of blocks, which appear in the order they are appended.
 * The employee, employer and position are read first, so a missing employee or organisation throws
 * before anything is built. Values that are absent turn into omitted lines or blanks for
 * handwriting.
 */
#include "documents/data/VacationNotice.h"

#include "documents/data/Placement.h"
#include "print/data/Employee.h"
#include "print/data/FileName.h"

namespace vdm::documents {

using print::Paragraph;
using print::Table;
using print::TextStyle;

print::Document loadVacationNotice(db::Database& db, const NoticeRequest& request) {
    const print::Employee employee = print::loadEmployee(db, request.agent);
    const Employer employer = loadEmployer(db, request.organisation);
    const Position position = loadPosition(db, request.shtat);
    // The notice is addressed to the employee in the dative; without a stored dative form the full
    // name stands in as it is.
    const QString addressee = employee.dativeName.trimmed().isEmpty() ? employee.fullName : employee.dativeName;
    const QString signedBy = employee.shortName.trimmed().isEmpty() ? employee.fullName : employee.shortName;

    print::Document document;
    document.title = QStringLiteral("Уведомление о начале отпуска: ") + employee.fullName;
    // The extension is added after fileNameOf, so that call works on the descriptive part alone.
    document.fileName =
        print::fileNameOf(QStringLiteral("Уведомление об отпуске ") + employee.fullName) + QStringLiteral(".pdf");
    document.blocks << Paragraph{employer.name, Qt::AlignLeft, TextStyle{11, true}};
    QStringList to;
    // Empty parts are left out rather than joined, so an unknown position leaves no blank lines
    // above the name.
    if (!position.title.isEmpty()) to << position.title;
    if (!position.department.isEmpty()) to << position.department;
    to << addressee;
    document.blocks << Paragraph{to.join(QLatin1Char('\n')), Qt::AlignRight, TextStyle{11, false}, 18};
    document.blocks << Paragraph{QStringLiteral("УВЕДОМЛЕНИЕ"), Qt::AlignHCenter, TextStyle{14, true}, 30};
    document.blocks << Paragraph{QStringLiteral("о начале ежегодного оплачиваемого отпуска"), Qt::AlignHCenter,
                                 TextStyle{11, false}};
    document.blocks << Paragraph{QStringLiteral("Уважаемый(ая) %1!").arg(employee.fullName), Qt::AlignHCenter,
                                 TextStyle{11, false}, 24};
    // Both values go into one arg() call, which fills %1 and %2 in a single pass. For 28 days and
    // a planDate of 46086 the sentence ends "продолжительностью 28 календарных дней с
    // 05.03.2026."; zeros leave blanks in both places.
    document.blocks << Paragraph{
        QStringLiteral("Уведомляем Вас о том, что в соответствии с графиком отпусков Вам предоставляется ежегодный "
                       "оплачиваемый отпуск продолжительностью %1 с %2.")
            .arg(calendarDays(request.mainDays), dateOrBlank(request.planDate)),
        Qt::AlignLeft, TextStyle{11, false}, 12};

    Table officer;
    officer.ruled = false;
    officer.spaceBefore = 30;
    officer.style = TextStyle{10, false};
    officer.columnWidths = {40, 25, 35};
    officer.centredColumns = {1, 2};
    // The second row captions the first, so the cells of both have to stay in the same column
    // order. The signatory is the personnel officer, not the head of the organisation.
    officer.rows = {
        {employer.personnelPosition, QStringLiteral("______________"), employer.personnelName},
        {QStringLiteral("(должность)"), QStringLiteral("(личная подпись)"), QStringLiteral("(расшифровка подписи)")}};
    document.blocks << officer;

    document.blocks << Paragraph{QStringLiteral("С уведомлением ознакомлен(а):"), Qt::AlignLeft, TextStyle{11, false},
                                 30};
    Table acquainted;
    acquainted.ruled = false;
    acquainted.spaceBefore = 12;
    acquainted.style = TextStyle{10, false};
    acquainted.columnWidths = {30, 35, 35};
    acquainted.centredColumns = {0, 1, 2};
    // The employee signs and dates this by hand; just the name is printed, in its short form when
    // there is one.
    acquainted.rows = {{QStringLiteral("______________"), signedBy, QStringLiteral("«___» ____________ 20___ г.")},
                       {QStringLiteral("(личная подпись)"), QStringLiteral("(расшифровка подписи)"),
                        QStringLiteral("(дата ознакомления)")}};
    document.blocks << acquainted;
    return document;
}

}  // namespace vdm::documents

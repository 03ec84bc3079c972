// The card's tabs "Должности и подписи" (who signs for the organisation and
// how documents name it) and "Воинский учет" (military registration).

#include "orgs/ui/OrganizationCard.h"

#include "common/frame/ErrorReporter.h"
#include "orgs/data/ModuleState.h"
#include "orgs/ui/CardControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace vdm::orgs {

// Two columns share the width 3 to 2: positions and names on the left, timesheet signatures and
// the form of the organisation's name on the right. Fields that are assigned to members can be
// reached directly by other methods of the card; those passed straight to addRow() are not kept in
// a member here.
QWidget* OrganizationCard::buildSignaturesTab() {
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    QFormLayout* positions = addFormGroup(left, QStringLiteral("Должности"));
    headPositionEdit_ = textField("cxTextEdit15", "DOLJN_RUK", 50);
    positions->addRow(QStringLiteral("Должность руководителя"), headPositionEdit_);
    headPositionGenitiveEdit_ = textField("cxTextEdit33", "DOLJN_RUK_ROD", 50);
    positions->addRow(QStringLiteral("Должность руководителя (в род. падеже)"), headPositionGenitiveEdit_);
    headInitialsEdit_ = textField("cxTextEdit16", "FIO_RUK", 150);
    positions->addRow(QStringLiteral("Фамилия и инициалы руководителя\n(И.О. Фамилия)"), headInitialsEdit_);
    headFullNameEdit_ = textField("cxTextEdit22", "FIO_RUK_FULL", 150);
    positions->addRow(QStringLiteral("ФИО руководителя"), headFullNameEdit_);
    headFullNameGenitiveEdit_ = textField("cxTextEdit34", "FIO_RUK_ROD", 150);
    positions->addRow(QStringLiteral("ФИО руководителя (в род. падеже)"), headFullNameGenitiveEdit_);
    // This field is built inside the call and no member receives it. Code that needs it by pointer
    // would first have to give it a member, as the fields around it have.
    positions->addRow(QStringLiteral("Должность работника кадровой службы"),
                      textField("cxTextEdit18", "DOLJN_KADR", 50));
    personnelInitialsEdit_ = textField("cxTextEdit19", "FIO_KADR", 150);
    positions->addRow(QStringLiteral("Фамилия и инициалы работника кад. службы \n(И.О. Фамилия)"),
                      personnelInitialsEdit_);
    personnelFullNameEdit_ = textField("cxTextEdit23", "FIO_KADR_FULL", 150);
    positions->addRow(QStringLiteral("ФИО работника кадровой службы"), personnelFullNameEdit_);
    accountantInitialsEdit_ = textField("cxTextEdit17", "FIO_GLBUCH", 150);
    positions->addRow(QStringLiteral("Фамилия и инициалы гл. бухгалтера \n(И.О. Фамилия)"), accountantInitialsEdit_);
    accountantFullNameEdit_ = textField("cxTextEdit24", "FIO_GLBUCH_FULL", 150);
    positions->addRow(QStringLiteral("ФИО гл. бухгалтера"), accountantFullNameEdit_);
    positions->addRow(QStringLiteral("Должность руководителя (в дат. падеже)"),
                      textField("DOLJN_RUK_DAT", "DOLJN_RUK_DAT", 50));
    positions->addRow(QStringLiteral("ФИО руководителя (в дат. падеже)"), textField("FIO_RUK_DAT", "FIO_RUK_DAT", 150));
    positions->addRow(QStringLiteral("ФИО раб.кадровой службы (в дат. падеже)"),
                      textField("FIO_KADR_DAT", "FIO_KADR_DAT", 150));
    positions->addRow(QStringLiteral("ФИО раб.кадровой службы (в род. падеже)"),
                      textField("FIO_KADR_ROD", "FIO_KADR_ROD", 150));
    positions->addRow(QStringLiteral("Должность ответственного за ВУР"), textField("DOLJN_VUR", "DOLJN_VUR", 50));
    militaryOfficerInitialsEdit_ = textField("INICIAL_VUR", "INICIAL_VUR", 150);
    positions->addRow(QStringLiteral("Фамилия и инициалы ответственного за ВУР\n(И.О. Фамилия)"),
                      militaryOfficerInitialsEdit_);
    positions->addRow(QStringLiteral("ФИО ответственного за ВУР"), textField("FIO_VUR", "FIO_VUR", 150));
    positions->addRow(QStringLiteral("ФИО ответственного за ВУР (в род. падеже)"),
                      textField("FIO_ROD_VUR", "FIO_ROD_VUR", 150));
    positions->addRow(QStringLiteral("ФИО ответственного за ВУР (в дат. падеже)"),
                      textField("FIO_DAT_VUR", "FIO_DAT_VUR", 150));
    // The stretch takes up spare height, so the form keeps its natural size at the top when the
    // other column or the window is taller.
    left->addStretch(1);

    QFormLayout* timesheet = addFormGroup(right, QStringLiteral("Подписи (табель учета раб. времени)"));
    timesheetResponsibleEdit_ = textField("cxTextEdit35", "TAB_POD_OTVET", 250);
    timesheet->addRow(QStringLiteral("Ответственное лицо"), timesheetResponsibleEdit_);
    timesheetPersonnelHeadEdit_ = textField("cxTextEdit36", "TAB_POD_KADR", 250);
    timesheet->addRow(QStringLiteral("Начальник кадровой службы"), timesheetPersonnelHeadEdit_);

    auto* nameForm = new QGroupBox(QStringLiteral("Наименование организации в кадровых документах"));
    auto* nameFormLayout = new QVBoxLayout(nameForm);
    fullNameFormRadio_ = inTabOrder(ui::named(new QRadioButton(QStringLiteral("Полное наименование")), "rbFull"));
    shortNameFormRadio_ = inTabOrder(ui::named(new QRadioButton(QStringLiteral("Краткое наименование")), "rbShort"));
    // Not exclusive on their own: the card may show neither checked (an
    // installation setting other than 0 and 1).
    for (QRadioButton* radio : {fullNameFormRadio_, shortNameFormRadio_}) {
        // Switching this off also means that checking one radio no longer unchecks the other, and
        // that a click on a checked radio unchecks it. The click handlers below therefore pass the
        // wanted form to chooseNameForm() and do not rely on the state of the buttons.
        radio->setAutoExclusive(false);
        nameFormLayout->addWidget(radio);
    }
    // The short name is the starting state. setChecked() does not emit clicked, so neither this
    // line nor later changes made by code run the handlers below, and the module state is left
    // alone.
    shortNameFormRadio_->setChecked(true);
    right->addWidget(nameForm);
    right->addStretch(1);

    // A click does two things: it updates the card through chooseNameForm() and then records the
    // mode in the module state, 1 for the full name and 0 for the short one. The mode is written
    // last, so it stays unchanged if chooseNameForm() throws.
    connect(fullNameFormRadio_, &QRadioButton::clicked, this, guard([this] {
                chooseNameForm(true);
                moduleState().fullOrgNameMode = 1;
            }));
    connect(shortNameFormRadio_, &QRadioButton::clicked, this, guard([this] {
                chooseNameForm(false);
                moduleState().fullOrgNameMode = 0;
            }));
    return scrollingPage(content);
}

QWidget* OrganizationCard::buildMilitaryTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QToolBar(page);
    militaryHelpButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton5"), QStringLiteral("Помощь"));
    // The tooltip is also the help topic handed to showHelp() on a click, so it has to remain a
    // topic name and not become free text.
    militaryHelpButton_->setToolTip(QStringLiteral("ВоинскийУчет1"));
    layout->addWidget(bar);

    auto* row = new QHBoxLayout;
    auto* needs = new QVBoxLayout;
    QFormLayout* counts = addFormGroup(needs, QStringLiteral("Потребность на расчетный год"));
    // The two arrays run in parallel with militaryNeedCounts_: index 4, for instance, is
    // countVoenDrive, captioned as drivers. The loop is bounded by the size of the member array,
    // so a longer member array needs a further entry in both of these, or the loop would read past
    // their end.
    const char* names[] = {"countVoenRuk", "countVoenSpec", "countVoenSlug", "countVoenRab", "countVoenDrive"};
    const char* captions[] = {"Руководители", "Специалисты", "Служащие", "Рабочие", "Водители"};
    for (size_t i = 0; i < militaryNeedCounts_.size(); ++i) {
        militaryNeedCounts_[i] = inTabOrder(ui::named(new QSpinBox, names[i]));
        // A QSpinBox allows 0 to 99 by default and silently clamps what it is given, so a stored
        // need of 150 would show as 99 and could be saved as such. The full int range lets any
        // stored int through unchanged.
        militaryNeedCounts_[i]->setRange(INT_MIN, INT_MAX);
        counts->addRow(QString::fromUtf8(captions[i]), militaryNeedCounts_[i]);
    }
    needs->addStretch(1);
    row->addLayout(needs, 1);

    auto* commissariat = new QVBoxLayout;
    commissariat->addWidget(new QLabel(QStringLiteral("Наименование военного комиссариата")));
    // The pointer is local because only the layout call below uses it in this method.
    QPlainTextEdit* commissariatName = memoField("NAME_KOMISSAR", "NAME_KOMISSAR", 500);
    commissariat->addWidget(commissariatName, 1);
    row->addLayout(commissariat, 2);
    // The nested layouts were filled while they belonged to no widget. Adding the row to the
    // page's layout gives their widgets the page as parent, which then shows and deletes them. The
    // stretch of 1 lets the row, and not the toolbar, take the spare height.
    layout->addLayout(row, 1);

    connect(militaryHelpButton_, &QToolButton::clicked, this,
            guard([this] { showHelp(militaryHelpButton_->toolTip()); }));
    return page;
}

}  // namespace vdm::orgs

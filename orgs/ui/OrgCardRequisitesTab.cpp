// The card's tab "Реквизиты": names, contacts, codes, the salary terms of
// employment contracts and the predecessor organisation.

#include "orgs/ui/OrganizationCard.h"

#include "orgs/ui/CardControls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vdm::orgs {

// Fills the page from top to bottom of each column and hands it back wrapped by scrollingPage. The
// helpers textField, memoField and insurerCodeBox each do three things: create the control, append
// it to the card's tab order and register it under its ORGS column. The order of these calls is
// therefore the keyboard order, and moving a line moves a Tab stop. The constructor must call this
// before registerEnterKeys and connectLeaveRules, which use the members set here.
QWidget* OrganizationCard::buildRequisitesTab() {
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // The stretch factors 4, 3 and 3 give the left column about 40 percent of the width and the
    // other two about 30 each.
    columns->addLayout(left, 4);
    columns->addLayout(middle, 3);
    columns->addLayout(right, 3);

    QFormLayout* names = addFormGroup(left, QStringLiteral("Наименование организации"));
    // The 250 is only an upper bound: a smaller column size known to orgCardColumn takes its
    // place. save() refuses an organisation while this field is empty.
    fullNameEdit_ = memoField("cxTextEdit1", "FULL_NAME", 250);
    shortNameEdit_ = memoField("cxTextEdit2", "SMALL_NAME", 250);
    for (QPlainTextEdit* memo : {fullNameEdit_, shortNameEdit_}) {
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setFixedHeight(64);
    }
    names->addRow(QStringLiteral("Полное наименование"), fullNameEdit_);
    names->addRow(QStringLiteral("Краткое наименование"), shortNameEdit_);
    // The two radio buttons hold no text column, so showRecord and recordFromControls handle
    // ORG_TYPE by themselves: 1 for the entrepreneur, 0 for the legal entity.
    legalEntityRadio_ = inTabOrder(ui::named(new QRadioButton(QStringLiteral("Юридическое лицо")), "ORG_TYPE1"));
    entrepreneurRadio_ =
        inTabOrder(ui::named(new QRadioButton(QStringLiteral("Индивидуальный предприниматель")), "ORG_TYPE2"));
    // The group is what ties the two buttons together as one choice; it draws nothing, and the
    // card owns it as its parent.
    auto* orgType = new QButtonGroup(this);
    orgType->addButton(legalEntityRadio_);
    orgType->addButton(entrepreneurRadio_);
    legalEntityRadio_->setChecked(true);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(legalEntityRadio_);
    typeRow->addWidget(entrepreneurRadio_);
    typeRow->addStretch(1);
    names->addRow(typeRow);

    QFormLayout* contacts = addFormGroup(left, QStringLiteral("Контактная информация"));
    // Kept in a member because Enter in the short name jumps here.
    legalAddressEdit_ = textField("cxTextEdit3", "JUR_ADR", 150);
    contacts->addRow(QStringLiteral("Юридический адрес"), legalAddressEdit_);
    contacts->addRow(QStringLiteral("Фактический адрес"), textField("cxTextEdit4", "FACT_ADR", 150));
    contacts->addRow(QStringLiteral("Телефон"), textField("cxTextEdit5", "TEL", 150));
    contacts->addRow(QStringLiteral("Факс"), textField("cxTextEdit6", "FAX", 150));
    contacts->addRow(QStringLiteral("E-mail"), textField("cxTextEdit7", "EMAIL", 150));
    websiteEdit_ = textField("cxTextEdit8", "WWW", 150);
    contacts->addRow(QStringLiteral("www"), websiteEdit_);

    QFormLayout* codes = addFormGroup(middle, QStringLiteral("Реквизиты"));
    // Enter in the last contact field, "www", leads here, across to the middle column.
    okpoEdit_ = textField("cxTextEdit20", "OKPO", 15);
    codes->addRow(QStringLiteral("ОКПО"), okpoEdit_);
    innEdit_ = textField("cxTextEdit9", "INN", 15);
    codes->addRow(QStringLiteral("ИНН"), innEdit_);
    codes->addRow(QStringLiteral("КПП"), textField("cxTextEdit10", "KPP", 15));
    // The key is spelt OGNR, as in registerEnterKeys; a different spelling here would leave that
    // lookup without a control.
    codes->addRow(QStringLiteral("ОГРН"), textField("cxTextEdit25", "OGNR", 15));
    codes->addRow(QStringLiteral("ОКАТО"), textField("cxTextEdit26", "OKATO", 15));
    codes->addRow(QStringLiteral("ОКОПФ"), textField("cxTextEdit27", "OKOPF", 15));
    codes->addRow(QStringLiteral("ОКФС"), textField("cxTextEdit28", "OKFS", 15));
    codes->addRow(QStringLiteral("ОКВЭД"), textField("cxTextEdit29", "OKVD", 15));
    codes->addRow(QStringLiteral("ПФР"), textField("cxTextEdit21", "PFR_NUM_ORG", 50));
    codes->addRow(QStringLiteral("Не основные коды  ОКВЭД"), textField("cxTextEdit30", "OKVD_OTHER", 150));
    codes->addRow(QStringLiteral("Наименование банка"), textField("cxTextEdit12", "BANK", 150));
    codes->addRow(QStringLiteral("р/с"), textField("cxTextEdit11", "RS", 50));
    codes->addRow(QStringLiteral("к/с"), textField("cxTextEdit14", "KS", 50));
    codes->addRow(QStringLiteral("БИК"), textField("cxTextEdit13", "BIK", 15));
    codes->addRow(QStringLiteral("Код территориального органа СФР"), textField("CODE_PFR", "CODE_PFR", 50));
    codes->addRow(QStringLiteral("ОКОГУ"), textField("OKOGU", "OKOGU", 15));
    codes->addRow(QStringLiteral("Код категории страхователя"), insurerCodeBox("CODE_STRAH", "CODE_STRAH"));

    // This group stands in the left column but is created after the codes, so Tab goes through
    // names, contacts and codes before it reaches the salary texts.
    QFormLayout* salary =
        addFormGroup(left, QStringLiteral("Описание выплаты заработной платы для трудовых договоров"));
    // Puts each label above its field; beside it, the long labels would take the width from the
    // texts.
    salary->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // A length of 0 makes memoField skip the limit altogether, so the column's size is not applied
    // either.
    QPlainTextEdit* salaryComment = memoField("ZP_COMMENT", "ZP_COMMENT", 0);
    QPlainTextEdit* salaryDates = memoField("ZP_DATE", "ZP_DATE", 0);
    for (QPlainTextEdit* memo : {salaryComment, salaryDates}) {
        memo->setFixedHeight(56);
    }
    salary->addRow(QStringLiteral("Заработная плата выплачивается Работнику"), salaryComment);
    salary->addRow(QStringLiteral("В следующие сроки"), salaryDates);
    left->addStretch(1);

    // The predecessor's columns carry a leading P (PINN beside INN), which keeps them apart from
    // the organisation's own in the map of controls.
    QFormLayout* predecessor = addFormGroup(right, QStringLiteral("Предшественик (СЗВ-ТД)"));
    // Leaving this field also runs the rule that fills an empty short name of the organisation
    // itself.
    predecessorFullNameEdit_ = textField("PFULL_NAME", "PFULL_NAME", 250);
    predecessor->addRow(QStringLiteral("Полное наименование"), predecessorFullNameEdit_);
    predecessorShortNameEdit_ = textField("PSMALL_NAME", "PSMALL_NAME", 250);
    predecessor->addRow(QStringLiteral("Краткое наименование"), predecessorShortNameEdit_);
    predecessor->addRow(QStringLiteral("ОКПО"), textField("POKPO", "POKPO", 15));
    predecessor->addRow(QStringLiteral("ИНН"), textField("PINN", "PINN", 15));
    predecessor->addRow(QStringLiteral("КПП"), textField("PKPP", "PKPP", 15));
    predecessor->addRow(QStringLiteral("ОГРН"), textField("POGNR", "POGNR", 15));
    predecessor->addRow(QStringLiteral("ОКФС"), textField("POKFS", "POKFS", 15));
    predecessor->addRow(QStringLiteral("ОКВЭД"), textField("POKVD", "POKVD", 15));
    predecessor->addRow(QStringLiteral("ПФР"), textField("PPFR_NUM_ORG", "PPFR_NUM_ORG", 50));
    predecessor->addRow(QStringLiteral("ОКОГУ"), textField("POKOGU", "POKOGU", 15));
    predecessor->addRow(QStringLiteral("Код категории страхователя"), insurerCodeBox("PCODE_STRAH", "PCODE_STRAH"));
    // The stretches come after the last group of their columns and take up the spare height, so
    // the groups stay at the top.
    right->addStretch(1);
    middle->addStretch(1);
    return scrollingPage(content);
}

}  // namespace vdm::orgs

// The card's tabs "Район. коэффициент/Надбавки" and "Тарификация": the
// regional coefficient and the fourteen value lists over the reference book
// of allowances, each with its "..." button to the reference-book picker.

#include "orgs/ui/OrganizationCard.h"

#include "common/frame/ErrorReporter.h"
#include "common/ui/ReferencePicker.h"
#include "orgs/data/ReferenceItems.h"
#include "orgs/ui/CardControls.h"
#include "orgs/ui/MoneyField.h"
#include "orgs/ui/OrganizationList.h"
#include "orgs/ui/OrgsWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::orgs {
namespace {

// A number field: two decimals with digit grouping, as ",0.00" shows it.
MoneyField* numberField(const QString& name) {
    auto* field = new MoneyField;
    field->setObjectName(name);
    return field;
}

QComboBox* valueList(const QString& name) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setMinimumContentsLength(24);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

void fill(QComboBox* list, const QList<ReferenceItem>& items) {
    list->clear();
    for (const ReferenceItem& item : items) list->addItem(item.value, item.id);
    list->setCurrentIndex(-1);
}

}  // namespace

QWidget* OrganizationCard::buildAllowancesTab() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);

    auto* regional = new QGroupBox(QStringLiteral("Районый коэффициент"));
    auto* regionalRow = new QHBoxLayout(regional);
    regionalRow->addWidget(new QLabel(QStringLiteral("Районный коэф. %")));
    regionalCoefficientField = inTabOrder(numberField(QStringLiteral("RAION_COFF")));
    regionalCoefficientField->setMinimumWidth(140);
    regionalRow->addWidget(regionalCoefficientField);
    auto* bar = new QToolBar(regional);
    allowancesHelpButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton6"), QStringLiteral("Помощь"));
    allowancesHelpButton->setToolTip(QStringLiteral("Организации"));
    regionalRow->addWidget(bar);
    regionalRow->addStretch(1);
    layout->addWidget(regional);

    auto* allowances = new QGroupBox(QStringLiteral("Основные надбавки для штатного расписания"));
    auto* grid = new QGridLayout(allowances);
    for (size_t i = 0; i < 5; ++i) {
        const int row = static_cast<int>(i);
        allowanceChecks[i] = inTabOrder(new QCheckBox(QStringLiteral("Надбавка %1").arg(i + 1)));
        allowanceChecks[i]->setObjectName(QStringLiteral("checkNADV%1").arg(i + 1));
        allowanceLists[i] = inTabOrder(valueList(QStringLiteral("n%1").arg(i + 1)));
        allowancePickButtons[i] =
            inTabOrder(ui::makeButton(nullptr, QStringLiteral("cxButton%1").arg(i + 1), QStringLiteral("...")));
        allowancePickButtons[i]->setMaximumWidth(32);
        percentOfSalaryChecks[i] = inTabOrder(new QCheckBox(QStringLiteral("Процент от оклада")));
        percentOfSalaryChecks[i]->setObjectName(QStringLiteral("NTYPE%1").arg(i + 1));
        allowanceSums[i] = inTabOrder(numberField(QStringLiteral("N%1_SUMM").arg(i + 1)));
        allowanceSums[i]->setMinimumWidth(120);
        grid->addWidget(allowanceChecks[i], row, 0);
        grid->addWidget(allowanceLists[i], row, 1);
        grid->addWidget(allowancePickButtons[i], row, 2);
        grid->addWidget(percentOfSalaryChecks[i], row, 3);
        grid->addWidget(allowanceSums[i], row, 4);
        QComboBox* list = allowanceLists[i];
        connect(allowancePickButtons[i], &QPushButton::clicked, this, guard([this, list] { pickAllowance(list); }));
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(allowances);
    auto* note =
        new QLabel(QStringLiteral("Данные надбавки будут отображены в печатной форме штатного расписания (Т-3)"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    connect(allowancesHelpButton, &QToolButton::clicked, this,
            guard([this] { showHelp(allowancesHelpButton->toolTip()); }));
    return scrollingPage(content);
}

QWidget* OrganizationCard::buildTariffTab() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* supplements = new QGroupBox(QStringLiteral("Доплаты и надбавки для тарификации"));
    auto* grid = new QGridLayout(supplements);
    for (size_t j = 0; j < 9; ++j) {
        const int row = static_cast<int>(j);
        grid->addWidget(new QLabel(QStringLiteral("Доплата %1").arg(j + 1)), row, 0);
        tariffLists[j] = inTabOrder(valueList(QStringLiteral("t%1").arg(j + 1)));
        tariffPickButtons[j] =
            inTabOrder(ui::makeButton(nullptr, QStringLiteral("cxButton%1").arg(j + 6), QStringLiteral("...")));
        tariffPickButtons[j]->setMaximumWidth(32);
        grid->addWidget(tariffLists[j], row, 1);
        grid->addWidget(tariffPickButtons[j], row, 2);
        QComboBox* list = tariffLists[j];
        connect(tariffPickButtons[j], &QPushButton::clicked, this, guard([this, list] { pickAllowance(list); }));
    }
    grid->setColumnStretch(1, 1);
    tariffHelpPicture = new QLabel;
    tariffHelpPicture->setObjectName(QStringLiteral("Image19"));
    tariffHelpPicture->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxQuestion));
    tariffHelpPicture->setCursor(Qt::PointingHandCursor);
    tariffHelpPicture->setToolTip(QStringLiteral("Тарификация"));
    grid->addWidget(tariffHelpPicture, 0, 3, Qt::AlignTop);
    layout->addWidget(supplements);
    auto* note = new QLabel(QStringLiteral(
        "Данные доплаты (коэффициенты) будут доступны для указания их в \"карточке должности\" и при оформлении "
        "\"приказа на прием\" в соответствующих разделах для указания данных по тарификации"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    onClick(tariffHelpPicture, [this] { showHelp(tariffHelpPicture->toolTip()); });
    return scrollingPage(content);
}

void OrganizationCard::fillAllowanceLists() {
    const QList<ReferenceItem> items = loadReferenceItems(db(), kAllowanceContext);
    for (QComboBox* list : allowanceLists) fill(list, items);
    for (QComboBox* list : tariffLists) fill(list, items);
}

void OrganizationCard::ReloadAllowanceLists() {
    const QList<ReferenceItem> items = loadReferenceItems(db(), kAllowanceContext);
    auto reload = [&](QComboBox* list) {
        const int chosen = chosenValue(list);
        fill(list, items);
        if (chosen != 0) chooseItemWithValue(list, chosen);
    };
    for (QComboBox* list : allowanceLists) reload(list);
    for (QComboBox* list : tariffLists) reload(list);
}

void OrganizationCard::pickAllowance(QComboBox* list) {
    ui::OrgsReferencePicker& picker = *windows_.referencePicker;
    picker.Context = kAllowanceContext;
    // A list without a choice presets nothing, so that it cannot receive the
    // value another list preset before.
    picker.PresetID = chosenValue(list);
    picker.showModal();
    fill(list, loadReferenceItems(db(), kAllowanceContext));
    if (picker.SelectedID != 0) chooseItemWithValue(list, picker.SelectedID);
    ReloadAllowanceLists();
}

}  // namespace vdm::orgs

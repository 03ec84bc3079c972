// The card's tabs "Район. коэффициент/Надбавки" and "Тарификация": the
// regional coefficient and the fourteen value lists over the reference book
// of allowances, each with its "..." button to the reference-book picker.

#include "orgs/ui/OrganizationCard.h"

#include "common/frame/ErrorReporter.h"
#include "common/ui/ReferencePicker.h"
#include "orgs/data/ReferenceItems.h"
#include "orgs/ui/CardControls.h"
#include "orgs/ui/MoneyField.h"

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

// The width follows a fixed 24 characters, not the longest item. Otherwise one long value from the
// reference book would widen the list and push the rest of its row aside.
QComboBox* valueList(const QString& name) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setMinimumContentsLength(24);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

// Each item shows the value and carries the reference id as its data. QComboBox makes the first
// item current when items are added to an empty box, so the index goes back to -1 at the end;
// otherwise a freshly filled list would show an allowance nobody chose.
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
    regionalCoefficientField_ = inTabOrder(numberField(QStringLiteral("RAION_COFF")));
    regionalCoefficientField_->setMinimumWidth(140);
    regionalRow->addWidget(regionalCoefficientField_);
    auto* bar = new QToolBar(regional);
    allowancesHelpButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton6"), QStringLiteral("Помощь"));
    allowancesHelpButton_->setToolTip(QStringLiteral("Организации"));
    regionalRow->addWidget(bar);
    regionalRow->addStretch(1);
    layout->addWidget(regional);

    auto* allowances = new QGroupBox(QStringLiteral("Основные надбавки для штатного расписания"));
    auto* grid = new QGridLayout(allowances);
    // Object names count from 1 while the arrays count from 0: i = 0 gives checkNADV1, n1,
    // cxButton1, NTYPE1 and N1_SUMM, and i = 4 gives the same names with 5. One index stands for
    // one row in all five arrays, so they must stay in step.
    for (size_t i = 0; i < 5; ++i) {
        const int row = static_cast<int>(i);
        allowanceChecks_[i] = inTabOrder(new QCheckBox(QStringLiteral("Надбавка %1").arg(i + 1)));
        allowanceChecks_[i]->setObjectName(QStringLiteral("checkNADV%1").arg(i + 1));
        allowanceLists_[i] = inTabOrder(valueList(QStringLiteral("n%1").arg(i + 1)));
        allowancePickButtons_[i] =
            inTabOrder(ui::makeButton(nullptr, QStringLiteral("cxButton%1").arg(i + 1), QStringLiteral("...")));
        allowancePickButtons_[i]->setMaximumWidth(32);
        percentOfSalaryChecks_[i] = inTabOrder(new QCheckBox(QStringLiteral("Процент от оклада")));
        percentOfSalaryChecks_[i]->setObjectName(QStringLiteral("NTYPE%1").arg(i + 1));
        allowanceSums_[i] = inTabOrder(numberField(QStringLiteral("N%1_SUMM").arg(i + 1)));
        allowanceSums_[i]->setMinimumWidth(120);
        grid->addWidget(allowanceChecks_[i], row, 0);
        grid->addWidget(allowanceLists_[i], row, 1);
        grid->addWidget(allowancePickButtons_[i], row, 2);
        grid->addWidget(percentOfSalaryChecks_[i], row, 3);
        grid->addWidget(allowanceSums_[i], row, 4);
        // The handler runs long after the loop has ended, so it captures a copy of this pointer.
        // That ties each button to the list of its own row.
        QComboBox* list = allowanceLists_[i];
        connect(allowancePickButtons_[i], &QPushButton::clicked, this, guard([this, list] { pickAllowance(list); }));
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(allowances);
    auto* note =
        new QLabel(QStringLiteral("Данные надбавки будут отображены в печатной форме штатного расписания (Т-3)"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    // The tooltip doubles as the help topic: its text is read at the click and passed to
    // showHelp(), so rewording the tooltip also changes the topic asked for.
    connect(allowancesHelpButton_, &QToolButton::clicked, this,
            guard([this] { showHelp(allowancesHelpButton_->toolTip()); }));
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
        tariffLists_[j] = inTabOrder(valueList(QStringLiteral("t%1").arg(j + 1)));
        // Button numbers continue after the five of the allowances tab: j = 0 gives cxButton6 and
        // j = 8 gives cxButton14. The lists start again at t1.
        tariffPickButtons_[j] =
            inTabOrder(ui::makeButton(nullptr, QStringLiteral("cxButton%1").arg(j + 6), QStringLiteral("...")));
        tariffPickButtons_[j]->setMaximumWidth(32);
        grid->addWidget(tariffLists_[j], row, 1);
        grid->addWidget(tariffPickButtons_[j], row, 2);
        QComboBox* list = tariffLists_[j];
        connect(tariffPickButtons_[j], &QPushButton::clicked, this, guard([this, list] { pickAllowance(list); }));
    }
    grid->setColumnStretch(1, 1);
    tariffHelpPicture_ = new QLabel;
    tariffHelpPicture_->setObjectName(QStringLiteral("Image19"));
    tariffHelpPicture_->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxQuestion));
    tariffHelpPicture_->setCursor(Qt::PointingHandCursor);
    tariffHelpPicture_->setToolTip(QStringLiteral("Тарификация"));
    grid->addWidget(tariffHelpPicture_, 0, 3, Qt::AlignTop);
    layout->addWidget(supplements);
    auto* note = new QLabel(QStringLiteral(
        "Данные доплаты (коэффициенты) будут доступны для указания их в \"карточке должности\" и при оформлении "
        "\"приказа на прием\" в соответствующих разделах для указания данных по тарификации"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    // A QLabel has no clicked signal, so the picture goes through onClick() instead of connect().
    // As with the help button of the allowances tab, the tooltip is the topic.
    onClick(tariffHelpPicture_, [this] { showHelp(tariffHelpPicture_->toolTip()); });
    return scrollingPage(content);
}

// One read of the reference book serves both groups of lists. Afterwards no list has a choice, so
// values of the organisation have to be chosen after this call; reloadAllowanceLists() is the
// variant that carries choices over.
void OrganizationCard::fillAllowanceLists() {
    const QList<ReferenceItem> items = loadReferenceItems(db(), kAllowanceContext);
    for (QComboBox* list : allowanceLists_) fill(list, items);
    for (QComboBox* list : tariffLists_) fill(list, items);
}

void OrganizationCard::reloadAllowanceLists() {
    const QList<ReferenceItem> items = loadReferenceItems(db(), kAllowanceContext);
    // The choice is read before fill(), which drops it. With id 7 chosen, fill() leaves index -1
    // and the list is then asked for 7 again. An id of 0 stands for no choice, and such a list
    // stays empty.
    auto reload = [&](QComboBox* list) {
        const int chosen = chosenValue(list);
        fill(list, items);
        if (chosen != 0) chooseItemWithValue(list, chosen);
    };
    for (QComboBox* list : allowanceLists_) reload(list);
    for (QComboBox* list : tariffLists_) reload(list);
}

void OrganizationCard::pickAllowance(QComboBox* list) {
    // A list without a choice presets nothing, so that it cannot receive the
    // value another list preset before.
    const std::optional<int> chosen = referencePicker_->pick({kAllowanceContext, chosenValue(list)});
    fill(list, loadReferenceItems(db(), kAllowanceContext));
    if (chosen) chooseItemWithValue(list, *chosen);
    // The pick has to be set before this call. The reload takes the current choice of each list,
    // refills it and asks for that choice again, so the new pick is carried over like the choices
    // of the other lists, and all of them show the items as they are after the picker closed.
    reloadAllowanceLists();
}

}  // namespace vdm::orgs

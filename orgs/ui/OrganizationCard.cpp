#include "orgs/ui/OrganizationCard.h"

#include "orgs/ui/OrgsWindows.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::orgs {
OrganizationCard::OrganizationCard(OrgsWindows& windows)
    : ModuleWindow(QStringLiteral("Form2"), QStringLiteral("Организация")), windows_(windows) {
    auto* bar = new QToolBar(this);
    saveButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton3"), QStringLiteral("Сохранить"));
    saveAndCloseButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton4"), QStringLiteral("Сохранить и закрыть"));
    loadByInnButton = ui::makeToolButton(bar, QStringLiteral("BtnImport"), QStringLiteral("Загрузить данные по ИНН"));
    closeButton = ui::makeToolButton(bar, QStringLiteral("BitBtn2"), QStringLiteral("Закрыть"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addStretch(1);
    resize(900, 640);
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);
}

}  // namespace vdm::orgs

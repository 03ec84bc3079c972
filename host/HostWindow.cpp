#include "host/HostWindow.h"

#include "host/data/HostData.h"

#include "common/frame/ErrorReporter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::host {

HostWindow::HostWindow(ModuleLoader& loader) : loader_(loader) {
    setObjectName(QStringLiteral("VDM"));
    setWindowTitle(QStringLiteral("Ведомир"));
    userBox = new QComboBox(this);
    userBox->setObjectName(QStringLiteral("userBox"));
    orgBox = new QComboBox(this);
    orgBox->setObjectName(QStringLiteral("orgBox"));
    agentBox = new QComboBox(this);
    agentBox->setObjectName(QStringLiteral("agentBox"));
    agentBox->setMinimumWidth(320);
    vacplanButton = new QPushButton(QStringLiteral("График отпусков"), this);
    vacplanButton->setObjectName(QStringLiteral("vacplanButton"));
    orgsButton = new QPushButton(QStringLiteral("Организации"), this);
    orgsButton->setObjectName(QStringLiteral("orgsButton"));
    conthistButton = new QPushButton(QStringLiteral("История контактов"), this);
    conthistButton->setObjectName(QStringLiteral("conthistButton"));
    importButton = new QPushButton(QStringLiteral("Импорт из Excel"), this);
    importButton->setObjectName(QStringLiteral("importButton"));
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Пользователь:"), userBox);
    form->addRow(QStringLiteral("Организация:"), orgBox);
    form->addRow(QStringLiteral("Сотрудник:"), agentBox);
    auto* buttons = new QGridLayout;
    buttons->addWidget(vacplanButton, 0, 0);
    buttons->addWidget(orgsButton, 0, 1);
    buttons->addWidget(conthistButton, 1, 0);
    buttons->addWidget(importButton, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(statusLabel);
    resize(560, 260);

    connect(vacplanButton, &QPushButton::clicked, this,
            guard([this] { loader_.runVacplan(currentUser(), currentOrg()); }));
    connect(orgsButton, &QPushButton::clicked, this, guard([this] {
                const int chosen = loader_.runOrgs(currentUser(), currentOrg());
                loadLists();
                selectOrg(chosen);
            }));
    connect(conthistButton, &QPushButton::clicked, this,
            guard([this] { loader_.runConthist(currentUser(), currentOrg(), currentAgent()); }));
    connect(importButton, &QPushButton::clicked, this, guard([this] { loader_.startImportTool(); }));
    connect(orgBox, &QComboBox::currentIndexChanged, this, guard([this] { loadAgents(); }));

    guarded([this] {
        if (!connection_.readOptions()) {
            statusLabel->setText(ModuleConnection::missingOptionsMessage());
            return;
        }
        connection_.open();
        loadLists();
    });
}

int HostWindow::currentUser() const { return userBox->currentData().toInt(); }
int HostWindow::currentOrg() const { return orgBox->currentData().toInt(); }
int HostWindow::currentAgent() const { return agentBox->currentData().toInt(); }

void HostWindow::loadLists() {
    if (!connection_.isConnected()) return;
    const int user = currentUser();
    const int org = currentOrg();
    userBox->clear();
    for (const ListEntry& user : loadUsers(connection_.db())) userBox->addItem(user.name, user.id);
    const QSignalBlocker block(orgBox);
    orgBox->clear();
    for (const ListEntry& org : loadOrganizations(connection_.db())) orgBox->addItem(org.name, org.id);
    if (user) userBox->setCurrentIndex(std::max(0, userBox->findData(user)));
    selectOrg(org);
    loadAgents();
}

void HostWindow::selectOrg(int orgId) {
    const int index = orgBox->findData(orgId);
    if (index >= 0) orgBox->setCurrentIndex(index);
}

void HostWindow::loadAgents() {
    agentBox->clear();
    if (!connection_.isConnected()) return;
    for (const ListEntry& agent : loadEmployees(connection_.db(), currentOrg()))
        agentBox->addItem(agent.name, agent.id);
}

}  // namespace vdm::host

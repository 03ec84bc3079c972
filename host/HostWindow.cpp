/*
 * Builds the window, connects its signals, then opens the database and fills the lists. Each combo
 * box item carries a database ID as its data, and the module buttons pass the current IDs to the
 * ModuleLoader. The employee list depends on the chosen organisation and is rebuilt whenever that
 * choice changes. Without a connection the lists stay empty.
 */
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
    userBox_ = new QComboBox(this);
    userBox_->setObjectName(QStringLiteral("userBox_"));
    orgBox_ = new QComboBox(this);
    orgBox_->setObjectName(QStringLiteral("orgBox_"));
    agentBox_ = new QComboBox(this);
    agentBox_->setObjectName(QStringLiteral("agentBox_"));
    agentBox_->setMinimumWidth(320);
    vacplanButton_ = new QPushButton(QStringLiteral("График отпусков"), this);
    vacplanButton_->setObjectName(QStringLiteral("vacplanButton_"));
    orgsButton_ = new QPushButton(QStringLiteral("Организации"), this);
    orgsButton_->setObjectName(QStringLiteral("orgsButton_"));
    conthistButton_ = new QPushButton(QStringLiteral("История контактов"), this);
    conthistButton_->setObjectName(QStringLiteral("conthistButton_"));
    importButton_ = new QPushButton(QStringLiteral("Импорт из Excel"), this);
    importButton_->setObjectName(QStringLiteral("importButton_"));
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("statusLabel_"));
    statusLabel_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Пользователь:"), userBox_);
    form->addRow(QStringLiteral("Организация:"), orgBox_);
    form->addRow(QStringLiteral("Сотрудник:"), agentBox_);
    auto* buttons = new QGridLayout;
    buttons->addWidget(vacplanButton_, 0, 0);
    buttons->addWidget(orgsButton_, 0, 1);
    buttons->addWidget(conthistButton_, 1, 0);
    buttons->addWidget(importButton_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(statusLabel_);
    resize(560, 260);

    connect(vacplanButton_, &QPushButton::clicked, this,
            guard([this] { loader_.runVacplan(currentUser(), currentOrg()); }));
    connect(orgsButton_, &QPushButton::clicked, this, guard([this] {
                // The returned organisation may be missing from the old list, so the lists are
                // reloaded before it is selected. If that changes the selection, the orgBox_
                // signal loads its employees; if not, loadLists has loaded them already.
                const int chosen = loader_.runOrgs(currentUser(), currentOrg());
                loadLists();
                selectOrg(chosen);
            }));
    connect(conthistButton_, &QPushButton::clicked, this,
            guard([this] { loader_.runConthist(currentUser(), currentOrg(), currentAgent()); }));
    connect(importButton_, &QPushButton::clicked, this, guard([this] { loader_.startImportTool(); }));
    connect(orgBox_, &QComboBox::currentIndexChanged, this, guard([this] { loadAgents(); }));

    guarded([this] {
        // Without options the connection is never opened, and the window still appears, with the
        // reason in its status label.
        if (!connection_.readOptions()) {
            statusLabel_->setText(ModuleConnection::missingOptionsMessage());
            return;
        }
        connection_.open();
        loadLists();
    });
}

// With nothing selected the item data is invalid and toInt() gives 0; the same holds for the other
// two getters.
int HostWindow::currentUser() const { return userBox_->currentData().toInt(); }
int HostWindow::currentOrg() const { return orgBox_->currentData().toInt(); }
int HostWindow::currentAgent() const { return agentBox_->currentData().toInt(); }

void HostWindow::loadLists() {
    if (!connection_.isConnected()) return;
    // Both IDs are read before the boxes are cleared, since clearing loses the selection. The loop
    // variables of the same names hide them only inside their loops.
    const int user = currentUser();
    const int org = currentOrg();
    userBox_->clear();
    for (const ListEntry& user : loadUsers(connection_.db())) userBox_->addItem(user.name, user.id);
    // Clearing, adding the first item and restoring the selection would each signal an index
    // change and query the employees again. Blocked until the function ends, the box causes just
    // the one explicit loadAgents() below.
    const QSignalBlocker block(orgBox_);
    orgBox_->clear();
    for (const ListEntry& org : loadOrganizations(connection_.db())) orgBox_->addItem(org.name, org.id);
    // A user who is gone gives -1 from findData, which becomes 0, the first entry. On the first
    // filling the ID is 0 and the box keeps its own choice.
    if (user) userBox_->setCurrentIndex(std::max(0, userBox_->findData(user)));
    selectOrg(org);
    loadAgents();
}

// An ID that is not in the list leaves the selection as it is; after a reload that is the first
// organisation.
void HostWindow::selectOrg(int orgId) {
    const int index = orgBox_->findData(orgId);
    if (index >= 0) orgBox_->setCurrentIndex(index);
}

void HostWindow::loadAgents() {
    // Cleared before the connection check, so no employees of another organisation remain. The
    // previously chosen employee is not restored.
    agentBox_->clear();
    if (!connection_.isConnected()) return;
    for (const ListEntry& agent : loadEmployees(connection_.db(), currentOrg()))
        agentBox_->addItem(agent.name, agent.id);
}

}  // namespace vdm::host

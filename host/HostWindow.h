#pragma once

#include "common/frame/ModuleConnection.h"
#include "host/ModuleLoader.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace vdm::host {

// The host program's window: pick a user and an organisation, then open a
// module for them.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(ModuleLoader& loader);

    int currentUser() const;
    int currentOrg() const;
    int currentAgent() const;

private:
    void loadLists();
    void loadAgents();
    void selectOrg(int orgId);

    ModuleLoader& loader_;
    QComboBox* userBox_;
    QComboBox* orgBox_;
    QComboBox* agentBox_;
    QPushButton* vacplanButton_;
    QPushButton* orgsButton_;
    QPushButton* conthistButton_;
    QPushButton* importButton_;
    QLabel* statusLabel_;
    ModuleConnection connection_;
};

}  // namespace vdm::host

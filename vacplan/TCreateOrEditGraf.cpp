#include "TCreateOrEditGraf.h"

#include "Windows.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

TCreateOrEditGraf::TCreateOrEditGraf(Windows& windows)
    : ModuleWindow(QStringLiteral("CreateOrEditGraf"), QStringLiteral("График отпусков")), windows_(windows) {
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    cxButton1 = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Сохранить"));
    buttons->addWidget(cxButton1);
    cxButton2 = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));
    buttons->addWidget(cxButton2);
    layout->addStretch(1);
    layout->addLayout(buttons);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 420);
}

}  // namespace vdm::vacplan

#include "TCheckGraf.h"

#include "Windows.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

TCheckGraf::TCheckGraf(Windows& windows)
    : ModuleWindow(QStringLiteral("CheckGraf"), QStringLiteral("Проверка на одновременный отпуск всех сотрудников отдела")), windows_(windows) {
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    cxButton2 = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Скопировать текст"));
    buttons->addWidget(cxButton2);
    cxButton1 = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Закрыть"));
    buttons->addWidget(cxButton1);
    layout->addStretch(1);
    layout->addLayout(buttons);
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 420);
}

}  // namespace vdm::vacplan

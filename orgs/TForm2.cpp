/*
 * Builds the organisation card as a toolbar above free space. TForm1 sets CardMode and EditedOrgID
 * before showing it and reloads its list once it closes.
 */
#include "TForm2.h"

#include "Windows.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::orgs {
TForm2::TForm2(Windows& windows)
    : ModuleWindow(QStringLiteral("Form2"), QStringLiteral("Организация")), windows_(windows) {
    auto* bar = new QToolBar(this);
    RzToolButton3 = ui::makeToolButton(bar, QStringLiteral("RzToolButton3"), QStringLiteral("Сохранить"));
    RzToolButton4 = ui::makeToolButton(bar, QStringLiteral("RzToolButton4"), QStringLiteral("Сохранить и закрыть"));
    BtnImport = ui::makeToolButton(bar, QStringLiteral("BtnImport"), QStringLiteral("Загрузить данные по ИНН"));
    BitBtn2 = ui::makeToolButton(bar, QStringLiteral("BitBtn2"), QStringLiteral("Закрыть"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    // The stretch takes the remaining height and so keeps the toolbar at the top.
    layout->addStretch(1);
    resize(900, 640);
    // Closing ends the modal run through reject(); TForm1 does not read the result.
    connect(BitBtn2, &QToolButton::clicked, this, &QDialog::reject);
}

}  // namespace vdm::orgs

#pragma once

#include <QString>

namespace vdm::orgs {

// How the card labels the control of a column of ORGS ("Полное
// наименование" for FULL_NAME), for messages that name fields; the column's
// name itself for a column the card does not show.
QString orgColumnCaption(const QString& column);

}  // namespace vdm::orgs

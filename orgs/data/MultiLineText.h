#pragma once

#include <QString>

namespace vdm::orgs {

// A multi-line field gives its text back with every line end as LF, whatever
// the stored text used (CR LF for text written on Windows, CR).

// How a multi-line field holds a stored text: its line ends as LF.
QString asMultiLineField(const QString& stored);

// What to store for the text a multi-line field holds now: the stored text
// itself while the field still holds it as shown; else the field's text with
// the line ends the stored text used (CR LF when it used CR LF, CR when it
// used CR; LF otherwise).
QString multiLineTextToStore(const QString& fieldText, const QString& stored);

}  // namespace vdm::orgs

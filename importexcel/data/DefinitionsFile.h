#pragma once

#include "common/core/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// `configDef.ini`: one definition of an object or a parameter per line,
// fields separated by ";".
namespace vdm::importexcel {

class DefinitionsError : public Error {
public:
    using Error::Error;
};

// The texts of a line's fields, taken by position: field n lies between the
// (n-1)-th and the n-th ";", except that field 5 runs on to a sixth ";" or
// the end of the line. Missing fields are empty.
struct DefinitionFields {
    QString idRow;
    QString idParent;
    QString name;
    QString code;
    QString listName;
};
DefinitionFields definitionFields(const QString& line);

// The file's text: Windows-1251 unless a byte-order mark says UTF-8 or UTF-16.
QString decodeDefinitions(const QByteArray& bytes);

// The lines of the file (ended by CR LF, LF or CR). Throws DefinitionsError
// when the file cannot be read.
QStringList readDefinitionLines(const QString& path);

}  // namespace vdm::importexcel

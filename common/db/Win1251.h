#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The database keeps text in Windows-1251. These are the only places where
// the program's Unicode text is turned into database bytes and back.
namespace vdm::db {

// Throws DbError(ErrorKind::Encoding) naming the first character that
// Windows-1251 cannot represent; nothing is converted in that case.
QByteArray encodeWin1251(const QString& text);
// The same into `out`, which takes text.size() bytes (one per UTF-16 unit).
void encodeWin1251(QStringView text, char* out);
// Throws as encodeWin1251 would, without converting anything.
void checkWin1251(QStringView text);

QString decodeWin1251(const char* data, qsizetype size);
inline QString decodeWin1251(const QByteArray& bytes) { return decodeWin1251(bytes.constData(), bytes.size()); }

}  // namespace vdm::db

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The OLE2 compound file that holds an Excel 97-2003 workbook (its stream
// "Workbook") or a password-protected Office 2007+ file ("EncryptedPackage").
namespace vdm::importexcel {

class CompoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CompoundFile {
public:
    static bool hasSignature(const QByteArray& data);

    // Throws CompoundFileError when the structure is broken.
    explicit CompoundFile(QByteArray data);

    QStringList streamNames() const;
    bool hasStream(const QString& name) const;
    QByteArray stream(const QString& name) const;  // empty when there is no such stream

    // A compound file with this one stream, kept in ordinary sectors (padded
    // with zero bytes to 4096 when shorter, so that it is never in the mini stream).
    static QByteArray withSingleStream(const QString& name, QByteArray data);

private:
    struct Entry {
        QString name;
        int type = 0;  // 1 storage, 2 stream, 5 root
        quint32 start = 0;
        quint64 size = 0;
    };
    QByteArray chain(quint32 start, quint64 size) const;
    QByteArray miniChain(quint32 start, quint64 size) const;
    quint32 fatEntry(quint32 sector) const;

    QByteArray data_;
    int sectorSize_ = 512;
    int miniSectorSize_ = 64;
    quint32 miniCutoff_ = 4096;
    QList<quint32> fat_;
    QList<quint32> miniFat_;
    QList<Entry> entries_;
    QByteArray miniStream_;
};

}  // namespace vdm::importexcel

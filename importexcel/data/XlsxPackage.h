#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class QXmlStreamReader;

namespace orcus {
class zip_archive;
class zip_archive_stream_fd;
}  // namespace orcus

// The parts of an .xlsx package as the workbook names them, read here where
// liborcus 0.17 goes wrong: the shared strings numbered exactly as the file
// numbers them (an empty entry included), the 1904 date system, sheets whose
// relationships give absolute targets, and parts that are missing.
namespace vdm::importexcel::detail {

class XlsxPackage {
public:
    // Opens the package; its sizes must have passed checkPackageLimits.
    explicit XlsxPackage(const QString& path);
    ~XlsxPackage();

    QByteArray part(const QString& name) const;  // empty when there is none
    bool hasPart(const QString& name) const { return names_.contains(name); }
    // The XML parts of the package by name (named .xml or .rels, or pointed
    // at by a relationship of no binary type): the sheets' parts the
    // workbook names, or all the others.
    QStringList xmlParts(bool ofSheets) const;

    // The part of a sheet named in the workbook; empty when none is named.
    QString sheetPart(const QString& sheetName) const { return sheetParts_.value(sheetName); }
    // Whether the workbook points at the sheet with a target from the
    // package's root ("/xl/worksheets/sheet1.xml"), which liborcus misses.
    bool sheetTargetIsAbsolute(const QString& sheetName) const { return absolute_.contains(sheetName); }
    bool date1904() const { return date1904_; }

    // The shared-string table: entry n is the n-th <si> of the part, escapes decoded.
    const std::vector<QString>& sharedStrings();
    // For each cell format (the s attribute of a cell): whether it shows a date.
    const std::vector<bool>& dateFormats();

private:
    std::unique_ptr<orcus::zip_archive_stream_fd> stream_;
    std::unique_ptr<orcus::zip_archive> archive_;
    QSet<QString> names_;
    QHash<QString, QString> sheetParts_;
    QSet<QString> absolute_;
    QString sharedStringsPart_;
    QString stylesPart_;
    bool date1904_ = false;
    bool stringsRead_ = false;
    std::vector<QString> strings_;
    bool formatsRead_ = false;
    std::vector<bool> dateFormats_;
};

// The first of `parts` of the package at `path` whose markup the part leaves
// open, which liborcus must not be given (MarkupCheck.h); empty when none.
// Opens the package anew, so that it may run beside other reading of it.
QString firstPartWithOpenMarkup(const QString& path, const QStringList& parts);

// Text with Excel's escapes of characters XML cannot carry decoded: "_x000D_"
// is a carriage return, "_x005F_" an underscore that keeps the next escape literal.
QString decodeEscapes(const QString& text);

// The text of a string item (<si>, <is>) on whose start `in` stands: its <t>
// elements, also inside rich-text runs, without phonetic readings, escapes decoded.
QString richText(QXmlStreamReader& in);

}  // namespace vdm::importexcel::detail

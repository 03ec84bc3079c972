/*
 * Opens the zip package of an .xlsx and follows its relationships from the root to the workbook,
 * and from there to the shared strings, the styles and the part of each sheet. The constructor
 * does this once; later calls fetch parts by the names it found. Shared strings and date formats
 * are parsed at the first request and then kept, so these calls change the object and must not run
 * in parallel. The markup check opens an archive of its own and can therefore run on another
 * thread. A missing part reads as empty bytes, which the parsers turn into empty tables.
 */
#include "importexcel/data/XlsxPackage.h"

#include "importexcel/data/ExcelDates.h"
#include "importexcel/data/MarkupCheck.h"
#include "importexcel/data/PartXmlReader.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QFile>
#include <QXmlStreamReader>

#include <map>

namespace vdm::importexcel::detail {
namespace {

// "xl/worksheets/../x.xml" → "xl/x.xml"; a target starting with "/" is from the package root.
QString resolvePart(const QString& baseFolder, const QString& target) {
    QStringList parts = target.startsWith(u'/') ? QStringList() : baseFolder.split(u'/', Qt::SkipEmptyParts);
    for (const QString& piece : target.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            // A ".." above the root is dropped: "../../x.xml" from "xl" gives "x.xml". The result
            // has no leading slash, just as the entry names of the zip have none.
            if (!parts.isEmpty()) parts.removeLast();
        } else if (piece != u".") {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

QString relsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". For a part in the root lastIndexOf
    // returns -1, so mid(0) keeps the whole name and the folder is empty.
    return resolvePart(folderOf(part), QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels"));
}

struct Relationship {
    QString target;
    QString type;  // the last piece of the type: "worksheet", "sharedStrings", ...
    bool absolute = false;
};

// Id → relationship of a relationships part.
QHash<QString, Relationship> relationships(const QByteArray& xml, const QString& baseFolder) {
    QHash<QString, Relationship> found;
    QXmlStreamReader in(xml);
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement || in.name() != u"Relationship") continue;
        const QXmlStreamAttributes a = in.attributes();
        const QString target = a.value(QStringLiteral("Target")).toString();
        const QString type = a.value(QStringLiteral("Type")).toString();
        // Only the last piece of the type is kept, because the transitional and the strict form of
        // the format use different addresses that end in the same word. For a repeated Id the last
        // one wins.
        found.insert(a.value(QStringLiteral("Id")).toString(),
                     Relationship{resolvePart(baseFolder, target), type.mid(type.lastIndexOf(u'/') + 1),
                                  target.startsWith(u'/')});
    }
    return found;
}

// The text of a string item (<si>, <is>): its <t> elements, also inside
// rich-text runs <r>, without phonetic readings; `in` stands on its start.
QString itemText(QXmlStreamReader& in) {
    QString text;
    // Counts the open elements, the item itself included. <t> and <rPh> are consumed together with
    // their end tags and leave it alone. In <si><r><t>A</t></r></si> it goes 1, 2 at <r>, 1 at
    // </r> and 0 at </si>, where the loop stops. Broken XML ends the loop through atEnd() with the
    // text gathered so far.
    int depth = 1;
    while (depth > 0 && !in.atEnd()) {
        switch (in.readNext()) {
            case QXmlStreamReader::StartElement:
                if (in.name() == u"t") {
                    text += in.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (in.name() == u"rPh") {
                    in.skipCurrentElement();
                } else {
                    ++depth;
                }
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
        }
    }
    return decodeEscapes(text);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    // Lets decodeEscapes tell a non-digit from the digit 0.
    return -1;
}

}  // namespace

// Replaces each `_xHHHH_` by the character with that hexadecimal code: "a_x000D_b" becomes "a", a
// carriage return, "b". The output is not scanned again, so "_x005F_x000D_" yields the literal
// text "_x000D_": the first escape gives the underscore and the rest is copied.
QString decodeEscapes(const QString& text) {
    if (!text.contains(QLatin1String("_x"))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape is seven characters long, so the one at i + 6 must still exist. An underscore
        // that starts no complete escape is copied as it is.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int code = 0;
            bool hex = true;
            for (int k = 2; k < 6 && hex; ++k) {
                const int digit = hexDigit(text[i + k]);
                hex = digit >= 0;
                code = code * 16 + digit;
            }
            if (hex) {
                // One escape is one UTF-16 unit; a character beyond U+FFFF takes two escapes in a
                // row, which form its surrogate pair.
                out += QChar(static_cast<char16_t>(code));
                // Six here and one from the loop's own step pass over the seven characters.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// `in` must stand on the item's start tag and is left on its end tag, so the caller can go on
// reading from there.
QString richText(QXmlStreamReader& in) { return itemText(in); }

// The archive reads through the raw pointer to `stream_`, also in later calls of part(), so the
// stream has to live as long as the archive.
XlsxPackage::XlsxPackage(const QString& path)
    : stream_(std::make_unique<orcus::zip_archive_stream_fd>(QFile::encodeName(path).constData())),
      archive_(std::make_unique<orcus::zip_archive>(stream_.get())) {
    archive_->load();
    for (std::size_t i = 0; i < archive_->get_file_entry_count(); ++i) {
        const std::string_view name = archive_->get_file_entry_name(i);
        names_.insert(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    QString workbook;
    for (const Relationship& r : relationships(part(QStringLiteral("_rels/.rels")), QString())) {
        if (r.type == u"officeDocument") workbook = r.target;
    }
    // Without a usable root relationship the customary place is tried.
    if (workbook.isEmpty()) workbook = QStringLiteral("xl/workbook.xml");
    const QHash<QString, Relationship> targets = relationships(part(relsOf(workbook)), folderOf(workbook));
    for (const Relationship& r : targets) {
        if (r.type == u"sharedStrings") sharedStringsPart_ = r.target;
        if (r.type == u"styles") stylesPart_ = r.target;
    }
    QXmlStreamReader in(part(workbook));
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement) continue;
        if (in.name() == u"workbookPr") {
            const QStringView flag = in.attributes().value(QStringLiteral("date1904"));
            // Both spellings of an XML boolean count; without the attribute the flag is false.
            date1904_ = flag == u"1" || flag == u"true";
        } else if (in.name() == u"sheet") {
            QString id;
            for (const QXmlStreamAttribute& a : in.attributes()) {
                // The relationship id is the `id` attribute in a namespace, usually written r:id.
                // The test looks at the namespace and not at the prefix, which a writer may choose
                // freely.
                if (a.name() == u"id" && !a.namespaceUri().isEmpty()) id = a.value().toString();
            }
            const QString name = in.attributes().value(QStringLiteral("name")).toString();
            // An id without a relationship gives an empty target; the sheet is still entered, with
            // an empty part name.
            const Relationship target = targets.value(id);
            sheetParts_.insert(name, target.target);
            // Remembered because liborcus passes over the cells of such sheets, and
            // addCellsOrcusSkips has to read them all.
            if (target.absolute) absolute_.insert(name);
        }
    }
}

XlsxPackage::~XlsxPackage() = default;

QByteArray XlsxPackage::part(const QString& name) const {
    // A part that is missing and one that cannot be unpacked look the same to the caller: empty
    // bytes.
    if (!hasPart(name)) return {};
    std::vector<unsigned char> buffer;
    const QByteArray utf8 = name.toUtf8();
    if (!archive_->read_file_entry(std::string_view(utf8.constData(), utf8.size()), buffer)) return {};
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(buffer.size()));
}

QStringList XlsxPackage::xmlParts(bool ofSheets) const {
    // The parts named as XML, and every part a relationship points at unless
    // its type is a binary one (liborcus goes by the relationships, so a sheet
    // named "xl/worksheets/sheet1" is parsed all the same).
    static const QStringList binaryTypes = {QStringLiteral("image"),      QStringLiteral("oleObject"),
                                            QStringLiteral("package"),    QStringLiteral("printerSettings"),
                                            QStringLiteral("vbaProject"), QStringLiteral("audio"),
                                            QStringLiteral("video"),      QStringLiteral("media"),
                                            QStringLiteral("hdphoto"),    QStringLiteral("font")};
    QSet<QString> xml;
    for (const QString& name : names_) {
        const bool rels = name.endsWith(QStringLiteral(".rels"), Qt::CaseInsensitive);
        if (rels || name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) xml.insert(name);
        if (!rels) continue;
        // "folder/_rels/part.rels" describes "folder/part".
        const QString folder = folderOf(folderOf(name));
        for (const Relationship& r : relationships(part(name), folder)) {
            // Targets that are no entry of the zip, such as web addresses of hyperlinks, drop out
            // here.
            if (names_.contains(r.target) && !binaryTypes.contains(r.type, Qt::CaseInsensitive)) xml.insert(r.target);
        }
    }
    const QSet<QString> sheets(sheetParts_.cbegin(), sheetParts_.cend());
    QStringList found;
    for (const QString& name : std::as_const(xml)) {
        // The calls with true and with false split the set without overlap, so the two checks in
        // readXlsx together cover every part exactly once.
        if (sheets.contains(name) == ofSheets) found << name;
    }
    // The order of a QSet can differ from run to run; sorted, the same damaged file names the same
    // part each time.
    found.sort();
    return found;
}

QString firstPartWithOpenMarkup(const QString& path, const QStringList& parts) {
    if (parts.isEmpty()) return {};
    // A separate stream and archive, so that no read position is shared with an XlsxPackage in use
    // on another thread.
    orcus::zip_archive_stream_fd stream(QFile::encodeName(path).constData());
    orcus::zip_archive archive(&stream);
    archive.load();
    std::vector<unsigned char> buffer;
    for (const QString& name : parts) {
        const QByteArray utf8 = name.toUtf8();
        buffer.clear();
        // An entry that cannot be unpacked is passed over here and not reported as open markup.
        if (!archive.read_file_entry(std::string_view(utf8.constData(), utf8.size()), buffer)) continue;
        if (!markupClosed(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()))) return name;
    }
    return {};
}

const std::vector<QString>& XlsxPackage::sharedStrings() {
    if (stringsRead_) return strings_;
    stringsRead_ = true;
    PartXmlReader xml(part(sharedStringsPart_));
    QXmlStreamReader& in = xml.reader();
    while (!in.atEnd()) {
        // Cells refer to a string by its position, so an empty <si/> has to add an empty string
        // too; leaving it out would shift all the strings after it.
        if (in.readNext() == QXmlStreamReader::StartElement && in.name() == u"si") strings_.push_back(itemText(in));
    }
    return strings_;
}

const std::vector<bool>& XlsxPackage::dateFormats() {
    if (formatsRead_) return dateFormats_;
    formatsRead_ = true;
    std::map<int, QString> codes;
    std::vector<int> formatOfXf;
    QXmlStreamReader in(part(stylesPart_));
    // Styles hold <xf> elements outside `cellXfs` as well, for instance in `cellStyleXfs`. A
    // cell's style index counts only those inside `cellXfs`, so counting others would shift the
    // table.
    bool inCellXfs = false;
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        if (token == QXmlStreamReader::EndElement && in.name() == u"cellXfs") inCellXfs = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = in.attributes();
        if (in.name() == u"numFmt") {
            codes[a.value(QStringLiteral("numFmtId")).toInt()] = a.value(QStringLiteral("formatCode")).toString();
        } else if (in.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (in.name() == u"xf" && inCellXfs) {
            formatOfXf.push_back(a.value(QStringLiteral("numFmtId")).toInt());
        }
    }
    // Entry n answers for the n-th <xf>, from 0. If the third one has numFmtId 164 and 164 was
    // declared as "dd.mm.yyyy", then entry 2 is isDateFormat(164, "dd.mm.yyyy"). Built-in formats
    // usually have no <numFmt>, so they are passed with an empty code and only the id can decide.
    for (int id : formatOfXf) {
        const auto code = codes.find(id);
        dateFormats_.push_back(isDateFormat(id, code == codes.end() ? QString() : code->second));
    }
    return dateFormats_;
}

}  // namespace vdm::importexcel::detail

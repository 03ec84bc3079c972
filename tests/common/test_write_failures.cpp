// Files that cannot be written on a full disk: the message names the file and
// the system's cause (a short write leaves Qt with only "Unknown error"), and
// a file that was there before stays as it was.

#include "tests/support/ScratchDisk.h"
#include "tests/support/TestFiles.h"

#include "common/handover/Recordset.h"
#include "common/handover/RecordsetXml.h"
#include "common/settings/KeyValueFile.h"
#include "common/xls/XlsWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vdm;
using vdm::test::readFileBytes;
using vdm::test::ScratchDisk;
using vdm::test::writeFileBytes;

namespace {

// A text long enough that the full disk cannot take it in one write.
QString longText() { return QString(200 * 1024, u'ж'); }

QString messageOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<written>");
}

}  // namespace

TEST(WriteFailures, AFullDiskIsNamedWithTheFileAndTheEarlierFileStays) {
    struct Case {
        const char* what;
        const char* fileName;
        std::function<void(const QString& path)> write;
    };
    const Case cases[] = {
        {"schedule export", "график.xls",
         [](const QString& path) {
             xls::Workbook book;
             xls::Sheet& sheet = book.addSheet(QStringLiteral("Лист1"));
             for (int row = 0; row < 400; ++row) sheet.setText(row, 0, longText().left(1000) + QString::number(row));
             book.save(path);
         }},
        {"settings file", "options.ini",
         [](const QString& path) {
             std::optional<KeyValueFile> file = KeyValueFile::load(path);
             ASSERT_TRUE(file);
             file->setValue(QStringLiteral("note"), longText());
             file->save(path);
         }},
        {"hand-over file", "data.xml",
         [](const QString& path) {
             handover::Recordset recordset;
             recordset.columns = {handover::Column{QStringLiteral("ФИО"), handover::ColumnType::String}};
             for (int row = 0; row < 50; ++row) recordset.rows << QList<handover::Value>{longText().left(8000)};
             handover::saveRecordset(path, recordset);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDisk disk(128 * 1024);
        if (!disk.available()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        const QString path = disk.file(QString::fromUtf8(c.fileName));
        const QByteArray earlier = "earlier=1\n";
        writeFileBytes(path, earlier);
        const QString message = messageOf([&] { c.write(path); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.fileName))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("No space left on device"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
        // The hand-over file is removed before it is written (the loaders
        // must not take an earlier one); the others stay as they were.
        if (QString::fromUtf8(c.fileName) != QStringLiteral("data.xml")) {
            EXPECT_EQ(readFileBytes(path), earlier);
        }
    }
}

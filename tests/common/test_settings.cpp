// key=value settings files and the connection settings read from options.ini.

#include "tests/support/TestFiles.h"

#include "common/db/ConnectionOptions.h"
#include "common/settings/KeyValueFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace vdm;
using vdm::test::readFileBytes;
using vdm::test::writeFileBytes;

namespace {

// The encoder is looked up by name, so this helper works only where Qt knows that code page.
// encode() gives a lazy result that the return type turns into bytes while the encoder is still
// alive.
QByteArray windows1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

}  // namespace

// The file mixes the awkward inputs: a comment line, a key with an empty value, a second '='
// inside a value and the same key twice, all with CR LF ends.
TEST(KeyValueFile, KeepsOtherLinesWhenAValueChanges) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/apidata.ini");
    {
        // The inner block closes the file before load() opens it; otherwise the written text could
        // still sit in QFile's buffer.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\nDadataAPIKey=\r\nOther=Значение=с равенством\r\nDadataAPIKey=second\r\n");
    }
    auto file = KeyValueFile::load(path);
    ASSERT_TRUE(file);
    // A key with nothing after its '=' still counts as present.
    EXPECT_TRUE(file->contains(QStringLiteral("DadataAPIKey")));
    EXPECT_EQ(file->value(QStringLiteral("DadataAPIKey")), QString());  // the first line wins
    // Only the first '=' separates key from value; later ones belong to the value.
    EXPECT_EQ(file->value(QStringLiteral("Other")), QStringLiteral("Значение=с равенством"));
    // Key lookup is case-sensitive, so "other" does not find "Other" and the caller's fallback
    // comes back.
    EXPECT_EQ(file->value(QStringLiteral("other"), QStringLiteral("-")), QStringLiteral("-"));

    // Changing a repeated key rewrites the line that value() reads, the first, and leaves the
    // later duplicate "second" as it was. The next call names an unknown key, which goes in as a
    // new line at the end.
    file->setValue(QStringLiteral("DadataAPIKey"), QStringLiteral("abc"));
    file->setValue(QStringLiteral("DadataSecretKey"), QStringLiteral("def"));
    file->save(path);
    const auto again = KeyValueFile::load(path);
    ASSERT_TRUE(again);
    // lines() gives the text without line ends, so the CR LF of the input does not show here.
    EXPECT_EQ(again->lines(),
              (QStringList{QStringLiteral("; comment"), QStringLiteral("DadataAPIKey=abc"),
                           QStringLiteral("Other=Значение=с равенством"), QStringLiteral("DadataAPIKey=second"),
                           QStringLiteral("DadataSecretKey=def")}));
    // A missing file is an ordinary outcome for load(), reported as an empty result, while save()
    // into a folder that does not exist throws.
    EXPECT_FALSE(KeyValueFile::load(dir.path() + QStringLiteral("/missing.ini")));
    EXPECT_THROW(again->save(dir.path() + QStringLiteral("/no/such/folder/x.ini")), Error);
}

TEST(ConnectionOptions, BuiltInLoginIsTheDefaultAndCanBeChanged) {
    // The settings are built from lines in memory, with no file on disk. The blank after the path
    // is dropped, and a login that is not given falls back to the built-in one.
    const auto defaults = db::connectionSettingsFrom(KeyValueFile({QStringLiteral("bdpath=/data/ZELT.FDB ")}));
    EXPECT_EQ(defaults.database, QStringLiteral("/data/ZELT.FDB"));
    EXPECT_EQ(defaults.userName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(defaults.password, QStringLiteral("quorvaxle"));

    // Each key given replaces its default. The server prefix in bdpath passes through unchanged,
    // and lock_timeout becomes a number of seconds.
    const auto own = db::connectionSettingsFrom(
        KeyValueFile({QStringLiteral("bdpath=srv:/db/vdm.fdb"), QStringLiteral("user_name=HR"),
                      QStringLiteral("password=s3cret"), QStringLiteral("lock_timeout=3")}));
    EXPECT_EQ(own.database, QStringLiteral("srv:/db/vdm.fdb"));
    EXPECT_EQ(own.userName, QStringLiteral("HR"));
    EXPECT_EQ(own.password, QStringLiteral("s3cret"));
    EXPECT_EQ(own.lockTimeoutSeconds, 3);
}

TEST(KeyValueFile, ReadsWindowsAndUtf8FilesAndWritesThemBackInTheirOwnEncoding) {
    // Files written on Windows are in Windows-1251 with CR LF; ours are UTF-8,
    // possibly with a byte-order mark.
    struct Case {
        const char* what;
        QString text;  // the file's lines, '\n' at the end of each
        QString key, value;
        // A plain function pointer is enough because the lambdas below capture nothing and convert
        // to it.
        QByteArray (*bytes)(const QString&);
        const char* lineEnd;
    };
    const Case cases[] = {
        {"options.ini, Windows-1251", QStringLiteral("[options]\nbdpath=D:\\Базы\\ЗЕЛТ.FDB\nuser_name=КАДРЫ\n"),
         QStringLiteral("bdpath"), QStringLiteral("D:\\Базы\\ЗЕЛТ.FDB"), windows1251, "\r\n"},
        {"help.ini, Windows-1251", QStringLiteral("ГрафикОтпусков=vacplan\nОрганизации=orgs\n"),
         QStringLiteral("Организации"), QStringLiteral("orgs"), windows1251, "\r\n"},
        {"apidata.ini, Windows-1251 with LF", QStringLiteral("; ключи DaData\nDadataAPIKey=abc\n"),
         QStringLiteral("DadataAPIKey"), QStringLiteral("abc"), windows1251, "\n"},
        {"help.ini, UTF-8", QStringLiteral("ГрафикОтпусков=vacplan\n"), QStringLiteral("ГрафикОтпусков"),
         QStringLiteral("vacplan"), [](const QString& t) { return t.toUtf8(); }, "\n"},
        {"options.ini, UTF-8 with byte-order mark", QStringLiteral("bdpath=/данные/ЗЕЛТ.FDB\n"),
         QStringLiteral("bdpath"), QStringLiteral("/данные/ЗЕЛТ.FDB"),
         [](const QString& t) { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); }, "\r\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/settings.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString lineEnd = QString::fromLatin1(c.lineEnd);
        QString text = c.text;
        // The same text with its final line ends serves twice: as the input file and as the start
        // of the expected output.
        text.replace(QStringLiteral("\n"), lineEnd);
        writeFileBytes(path, c.bytes(text));

        // load() is told only the path, so the encoding has to be worked out from the bytes
        // themselves.
        auto file = KeyValueFile::load(path);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->value(c.key).toStdString(), c.value.toStdString());
        // Files without a bdpath key must give an empty database name, not an error.
        EXPECT_EQ(db::connectionSettingsFrom(*file).database.toStdString(),
                  (c.key == QStringLiteral("bdpath") ? c.value : QString()).toStdString());

        // Every character here exists in Windows-1251 as well as in UTF-8, so one value suits all
        // the cases.
        file->setValue(QStringLiteral("Раздел"), QStringLiteral("Отпуск №1 — «летний»"));
        file->save(path);
        // The whole text is encoded again, so a byte-order mark is expected once, at the start,
        // and the added line must use the file's own line end.
        EXPECT_EQ(readFileBytes(path), c.bytes(text + QStringLiteral("Раздел=Отпуск №1 — «летний»") + lineEnd));
    }
}

TEST(KeyValueFile, WindowsFileRefusesACharacterItsEncodingLacks) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/options.ini");
    const QByteArray original = windows1251(QStringLiteral("bdpath=D:\\Базы\\ЗЕЛТ.FDB\r\n"));
    writeFileBytes(path, original);
    auto file = KeyValueFile::load(path);
    ASSERT_TRUE(file);
    // The value is accepted in memory; the refusal comes only when save() has to encode it.
    file->setValue(QStringLiteral("user_name"), QStringLiteral("Отдел 中"));
    try {
        file->save(path);
        // ADD_FAILURE does not end the test, so the bytes on disk are still compared below.
        ADD_FAILURE() << "a character outside Windows-1251 was written as something else";
    } catch (const Error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("中"))) << e.what();
    }
    // A refused save leaves the old file whole, so encoding has to succeed before the target is
    // overwritten.
    EXPECT_EQ(readFileBytes(path), original);
}

TEST(KeyValueFile, SavedFileDiffersFromTheReadOneOnlyInTheChangedKeys) {
    // Each line keeps the line end it was read with; a new line takes the
    // line end most lines have.
    struct Case {
        const char* what;
        QByteArray before;
        const char *key, *value;
        QByteArray after;
    };
    // In "mixed ends, first LF" one line ends in LF and two in CR LF, so the new d=4 gets CR LF
    // although the first line has LF. In the doubled CR cases the extra CR belongs to neither the
    // value nor the text to be tidied: a still reads as "1" and its bytes stay.
    const Case cases[] = {
        {"a doubled CR stays", "a=1\r\r\nb=2\r\n", "b", "3", "a=1\r\r\nb=3\r\n"},
        {"mixed ends, first LF", "a=1\nb=2\r\nc=3\r\n", "d", "4", "a=1\nb=2\r\nc=3\r\nd=4\r\n"},
        {"mixed ends, changed key keeps its end", "a=1\r\nb=2\nc=3\r\n", "b", "5", "a=1\r\nb=5\nc=3\r\n"},
        {"no end after the last line", "a=1\r\nb=2", "b", "7", "a=1\r\nb=7"},
        {"a line added after a last line without an end", "a=1\r\nb=2", "c", "8", "a=1\r\nb=2\r\nc=8\r\n"},
        // A CR alone ends no line when the file is read: the new line needs its own.
        {"a line added after a last line ending in a CR alone", "a=1\r\nb=2\r", "c", "8", "a=1\r\nb=2\r\r\nc=8\r\n"},
        {"empty lines and comments", "; x\r\n\r\n\na=1\r\n", "a", "2", "; x\r\n\r\n\na=2\r\n"},
        {"unchanged value", "a=1\r\r\nb=2\n", "a", "1", "a=1\r\r\nb=2\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/options.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path, c.before);
        auto file = KeyValueFile::load(path);
        ASSERT_TRUE(file);
        file->setValue(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        file->save(path);
        EXPECT_EQ(readFileBytes(path), c.after);
        // Reading the file again shows that stray CRs do not leak into the value.
        EXPECT_EQ(KeyValueFile::load(path)->value(QString::fromLatin1(c.key)).toStdString(), c.value);
    }
}

TEST(KeyValueFile, AnUnchangedFileIsSavedBackByteForByte) {
    // Whatever follows a leading byte-order mark is the file's text, another
    // mark included.
    struct Case {
        const char* what;
        QByteArray bytes;
        // An empty key means the case checks only the bytes, not a value.
        const char* key;  // a key the file holds, read through the text
        QString value;
    };
    // The mark is joined at run time because a hex escape takes in every hex digit after it:
    // written in one literal, the "bd" of "bdpath" would become part of \xBF.
    const QByteArray mark("\xEF\xBB\xBF");
    // With two marks the second one is text and sticks to the first key, which is why that case
    // looks up b and not a.
    const Case cases[] = {
        {"two byte-order marks", mark + mark + "=n\n", "", QString()},
        {"two byte-order marks before a key", mark + mark + "a=1\r\nb=2\r\n", "b", QStringLiteral("2")},
        {"a byte-order mark alone", mark, "", QString()},
        {"a byte-order mark and a key", mark + "bdpath=/данные\n", "bdpath", QStringLiteral("/данные")},
        {"a byte-order mark inside a value", mark + "a=x" + mark + "y\n", "a", QStringLiteral("x\uFEFFy")},
        {"UTF-8 without a mark", QByteArray("ГрафикОтпусков=vacplan"), "ГрафикОтпусков", QStringLiteral("vacplan")},
        {"Windows-1251", windows1251(QStringLiteral("user_name=КАДРЫ\r\n")), "user_name", QStringLiteral("КАДРЫ")},
        {"an empty file", QByteArray(), "", QString()},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/options.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path, c.bytes);
        auto file = KeyValueFile::load(path);
        ASSERT_TRUE(file);
        if (*c.key) {
            EXPECT_EQ(file->value(QString::fromUtf8(c.key)).toStdString(), c.value.toStdString());
        }
        // Nothing is set between load() and save(), so any difference comes from the reading and
        // writing alone.
        file->save(path);
        // Hex output makes a lost or doubled byte-order mark visible in a failure message, where
        // plain text would hide it.
        EXPECT_EQ(readFileBytes(path).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
    }
}

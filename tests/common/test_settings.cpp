// key=value settings files and the connection settings read from options.ini.

#include "common/db/ConnectionOptions.h"
#include "common/settings/KeyValueFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vdm;

TEST(KeyValueFile, KeepsOtherLinesWhenAValueChanges) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/apidata.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\nDadataAPIKey=\r\nOther=Значение=с равенством\r\nDadataAPIKey=second\r\n");
    }
    auto file = KeyValueFile::load(path);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->contains(QStringLiteral("DadataAPIKey")));
    EXPECT_EQ(file->value(QStringLiteral("DadataAPIKey")), QString());  // the first line wins
    EXPECT_EQ(file->value(QStringLiteral("Other")), QStringLiteral("Значение=с равенством"));
    EXPECT_EQ(file->value(QStringLiteral("other"), QStringLiteral("-")), QStringLiteral("-"));

    file->setValue(QStringLiteral("DadataAPIKey"), QStringLiteral("abc"));
    file->setValue(QStringLiteral("DadataSecretKey"), QStringLiteral("def"));
    file->save(path);
    const auto again = KeyValueFile::load(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->lines(), (QStringList{QStringLiteral("; comment"), QStringLiteral("DadataAPIKey=abc"),
                                           QStringLiteral("Other=Значение=с равенством"),
                                           QStringLiteral("DadataAPIKey=second"),
                                           QStringLiteral("DadataSecretKey=def")}));
    EXPECT_FALSE(KeyValueFile::load(dir.path() + QStringLiteral("/missing.ini")));
    EXPECT_THROW(again->save(dir.path() + QStringLiteral("/no/such/folder/x.ini")), std::runtime_error);
}

TEST(ConnectionOptions, BuiltInLoginIsTheDefaultAndCanBeChanged) {
    const auto defaults = db::connectionSettingsFrom(KeyValueFile({QStringLiteral("bdpath=/data/ZELT.FDB ")}));
    EXPECT_EQ(defaults.database, QStringLiteral("/data/ZELT.FDB"));
    EXPECT_EQ(defaults.userName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(defaults.password, QStringLiteral("quorvaxle"));

    const auto own = db::connectionSettingsFrom(KeyValueFile(
        {QStringLiteral("bdpath=srv:/db/vdm.fdb"), QStringLiteral("user_name=HR"), QStringLiteral("password=s3cret"),
         QStringLiteral("lock_timeout=3")}));
    EXPECT_EQ(own.database, QStringLiteral("srv:/db/vdm.fdb"));
    EXPECT_EQ(own.userName, QStringLiteral("HR"));
    EXPECT_EQ(own.password, QStringLiteral("s3cret"));
    EXPECT_EQ(own.lockTimeoutSeconds, 3);
}

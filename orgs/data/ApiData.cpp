/*
 * Loads the DaData settings from a key-value file and supplies default keys when no API key is
 * stored. An existing file is read first; then the stored keys are returned, or both defaults are
 * saved and returned. Failures to read and to write both reach the caller as ApiDataFileError.
 */
#include "orgs/data/ApiData.h"

#include "common/settings/KeyValueFile.h"

#include <QFile>
#include <QFileInfo>

namespace vdm::orgs {
namespace {

const QString kApiKey = QStringLiteral("DadataAPIKey");
const QString kSecretKey = QStringLiteral("DadataSecretKey");
const QString kServiceUrl = QStringLiteral("DadataURL");

// Runs after a load has failed and looks for the reason by trying again: a folder is reported
// first, then the error from opening, and a file that does open gets the general text.
QString readProblem(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir()) return QStringLiteral("это папка, а не файл");
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    return QStringLiteral("файл не читается");
}

}  // namespace

ApiKeys defaultApiKeys() {
    return {QStringLiteral("3f0c7d2e9b1a5c8f4e6d0a2b7c9e1f3d5a8b0c4e"),
            QStringLiteral("c6e0a4f2b8d1e7c3a9f5b0d6e2c8a4f0b9e3d7a5"), defaultDaDataUrl()};
}

QString defaultDaDataUrl() {
    return QStringLiteral("https://suggestions.dadata.ru/suggestions/api/4_1/rs/findById/party");
}

ApiKeys loadApiKeys(const QString& path) {
    const ApiKeys defaults = defaultApiKeys();
    KeyValueFile file;
    if (QFileInfo::exists(path)) {
        std::optional<KeyValueFile> loaded = KeyValueFile::load(path);
        // A folder also passes the exists() test, so it is refused here whatever load returned.
        if (!loaded || QFileInfo(path).isDir())
            throw ApiDataFileError(QStringLiteral("Не удалось прочитать файл настроек %1 (%2). Ключи сервиса DaData "
                                                  "не загружены, файл оставлен без изменений.")
                                       .arg(path, readProblem(path)));
        file = std::move(*loaded);
    }
    const QString serviceUrl = file.value(kServiceUrl);
    // The address falls back separately from the keys, so a file can name its own address and
    // still receive the default keys.
    const QString url = serviceUrl.isEmpty() ? defaults.serviceUrl : serviceUrl;
    const QString apiKey = file.value(kApiKey);
    // The API key alone decides: the secret key is returned as found, even when empty.
    if (!apiKey.isEmpty()) return {apiKey, file.value(kSecretKey), url};
    file.setValue(kApiKey, defaults.apiKey);
    file.setValue(kSecretKey, defaults.secretKey);
    try {
        file.save(path);
    } catch (const Error& notWritten) {
        throw ApiDataFileError(notWritten.message() +
                               QStringLiteral(". Ключи сервиса DaData не сохранены; загрузка данных организации "
                                              "из DaData недоступна, пока файл нельзя записать."));
    }
    return {defaults.apiKey, defaults.secretKey, url};
}

}  // namespace vdm::orgs

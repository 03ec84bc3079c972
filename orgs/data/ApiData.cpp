#include "orgs/data/ApiData.h"

#include "common/settings/KeyValueFile.h"

namespace vdm::orgs {
namespace {

const QString kApiKey = QStringLiteral("DadataAPIKey");
const QString kSecretKey = QStringLiteral("DadataSecretKey");

}  // namespace

ApiKeys defaultApiKeys() {
    return {QStringLiteral("3f0c7d2e9b1a5c8f4e6d0a2b7c9e1f3d5a8b0c4e"),
            QStringLiteral("c6e0a4f2b8d1e7c3a9f5b0d6e2c8a4f0b9e3d7a5")};
}

ApiKeys loadApiKeys(const QString& path) {
    const ApiKeys defaults = defaultApiKeys();
    KeyValueFile file = KeyValueFile::load(path).value_or(KeyValueFile());
    const QString apiKey = file.value(kApiKey);
    if (!apiKey.isEmpty()) return {apiKey, file.value(kSecretKey)};
    file.setValue(kApiKey, defaults.apiKey);
    file.setValue(kSecretKey, defaults.secretKey);
    file.save(path);
    return defaults;
}

}  // namespace vdm::orgs

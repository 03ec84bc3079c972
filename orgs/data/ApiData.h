#pragma once

#include <QString>

namespace vdm::orgs {

// The DaData keys of apidata.ini beside the host.
struct ApiKeys {
    QString apiKey;     // DadataAPIKey: sent with every company search
    QString secretKey;  // DadataSecretKey: kept, never sent
};

// The keys written when the file has none.
ApiKeys defaultApiKeys();

// Reads apidata.ini. A missing file is created with the default keys; a file
// whose DadataAPIKey is empty or absent gets both keys set to the defaults
// (other lines stay). A file with an API key is only read. Throws
// std::runtime_error when the file cannot be written.
ApiKeys loadApiKeys(const QString& path);

}  // namespace vdm::orgs

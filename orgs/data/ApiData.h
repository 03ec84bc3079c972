#pragma once

#include "common/core/Error.h"

#include <QString>

#include <stdexcept>

namespace vdm::orgs {

// The DaData settings of apidata.ini beside the host.
struct ApiKeys {
    QString apiKey;      // DadataAPIKey: sent with every company search
    QString secretKey;   // DadataSecretKey: kept, never sent
    QString serviceUrl;  // DadataURL: the findById/party address; the real service when absent
};

// The keys written when the file has none.
ApiKeys defaultApiKeys();

// The address of the real service's findById/party request.
QString defaultDaDataUrl();

// apidata.ini cannot be read, or the keys it lacks cannot be written to it.
// The file is left as it was; the message says which and why.
class ApiDataFileError : public Error {
public:
    using Error::Error;
};

// Reads apidata.ini. A missing file is created with the default keys; a file
// whose DadataAPIKey is empty or absent gets both keys set to the defaults
// (other lines stay). A file with an API key is only read. Throws
// ApiDataFileError, writing nothing, when the file exists but cannot be read
// (so the user's keys are never replaced) or when it cannot be written (a
// read-only folder or file): the caller goes on without keys.
ApiKeys loadApiKeys(const QString& path);

}  // namespace vdm::orgs

#pragma once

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

// apidata.ini exists but cannot be read. Nothing was written.
class ApiDataUnreadable : public std::runtime_error {
public:
    explicit ApiDataUnreadable(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

// Reads apidata.ini. A missing file is created with the default keys; a file
// whose DadataAPIKey is empty or absent gets both keys set to the defaults
// (other lines stay). A file with an API key is only read. Throws
// ApiDataUnreadable, writing nothing, when the file exists but cannot be read
// (so the user's keys are never replaced), std::runtime_error when the file
// cannot be written.
ApiKeys loadApiKeys(const QString& path);

}  // namespace vdm::orgs

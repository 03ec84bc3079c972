#include "conthist/ui/ConthistRun.h"

#include "common/frame/HelpTopics.h"
#include "conthist/ui/ContactHistoryWindow.h"
#include "conthist/ui/PlainMessages.h"

namespace vdm::conthist {
namespace {

// The database name built into the module; used only when options.ini is missing.
const QString kBuiltInDatabase = QStringLiteral("C:\\VDMDemo\\ZELT.GDB");

}  // namespace

ConthistRun::ConthistRun(std::int32_t userId, std::int32_t organisationId, std::int32_t agentId)
    : context_(kBuiltInDatabase) {
    context_.userId = userId;
    context_.organisationId = organisationId;
    // The module has no message window: its messages are plain message boxes.
    context_.tell = [this](const QString& text) { showPlainMessage(context_.mainWindow, text); };
    context_.showHelpTopic = [this](const QString& topic) { showHelpTopic(topic, context_.tell); };
    mainWindow_ = std::make_unique<ContactHistoryWindow>(context_, agentId);
}

ConthistRun::~ConthistRun() = default;

}  // namespace vdm::conthist

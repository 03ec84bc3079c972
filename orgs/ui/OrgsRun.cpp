/*
 * Wires one run together: the constructor puts the user, the organisation and the message,
 * question and help callbacks into the context, then builds the list window on it.
 */
#include "orgs/ui/OrgsRun.h"

#include "common/frame/HelpTopics.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "orgs/ui/OrganizationList.h"

namespace vdm::orgs {
namespace {

// The database name built into the module: a developer's path, replaced by
// bdpath before connecting.
const QString kBuiltInDatabase = QStringLiteral("localhost:/var/lib/firebird/data/vdm.fdb");

}  // namespace

OrgsRun::OrgsRun(std::int32_t userId, std::int32_t organisationId)
    : context_(kBuiltInDatabase),
      messageWindow_(std::make_unique<ui::MessageWindow>()),
      questionWindow_(std::make_unique<ui::QuestionWindow>(ui::QuestionWindow::Variant::Organizations)) {
    context_.userId = userId;
    context_.organisationId = organisationId;
    // The callbacks capture this, so they depend on the run staying at one address; the class
    // cannot be copied.
    context_.tell = [this](const QString& text) { messageWindow_->showMessage(text); };
    context_.ask = [this](const Question& question) { return questionWindow_->ask(question); };
    context_.showHelpTopic = [this](const QString& topic) { showHelpTopic(topic, context_.tell); };
    list_ = std::make_unique<OrganizationList>(context_, *messageWindow_);
    // Set afterwards because the list needs the message window in its constructor, and centring
    // needs the finished list.
    messageWindow_->setCentreOver(list_.get());
    questionWindow_->setCentreOver(list_.get());
}

OrgsRun::~OrgsRun() = default;

}  // namespace vdm::orgs

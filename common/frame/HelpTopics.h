#pragma once

#include <QString>

#include <functional>

namespace vdm {

// Help through help.ini (topic key = page name) and Help.chm beside the host.
// Shows the topic's page without blocking; a topic that help.ini lacks or maps
// to nothing gives "Данный раздел справки не найден!" through `showMessage`.
// Throws vdm::Error when help.ini cannot be read.
void showHelpTopic(const QString& topic, const std::function<void(const QString&)>& showMessage);

// The page help.ini gives for a topic; empty when the key is missing or has no
// value. Throws vdm::Error when help.ini cannot be read.
QString helpPageFor(const QString& topic);

// F1: the whole help file at its start page.
void showWholeHelp();

}  // namespace vdm

#pragma once

#include <QCoro/QCoroTask>
#include <optional>

// Whether the system has a program that takes mailto: addresses.
namespace MailProgram {

// macOS always has one (Mail); elsewhere the desktop's default handler for mailto: is asked.
QCoro::Task<bool> isAvailable();
// Tests decide the answer (nothing: ask the system again).
void setAvailableForTests(std::optional<bool> available);

} // namespace MailProgram

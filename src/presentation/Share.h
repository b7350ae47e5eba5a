#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The operating system's share facility. macOS has a share sheet that takes files and a text;
// elsewhere there is none, and sharing falls back to the clipboard.
namespace Share {

// Whether a share sheet taking files and text exists here.
bool hasShareSheet();

// Opens the share sheet with these files and this text and resumes once the sheet is done:
// dismissed, or the chosen service has shared or failed. Throws std::runtime_error when the
// sheet cannot be opened (no window to hold it, or no sheet on this platform).
QCoro::Task<> openShareSheet(QStringList files, QString text);

// Puts a text on the clipboard, as plain text.
void copyText(const QString& text);

} // namespace Share

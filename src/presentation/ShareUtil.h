#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Sharing the app: the share sheet with the logo, the slogan and the download link where the
// system has one; elsewhere the slogan and link go to the clipboard and a toast says so.
namespace ShareUtil {

// The slogan, as written in every language.
inline const QString kShareText = QStringLiteral("Orvane - The Official Global Network Accelerator");

// The text shared with a link: the slogan, a line feed and the link.
QString shareText(const QString& link);

// Shares the share link (a setting); does not wait for the share to finish.
void shareApp();

// The share itself. Never fails outwards: failures are logged, the user sees nothing.
QCoro::Task<> shareLinkWithLogo(QString link);

} // namespace ShareUtil

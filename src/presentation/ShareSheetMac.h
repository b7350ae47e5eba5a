#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The AppKit share sheet (ShareSheetMac.mm, macOS only). Calls `done` once on the main thread:
// with an empty text when the sheet was dismissed or the chosen service has shared, with the
// reason otherwise.
void presentShareSheet(const QStringList& files, const QString& text,
                       std::function<void(const QString& error)> done);

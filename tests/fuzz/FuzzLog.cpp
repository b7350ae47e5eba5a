// The logging categories of the units built into the fuzz targets; the rest of the logger is
// not built here, and only warnings would be shown.
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCore, "orvane.core", QtWarningMsg)

# Precompiled headers. Most of a unit's compile time here goes to the same headers: the standard
# library, Qt's core types, QCoro and nlohmann's JSON, and for the window's generated QML units
# Qt's QML engine headers. Each list is parsed once per tree; the client's start-up library reuses
# the window's. Tests have none: Qt Test defines a macro per test folder (QT_TESTCASE_BUILDDIR),
# and a header precompiled under one value is refused under another. Off with -DORVANE_PCH=OFF (e.g. to
# check that every file includes what it uses).
option(ORVANE_PCH "Precompile the headers most units include" ON)

set(ORVANE_PCH_STD <algorithm> <chrono> <functional> <memory> <optional> <stdexcept> <string> <utility> <vector>)
set(ORVANE_PCH_QT_CORE <QObject> <QString> <QStringList> <QList> <QHash> <QTimer> <QPointer> <QDir> <QFile>
    <QFileInfo> <QUrl> <QDateTime> <QRegularExpression> <QProcess> <QCoreApplication> <nlohmann/json.hpp>)
set(ORVANE_PCH_CORE ${ORVANE_PCH_STD} ${ORVANE_PCH_QT_CORE} <QNetworkAccessManager> <QNetworkReply>
    <QCoro/QCoroTask> <QCoro/QCoroTimer> <QCoro/QCoroSignal>)
set(ORVANE_PCH_UI ${ORVANE_PCH_CORE} <QtQml/qqmlprivate.h> <QtQml/qqmlengine.h> <QtQml/qqmlcomponent.h>
    <QtQml/qqmlcontext.h> <QtQml/qjsengine.h> <QtQml/qjsvalue.h> <QtQml/qjsprimitivevalue.h>
    <QtQml/qqmlregistration.h> <QQuickItem> <QQuickWindow> <QPainter>)
set(ORVANE_PCH_BACKEND ${ORVANE_PCH_STD} ${ORVANE_PCH_QT_CORE} <QHttpServer> <QSqlDatabase> <QSqlQuery>
    <QCoro/QCoroTask>)

# orvane_precompile(TARGET HEADERS...) or orvane_precompile(TARGET REUSE_FROM OTHER)
function(orvane_precompile target)
  if(NOT ORVANE_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "REUSE_FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

/*
 * Sets the shared overlay's look and gives the request interceptor its callbacks for client
 * details and for showing how a request ends.
 */
#include "presentation/RequestPipeline.h"

#include "api/RequestInterceptor.h"
#include "presentation/LoadingOverlay.h"
#include "storage/DeviceId.h"
#include "storage/PreferenceKeys.h"
#include "storage/Preferences.h"

void configureOverlay() {
    // Same values as the struct's defaults, so changing only the defaults has no effect once this
    // has run.
    LoadingOverlaySettings settings;
    settings.indicatorSize = 45;
    settings.radius = 10;
    settings.displayMs = 2000;
    LoadingOverlay::instance().configure(settings);
}

void connectRequestPipeline() {
    RequestInterceptor::Context context;
    // Stored as callbacks, not values, so each call reads what the preferences hold then.
    context.version = [] { return Preferences::getData<QString>(PrefKeys::version, QString()); };
    context.deviceId = [] { return DeviceId::getDeviceIdFromCache(); };
    context.language = [] { return Preferences::getData<QString>(PrefKeys::lan, QString()); };
    context.dismissOverlay = [] { LoadingOverlay::instance().dismiss(); };
    context.showError = [](const QString& text) {
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error, text);
    };
    RequestInterceptor::setContext(std::move(context));
}

/*
 * Hands out the one overlay shared by the whole application.
 */
#include "presentation/LoadingOverlay.h"

#include "utils/ServiceRegistry.h"

LoadingOverlay& LoadingOverlay::instance() {
    return Services::shared<LoadingOverlay>();
}

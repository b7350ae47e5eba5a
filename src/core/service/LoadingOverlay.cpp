/*
 * Holds the one loading overlay everyone shares, built on first use.
 */
#include "service/LoadingOverlay.h"

LoadingOverlay& LoadingOverlay::instance() {
    static LoadingOverlay overlay;
    return overlay;
}

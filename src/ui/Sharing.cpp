/*
 * Passes QML's share request straight on to ShareUtil.
 */
#include "Sharing.h"

#include "presentation/ShareUtil.h"

void Sharing::shareApp() {
    ShareUtil::shareApp();
}

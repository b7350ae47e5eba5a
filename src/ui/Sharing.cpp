#include "Sharing.h"

#include "service/ShareUtil.h"

void Sharing::shareApp() {
    ShareUtil::shareApp();
}

#pragma once

#include <QCoro/QCoroTask>

// Opens the preference store, chooses the backend address and fills the service registry,
// in that order; each service is registered only once what it waits for is done.
QCoro::Task<> initAppService();

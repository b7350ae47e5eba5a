#pragma once

#include <QString>

// The operating system's store-rating prompt. On macOS it is the store's own page for rating
// the app (the review address setting); elsewhere there is none.
namespace StoreReview {

// Whether a rating prompt can be asked for here.
bool isAvailable();

// Asks for the prompt; whether the user sees it is the system's decision. Throws
// std::runtime_error when it cannot even be asked.
void request();

} // namespace StoreReview

#pragma once

// How this client names its platform to the backend. Both spellings are wire values and stay
// exactly as they are.
namespace clientplatform {

// The X-CLIENT-PLATFORM header and the "platform" of the sign-in, binding and order bodies.
inline constexpr char kName[] = "MacOS";
// The "platform" of the configuration request, and the suffix of the server's version entry
// ("start_show_client_version_macos").
inline constexpr char kLowerCaseName[] = "macos";

} // namespace clientplatform

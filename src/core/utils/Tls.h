#pragma once

namespace Tls {

// Adds the certificates of the ORVANE_EXTRA_CA_FILE setting (a PEM file) to those trusted
// for every TLS connection of the program. Idempotent.
void trustExtraCertificates();

} // namespace Tls

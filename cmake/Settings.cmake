# Built-in defaults of every setting. A provider builds its own client by changing these
# cache variables; at run time each one is overridden by the environment variable of the same name.
set(ORVANE_API_BASE "https://api.orvane.net/api" CACHE STRING "API base address")
set(ORVANE_HOST_FILE_URL "https://hosts.orvane.net/host_bl.txt" CACHE STRING "Host file address")
set(ORVANE_CONFIG_KEY "plovbrud-zx-wakemoti-trenchy-gop" CACHE STRING "Configuration decryption key")
set(ORVANE_TRACE_URL "https://www.cloudflare.com/cdn-cgi/trace" CACHE STRING "Trace endpoint")
set(ORVANE_DELAY_TEST_URL "https://www.gstatic.com/generate_204" CACHE STRING "Delay-test target")
set(ORVANE_WEB_URL "https://orvane.net" CACHE STRING "Web site root")
set(ORVANE_SUPPORT_URL "https://orvane.net/dist/index.html" CACHE STRING "Support page")
set(ORVANE_LEGAL_URL "https://orvane.net" CACHE STRING "Legal pages host")
set(ORVANE_DOWNLOAD_URL "https://orvane.net/download.html" CACHE STRING "Download page")
set(ORVANE_UPDATE_URL "https://orvane.net/download.html" CACHE STRING "Update link")
set(ORVANE_SUPPORT_EMAIL "support@orvane.net" CACHE STRING "Support e-mail address")
set(ORVANE_SHARE_URL "https://orvane.net/index.html" CACHE STRING "Share link")
set(ORVANE_NETWORKSETUP_PATH "/usr/sbin/networksetup" CACHE STRING "Path of the networksetup tool")
set(ORVANE_EXTRA_CA_FILE "" CACHE STRING "Extra CA certificates (PEM file) trusted besides the system's")
set(ORVANE_LOG "" CACHE STRING "Log level: debug, info, warning, error or off (empty: debug in debug builds, off in release)")

configure_file(${CMAKE_CURRENT_LIST_DIR}/SettingsDefaults.h.in ${CMAKE_BINARY_DIR}/generated/SettingsDefaults.h @ONLY)

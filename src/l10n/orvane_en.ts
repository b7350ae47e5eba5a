<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="tray_show">
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message id="tray_hide">
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message id="tray_exit">
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message id="login_forgot_password">
        <source>Forgot Password</source>
        <translation>Forgot Password</translation>
    </message>
    <message id="login_register">
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message id="login_email_not_found">
        <source>Email does not exist</source>
        <translation>Email does not exist</translation>
    </message>
    <message id="login_logged_in">
        <source>Logged in</source>
        <translation>Logged in</translation>
    </message>
    <message id="agree_terms_inline">
        <source>Terms of Service</source>
        <extracomment>Link inside the agreement line and the membership statement.</extracomment>
        <translation>Terms of Service</translation>
    </message>
    <message id="agree_terms_title">
        <source>Terms of Service</source>
        <extracomment>Title of the terms page and of its row on the about page.</extracomment>
        <translation>Terms of Service</translation>
    </message>
    <message id="agree_and">
        <source> and </source>
        <extracomment>Joins the two links of the agreement line; keep the surrounding spaces where the language needs them.</extracomment>
        <translation> and </translation>
    </message>
    <message id="agree_privacy_policy">
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message id="bind_code">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="bind_submit">
        <source>Submit</source>
        <translation>Submit</translation>
    </message>
    <message id="bind_enter_email">
        <source>Please enter email</source>
        <translation>Please enter email</translation>
    </message>
    <message id="bind_enter_code">
        <source>Please enter email verification code</source>
        <translation>Please enter email verification code</translation>
    </message>
    <message id="bind_enter_password">
        <source>Please enter password</source>
        <translation>Please enter password</translation>
    </message>
    <message id="bind_enter_password_again">
        <source>Enter password again</source>
        <translation>Enter password again</translation>
    </message>
    <message id="bind_abuse_notice">
        <source>Bind email for multi-device login. Abuse leads to ban.</source>
        <translation>Bind email for multi-device login. Abuse leads to ban.</translation>
    </message>
    <message id="bind_fill_all">
        <source>Please fill in complete information</source>
        <translation>Please fill in complete information</translation>
    </message>
    <message id="bind_email_format_error">
        <source>Email format error</source>
        <translation>Email format error</translation>
    </message>
    <message id="bind_password_mismatch">
        <source>Password mismatch</source>
        <translation>Password mismatch</translation>
    </message>
    <message id="conn_vip_expired">
        <source>VIP expired, connection disconnected</source>
        <translation>VIP expired, connection disconnected</translation>
    </message>
    <message id="conn_disconnect_failed">
        <source>Disconnection failed</source>
        <translation>Disconnection failed</translation>
    </message>
    <message id="conn_lost">
        <source>Connection lost</source>
        <translation>Connection lost</translation>
    </message>
    <message id="conn_timeout">
        <source>Connection timeout</source>
        <translation>Connection timeout</translation>
    </message>
    <message id="conn_start_failed">
        <source>Start failed</source>
        <translation>Start failed</translation>
    </message>
    <message id="conn_timeout_check_network">
        <source>Timeout, please check network.</source>
        <translation>Timeout, please check network.</translation>
    </message>
    <message id="conn_allow_permission">
        <source>Allow VPN permission in Settings.</source>
        <translation>Allow VPN permission in Settings.</translation>
    </message>
    <message id="conn_config_error">
        <source>VPN config error, please reset.</source>
        <translation>VPN config error, please reset.</translation>
    </message>
    <message id="conn_connecting">
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message id="conn_disconnecting">
        <source>Disconnecting...</source>
        <translation>Disconnecting...</translation>
    </message>
    <message id="conn_login_first">
        <source>Please login first</source>
        <translation>Please login first</translation>
    </message>
    <message id="conn_ai_route">
        <source>AI Route</source>
        <translation>AI Route</translation>
    </message>
    <message id="header_logout">
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message id="header_login">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="header_not_vip">
        <source>You are not a VIP</source>
        <translation>You are not a VIP</translation>
    </message>
    <message id="header_mobile">
        <source>Mobile</source>
        <translation>Mobile</translation>
    </message>
    <message id="header_all_devices">
        <source>All Devices</source>
        <extracomment>Package type badge of the user header.</extracomment>
        <translation>All Devices</translation>
    </message>
    <message id="header_copied">
        <source>Copied successfully</source>
        <translation>Copied successfully</translation>
    </message>
    <message id="region_load_local_nodes">
        <source>Load suitable local network nodes</source>
        <translation>Load suitable local network nodes</translation>
    </message>
    <message id="region_mainland_china">
        <source>Mainland China</source>
        <translation>Mainland China</translation>
    </message>
    <message id="region_other">
        <source>Other Regions</source>
        <translation>Other Regions</translation>
    </message>
    <message id="region_select_title">
        <source>Select Region</source>
        <translation>Select Region</translation>
    </message>
    <message id="region_select_subtitle">
        <source>Select the most suitable server region</source>
        <translation>Select the most suitable server region</translation>
    </message>
    <message id="common_tagline">
        <source>CONNECT THE FUTURE</source>
        <translation>CONNECT THE FUTURE</translation>
    </message>
    <message id="node_load">
        <source>Load</source>
        <extracomment>Followed by &quot;: &quot; and a percentage, joined by the screen.</extracomment>
        <translation>Load</translation>
    </message>
    <message id="node_connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="node_fast">
        <source>FAST</source>
        <translation>FAST</translation>
    </message>
    <message id="node_switch">
        <source>Switch Node</source>
        <translation>Switch Node</translation>
    </message>
    <message id="node_auto_connect_title">
        <source>Auto Connect</source>
        <extracomment>Automatic mode as a node title (node list, home page strip).</extracomment>
        <translation>Auto Connect</translation>
    </message>
    <message id="node_auto_connect_item">
        <source>Auto Connect</source>
        <extracomment>Automatic selection item of the node list, followed by an AI tag.</extracomment>
        <translation>Auto Connect</translation>
    </message>
    <message id="common_loading">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="node_timeout_retry">
        <source>Connection timeout, please try again</source>
        <translation>Connection timeout, please try again</translation>
    </message>
    <message id="conn_failed">
        <source>Connection failed</source>
        <translation>Connection failed</translation>
    </message>
    <message id="conn_no_system_proxy">
        <source>System proxy not available on this desktop; use the terminal proxy</source>
        <translation>System proxy not available on this desktop; use the terminal proxy</translation>
    </message>
    <message id="common_switch_success">
        <source>Switch success</source>
        <translation>Switch success</translation>
    </message>
    <message id="node_start_failed_retry">
        <source>Start Failed! Try again</source>
        <translation>Start Failed! Try again</translation>
    </message>
    <message id="node_vpn_timeout">
        <source>VPN timeout</source>
        <translation>VPN timeout</translation>
    </message>
    <message id="node_fastest_server">
        <source>Fastest Server</source>
        <translation>Fastest Server</translation>
    </message>
    <message id="node_connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="node_optimized">
        <source>Optimized to best node</source>
        <translation>Optimized to best node</translation>
    </message>
    <message id="node_auto_select">
        <source>Auto-select Fastest</source>
        <translation>Auto-select Fastest</translation>
    </message>
    <message id="country_united_states">
        <source>United States</source>
        <translation>United States</translation>
    </message>
    <message id="country_singapore">
        <source>Singapore</source>
        <translation>Singapore</translation>
    </message>
    <message id="country_japan">
        <source>Japan</source>
        <translation>Japan</translation>
    </message>
    <message id="country_south_korea">
        <source>South Korea</source>
        <translation>South Korea</translation>
    </message>
    <message id="country_hong_kong">
        <source>Hong Kong</source>
        <translation>Hong Kong</translation>
    </message>
    <message id="country_united_kingdom">
        <source>United Kingdom</source>
        <translation>United Kingdom</translation>
    </message>
    <message id="country_germany">
        <source>Germany</source>
        <translation>Germany</translation>
    </message>
    <message id="country_canada">
        <source>Canada</source>
        <translation>Canada</translation>
    </message>
    <message id="country_australia">
        <source>Australia</source>
        <translation>Australia</translation>
    </message>
    <message id="country_india">
        <source>India</source>
        <translation>India</translation>
    </message>
    <message id="country_france">
        <source>France</source>
        <translation>France</translation>
    </message>
    <message id="country_china">
        <source>China</source>
        <translation>China</translation>
    </message>
    <message id="country_taiwan">
        <source>Taiwan</source>
        <translation>Taiwan</translation>
    </message>
    <message id="country_all_regions">
        <source>All Regions</source>
        <translation>All Regions</translation>
    </message>
    <message id="country_auto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="country_netherlands">
        <source>Netherlands</source>
        <translation>Netherlands</translation>
    </message>
    <message id="country_russia">
        <source>Russia</source>
        <translation>Russia</translation>
    </message>
    <message id="country_turkey">
        <source>Turkey</source>
        <translation>Turkey</translation>
    </message>
    <message id="country_italy">
        <source>Italy</source>
        <translation>Italy</translation>
    </message>
    <message id="country_spain">
        <source>Spain</source>
        <translation>Spain</translation>
    </message>
    <message id="country_sweden">
        <source>Sweden</source>
        <translation>Sweden</translation>
    </message>
    <message id="country_switzerland">
        <source>Switzerland</source>
        <translation>Switzerland</translation>
    </message>
    <message id="country_ukraine">
        <source>Ukraine</source>
        <translation>Ukraine</translation>
    </message>
    <message id="country_poland">
        <source>Poland</source>
        <translation>Poland</translation>
    </message>
    <message id="country_indonesia">
        <source>Indonesia</source>
        <translation>Indonesia</translation>
    </message>
    <message id="country_thailand">
        <source>Thailand</source>
        <translation>Thailand</translation>
    </message>
    <message id="country_vietnam">
        <source>Vietnam</source>
        <translation>Vietnam</translation>
    </message>
    <message id="country_malaysia">
        <source>Malaysia</source>
        <translation>Malaysia</translation>
    </message>
    <message id="country_philippines">
        <source>Philippines</source>
        <translation>Philippines</translation>
    </message>
    <message id="country_brazil">
        <source>Brazil</source>
        <translation>Brazil</translation>
    </message>
    <message id="country_argentina">
        <source>Argentina</source>
        <translation>Argentina</translation>
    </message>
    <message id="country_mexico">
        <source>Mexico</source>
        <translation>Mexico</translation>
    </message>
    <message id="country_south_africa">
        <source>South Africa</source>
        <translation>South Africa</translation>
    </message>
    <message id="country_uae">
        <source>UAE</source>
        <translation>UAE</translation>
    </message>
    <message id="country_israel">
        <source>Israel</source>
        <translation>Israel</translation>
    </message>
    <message id="country_portugal">
        <source>Portugal</source>
        <translation>Portugal</translation>
    </message>
    <message id="country_ireland">
        <source>Ireland</source>
        <translation>Ireland</translation>
    </message>
    <message id="country_finland">
        <source>Finland</source>
        <translation>Finland</translation>
    </message>
    <message id="country_denmark">
        <source>Denmark</source>
        <translation>Denmark</translation>
    </message>
    <message id="country_norway">
        <source>Norway</source>
        <translation>Norway</translation>
    </message>
    <message id="country_new_zealand">
        <source>New Zealand</source>
        <translation>New Zealand</translation>
    </message>
    <message id="country_austria">
        <source>Austria</source>
        <translation>Austria</translation>
    </message>
    <message id="country_romania">
        <source>Romania</source>
        <translation>Romania</translation>
    </message>
    <message id="country_czech_republic">
        <source>Czech Republic</source>
        <translation>Czech Republic</translation>
    </message>
    <message id="country_hungary">
        <source>Hungary</source>
        <translation>Hungary</translation>
    </message>
    <message id="country_belgium">
        <source>Belgium</source>
        <translation>Belgium</translation>
    </message>
    <message id="country_bulgaria">
        <source>Bulgaria</source>
        <translation>Bulgaria</translation>
    </message>
    <message id="country_greece">
        <source>Greece</source>
        <translation>Greece</translation>
    </message>
    <message id="country_iceland">
        <source>Iceland</source>
        <translation>Iceland</translation>
    </message>
    <message id="country_chile">
        <source>Chile</source>
        <translation>Chile</translation>
    </message>
    <message id="country_colombia">
        <source>Colombia</source>
        <translation>Colombia</translation>
    </message>
    <message id="country_peru">
        <source>Peru</source>
        <translation>Peru</translation>
    </message>
    <message id="country_saudi_arabia">
        <source>Saudi Arabia</source>
        <translation>Saudi Arabia</translation>
    </message>
    <message id="country_egypt">
        <source>Egypt</source>
        <translation>Egypt</translation>
    </message>
    <message id="country_kazakhstan">
        <source>Kazakhstan</source>
        <translation>Kazakhstan</translation>
    </message>
    <message id="notice_announcement_title">
        <source>System Announcement</source>
        <translation>System Announcement</translation>
    </message>
    <message id="notice_got_it">
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message id="notice_vip_expired_title">
        <source>VIP Expired</source>
        <translation>VIP Expired</translation>
    </message>
    <message id="notice_vip_expired_text">
        <source>VIP expired. Please renew.</source>
        <translation>VIP expired. Please renew.</translation>
    </message>
    <message id="notice_remind_later">
        <source>Remind me later</source>
        <translation>Remind me later</translation>
    </message>
    <message id="notice_renew_now">
        <source>Renew Now</source>
        <translation>Renew Now</translation>
    </message>
    <message id="notice_welcome_title">
        <source>Welcome</source>
        <translation>Welcome</translation>
    </message>
    <message id="notice_welcome_one_click">
        <source>One-click connect, high speed.</source>
        <translation>One-click connect, high speed.</translation>
    </message>
    <message id="notice_welcome_multi_device">
        <source>Multi-device, High Speed.</source>
        <translation>Multi-device, High Speed.</translation>
    </message>
    <message id="notice_bank_grade_encryption">
        <source>Bank-grade Encryption</source>
        <translation>Bank-grade Encryption</translation>
    </message>
    <message id="notice_global_fast_nodes">
        <source>Global Fast Nodes</source>
        <translation>Global Fast Nodes</translation>
    </message>
    <message id="notice_multi_device_support">
        <source>Multi-device Support</source>
        <translation>Multi-device Support</translation>
    </message>
    <message id="notice_vip_activated">
        <source>🎉 VIP Activated</source>
        <translation>🎉 VIP Activated</translation>
    </message>
    <message id="notice_welcome_vip">
        <source>Welcome to VIP!</source>
        <translation>Welcome to VIP!</translation>
    </message>
    <message id="notice_high_speed">
        <source>High Speed</source>
        <translation>High Speed</translation>
    </message>
    <message id="notice_global_access">
        <source>Global Access</source>
        <translation>Global Access</translation>
    </message>
    <message id="notice_exclusive_security">
        <source>Exclusive Security</source>
        <translation>Exclusive Security</translation>
    </message>
    <message id="notice_vip_badge">
        <source>VIP Badge</source>
        <translation>VIP Badge</translation>
    </message>
    <message id="notice_later">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="notice_experience_now">
        <source>Experience Now</source>
        <translation>Experience Now</translation>
    </message>
    <message id="notice_trial_activated">
        <source>🎉 Trial Activated</source>
        <translation>🎉 Trial Activated</translation>
    </message>
    <message id="notice_trial_text">
        <source>5-min VIP trial started. Enjoy!</source>
        <translation>5-min VIP trial started. Enjoy!</translation>
    </message>
    <message id="common_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="common_confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message id="notice_account_offline">
        <source>🚫 Account Offline</source>
        <translation>🚫 Account Offline</translation>
    </message>
    <message id="notice_offline_text">
        <source>This account is signed in on too many devices, so this device has been signed out.</source>
        <extracomment>Shown in the account-offline notice when the server gives no message of its own.</extracomment>
        <translation>This account is signed in on too many devices, so this device has been signed out.</translation>
    </message>
    <message id="vip_privileges_title">
        <source>VIP Privileges</source>
        <translation>VIP Privileges</translation>
    </message>
    <message id="vip_gaming_title">
        <source>Global Gaming</source>
        <translation>Global Gaming</translation>
    </message>
    <message id="vip_gaming_subtitle">
        <source>Ultra-low Latency, Dominate Global</source>
        <translation>Ultra-low Latency, Dominate Global</translation>
    </message>
    <message id="vip_wisdom_title">
        <source>Global Wisdom</source>
        <translation>Global Wisdom</translation>
    </message>
    <message id="vip_wisdom_subtitle">
        <source>Direct Line to Ivy League</source>
        <translation>Direct Line to Ivy League</translation>
    </message>
    <message id="vip_shopping_title">
        <source>Global Shopping</source>
        <translation>Global Shopping</translation>
    </message>
    <message id="vip_shopping_subtitle">
        <source>Global Goods, Instant Snatch</source>
        <translation>Global Goods, Instant Snatch</translation>
    </message>
    <message id="vip_cloud_title">
        <source>Cloud Collaboration</source>
        <translation>Cloud Collaboration</translation>
    </message>
    <message id="vip_cloud_subtitle">
        <source>HD Global Meetings, Zero Lag</source>
        <translation>HD Global Meetings, Zero Lag</translation>
    </message>
    <message id="vip_vision_title">
        <source>Global Vision</source>
        <translation>Global Vision</translation>
    </message>
    <message id="vip_vision_subtitle">
        <source>Sync Silicon Valley Trends</source>
        <translation>Sync Silicon Valley Trends</translation>
    </message>
    <message id="vip_streaming_title">
        <source>Streaming Boost</source>
        <translation>Streaming Boost</translation>
    </message>
    <message id="vip_streaming_subtitle">
        <source>Instant 4K/8K, Immersive</source>
        <translation>Instant 4K/8K, Immersive</translation>
    </message>
    <message id="vip_roaming_title">
        <source>Global Roaming</source>
        <translation>Global Roaming</translation>
    </message>
    <message id="vip_roaming_subtitle">
        <source>Borderless Digital Life</source>
        <translation>Borderless Digital Life</translation>
    </message>
    <message id="vip_encrypted_title">
        <source>Encrypted Channel</source>
        <translation>Encrypted Channel</translation>
    </message>
    <message id="vip_encrypted_subtitle">
        <source>Quantum Encryption, Total Privacy</source>
        <translation>Quantum Encryption, Total Privacy</translation>
    </message>
    <message id="vip_description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="vip_statement">
        <source>Subscription auto-renews and is charged to iTunes Account. Manage or cancel in Account Settings anytime. Unused free trial is forfeited upon purchase.</source>
        <translation>Subscription auto-renews and is charged to iTunes Account. Manage or cancel in Account Settings anytime. Unused free trial is forfeited upon purchase.</translation>
    </message>
    <message id="vip_auto_renewal">
        <source>Auto-renewal Agreement</source>
        <translation>Auto-renewal Agreement</translation>
    </message>
    <message id="vip_other_payment">
        <source>Can&apos;t pay? Try other payment methods</source>
        <translation>Can&apos;t pay? Try other payment methods</translation>
    </message>
    <message id="vip_all_devices_tab">
        <source>All Devices</source>
        <extracomment>Device-plan card of the membership page.</extracomment>
        <translation>All Devices</translation>
    </message>
    <message id="vip_mobile_pc">
        <source>Mobile + PC Access</source>
        <translation>Mobile + PC Access</translation>
    </message>
    <message id="vip_flash_sale">
        <source>Flash Sale</source>
        <translation>Flash Sale</translation>
    </message>
    <message id="vip_day">
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message id="vip_month">
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message id="vip_year">
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message id="pay_no_methods">
        <source>Cannot get payment methods</source>
        <translation>Cannot get payment methods</translation>
    </message>
    <message id="pay_method_title">
        <source>Payment Method</source>
        <translation>Payment Method</translation>
    </message>
    <message id="pay_failed">
        <source>Payment failed, please contact support</source>
        <translation>Payment failed, please contact support</translation>
    </message>
    <message id="pay_confirm_title">
        <source>Payment Confirmation</source>
        <translation>Payment Confirmation</translation>
    </message>
    <message id="pay_confirm_question">
        <source>Please confirm if payment was successful?</source>
        <translation>Please confirm if payment was successful?</translation>
    </message>
    <message id="pay_paid_confirm">
        <source>Paid, Confirm</source>
        <translation>Paid, Confirm</translation>
    </message>
    <message id="pay_success">
        <source>Payment successful, go speed up</source>
        <translation>Payment successful, go speed up</translation>
    </message>
    <message id="pay_not_yet">
        <source>Payment not successful yet. If you have questions, please contact support</source>
        <translation>Payment not successful yet. If you have questions, please contact support</translation>
    </message>
    <message id="pay_order_error">
        <source>Order error, please contact support</source>
        <translation>Order error, please contact support</translation>
    </message>
    <message id="mine_title">
        <source>Mine</source>
        <translation>Mine</translation>
    </message>
    <message id="mine_premium_member">
        <source>Premium Member</source>
        <translation>Premium Member</translation>
    </message>
    <message id="mine_contact_support">
        <source>Contact Support</source>
        <translation>Contact Support</translation>
    </message>
    <message id="mine_multi_login">
        <source>Multi-Login</source>
        <translation>Multi-Login</translation>
    </message>
    <message id="mine_help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="mine_share_app">
        <source>Share App</source>
        <translation>Share App</translation>
    </message>
    <message id="mine_delete_account">
        <source>Delete Account</source>
        <translation>Delete Account</translation>
    </message>
    <message id="mine_not_logged_in">
        <source>Not logged in</source>
        <translation>Not logged in</translation>
    </message>
    <message id="mine_confirm_deletion">
        <source>Confirm Deletion</source>
        <translation>Confirm Deletion</translation>
    </message>
    <message id="mine_deletion_warning">
        <source>All data will be cleared after deletion. Are you sure you want to delete your account?</source>
        <translation>All data will be cleared after deletion. Are you sure you want to delete your account?</translation>
    </message>
    <message id="mine_account_deleted">
        <source>Account deleted successfully</source>
        <translation>Account deleted successfully</translation>
    </message>
    <message id="settings_advanced">
        <source>Advanced Settings</source>
        <translation>Advanced Settings</translation>
    </message>
    <message id="settings_region">
        <source>Region Selection</source>
        <translation>Region Selection</translation>
    </message>
    <message id="settings_region_subtitle">
        <source>Select Server Region</source>
        <translation>Select Server Region</translation>
    </message>
    <message id="settings_language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="settings_site_protection">
        <source>Site Protection</source>
        <translation>Site Protection</translation>
    </message>
    <message id="settings_ad_blocking">
        <source>Ad Blocking</source>
        <translation>Ad Blocking</translation>
    </message>
    <message id="about_title">
        <source>About Us</source>
        <translation>About Us</translation>
    </message>
    <message id="help_title">
        <source>Help Center</source>
        <translation>Help Center</translation>
    </message>
    <message id="help_welcome">
        <source>Welcome to Help Center</source>
        <translation>Welcome to Help Center</translation>
    </message>
    <message id="help_hero_subtitle">
        <source>Provides App usage guide and technical support</source>
        <translation>Provides App usage guide and technical support</translation>
    </message>
    <message id="help_common_problems">
        <source>Common Problems</source>
        <translation>Common Problems</translation>
    </message>
    <message id="help_downloads">
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message id="help_support">
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message id="help_connection_issues">
        <source>Connection Issues</source>
        <translation>Connection Issues</translation>
    </message>
    <message id="help_speed_optimization">
        <source>Speed Optimization</source>
        <translation>Speed Optimization</translation>
    </message>
    <message id="help_account_settings">
        <source>Account Settings</source>
        <translation>Account Settings</translation>
    </message>
    <message id="help_connection_text">
        <source>1. Check your network connection
2. Try switching server nodes
3. Restart the app
4. Check firewall settings</source>
        <translation>1. Check your network connection
2. Try switching server nodes
3. Restart the app
4. Check firewall settings</translation>
    </message>
    <message id="help_speed_text">
        <source>1. Choose closer servers with lower latency
2. Use Wi-Fi or wired connection
3. Close bandwidth-heavy background apps
4. Check local network speed</source>
        <translation>1. Choose closer servers with lower latency
2. Use Wi-Fi or wired connection
3. Close bandwidth-heavy background apps
4. Check local network speed</translation>
    </message>
    <message id="help_account_text">
        <source>1. Manage account info in Settings
2. Change password and bind email
3. Check subscription status
4. Manage logged-in devices
5. To log in on another device, bind your email on the Profile page first, then sign in with email. We allow up to 2 devices only. Avoid frequent device switching to prevent service disruption.</source>
        <translation>1. Manage account info in Settings
2. Change password and bind email
3. Check subscription status
4. Manage logged-in devices
5. To log in on another device, bind your email on the Profile page first, then sign in with email. We allow up to 2 devices only. Avoid frequent device switching to prevent service disruption.</translation>
    </message>
    <message id="help_mac_start_title">
        <source>macOS app won&apos;t start after restart?</source>
        <translation>macOS app won&apos;t start after restart?</translation>
    </message>
    <message id="help_mac_start_text">
        <source>If you encounter issues starting the app on macOS, even after a system restart, please try downloading our offline version.</source>
        <translation>If you encounter issues starting the app on macOS, even after a system restart, please try downloading our offline version.</translation>
    </message>
    <message id="help_download_offline">
        <source>Download macOS Offline Version</source>
        <translation>Download macOS Offline Version</translation>
    </message>
    <message id="help_more_clients_title">
        <source>Download More Clients</source>
        <translation>Download More Clients</translation>
    </message>
    <message id="help_more_clients_text">
        <source>Visit our official website to download clients for different platforms, including Windows, macOS, iOS, Android, etc.</source>
        <translation>Visit our official website to download clients for different platforms, including Windows, macOS, iOS, Android, etc.</translation>
    </message>
    <message id="help_visit_website">
        <source>Visit Official Website</source>
        <translation>Visit Official Website</translation>
    </message>
    <message id="help_contact_us">
        <source>Contact Us</source>
        <translation>Contact Us</translation>
    </message>
    <message id="help_contact_text">
        <source>For any questions, email our technical support team at %1. You can also contact us via the mobile client or the customer service system on our official website.</source>
        <extracomment>%1 is the support e-mail address; the help page fills it in at run time.</extracomment>
        <translation>For any questions, email our technical support team at %1. You can also contact us via the mobile client or the customer service system on our official website.</translation>
    </message>
    <message id="help_send_email">
        <source>Send Email</source>
        <translation>Send Email</translation>
    </message>
    <message id="help_close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="help_email_launched">
        <source>Email client launched</source>
        <translation>Email client launched</translation>
    </message>
    <message id="help_email_copied">
        <source>Email address copied to clipboard</source>
        <translation>Email address copied to clipboard</translation>
    </message>
    <message id="help_redirect_website">
        <source>Redirecting to official website</source>
        <translation>Redirecting to official website</translation>
    </message>
    <message id="help_website_link_copied">
        <source>Official website link copied to clipboard</source>
        <translation>Official website link copied to clipboard</translation>
    </message>
    <message id="help_cannot_open_website">
        <source>Cannot open official website</source>
        <translation>Cannot open official website</translation>
    </message>
    <message id="help_redirect_download">
        <source>Redirecting to download page</source>
        <translation>Redirecting to download page</translation>
    </message>
    <message id="help_download_link_copied">
        <source>Download link copied to clipboard</source>
        <translation>Download link copied to clipboard</translation>
    </message>
    <message id="help_cannot_open_download">
        <source>Cannot open download page</source>
        <translation>Cannot open download page</translation>
    </message>
    <message id="a11y_back">
        <source>Back</source>
        <extracomment>Screen-reader name of a back arrow.</extracomment>
        <translation>Back</translation>
    </message>
    <message id="a11y_membership">
        <source>Membership</source>
        <extracomment>Screen-reader name of the home page's crown button.</extracomment>
        <translation>Membership</translation>
    </message>
    <message id="a11y_account">
        <source>Account</source>
        <extracomment>Screen-reader name of the home page's account button.</extracomment>
        <translation>Account</translation>
    </message>
    <message id="a11y_connect">
        <source>Connect</source>
        <extracomment>Screen-reader name of the connection button while disconnected.</extracomment>
        <translation>Connect</translation>
    </message>
    <message id="a11y_disconnect">
        <source>Disconnect</source>
        <extracomment>Screen-reader name of the connection button while connected.</extracomment>
        <translation>Disconnect</translation>
    </message>
    <message id="a11y_connecting">
        <source>Connecting…</source>
        <extracomment>Screen-reader name of the connection button while it connects.</extracomment>
        <translation>Connecting…</translation>
    </message>
    <message id="a11y_disconnecting">
        <source>Disconnecting…</source>
        <extracomment>Screen-reader name of the connection button while it disconnects.</extracomment>
        <translation>Disconnecting…</translation>
    </message>
    <message id="a11y_refresh">
        <source>Refresh</source>
        <extracomment>Screen-reader name of the node sheet's refresh button.</extracomment>
        <translation>Refresh</translation>
    </message>
    <message id="a11y_refresh_hint">
        <source>Measure every region's delay again</source>
        <extracomment>Screen-reader description of the node sheet's refresh button.</extracomment>
        <translation>Measure every region's delay again</translation>
    </message>
    <message id="a11y_dismiss">
        <source>Dismiss</source>
        <extracomment>Screen-reader name of a notice's close cross.</extracomment>
        <translation>Dismiss</translation>
    </message>
    <message id="a11y_download">
        <source>Download</source>
        <extracomment>Screen-reader name of the welcome notice's Download button, whose caption stays English.</extracomment>
        <translation>Download</translation>
    </message>
    <message id="a11y_ok">
        <source>OK</source>
        <extracomment>Screen-reader name of the welcome notice's OK button, whose caption stays English.</extracomment>
        <translation>OK</translation>
    </message>
    <message id="a11y_update_now">
        <source>Update Now</source>
        <extracomment>Screen-reader name of the update prompt's button, whose caption stays Chinese.</extracomment>
        <translation>Update Now</translation>
    </message>
    <message id="a11y_decline">
        <source>Decline</source>
        <extracomment>Screen-reader name of the consent dialog's decline button, whose caption stays Chinese.</extracomment>
        <translation>Decline</translation>
    </message>
    <message id="a11y_agree_continue">
        <source>Agree and Continue</source>
        <extracomment>Screen-reader name of the consent dialog's accept button, whose caption stays Chinese.</extracomment>
        <translation>Agree and Continue</translation>
    </message>
    <message id="login_failed">
        <source>Sign-in failed, please try again</source>
        <translation>Sign-in failed, please try again</translation>
    </message>
    <message id="common_request_failed">
        <source>Request failed, please try again</source>
        <translation>Request failed, please try again</translation>
    </message>
    <message id="header_copy_name">
        <source>Copy user name</source>
        <translation>Copy user name</translation>
    </message>
    <message id="header_refresh">
        <source>Refresh membership</source>
        <translation>Refresh membership</translation>
    </message>
    <message id="mine_delete_failed">
        <source>The account could not be deleted</source>
        <translation>The account could not be deleted</translation>
    </message>
    <message id="share_link_copied">
        <source>Share link copied to clipboard</source>
        <translation>Share link copied to clipboard</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi" sourcelanguage="en">
<context>
    <name></name>
    <message id="tray_show">
        <source>Show</source>
        <translation>Hiện</translation>
    </message>
    <message id="tray_hide">
        <source>Hide</source>
        <translation>Ẩn</translation>
    </message>
    <message id="tray_exit">
        <source>Exit</source>
        <translation>Thoát</translation>
    </message>
    <message id="login_forgot_password">
        <source>Forgot Password</source>
        <translation>Quên mật khẩu</translation>
    </message>
    <message id="login_register">
        <source>Register</source>
        <translation>Đăng ký</translation>
    </message>
    <message id="login_email_not_found">
        <source>Email does not exist</source>
        <translation>Email không tồn tại</translation>
    </message>
    <message id="login_logged_in">
        <source>Logged in</source>
        <translation>Đã đăng nhập</translation>
    </message>
    <message id="agree_terms_inline">
        <source>Terms of Service</source>
        <extracomment>Link inside the agreement line and the membership statement.</extracomment>
        <translation>Điều khoản</translation>
    </message>
    <message id="agree_terms_title">
        <source>Terms of Service</source>
        <extracomment>Title of the terms page and of its row on the about page.</extracomment>
        <translation>Điều khoản</translation>
    </message>
    <message id="agree_and">
        <source> and </source>
        <extracomment>Joins the two links of the agreement line; keep the surrounding spaces where the language needs them.</extracomment>
        <translation> &amp; </translation>
    </message>
    <message id="agree_privacy_policy">
        <source>Privacy Policy</source>
        <translation>Quyền riêng tư</translation>
    </message>
    <message id="bind_code">
        <source>Code</source>
        <translation>Mã xác minh</translation>
    </message>
    <message id="bind_submit">
        <source>Submit</source>
        <translation>Gửi</translation>
    </message>
    <message id="bind_enter_email">
        <source>Please enter email</source>
        <translation>Nhập email</translation>
    </message>
    <message id="bind_enter_code">
        <source>Please enter email verification code</source>
        <translation>Nhập mã xác minh</translation>
    </message>
    <message id="bind_enter_password">
        <source>Please enter password</source>
        <translation>Nhập mật khẩu</translation>
    </message>
    <message id="bind_enter_password_again">
        <source>Enter password again</source>
        <translation>Nhập lại mật khẩu</translation>
    </message>
    <message id="bind_abuse_notice">
        <source>Bind email for multi-device login. Abuse leads to ban.</source>
        <translation>Liên kết email để đăng nhập đa thiết bị. Lạm dụng sẽ bị khóa.</translation>
    </message>
    <message id="bind_fill_all">
        <source>Please fill in complete information</source>
        <translation>Điền đủ thông tin</translation>
    </message>
    <message id="bind_email_format_error">
        <source>Email format error</source>
        <translation>Lỗi định dạng email</translation>
    </message>
    <message id="bind_password_mismatch">
        <source>Password mismatch</source>
        <translation>Mật khẩu không khớp</translation>
    </message>
    <message id="conn_vip_expired">
        <source>VIP expired, connection disconnected</source>
        <translation>VIP hết hạn, ngắt kết nối</translation>
    </message>
    <message id="conn_disconnect_failed">
        <source>Disconnection failed</source>
        <translation>Ngắt kết nối lỗi</translation>
    </message>
    <message id="conn_lost">
        <source>Connection lost</source>
        <translation>Mất kết nối</translation>
    </message>
    <message id="conn_timeout">
        <source>Connection timeout</source>
        <translation>Hết giờ kết nối, thử lại</translation>
    </message>
    <message id="conn_start_failed">
        <source>Start failed</source>
        <translation>Khởi động lỗi</translation>
    </message>
    <message id="conn_timeout_check_network">
        <source>Timeout, please check network.</source>
        <translation>Hết giờ kết nối, kiểm tra mạng</translation>
    </message>
    <message id="conn_allow_permission">
        <source>Allow VPN permission in Settings.</source>
        <translation>Vui lòng cấp quyền VPN</translation>
    </message>
    <message id="conn_config_error">
        <source>VPN config error, please reset.</source>
        <translation>Lỗi cấu hình VPN, đặt lại</translation>
    </message>
    <message id="conn_connecting">
        <source>Connecting...</source>
        <translation>Đang kết nối...</translation>
    </message>
    <message id="conn_disconnecting">
        <source>Disconnecting...</source>
        <translation>Đang ngắt kết nối...</translation>
    </message>
    <message id="conn_login_first">
        <source>Please login first</source>
        <translation>Vui lòng đăng nhập</translation>
    </message>
    <message id="conn_ai_route">
        <source>AI Route</source>
        <translation>AI Route</translation>
    </message>
    <message id="header_logout">
        <source>Logout</source>
        <translation>Đăng xuất</translation>
    </message>
    <message id="header_login">
        <source>Login</source>
        <translation>Đăng nhập</translation>
    </message>
    <message id="header_not_vip">
        <source>You are not a VIP</source>
        <translation>Bạn chưa là VIP</translation>
    </message>
    <message id="header_mobile">
        <source>Mobile</source>
        <translation>Di động</translation>
    </message>
    <message id="header_all_devices">
        <source>All Devices</source>
        <extracomment>Package type badge of the user header.</extracomment>
        <translation>Toàn thiết bị</translation>
    </message>
    <message id="header_copied">
        <source>Copied successfully</source>
        <translation>Sao chép xong</translation>
    </message>
    <message id="region_load_local_nodes">
        <source>Load suitable local network nodes</source>
        <translation>Tải các nút mạng cục bộ phù hợp</translation>
    </message>
    <message id="region_mainland_china">
        <source>Mainland China</source>
        <translation>Trung Quốc</translation>
    </message>
    <message id="region_other">
        <source>Other Regions</source>
        <translation>Khu vực khác</translation>
    </message>
    <message id="region_select_title">
        <source>Select Region</source>
        <translation>Chọn vùng</translation>
    </message>
    <message id="region_select_subtitle">
        <source>Select the most suitable server region</source>
        <translation>Chọn máy chủ phù hợp</translation>
    </message>
    <message id="common_tagline">
        <source>CONNECT THE FUTURE</source>
        <translation>KẾT NỐI TƯƠNG LAI</translation>
    </message>
    <message id="node_load">
        <source>Load</source>
        <extracomment>Followed by &quot;: &quot; and a percentage, joined by the screen.</extracomment>
        <translation>Tải</translation>
    </message>
    <message id="node_connected">
        <source>Connected</source>
        <translation>ĐÃ KẾT NỐI</translation>
    </message>
    <message id="node_fast">
        <source>FAST</source>
        <translation>NHANH</translation>
    </message>
    <message id="node_switch">
        <source>Switch Node</source>
        <translation>Chuyển nút</translation>
    </message>
    <message id="node_auto_connect_title">
        <source>Auto Connect</source>
        <extracomment>Automatic mode as a node title (node list, home page strip).</extracomment>
        <translation>Tự động kết nối</translation>
    </message>
    <message id="node_auto_connect_item">
        <source>Auto Connect</source>
        <extracomment>Automatic selection item of the node list, followed by an AI tag.</extracomment>
        <translation>Kết nối thông minh</translation>
    </message>
    <message id="common_loading">
        <source>Loading...</source>
        <translation>Đang tải...</translation>
    </message>
    <message id="node_timeout_retry">
        <source>Connection timeout, please try again</source>
        <translation>Hết giờ! Thử lại</translation>
    </message>
    <message id="conn_failed">
        <source>Connection failed</source>
        <translation>Kết nối lỗi, thử lại</translation>
    </message>
    <message id="conn_no_system_proxy">
        <source>System proxy not available on this desktop; use the terminal proxy</source>
        <translation>Máy này không hỗ trợ proxy hệ thống; hãy dùng proxy terminal</translation>
    </message>
    <message id="common_switch_success">
        <source>Switch success</source>
        <translation>Đã chuyển</translation>
    </message>
    <message id="node_start_failed_retry">
        <source>Start Failed! Try again</source>
        <translation>Lỗi khởi động! Thử lại</translation>
    </message>
    <message id="node_vpn_timeout">
        <source>VPN timeout</source>
        <translation>Hết giờ khởi động VPN</translation>
    </message>
    <message id="node_fastest_server">
        <source>Fastest Server</source>
        <translation>Nhanh nhất</translation>
    </message>
    <message id="node_connect">
        <source>Connect</source>
        <translation>Kết nối</translation>
    </message>
    <message id="node_optimized">
        <source>Optimized to best node</source>
        <translation>Đã tối ưu đến nút tốt nhất</translation>
    </message>
    <message id="node_auto_select">
        <source>Auto-select Fastest</source>
        <translation>Tự tìm nút trễ thấp</translation>
    </message>
    <message id="country_united_states">
        <source>United States</source>
        <translation>Mỹ</translation>
    </message>
    <message id="country_singapore">
        <source>Singapore</source>
        <translation>Singapore</translation>
    </message>
    <message id="country_japan">
        <source>Japan</source>
        <translation>Nhật Bản</translation>
    </message>
    <message id="country_south_korea">
        <source>South Korea</source>
        <translation>Hàn Quốc</translation>
    </message>
    <message id="country_hong_kong">
        <source>Hong Kong</source>
        <translation>Hồng Kông</translation>
    </message>
    <message id="country_united_kingdom">
        <source>United Kingdom</source>
        <translation>Vương quốc Anh</translation>
    </message>
    <message id="country_germany">
        <source>Germany</source>
        <translation>Đức</translation>
    </message>
    <message id="country_canada">
        <source>Canada</source>
        <translation>Canada</translation>
    </message>
    <message id="country_australia">
        <source>Australia</source>
        <translation>Úc</translation>
    </message>
    <message id="country_india">
        <source>India</source>
        <translation>Ấn Độ</translation>
    </message>
    <message id="country_france">
        <source>France</source>
        <translation>Pháp</translation>
    </message>
    <message id="country_china">
        <source>China</source>
        <translation>Trung Quốc</translation>
    </message>
    <message id="country_taiwan">
        <source>Taiwan</source>
        <translation>Đài Loan</translation>
    </message>
    <message id="country_all_regions">
        <source>All Regions</source>
        <translation>Tất cả</translation>
    </message>
    <message id="country_auto">
        <source>Auto</source>
        <translation>Tự động</translation>
    </message>
    <message id="country_netherlands">
        <source>Netherlands</source>
        <translation>Hà Lan</translation>
    </message>
    <message id="country_russia">
        <source>Russia</source>
        <translation>Nga</translation>
    </message>
    <message id="country_turkey">
        <source>Turkey</source>
        <translation>Thổ Nhĩ Kỳ</translation>
    </message>
    <message id="country_italy">
        <source>Italy</source>
        <translation>Ý</translation>
    </message>
    <message id="country_spain">
        <source>Spain</source>
        <translation>Tây Ban Nha</translation>
    </message>
    <message id="country_sweden">
        <source>Sweden</source>
        <translation>Thụy Điển</translation>
    </message>
    <message id="country_switzerland">
        <source>Switzerland</source>
        <translation>Thụy Sĩ</translation>
    </message>
    <message id="country_ukraine">
        <source>Ukraine</source>
        <translation>Ukraina</translation>
    </message>
    <message id="country_poland">
        <source>Poland</source>
        <translation>Ba Lan</translation>
    </message>
    <message id="country_indonesia">
        <source>Indonesia</source>
        <translation>Indonesia</translation>
    </message>
    <message id="country_thailand">
        <source>Thailand</source>
        <translation>Thái Lan</translation>
    </message>
    <message id="country_vietnam">
        <source>Vietnam</source>
        <translation>Việt Nam</translation>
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
        <translation>Nam Phi</translation>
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
        <translation>Bồ Đào Nha</translation>
    </message>
    <message id="country_ireland">
        <source>Ireland</source>
        <translation>Ireland</translation>
    </message>
    <message id="country_finland">
        <source>Finland</source>
        <translation>Phần Lan</translation>
    </message>
    <message id="country_denmark">
        <source>Denmark</source>
        <translation>Đan Mạch</translation>
    </message>
    <message id="country_norway">
        <source>Norway</source>
        <translation>Na Uy</translation>
    </message>
    <message id="country_new_zealand">
        <source>New Zealand</source>
        <translation>New Zealand</translation>
    </message>
    <message id="country_austria">
        <source>Austria</source>
        <translation>Áo</translation>
    </message>
    <message id="country_romania">
        <source>Romania</source>
        <translation>Romania</translation>
    </message>
    <message id="country_czech_republic">
        <source>Czech Republic</source>
        <translation>Cộng hòa Séc</translation>
    </message>
    <message id="country_hungary">
        <source>Hungary</source>
        <translation>Hungary</translation>
    </message>
    <message id="country_belgium">
        <source>Belgium</source>
        <translation>Bỉ</translation>
    </message>
    <message id="country_bulgaria">
        <source>Bulgaria</source>
        <translation>Bulgaria</translation>
    </message>
    <message id="country_greece">
        <source>Greece</source>
        <translation>Hy Lạp</translation>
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
        <translation>Ả Rập Xê Út</translation>
    </message>
    <message id="country_egypt">
        <source>Egypt</source>
        <translation>Ai Cập</translation>
    </message>
    <message id="country_kazakhstan">
        <source>Kazakhstan</source>
        <translation>Kazakhstan</translation>
    </message>
    <message id="notice_announcement_title">
        <source>System Announcement</source>
        <translation>Thông báo</translation>
    </message>
    <message id="notice_got_it">
        <source>Got it</source>
        <translation>Đã hiểu</translation>
    </message>
    <message id="notice_vip_expired_title">
        <source>VIP Expired</source>
        <translation>VIP hết hạn</translation>
    </message>
    <message id="notice_vip_expired_text">
        <source>VIP expired. Please renew.</source>
        <translation>VIP hết hạn. Vui lòng gia hạn.</translation>
    </message>
    <message id="notice_remind_later">
        <source>Remind me later</source>
        <translation>Nhắc sau</translation>
    </message>
    <message id="notice_renew_now">
        <source>Renew Now</source>
        <translation>Gia hạn ngay</translation>
    </message>
    <message id="notice_welcome_title">
        <source>Welcome</source>
        <translation>Chào mừng</translation>
    </message>
    <message id="notice_welcome_one_click">
        <source>One-click connect, high speed.</source>
        <translation>Một chạm kết nối, tốc độ cao</translation>
    </message>
    <message id="notice_welcome_multi_device">
        <source>Multi-device, High Speed.</source>
        <translation>Đa nền tảng, tốc độ cao.</translation>
    </message>
    <message id="notice_bank_grade_encryption">
        <source>Bank-grade Encryption</source>
        <translation>Mã hóa tài chính</translation>
    </message>
    <message id="notice_global_fast_nodes">
        <source>Global Fast Nodes</source>
        <translation>Tốc độ cao toàn cầu</translation>
    </message>
    <message id="notice_multi_device_support">
        <source>Multi-device Support</source>
        <translation>Đa thiết bị</translation>
    </message>
    <message id="notice_vip_activated">
        <source>🎉 VIP Activated</source>
        <translation>🎉 VIP kích hoạt</translation>
    </message>
    <message id="notice_welcome_vip">
        <source>Welcome to VIP!</source>
        <translation>Chúc mừng bạn đã là VIP</translation>
    </message>
    <message id="notice_high_speed">
        <source>High Speed</source>
        <translation>Tốc độ cao</translation>
    </message>
    <message id="notice_global_access">
        <source>Global Access</source>
        <translation>Truy cập toàn cầu</translation>
    </message>
    <message id="notice_exclusive_security">
        <source>Exclusive Security</source>
        <translation>Bảo mật riêng</translation>
    </message>
    <message id="notice_vip_badge">
        <source>VIP Badge</source>
        <translation>Huy hiệu VIP</translation>
    </message>
    <message id="notice_later">
        <source>Later</source>
        <translation>Để sau</translation>
    </message>
    <message id="notice_experience_now">
        <source>Experience Now</source>
        <translation>Trải nghiệm ngay</translation>
    </message>
    <message id="notice_trial_activated">
        <source>🎉 Trial Activated</source>
        <translation>🎉 Dùng thử kích hoạt</translation>
    </message>
    <message id="notice_trial_text">
        <source>5-min VIP trial started. Enjoy!</source>
        <translation>Bạn có 5 phút dùng thử VIP. Trải nghiệm ngay!</translation>
    </message>
    <message id="common_cancel">
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message id="common_confirm">
        <source>Confirm</source>
        <translation>Xác nhận</translation>
    </message>
    <message id="notice_account_offline">
        <source>🚫 Account Offline</source>
        <translation>🚫 Tài khoản offline</translation>
    </message>
    <message id="notice_offline_text">
        <source>This account is signed in on too many devices, so this device has been signed out.</source>
        <extracomment>Shown in the account-offline notice when the server gives no message of its own.</extracomment>
        <translation>Tài khoản đăng nhập trên quá nhiều thiết bị nên thiết bị này đã bị đăng xuất.</translation>
    </message>
    <message id="vip_privileges_title">
        <source>VIP Privileges</source>
        <translation>Đặc quyền VIP</translation>
    </message>
    <message id="vip_gaming_title">
        <source>Global Gaming</source>
        <translation>Game toàn cầu</translation>
    </message>
    <message id="vip_gaming_subtitle">
        <source>Ultra-low Latency, Dominate Global</source>
        <translation>Độ trễ cực thấp, chinh phục thế giới</translation>
    </message>
    <message id="vip_wisdom_title">
        <source>Global Wisdom</source>
        <translation>Tri thức toàn cầu</translation>
    </message>
    <message id="vip_wisdom_subtitle">
        <source>Direct Line to Ivy League</source>
        <translation>Kết nối thẳng Ivy League</translation>
    </message>
    <message id="vip_shopping_title">
        <source>Global Shopping</source>
        <translation>Mua sắm toàn cầu</translation>
    </message>
    <message id="vip_shopping_subtitle">
        <source>Global Goods, Instant Snatch</source>
        <translation>Hàng toàn cầu, săn ngay tức thì</translation>
    </message>
    <message id="vip_cloud_title">
        <source>Cloud Collaboration</source>
        <translation>Cộng tác đám mây</translation>
    </message>
    <message id="vip_cloud_subtitle">
        <source>HD Global Meetings, Zero Lag</source>
        <translation>Họp toàn cầu HD, không giật lag</translation>
    </message>
    <message id="vip_vision_title">
        <source>Global Vision</source>
        <translation>Tầm nhìn toàn cầu</translation>
    </message>
    <message id="vip_vision_subtitle">
        <source>Sync Silicon Valley Trends</source>
        <translation>Bắt kịp xu hướng Thung lũng Silicon</translation>
    </message>
    <message id="vip_streaming_title">
        <source>Streaming Boost</source>
        <translation>Tăng tốc streaming</translation>
    </message>
    <message id="vip_streaming_subtitle">
        <source>Instant 4K/8K, Immersive</source>
        <translation>Xem 4K/8K tức thì, sống động</translation>
    </message>
    <message id="vip_roaming_title">
        <source>Global Roaming</source>
        <translation>Chuyển vùng toàn cầu</translation>
    </message>
    <message id="vip_roaming_subtitle">
        <source>Borderless Digital Life</source>
        <translation>Cuộc sống số không biên giới</translation>
    </message>
    <message id="vip_encrypted_title">
        <source>Encrypted Channel</source>
        <translation>Kênh mã hóa</translation>
    </message>
    <message id="vip_encrypted_subtitle">
        <source>Quantum Encryption, Total Privacy</source>
        <translation>Mã hóa lượng tử, riêng tư tuyệt đối</translation>
    </message>
    <message id="vip_description">
        <source>Description</source>
        <translation>Mô tả</translation>
    </message>
    <message id="vip_statement">
        <source>Subscription auto-renews and is charged to iTunes Account. Manage or cancel in Account Settings anytime. Unused free trial is forfeited upon purchase.</source>
        <translation>Gói đăng ký tự động gia hạn và được tính phí vào tài khoản iTunes. Bạn có thể quản lý hoặc hủy bất cứ lúc nào trong Cài đặt tài khoản. Thời gian dùng thử miễn phí chưa dùng hết sẽ mất khi mua gói.</translation>
    </message>
    <message id="vip_auto_renewal">
        <source>Auto-renewal Agreement</source>
        <translation>Thỏa thuận gia hạn</translation>
    </message>
    <message id="vip_other_payment">
        <source>Can&apos;t pay? Try other payment methods</source>
        <translation>Không thanh toán được? Thử cách khác</translation>
    </message>
    <message id="vip_all_devices_tab">
        <source>All Devices</source>
        <extracomment>Device-plan card of the membership page.</extracomment>
        <translation>Gói toàn thiết bị</translation>
    </message>
    <message id="vip_mobile_pc">
        <source>Mobile + PC Access</source>
        <translation>Điện thoại + máy tính</translation>
    </message>
    <message id="vip_flash_sale">
        <source>Flash Sale</source>
        <translation>Giá sốc</translation>
    </message>
    <message id="vip_day">
        <source>Day</source>
        <translation>Ngày</translation>
    </message>
    <message id="vip_month">
        <source>Month</source>
        <translation>Tháng</translation>
    </message>
    <message id="vip_year">
        <source>Year</source>
        <translation>Năm</translation>
    </message>
    <message id="pay_no_methods">
        <source>Cannot get payment methods</source>
        <translation>Không tải được phương thức thanh toán</translation>
    </message>
    <message id="pay_method_title">
        <source>Payment Method</source>
        <translation>Phương thức thanh toán</translation>
    </message>
    <message id="pay_failed">
        <source>Payment failed, please contact support</source>
        <translation>Thanh toán lỗi, liên hệ CSKH</translation>
    </message>
    <message id="pay_confirm_title">
        <source>Payment Confirmation</source>
        <translation>Xác nhận thanh toán</translation>
    </message>
    <message id="pay_confirm_question">
        <source>Please confirm if payment was successful?</source>
        <translation>Bạn đã thanh toán thành công chưa?</translation>
    </message>
    <message id="pay_paid_confirm">
        <source>Paid, Confirm</source>
        <translation>Đã thanh toán</translation>
    </message>
    <message id="pay_success">
        <source>Payment successful, go speed up</source>
        <translation>Thanh toán thành công, tăng tốc ngay</translation>
    </message>
    <message id="pay_not_yet">
        <source>Payment not successful yet. If you have questions, please contact support</source>
        <translation>Chưa thanh toán thành công. Có thắc mắc, liên hệ CSKH</translation>
    </message>
    <message id="pay_order_error">
        <source>Order error, please contact support</source>
        <translation>Lỗi đơn hàng, liên hệ CSKH</translation>
    </message>
    <message id="mine_title">
        <source>Mine</source>
        <translation>Của tôi</translation>
    </message>
    <message id="mine_premium_member">
        <source>Premium Member</source>
        <translation>Thành viên VIP</translation>
    </message>
    <message id="mine_contact_support">
        <source>Contact Support</source>
        <translation>Hỗ trợ</translation>
    </message>
    <message id="mine_multi_login">
        <source>Multi-Login</source>
        <translation>Đa thiết bị</translation>
    </message>
    <message id="mine_help">
        <source>Help</source>
        <translation>Trợ giúp</translation>
    </message>
    <message id="mine_share_app">
        <source>Share App</source>
        <translation>Chia sẻ</translation>
    </message>
    <message id="mine_delete_account">
        <source>Delete Account</source>
        <translation>Xóa tài khoản</translation>
    </message>
    <message id="mine_not_logged_in">
        <source>Not logged in</source>
        <translation>Chưa đăng nhập</translation>
    </message>
    <message id="mine_confirm_deletion">
        <source>Confirm Deletion</source>
        <translation>Xác nhận xóa</translation>
    </message>
    <message id="mine_deletion_warning">
        <source>All data will be cleared after deletion. Are you sure you want to delete your account?</source>
        <translation>Dữ liệu sẽ bị xóa. Xác nhận xóa?</translation>
    </message>
    <message id="mine_account_deleted">
        <source>Account deleted successfully</source>
        <translation>Đã xóa tài khoản</translation>
    </message>
    <message id="settings_advanced">
        <source>Advanced Settings</source>
        <translation>Nâng cao</translation>
    </message>
    <message id="settings_region">
        <source>Region Selection</source>
        <translation>Chọn khu vực</translation>
    </message>
    <message id="settings_region_subtitle">
        <source>Select Server Region</source>
        <translation>Chọn vùng máy chủ</translation>
    </message>
    <message id="settings_language">
        <source>Language</source>
        <translation>Ngôn ngữ</translation>
    </message>
    <message id="settings_site_protection">
        <source>Site Protection</source>
        <translation>Bảo vệ trang web</translation>
    </message>
    <message id="settings_ad_blocking">
        <source>Ad Blocking</source>
        <translation>Chặn quảng cáo</translation>
    </message>
    <message id="about_title">
        <source>About Us</source>
        <translation>Về chúng tôi</translation>
    </message>
    <message id="help_title">
        <source>Help Center</source>
        <translation>Trung tâm trợ giúp</translation>
    </message>
    <message id="help_welcome">
        <source>Welcome to Help Center</source>
        <translation>Chào mừng đến với Trung tâm trợ giúp</translation>
    </message>
    <message id="help_hero_subtitle">
        <source>Provides App usage guide and technical support</source>
        <translation>Hướng dẫn sử dụng và hỗ trợ kỹ thuật</translation>
    </message>
    <message id="help_common_problems">
        <source>Common Problems</source>
        <translation>Câu hỏi thường gặp</translation>
    </message>
    <message id="help_downloads">
        <source>Downloads</source>
        <translation>Tải xuống</translation>
    </message>
    <message id="help_support">
        <source>Support</source>
        <translation>Hỗ trợ</translation>
    </message>
    <message id="help_connection_issues">
        <source>Connection Issues</source>
        <translation>Sự cố kết nối</translation>
    </message>
    <message id="help_speed_optimization">
        <source>Speed Optimization</source>
        <translation>Tối ưu tốc độ</translation>
    </message>
    <message id="help_account_settings">
        <source>Account Settings</source>
        <translation>Cài đặt tài khoản</translation>
    </message>
    <message id="help_connection_text">
        <source>1. Check your network connection
2. Try switching server nodes
3. Restart the app
4. Check firewall settings</source>
        <translation>1. Kiểm tra kết nối mạng
2. Thử đổi nút máy chủ
3. Khởi động lại ứng dụng
4. Kiểm tra cài đặt tường lửa</translation>
    </message>
    <message id="help_speed_text">
        <source>1. Choose closer servers with lower latency
2. Use Wi-Fi or wired connection
3. Close bandwidth-heavy background apps
4. Check local network speed</source>
        <translation>1. Chọn máy chủ gần hơn, độ trễ thấp hơn
2. Dùng Wi-Fi hoặc mạng có dây
3. Đóng ứng dụng nền tốn băng thông
4. Kiểm tra tốc độ mạng của bạn</translation>
    </message>
    <message id="help_account_text">
        <source>1. Manage account info in Settings
2. Change password and bind email
3. Check subscription status
4. Manage logged-in devices
5. To log in on another device, bind your email on the Profile page first, then sign in with email. We allow up to 2 devices only. Avoid frequent device switching to prevent service disruption.</source>
        <translation>1. Quản lý thông tin tài khoản trong Cài đặt
2. Đổi mật khẩu và liên kết email
3. Kiểm tra trạng thái gói đăng ký
4. Quản lý thiết bị đã đăng nhập
5. Để đăng nhập trên thiết bị khác, hãy liên kết email ở trang Hồ sơ trước, rồi đăng nhập bằng email. Chỉ cho phép tối đa 2 thiết bị. Tránh đổi thiết bị thường xuyên để không gián đoạn dịch vụ.</translation>
    </message>
    <message id="help_mac_start_title">
        <source>macOS app won&apos;t start after restart?</source>
        <translation>Ứng dụng macOS không mở sau khi khởi động lại?</translation>
    </message>
    <message id="help_mac_start_text">
        <source>If you encounter issues starting the app on macOS, even after a system restart, please try downloading our offline version.</source>
        <translation>Nếu ứng dụng không khởi động được trên macOS, kể cả sau khi khởi động lại máy, hãy thử tải bản offline của chúng tôi.</translation>
    </message>
    <message id="help_download_offline">
        <source>Download macOS Offline Version</source>
        <translation>Tải bản offline cho macOS</translation>
    </message>
    <message id="help_more_clients_title">
        <source>Download More Clients</source>
        <translation>Tải thêm phiên bản khác</translation>
    </message>
    <message id="help_more_clients_text">
        <source>Visit our official website to download clients for different platforms, including Windows, macOS, iOS, Android, etc.</source>
        <translation>Truy cập trang web chính thức để tải ứng dụng cho các nền tảng khác nhau như Windows, macOS, iOS, Android, v.v.</translation>
    </message>
    <message id="help_visit_website">
        <source>Visit Official Website</source>
        <translation>Truy cập trang web</translation>
    </message>
    <message id="help_contact_us">
        <source>Contact Us</source>
        <translation>Liên hệ chúng tôi</translation>
    </message>
    <message id="help_contact_text">
        <source>For any questions, email our technical support team at %1. You can also contact us via the mobile client or the customer service system on our official website.</source>
        <extracomment>%1 is the support e-mail address; the help page fills it in at run time.</extracomment>
        <translation>Nếu có thắc mắc, hãy gửi email cho đội ngũ hỗ trợ kỹ thuật qua %1. Bạn cũng có thể liên hệ với chúng tôi qua ứng dụng di động hoặc hệ thống CSKH trên trang web chính thức.</translation>
    </message>
    <message id="help_send_email">
        <source>Send Email</source>
        <translation>Gửi email</translation>
    </message>
    <message id="help_close">
        <source>Close</source>
        <translation>Đóng</translation>
    </message>
    <message id="help_email_launched">
        <source>Email client launched</source>
        <translation>Đã mở ứng dụng email</translation>
    </message>
    <message id="help_email_copied">
        <source>Email address copied to clipboard</source>
        <translation>Đã sao chép địa chỉ email</translation>
    </message>
    <message id="help_redirect_website">
        <source>Redirecting to official website</source>
        <translation>Đang mở trang web chính thức</translation>
    </message>
    <message id="help_website_link_copied">
        <source>Official website link copied to clipboard</source>
        <translation>Đã sao chép liên kết trang web</translation>
    </message>
    <message id="help_cannot_open_website">
        <source>Cannot open official website</source>
        <translation>Không mở được trang web</translation>
    </message>
    <message id="help_redirect_download">
        <source>Redirecting to download page</source>
        <translation>Đang mở trang tải xuống</translation>
    </message>
    <message id="help_download_link_copied">
        <source>Download link copied to clipboard</source>
        <translation>Đã sao chép liên kết tải xuống</translation>
    </message>
    <message id="help_cannot_open_download">
        <source>Cannot open download page</source>
        <translation>Không mở được trang tải xuống</translation>
    </message>
    <message id="a11y_back">
        <source>Back</source>
        <extracomment>Screen-reader name of a back arrow.</extracomment>
        <translation>Quay lại</translation>
    </message>
    <message id="a11y_membership">
        <source>Membership</source>
        <extracomment>Screen-reader name of the home page's crown button.</extracomment>
        <translation>Hội viên</translation>
    </message>
    <message id="a11y_account">
        <source>Account</source>
        <extracomment>Screen-reader name of the home page's account button.</extracomment>
        <translation>Tài khoản</translation>
    </message>
    <message id="a11y_connect">
        <source>Connect</source>
        <extracomment>Screen-reader name of the connection button while disconnected.</extracomment>
        <translation>Kết nối</translation>
    </message>
    <message id="a11y_disconnect">
        <source>Disconnect</source>
        <extracomment>Screen-reader name of the connection button while connected.</extracomment>
        <translation>Ngắt kết nối</translation>
    </message>
    <message id="a11y_connecting">
        <source>Connecting…</source>
        <extracomment>Screen-reader name of the connection button while it connects.</extracomment>
        <translation>Đang kết nối…</translation>
    </message>
    <message id="a11y_disconnecting">
        <source>Disconnecting…</source>
        <extracomment>Screen-reader name of the connection button while it disconnects.</extracomment>
        <translation>Đang ngắt kết nối…</translation>
    </message>
    <message id="a11y_refresh">
        <source>Refresh</source>
        <extracomment>Screen-reader name of the node sheet's refresh button.</extracomment>
        <translation>Làm mới</translation>
    </message>
    <message id="a11y_refresh_hint">
        <source>Measure every region's delay again</source>
        <extracomment>Screen-reader description of the node sheet's refresh button.</extracomment>
        <translation>Đo lại độ trễ các khu vực</translation>
    </message>
    <message id="a11y_dismiss">
        <source>Dismiss</source>
        <extracomment>Screen-reader name of a notice's close cross.</extracomment>
        <translation>Đóng</translation>
    </message>
    <message id="a11y_download">
        <source>Download</source>
        <extracomment>Screen-reader name of the welcome notice's Download button, whose caption stays English.</extracomment>
        <translation>Tải xuống</translation>
    </message>
    <message id="a11y_ok">
        <source>OK</source>
        <extracomment>Screen-reader name of the welcome notice's OK button, whose caption stays English.</extracomment>
        <translation>OK</translation>
    </message>
    <message id="a11y_update_now">
        <source>Update Now</source>
        <extracomment>Screen-reader name of the update prompt's button, whose caption stays Chinese.</extracomment>
        <translation>Cập nhật ngay</translation>
    </message>
    <message id="a11y_decline">
        <source>Decline</source>
        <extracomment>Screen-reader name of the consent dialog's decline button, whose caption stays Chinese.</extracomment>
        <translation>Không đồng ý</translation>
    </message>
    <message id="a11y_agree_continue">
        <source>Agree and Continue</source>
        <extracomment>Screen-reader name of the consent dialog's accept button, whose caption stays Chinese.</extracomment>
        <translation>Đồng ý và tiếp tục</translation>
    </message>
    <message id="login_failed">
        <source>Sign-in failed, please try again</source>
        <translation>Đăng nhập lỗi, thử lại</translation>
    </message>
    <message id="common_request_failed">
        <source>Request failed, please try again</source>
        <translation>Yêu cầu lỗi, thử lại</translation>
    </message>
    <message id="header_copy_name">
        <source>Copy user name</source>
        <translation>Sao chép tên</translation>
    </message>
    <message id="header_refresh">
        <source>Refresh membership</source>
        <translation>Làm mới trạng thái</translation>
    </message>
    <message id="mine_delete_failed">
        <source>The account could not be deleted</source>
        <translation>Không thể xóa tài khoản</translation>
    </message>
    <message id="share_link_copied">
        <source>Share link copied to clipboard</source>
        <translation>Đã sao chép liên kết chia sẻ</translation>
    </message>
</context>
</TS>
